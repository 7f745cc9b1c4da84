/*
 * Wraps Qt's event delivery in a catch-all and turns an escaping exception into one line on
 * standard error and a beep.
 */
#include "platform/framework/GuardedApplication.h"

#include "foundation/Alerts.h"
#include "platform/framework/FrameworkTypes.h"

#include <cstdio>
#include <exception>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportAbandoned("event");
        return true;
    }
}

void ReportAbandoned(const char* what) {
    try {
        // Rethrows the exception in flight to sort it by type; FrameworkError must come before its
        // base std::exception, or its code would go unreported.
        throw;
    } catch (const FrameworkError& e) {
        std::fprintf(stderr, "quillnote: %s abandoned ('%s'): %s\n", what, FourCCText(e.code()).c_str(), e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillnote: %s abandoned: %s\n", what, e.what());
    } catch (...) {
        std::fprintf(stderr, "quillnote: %s abandoned: an unknown fault\n", what);
    }
    SysBeep();
}
