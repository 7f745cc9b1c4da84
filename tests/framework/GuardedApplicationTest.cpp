// The event boundary: an exception a handler lets go (a widget's own
// handler, an event filter, a queued call) is reported and dropped there,
// and the application goes on delivering events.
#include "tests/QtTestApp.h"

#include "foundation/Alerts.h"
#include "platform/framework/FrameworkTypes.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

namespace {

// Stands in for the alert service, so that a beep becomes a number the test can compare and an
// alert is answered with 1 without being shown.
struct BeepCount : qn::AlertService {
    int beeps = 0;
    short showAlert(const qn::AlertRequest&) override { return 1; }
    void beep() override { ++beeps; }
};

// A widget whose key handler throws what it is told to, then counts the keys.
class ThrowingWidget : public QWidget {
public:
    std::function<void()> fault;
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override {
        // The fault is taken out before it is called, so it throws for one key only. A throw skips
        // the count below, which shows that the handler stopped there.
        if (auto f = std::exchange(fault, nullptr)) f();
        ++keys;
    }
};

class ThrowingFilter : public QObject {
public:
    using QObject::QObject;
    bool armed = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The event type is tested first, so events other than key presses do not use up the
        // single throw.
        if (event->type() == QEvent::KeyPress && std::exchange(armed, false))
            throw FrameworkError(err_NilPointer, "from a filter");
        return QObject::eventFilter(watched, event);
    }
};

void pressKey(QWidget& w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // sendEvent delivers through the application object before it returns, so the report of a
    // fault is already written when the captured output is read.
    QCoreApplication::sendEvent(&w, &press);
}

TEST(GuardedApplication, AHandlersExceptionIsReportedAndTheNextEventArrives) {
    qntest::QtApp();
    BeepCount alerts;
    // The previous service is kept and put back at the end, because alerts is a local object.
    qn::AlertService* previous = qn::setAlertService(&alerts);
    ThrowingWidget w;
    // One case for each kind of thrown object: the framework's own error with its code, a standard
    // exception with its text, and an int that carries no text.
    const struct {
        const char* what;
        std::function<void()> fault;
        const char* report;
    } cases[] = {
        {"framework error", [] { throw FrameworkError(err_NilPointer, "no window"); }, "('nilP'): no window"},
        {"standard exception", [] { throw std::runtime_error("out of room"); }, "abandoned: out of room"},
        {"anything else", [] { throw 42; }, "abandoned: an unknown fault"},
    };
    int beeps = 0;
    for (const auto& c : cases) {
        w.fault = c.fault;
        const int keys = w.keys;
        testing::internal::CaptureStderr();
        pressKey(w);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("quillnote: event abandoned"), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(c.report), std::string::npos) << c.what << ": " << err;
        // The expected number grows by one a case, so this also shows that the good key press at
        // the end of the case before did not beep.
        EXPECT_EQ(alerts.beeps, ++beeps) << c.what;
        EXPECT_EQ(w.keys, keys) << c.what << ": the handler stopped at the fault";
        pressKey(w);
        EXPECT_EQ(w.keys, keys + 1) << c.what << ": the next key arrives";
    }

    // An event filter's fault, and a queued call's.
    ThrowingFilter filter;
    w.installEventFilter(&filter);
    testing::internal::CaptureStderr();
    pressKey(w);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("from a filter"), std::string::npos);
    pressKey(w);
    // Three good presses from the cases and this one make 4. The press before it never reached the
    // widget, because the filter threw first.
    EXPECT_EQ(w.keys, 4);
    bool after = false;
    testing::internal::CaptureStderr();
    QTimer::singleShot(0, &w, [] { throw std::runtime_error("from a timer"); });
    QTimer::singleShot(0, &w, [&after] { after = true; });
    // Five rounds at most, so a queued call that never arrives fails the test and does not hang
    // it. The second call shows that the queue goes on after the first one throws.
    for (int i = 0; i < 5 && !after; ++i) QCoreApplication::processEvents();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("from a timer"), std::string::npos);
    EXPECT_TRUE(after);
    qn::setAlertService(previous);
}

} // namespace
