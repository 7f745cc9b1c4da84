#include "platform/framework/UAlerts.h"
#include "platform/framework/LApplication.h"
#include "platform/framework/LWindow.h"

#include "foundation/TextConvert.h"
#include "platform/files/DataPaths.h"
#include "platform/framework/DataLines.h"
#include "platform/framework/UAnswerService.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

#include <cctype>

#include <map>

namespace {

const std::map<unsigned short, AlertButtons>& alertTable() {
    static const std::map<unsigned short, AlertButtons> table = [] {
        std::map<unsigned short, AlertButtons> t;
        auto path = qn::findDataFile("alerts/alerts.txt");
        if (!path) return t;
        std::string error;
        auto lines = qn::framework::ReadDataFile(*path, &error);
        if (!lines) return t;
        for (const auto& l : *lines) {
            long id = 0;
            if (l.words.size() < 3 || !qn::framework::ParseInt(l.words[0], 1, 65535, id)) continue;
            AlertButtons b;
            b.kind = l.words[1] == "note" ? qn::AlertKind::Note : qn::AlertKind::Caution;
            for (std::size_t i = 2; i < l.words.size() && b.buttons.size() < 8; ++i) b.buttons.push_back(l.words[i]);
            t[(unsigned short)id] = b;
        }
        return t;
    }();
    return table;
}

} // namespace

AlertButtons AlertButtonsFor(unsigned short alertID) {
    auto it = alertTable().find(alertID);
    if (it != alertTable().end()) return it->second;
    AlertButtons b;
    b.buttons = {"OK"};
    return b;
}

int AlertEscapeItem(const AlertButtons& b) {
    for (std::size_t i = 0; i < b.buttons.size(); ++i)
        if (b.buttons[i] == "Cancel") return int(i + 1);
    return b.buttons.empty() ? 1 : int(b.buttons.size());
}

std::vector<std::string> AlertButtonLabels(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    std::string used;
    for (const std::string& t : texts) {
        std::string label;
        bool marked = false;
        for (char c : t) {
            const char lower = char(std::tolower(static_cast<unsigned char>(c)));
            if (!marked && std::isalpha(static_cast<unsigned char>(c)) && used.find(lower) == std::string::npos) {
                label += '&';
                used += lower;
                marked = true;
            }
            if (c == '&') label += '&';
            label += c;
        }
        out.push_back(label);
    }
    return out;
}

namespace {

// The window an alert concerns: the modal dialog in front, else the front
// document window.
QWidget* alertOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal->window();
    if (LWindow* front = LWindow::FrontRegularWindow())
        if (QWidget* w = front->GetWidget()) return w->window();
    return nullptr;
}

// Keeps an alert above the window it concerns: whatever shows, raises or
// activates that window while the alert is open brings the alert back over
// it (without a window manager nothing else keeps a dialog above its owner).
class KeepAbove final : public QObject {
public:
    KeepAbove(QWidget* alert, QWidget* owner) : QObject(alert), mAlert(alert) {
        if (owner) owner->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::WindowActivate:
        case QEvent::ZOrderChange:
            if (mAlert && mAlert->isVisible())
                QTimer::singleShot(0, mAlert, [a = mAlert] {
                    if (a && a->isVisible()) a->raise();
                });
            break;
        default: break;
        }
        return false;
    }

private:
    QPointer<QWidget> mAlert;
};

} // namespace

namespace {

// An alert's window: its icon, its message and its buttons (the default,
// item 1, rightmost), owned by the window it concerns and kept above it.
// A click on a button sets `answer` to its item and accepts the box.
QDialog* makeAlertBox(const qn::AlertRequest& request, const AlertButtons& b, QWidget* owner, short& answer) {
    auto* box = new QDialog(owner);
    const std::string& program = LWindow::GetProgramName();
    box->setWindowTitle(program.empty() ? QApplication::applicationDisplayName() : QString::fromStdString(program));
    auto* grid = new QGridLayout(box);
    auto* icon = new QLabel(box);
    const auto pixmap =
        request.kind == qn::AlertKind::Note ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxWarning;
    icon->setPixmap(box->style()->standardIcon(pixmap).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    auto* text = new QLabel(QString::fromStdString(qn::macRomanToUtf8(request.params[0])), box);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMinimumWidth(320);
    grid->addWidget(icon, 0, 0);
    grid->addWidget(text, 0, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const std::vector<std::string> labels = AlertButtonLabels(b.buttons);
    std::vector<QPushButton*> buttons(b.buttons.size(), nullptr);
    for (std::size_t k = b.buttons.size(); k-- > 0;) {
        auto* button = new QPushButton(QString::fromStdString(labels[k]), box);
        buttons[k] = button;
        QObject::connect(button, &QPushButton::clicked, box, [box, &answer, k] {
            answer = short(k + 1);
            box->accept();
        });
        row->addWidget(button);
    }
    buttons[0]->setDefault(true);
    buttons[0]->setFocus();
    grid->addLayout(row, 1, 0, 1, 2);
    // Copy puts the message on the clipboard, to be quoted or searched for.
    auto* copy = new QShortcut(QKeySequence::Copy, box);
    QObject::connect(copy, &QShortcut::activated, box,
                     [message = text->text()] { QGuiApplication::clipboard()->setText(message); });
    new KeepAbove(box, owner);
    return box;
}

} // namespace

short QtAlertService::showAlert(const qn::AlertRequest& request) {
    if (AnswerService* s = GetAnswerService()) return s->AnswerAlert(request);
    AlertButtons b = AlertButtonsFor(request.alertID);
    if (b.buttons.empty()) b.buttons = {"OK"};
    short answer = short(AlertEscapeItem(b));
    // While the program is being ended (a termination signal) nothing waits
    // for the user: every alert takes its Cancel answer at once.
    if (LApplication* app = LApplication::GetApplication(); app && app->IsTerminating()) return answer;
    // The desktop's way: the default (item 1) is the rightmost button and has
    // the keyboard, the others stand to its left in reverse item order (so a
    // "Save" "Cancel" "Don't Save" alert reads Don't Save, Cancel, Save);
    // Escape and the window's close answer Cancel where there is one.
    // The alert belongs to the window it concerns: centred over it and kept
    // above it.  The owner may go while the alert is open; the alert then goes
    // with it and answers Cancel.
    QPointer<QDialog> box = makeAlertBox(request, b, alertOwner(), answer);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setModal(true);
    box->show();
    box->raise();
    box->activateWindow();
    box->exec();
    delete box.data();
    return answer;
}

void QtAlertService::showNotice(const qn::AlertRequest& request) {
    if (AnswerService* s = GetAnswerService()) {
        s->AnswerAlert(request);
        return;
    }
    if (LApplication* app = LApplication::GetApplication(); app && app->IsTerminating()) return;
    AlertButtons b;
    b.kind = request.kind;
    b.buttons = {"OK"};
    // The answer is not waited for: it is kept with the window, which goes
    // when it is answered (or with the window it concerns).
    auto* answer = new short(1);
    QDialog* box = makeAlertBox(request, b, alertOwner(), *answer);
    QObject::connect(box, &QObject::destroyed, [answer] { delete answer; });
    box->setAttribute(Qt::WA_DeleteOnClose, true);
    box->setModal(false);
    // Shown without taking the keyboard: keys typed meanwhile go on to the
    // window they were typed in, none is lost to the notice.
    box->setAttribute(Qt::WA_ShowWithoutActivating, true);
    box->show();
    box->raise();
}

void QtAlertService::beep() { QApplication::beep(); }

namespace {
unsigned gAlertServiceInstalls = 0;
} // namespace

void InstallQtAlertService() {
    static QtAlertService service;
    qn::setAlertService(&service);
    ++gAlertServiceInstalls;
}

unsigned QtAlertServiceInstalls() { return gAlertServiceInstalls; }
