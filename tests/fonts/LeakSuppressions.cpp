// fontconfig keeps its configuration and caches for the life of the process;
// the leak checker is told not to report them.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
