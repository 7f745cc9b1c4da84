#pragma once
// The editor's Qt application object.  Every event Qt hands to a widget,
// an event filter, a timer or a queued call passes through its notify, the
// one place where the program's code is entered from the toolkit: an
// exception that a handler lets go is caught there, reported like an
// abandoned command (a line on the standard error and a beep) and the event
// is dropped, so that the editor and its documents stay as they were
// instead of the program ending.
#include <QApplication>

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Reports the exception being handled (call it from a catch block only):
// "quillnote: <what> abandoned: <the reason>" on the standard error, then a
// beep.
void ReportAbandoned(const char* what);
