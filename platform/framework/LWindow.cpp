#include "platform/framework/LWindow.h"

#include "platform/framework/BackingStorePages.h"
#include "platform/framework/FloatingOwner.h"

#include "platform/framework/LMenuBar.h"
#include "platform/framework/PaneWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

std::vector<LWindow*>& order() {
    static std::vector<LWindow*> list;
    return list;
}

// The top-level widgets of the floating windows.
std::vector<QWidget*> floatingWidgets() {
    std::vector<QWidget*> widgets;
    for (LWindow* w : order())
        if (w->GetKind() == WindowKind::Floating && w->GetWidget()) widgets.push_back(w->GetWidget());
    return widgets;
}

} // namespace

// The top-level widgets: the close box asks the window, activation tells it.
template <class Base>
class TopLevelWidget : public Base {
public:
    explicit TopLevelWidget(LWindow* w) : mWindow(w) {}
    void Detach() { mWindow = nullptr; }

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (mWindow) mWindow->CloseRequested();
    }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::ActivationChange && mWindow) mWindow->ActivationChanged(this->isActiveWindow());
        Base::changeEvent(e);
    }
    LWindow* mWindow;
};

// Document and floating windows.
class WindowWidget : public TopLevelWidget<QMainWindow> {
public:
    using TopLevelWidget::TopLevelWidget;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!DispatchKeyToTarget(e)) QMainWindow::keyPressEvent(e);
    }
};

// Modal dialogs: Escape (reject) is the close box.
class DialogWidget : public TopLevelWidget<QDialog> {
public:
    using TopLevelWidget::TopLevelWidget;

protected:
    void reject() override {
        if (mWindow) mWindow->CloseRequested();
    }
};

namespace {

QWidget* makeTopLevel(LWindow* w, const SWindowInfo& info) {
    if (info.kind == WindowKind::Modal) {
        auto* d = new DialogWidget(w);
        d->setModal(true);
        return d;
    }
    auto* m = new WindowWidget(w);
    if (info.kind == WindowKind::Floating) {
        m->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        // A palette or tool window appearing (at launch, from the Window menu)
        // leaves the keyboard with the document window the user is typing in.
        m->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    return m;
}

} // namespace

LWindow::LWindow(const SWindowInfo& info, LCommander* super)
    : LView(SPaneInfo{info.pane.paneID, 0, 0, 0, 0, false, true, nullptr}, makeTopLevel(this, info)), LCommander(super),
      mKind(info.kind) {
    QWidget* top = GetWidget();
    if (auto* m = dynamic_cast<QMainWindow*>(top)) {
        auto* content = new PaneWidget(this);
        m->setCentralWidget(content);
        mContent = content;
        if (mKind == WindowKind::Document)
            if (LMenuBar* bar = LMenuBar::GetCurrentMenuBar()) bar->InstallInto(m);
    } else {
        mContent = top;
    }
    top->setWindowTitle(QString::fromStdString(info.title));
    ResizeContentTo(std::max(info.pane.width, 1), std::max(info.pane.height, 1));
    if (info.pane.left || info.pane.top) top->setGeometry(QRect(QPoint(info.pane.left, info.pane.top), top->size()));
    if (!info.resizable && mKind != WindowKind::Document) top->setFixedSize(top->size());
    if (!info.closeBox) top->setWindowFlag(Qt::WindowCloseButtonHint, false);
    order().push_back(this);
}

LWindow::~LWindow() {
    auto& o = order();
    o.erase(std::remove(o.begin(), o.end(), this), o.end());
    if (auto* ww = dynamic_cast<WindowWidget*>(GetWidget())) ww->Detach();
    if (auto* dw = dynamic_cast<DialogWidget*>(GetWidget())) dw->Detach();
}

// Qt shows a window's modified mark where its title holds the placeholder
// "[*]" ("[*][*]" stands for the text "[*]" itself).
namespace {
std::string& programName() {
    static std::string name;
    return name;
}
// What a document window's title carries after its own part.
QString programSuffix(WindowKind kind) {
    if (kind != WindowKind::Document || programName().empty()) return QString();
    return QString::fromUtf8(" \u2014 ") + QString::fromStdString(programName());
}
} // namespace

void LWindow::SetProgramName(const std::string& utf8) { programName() = utf8; }
const std::string& LWindow::GetProgramName() { return programName(); }

void LWindow::SetDescriptor(const std::string& utf8) {
    QWidget* w = GetWidget();
    if (!w) return;
    QString title = QString::fromStdString(utf8);
    const QString suffix = programSuffix(mKind);
    QString old = w->windowTitle();
    if (!suffix.isEmpty() && old.endsWith(suffix)) old.chop(suffix.size());
    // A new title keeps the modified mark's place.
    if (old.contains("[*]") && !title.contains("[*]")) title += "[*]";
    w->setWindowTitle(title + suffix);
}

std::string LWindow::GetDescriptor() const {
    if (!GetWidget()) return std::string();
    QString title = GetWidget()->windowTitle();
    const QString suffix = programSuffix(mKind);
    if (!suffix.isEmpty() && title.endsWith(suffix)) title.chop(suffix.size());
    title.replace("[*][*]", QChar(1));
    title.remove("[*]");
    title.replace(QChar(1), "[*]");
    return title.toStdString();
}

void LWindow::MoveToFront() {
    auto& o = order();
    o.erase(std::remove(o.begin(), o.end(), this), o.end());
    o.insert(o.begin(), this);
}

void LWindow::Select() {
    MoveToFront();
    if (QWidget* w = GetWidget()) {
        w->show();
        w->raise();
        w->activateWindow();
    }
    ActivateSelf();
    // The window system says so too, a moment later.
    mActivationExpected = true;
}

void LWindow::Show() {
    if (QWidget* w = GetWidget()) {
        // A floating window shown stands above the document window worked in.
        if (mKind == WindowKind::Floating)
            if (LWindow* front = FrontRegularWindow()) {
                w->winId(); // the window made, so that it is shown as the owner's
                GiveFloatingWindowsTo({w}, front->GetWidget());
            }
        w->show();
        qn::framework::MakeBackingStorePages(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    }
    if (mKind != WindowKind::Floating) Select();
}

void LWindow::Hide() {
    if (QWidget* w = GetWidget()) w->hide();
    if (IsOnDuty() && GetSuperCommander()) SwitchTarget(GetSuperCommander());
    // The next visible window in the order becomes the front one.
    auto& o = order();
    o.erase(std::remove(o.begin(), o.end(), this), o.end());
    o.push_back(this);
    if (LWindow* next = FrontRegularWindow())
        if (next != this) next->ActivateSelf();
}

QRect LWindow::GetGlobalBounds() const {
    if (!mContent) return {};
    return QRect(mContent->mapToGlobal(QPoint(0, 0)), mContent->size());
}

QRect LWindow::GetPlaceBounds() const {
    const QWidget* top = GetWidget();
    if (!mContent || !top) return {};
    return QRect(top->geometry().topLeft(), mContent->size());
}

void LWindow::MoveTo(const QPoint& corner) {
    // The geometry of a top-level widget leaves the frame out (move() would
    // place the frame's corner instead).
    if (QWidget* top = GetWidget()) top->setGeometry(QRect(corner, top->size()));
}

void LWindow::ResizeContentTo(int width, int height) {
    QWidget* top = GetWidget();
    if (!top) return;
    int menu = 0;
    if (auto* m = dynamic_cast<QMainWindow*>(top)) menu = m->menuWidget() ? m->menuWidget()->sizeHint().height() : 0;
    mContent->resize(width, height);
    top->resize(width, height + menu);
}

void LWindow::DoSetBounds(const QRect& global) {
    if (!GetWidget() || global.isEmpty()) return;
    ResizeContentTo(global.width(), global.height());
    MoveTo(global.topLeft());
}

bool LWindow::AttemptClose() {
    DoClose();
    return true;
}

void LWindow::DoClose() {
    if (QWidget* w = GetWidget()) w->hide();
    DeleteLater();
}

void LWindow::DeleteLater() {
    if (mDeletePending) return;
    mDeletePending = true;
    auto& o = order();
    o.erase(std::remove(o.begin(), o.end(), this), o.end());
    if (IsOnDuty()) SwitchTarget(GetSuperCommander());
    // Deleted when control is back in the event loop that asked for it: the
    // nested loop of a modal dialog (a save question at quit) does not delete
    // a window whose command handler is still running below it.
    auto* token = new QObject;
    QObject::connect(token, &QObject::destroyed, [this] { delete this; });
    token->deleteLater();
}

void LWindow::CloseRequested() { ProcessCommand(cmd_Close); }

bool LWindow::ObeyCommand(CommandT command, void* ioParam) {
    if (command == cmd_Close) {
        AttemptClose();
        return true;
    }
    return LCommander::ObeyCommand(command, ioParam);
}

void LWindow::FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, std::uint16_t& outMark,
                                unsigned char* outName) {
    if (command == cmd_Close) {
        outEnabled = true;
        return;
    }
    LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

void LWindow::ActivationChanged(bool active) {
    if (active) {
        if (mKind != WindowKind::Floating) MoveToFront();
        // The floating windows move over to the document window worked in,
        // above it.
        if (mKind == WindowKind::Document && GiveFloatingWindowsTo(floatingWidgets(), GetWidget()))
            RaiseKeepingOrder(floatingWidgets());
        // A window selected a moment ago is active already: what its
        // activation does (a document window draws its equation again and
        // sets the main toolbar from it) is not done twice.  Anything that
        // took the target from it since makes it done again.
        const bool selected = std::exchange(mActivationExpected, false);
        if (!selected || !IsOnDuty()) ActivateSelf();
    } else {
        mActivationExpected = false;
        DeactivateSelf();
    }
}

namespace {
// Whether `p` is a commander below `root` (compares pointers only: `p` may
// have been deleted).
bool hasSubCommander(const LCommander* root, const LCommander* p) {
    for (const LCommander* sub : root->GetSubCommanders())
        if (sub == p || hasSubCommander(sub, p)) return true;
    return false;
}
} // namespace

void LWindow::ActivateSelf() {
    if (mLatentSub && !hasSubCommander(this, mLatentSub)) mLatentSub = nullptr;
    SwitchTarget(mLatentSub ? mLatentSub : this);
}

void LWindow::BeTarget() { LMenuBar::SetUpdateCommandStatus(); }
void LWindow::DontBeTarget() { LMenuBar::SetUpdateCommandStatus(); }

const std::vector<LWindow*>& LWindow::WindowOrder() { return order(); }

LWindow* LWindow::FrontWindow() {
    for (LWindow* w : order())
        if (w->IsVisible()) return w;
    return nullptr;
}

LWindow* LWindow::FrontRegularWindow() {
    for (LWindow* w : order())
        if (w->mKind == WindowKind::Document && w->IsVisible() && !w->mDeletePending) return w;
    return nullptr;
}

LWindow* LWindow::FrontModalWindow() {
    for (LWindow* w : order())
        if (w->mKind == WindowKind::Modal && w->IsVisible()) return w;
    return nullptr;
}
