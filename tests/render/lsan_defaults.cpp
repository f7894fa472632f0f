// Points the leak checker of the sanitized builds at the suppressions for
// the GL driver (lsan.supp), so a direct run of the render tests reports
// only our leaks, as ctest's does. LSAN_OPTIONS in the environment still wins.
extern "C" const char* __lsan_default_options() { return "suppressions=" ZORVANE_LSAN_SUPPRESSIONS; }
