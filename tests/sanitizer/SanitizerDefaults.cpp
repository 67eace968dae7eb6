// Default sanitizer options for the test and fuzz programs of the sanitizer
// builds, so that running a test binary directly behaves as under ctest.

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SCANDOR_TSAN_BUILD 1
#endif
#endif

#ifdef SCANDOR_TSAN_BUILD

extern "C" const char* __tsan_default_options() {
    return "halt_on_error=1:second_deadlock_stack=1";
}

// OpenCV's parallel back end (TBB) and its image codecs (which start GDAL) are
// not built with ThreadSanitizer; only our own threads are under test.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libtbb.so\n"
           "called_from_lib:libgdal.so\n";
}

#else

extern "C" const char* __asan_default_options() {
#ifdef SCANDOR_JVM_TEST
    // Programs with an embedded JVM: it uses SEGV itself, and LeakSanitizer
    // would report its own allocations.
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:abort_on_error=1";
#else
    return "detect_leaks=1:abort_on_error=1";
#endif
}

extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" SCANDOR_UBSAN_SUPPRESSIONS;
}

#endif
