#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each: scripts/fuzz.sh SECONDS [BUILD_DIR]
# Without BUILD_DIR the clang sanitizer build in build-asan is configured and built.
# Seeds come from fuzz/corpus/<target>; new inputs and crashes go to fuzz-out/.
set -euo pipefail
cd "$(dirname "$0")/.."
# The Java binding builds and tests with Debian's JDK 17, whatever else is installed.
export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64

seconds=${1:?usage: scripts/fuzz.sh SECONDS [BUILD_DIR]}
build=${2:-}
if [ -z "$build" ]; then
  build=build-asan
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSCANDOR_SANITIZE=ON -DSCANDOR_FUZZ=ON -DSCANDOR_BENCH=OFF -DSCANDOR_EXAMPLES=OFF
  cmake --build "$build"
fi

shopt -s nullglob
targets=("$build"/fuzzers/*Fuzzer)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets in $build/fuzzers" >&2
  exit 1
fi

failed=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  work="fuzz-out/$name"
  mkdir -p "$work/corpus" "$work/artifacts"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "fuzz: $name for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
      UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/scripts/sanitizers/ubsan.supp" \
      "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$work/artifacts/" "$work/corpus" "${seeds[@]}" >"$work/log" 2>&1; then
    echo "fuzz: $name FAILED; see $work/log and $work/artifacts" >&2
    tail -n 40 "$work/log" >&2
    failed=1
  else
    grep -E '^#[0-9]+.*DONE' "$work/log" | tail -n 1 || true
  fi
done
exit $failed
