#include "app/HelpWindow.h"

#include "foundation/LaunchURL.h"
#include "platform/framework/DataLines.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

constexpr int kHelpWindowWidth = 760;
constexpr int kHelpWindowHeight = 640;
// Room left for the frame a window manager draws around the window (its title
// bar above, borders around), when the window is fitted to the screen.
constexpr int kFrameRoomTop = 40, kFrameRoomSide = 8;

// The window's size and place: the usual size, smaller where the screen's
// free area is smaller, in the middle of that area, frame included.
void fitToScreen(QWidget& w) {
    QScreen* screen = nullptr;
    if (QWidget* active = QApplication::activeWindow()) screen = active->screen();
    if (!screen) screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) {
        w.resize(kHelpWindowWidth, kHelpWindowHeight);
        return;
    }
    const QRect area = screen->availableGeometry();
    const int width = std::max(1, std::min(kHelpWindowWidth, area.width() - 2 * kFrameRoomSide));
    const int height = std::max(1, std::min(kHelpWindowHeight, area.height() - kFrameRoomTop - kFrameRoomSide));
    w.resize(width, height);
    // move() places the frame's corner.
    w.move(area.left() + (area.width() - width - 2 * kFrameRoomSide) / 2,
           area.top() + (area.height() - height - kFrameRoomTop - kFrameRoomSide) / 2);
}

// The top-level window: Escape closes it; closing deletes it.
class HelpPageWindow : public QWidget {
public:
    HelpPageWindow() {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QString::fromUtf8(kHelpWindowTitle));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        mBrowser = new QTextBrowser(this);
        mBrowser->setObjectName("help page");
        // Links are followed here: a part of the page scrolls the page, a web
        // address goes to the browser, anything else is left alone.
        mBrowser->setOpenLinks(false);
        mBrowser->setOpenExternalLinks(false);
        QObject::connect(mBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { follow(url); });
        layout->addWidget(mBrowser);
        fitToScreen(*this);
    }
    QTextBrowser* Browser() const { return mBrowser; }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    void follow(const QUrl& url) {
        const QString scheme = url.scheme();
        if (scheme == "http" || scheme == "https" || scheme == "mailto") {
            const std::string address = url.toString(QUrl::FullyEncoded).toStdString();
            LaunchURL(address.c_str(), long(address.size()));
            return;
        }
        // A part of this page ("#keys", or the page's own address with a part).
        const QUrl base = mBrowser->document()->baseUrl();
        const bool samePage = url.isRelative() ? url.path().isEmpty() : url.adjusted(QUrl::RemoveFragment) == base;
        if (samePage && url.hasFragment()) mBrowser->scrollToAnchor(url.fragment());
    }

    QTextBrowser* mBrowser = nullptr;
};

QPointer<HelpPageWindow>& theWindow() {
    static QPointer<HelpPageWindow> window;
    return window;
}

} // namespace

QWidget* HelpWindow() { return theWindow().data(); }

QTextBrowser* HelpBrowser() { return theWindow() ? theWindow()->Browser() : nullptr; }

bool ShowHelpPage(const fs::path& page, const std::string& part, std::string* why) {
    std::error_code ec;
    if (!fs::is_regular_file(page, ec)) {
        if (why) *why = page.string() + " is not a file";
        return false;
    }
    std::string html, error;
    if (!qn::framework::ReadBoundedFile(page, html, &error, kMaxHelpPageBytes)) {
        if (why) *why = error;
        return false;
    }
    if (!theWindow()) {
        theWindow() = new HelpPageWindow;
        // The window goes with the application (it has no parent to take it).
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, theWindow().data(), [] { delete theWindow().data(); });
    }
    HelpPageWindow* w = theWindow();
    QTextBrowser* browser = w->Browser();
    const QUrl address = QUrl::fromLocalFile(QString::fromStdString(page.string()));
    if (browser->document()->baseUrl() != address || browser->document()->isEmpty()) {
        // Pictures and other pages the page names are found beside it.
        browser->document()->setBaseUrl(address);
        browser->setSearchPaths({QString::fromStdString(page.parent_path().string())});
        browser->setHtml(QString::fromUtf8(html.data(), qsizetype(html.size())));
    }
    w->show();
    w->raise();
    w->activateWindow();
    if (part.empty())
        browser->verticalScrollBar()->setValue(0);
    else
        browser->scrollToAnchor(QString::fromStdString(part));
    return true;
}
