// Default sanitizer options for the test and fuzz programs of the sanitizer
// builds, so that running a test binary directly behaves as under ctest.

extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=1";
}

extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" SCANDOR_UBSAN_SUPPRESSIONS;
}
