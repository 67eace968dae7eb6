#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a normal build, an
# AddressSanitizer+UBSan build (which also holds the fuzzers) with a short
# fuzz run, and a ThreadSanitizer build of the threaded tests.
set -euo pipefail
cd "$(dirname "$0")/.."
# The Java binding builds and tests with Debian's JDK 17, whatever else is installed.
export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64

bash scripts/setup.sh

jobs=$(nproc)
# Debug information is most of the compile time; line tables keep sanitizer
# reports readable.
release_flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG")
sanitizer_flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -gline-tables-only -DNDEBUG"
  "-DCMAKE_C_FLAGS_RELEASE=-O1 -gline-tables-only -DNDEBUG")
fuzz_seconds=${FUZZ_SECONDS:-15}
summary=()

run_ctest() {
  local dir=$1 label=$2
  shift 2
  local log
  log=$(mktemp)
  set +e
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  set -e
  summary+=("$label: $(grep -E 'tests passed|tests failed' "$log" | tail -n 1)")
  rm -f "$log"
  return "$rc"
}

stamp() { echo "== $1 ($(date +%T))"; }

stamp "normal build"
cmake -S . -B build -G Ninja "${release_flags[@]}" -DSCANDOR_WERROR=ON
cmake --build build -j"$jobs"
run_ctest build "normal"

stamp "address and undefined-behaviour sanitizers"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja "${sanitizer_flags[@]}" \
  -DSCANDOR_WERROR=ON -DSCANDOR_SANITIZE=ON -DSCANDOR_FUZZ=ON -DSCANDOR_BENCH=OFF -DSCANDOR_EXAMPLES=OFF
cmake --build build-asan -j"$jobs"
run_ctest build-asan "asan+ubsan"

stamp "thread sanitizer"
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja "${sanitizer_flags[@]}" \
  -DSCANDOR_WERROR=ON -DSCANDOR_TSAN=ON -DSCANDOR_BENCH=OFF -DSCANDOR_EXAMPLES=OFF
cmake --build build-tsan -j"$jobs"
TSAN_OPTIONS=halt_on_error=1 run_ctest build-tsan "tsan" -L threads

stamp "fuzzing (${fuzz_seconds}s per target)"
bash scripts/fuzz.sh "$fuzz_seconds" build-asan

echo
stamp "summary"
printf '%s\n' "${summary[@]}"
