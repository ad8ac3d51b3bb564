// Run-time options of the sanitizer build, compiled into each of its programs
// so that programs the tests start get them too.
#define QUORVANE_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used)) const char*

// The program reports fatal signals itself, and its tests check that it does:
// outside the fuzz targets the sanitizer leaves those signals to it.
QUORVANE_SANITIZER_HOOK __asan_default_options() {
#ifdef QUORVANE_FUZZ_TARGET
  return "detect_leaks=1:check_initialization_order=1";
#else
  return "detect_leaks=1:check_initialization_order=1:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0";
#endif
}

QUORVANE_SANITIZER_HOOK __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
