#pragma once
// The one QApplication of a Qt test executable, on the offscreen platform
// unless the environment names another: the editor's own guarded
// application.  Made on first use, kept to the end.
#include "platform/framework/GuardedApplication.h"

#include <cstdlib>

namespace qntest {

inline GuardedApplication& QtApp() {
    static GuardedApplication* app = [] {
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "quillnote-test";
        static char* argv[] = {name, nullptr};
        return new GuardedApplication(argc, argv);
    }();
    return *app;
}

// Lets queued events (deferred deletes, timers due now) run.
inline void ProcessEvents() {
    QtApp();
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

} // namespace qntest

// Qt and the libraries under it keep some allocations for the life of the
// process; the leak checker is told about those, not about ours.
#define QNTEST_QT_LEAK_SUPPRESSIONS                                                                                    \
    extern "C" const char* __lsan_default_suppressions() {                                                             \
        return "leak:libQt6\nleak:libfontconfig\nleak:libglib\nleak:libgobject\nleak:libdbus\n"                        \
               "leak:libxkbcommon\nleak:libfreetype\n";                                                                \
    }
