#include "platform/framework/FloatingOwner.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The windows a window manager manages from the bottom to the top, as it
// publishes them; empty when none publishes a stacking.
std::vector<xcb_window_t> managedStacking(xcb_connection_t* c) {
    const xcb_window_t root = rootWindow(c);
    if (root == XCB_WINDOW_NONE) return {};
    static const char kStacking[] = "_NET_CLIENT_LIST_STACKING";
    const Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kStacking - 1, kStacking), nullptr));
    if (atom && atom->atom != XCB_ATOM_NONE) {
        const Reply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 65536), nullptr));
        if (r && r->type == XCB_ATOM_WINDOW && r->format == 32) {
            const auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
            const int n = xcb_get_property_value_length(r.get()) / 4;
            if (n > 0) return std::vector<xcb_window_t>(v, v + n);
        }
    }
    return {};
}

} // namespace

bool GiveFloatingWindowsTo(const std::vector<QWidget*>& floating, QWidget* owner) {
    if (!owner || !owner->isWindow()) return false;
    owner->winId();
    QWindow* ownerWindow = owner->windowHandle();
    if (!ownerWindow) return false;
    xcb_connection_t* c = x11Connection();
    bool moved = false, told = false;
    for (QWidget* w : floating) {
        if (!w || w == owner || !w->isWindow()) continue;
        // A window not made yet is given its owner when it is shown.
        QWindow* window = w->windowHandle();
        if (!window || window->transientParent() == ownerWindow) continue;
        window->setTransientParent(ownerWindow);
        moved = true;
        // The toolkit tells the window system only when a window is shown:
        // a window shown already is told here.
        if (c && w->isVisible()) {
            const auto ownerId = static_cast<xcb_window_t>(ownerWindow->winId());
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                                XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
            told = true;
        }
    }
    if (told) xcb_flush(c);
    return moved;
}

void RaiseKeepingOrder(const std::vector<QWidget*>& windows) {
    std::vector<QWidget*> shown;
    for (QWidget* w : windows)
        if (w && w->isWindow() && w->isVisible()) shown.push_back(w);
    xcb_connection_t* c = x11Connection();
    const std::vector<xcb_window_t> order = c ? managedStacking(c) : std::vector<xcb_window_t>();
    if (shown.empty() || order.empty()) return;
    auto place = [&order](QWidget* w) {
        const auto id = static_cast<xcb_window_t>(w->winId());
        return std::find(order.begin(), order.end(), id) - order.begin();
    };
    std::stable_sort(shown.begin(), shown.end(), [&](QWidget* a, QWidget* b) { return place(a) < place(b); });
    // The lowest first: each raise puts the window above those raised before it.
    for (QWidget* w : shown) w->raise();
}
