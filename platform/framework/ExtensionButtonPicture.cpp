/*
 * Wraps the application style in a proxy that answers an empty icon for the extension button, but
 * only while deferral is on and MakeMenuBar is constructing a bar. MakeMenuBar then finds the
 * button without an icon and hangs a one-shot event filter on it, which asks the style again at
 * the first Show. Two file-level flags link these steps, so bars constructed elsewhere get their
 * icon straight away.
 */
#include "platform/framework/ExtensionButtonPicture.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QToolButton>

namespace {

bool gExtensionPictureDeferred = false;
unsigned gExtensionPictureInstalls = 0;
// True while MakeMenuBar makes a menu bar.
bool gMakingMenuBar = false;

class DeferringStyle final : public QProxyStyle {
public:
    explicit DeferringStyle(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        if (gExtensionPictureDeferred && gMakingMenuBar && which == SP_ToolBarHorizontalExtensionButton) return {};
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

// Turns null when the style is destroyed, which lets a later Install put a new proxy on.
QPointer<QStyle> gExtensionPictureStyle;

// Gives the extension button the picture Qt would have given it, asked of
// the style as Qt asks, before its first paint.
class PictureAtFirstShow final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        if (auto* button = qobject_cast<QToolButton*>(watched)) {
            // One show is enough: the filter comes off first, then goes through deleteLater
            // because it is still running inside its own eventFilter.
            button->removeEventFilter(this);
            button->setIcon(button->style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr,
                                                          button->parentWidget()));
            deleteLater();
        }
        return false;
    }
};

} // namespace

void ExtensionButtonPicture::Install() {
    ++gExtensionPictureInstalls;
    gExtensionPictureDeferred = true;
    if (gExtensionPictureStyle || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // The style Qt chose (or was told to use) goes on under the proxy.
    auto* style = new DeferringStyle(QApplication::style());
    gExtensionPictureStyle = style;
    // The proxy has owned the old style since its construction, so this replacement does not
    // delete the style beneath it.
    QApplication::setStyle(style);
}

bool ExtensionButtonPicture::IsInstalled() { return gExtensionPictureDeferred && gExtensionPictureStyle && QApplication::style() == gExtensionPictureStyle; }

unsigned ExtensionButtonPicture::Installs() { return gExtensionPictureInstalls; }

std::function<void()> ExtensionButtonPicture::SetAside() {
    const bool was = gExtensionPictureDeferred;
    gExtensionPictureDeferred = false;
    // With `was` false this changes nothing, so an Install made in the meantime is not undone.
    return [was] { gExtensionPictureDeferred = gExtensionPictureDeferred || was; };
}

QMenuBar* MakeMenuBar(QWidget* window) {
    struct Making {
        Making() { gMakingMenuBar = true; }
        ~Making() { gMakingMenuBar = false; }
    };
    QMenuBar* bar = nullptr;
    {
        Making making;
        bar = new QMenuBar(window);
    }
    auto* button = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"), Qt::FindDirectChildrenOnly);
    if (button && button->icon().isNull()) button->installEventFilter(new PictureAtFirstShow(button));
    return bar;
}
