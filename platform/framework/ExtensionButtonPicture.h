#pragma once
// The picture of a menu bar's extension button (the button a window too
// narrow for its menus shows) is taken from the style when the button is
// first shown, not when the menu bar is made: Qt's style reads it through
// the image reader, whose first use loads every image format plug-in, and
// every document window makes a menu bar before it is shown.  The
// application's style becomes a proxy of itself that leaves the picture out
// while a menu bar is made by MakeMenuBar; installed by the composition root
// and counted like a hook.
#include <functional>

class QMenuBar;
class QWidget;

class ExtensionButtonPicture {
public:
    // Makes the application's style the proxy (nothing without a Qt
    // application); every call counts.
    static void Install();
    static bool IsInstalled();
    static unsigned Installs();
    // Menu bars made meanwhile take the picture at once, as Qt makes them;
    // the returned function puts the deferral back.
    static std::function<void()> SetAside();
};

// A menu bar for `window`; its extension button gets its picture when first shown.
QMenuBar* MakeMenuBar(QWidget* window);
