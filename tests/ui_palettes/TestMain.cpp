// The test program's own main: runs the tests, checks for leaks, and ends
// without the exit-time teardown of fontconfig.  The tests' QApplication
// lives to the end of the process (as in every Qt test here), so Qt still
// holds fontconfig's caches when the font catalogue's exit handler hands
// fontconfig back, which fontconfig answers with an assertion.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QN_HAS_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QN_HAS_LSAN 1
#endif

#ifdef QN_HAS_LSAN
extern "C" int __lsan_do_recoverable_leak_check();
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
#ifdef QN_HAS_LSAN
    if (__lsan_do_recoverable_leak_check() != 0 && rc == 0) rc = 1;
#endif
    std::fflush(nullptr);
    std::_Exit(rc);
}
