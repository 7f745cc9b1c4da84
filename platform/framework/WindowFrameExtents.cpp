#include "platform/framework/WindowFrameExtents.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// How long a window manager is given to declare a frame asked for (it answers
// at once on an idle desktop; a loaded machine may keep it waiting), and how
// often it is looked for meanwhile.
constexpr auto kLongestWait = std::chrono::seconds(10);
constexpr auto kLookEvery = std::chrono::milliseconds(5);

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atomNamed(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a property (at most `most` of them) of type `type`.
std::vector<std::uint32_t> values32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                                    std::uint32_t most) {
    const Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, most), nullptr));
    if (!r || r->type != type || r->format != 32) return {};
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    const int n = xcb_get_property_value_length(r.get()) / 4;
    return std::vector<std::uint32_t>(v, v + std::max(n, 0));
}

struct Atoms {
    xcb_atom_t check, supported, frameExtents, requestFrameExtents;
};

const Atoms& atoms(xcb_connection_t* c) {
    static const Atoms a{atomNamed(c, "_NET_SUPPORTING_WM_CHECK"), atomNamed(c, "_NET_SUPPORTED"),
                         atomNamed(c, "_NET_FRAME_EXTENTS"), atomNamed(c, "_NET_REQUEST_FRAME_EXTENTS")};
    return a;
}

// Whether a window manager runs on `root` that declares frames and answers
// when asked for one: its check window names itself, and it lists both.
bool declaresFrames(xcb_connection_t* c, xcb_window_t root, const Atoms& a) {
    const std::vector<std::uint32_t> check = values32(c, root, a.check, XCB_ATOM_WINDOW, 1);
    if (check.empty() || values32(c, check[0], a.check, XCB_ATOM_WINDOW, 1) != check) return false;
    const std::vector<std::uint32_t> supported = values32(c, root, a.supported, XCB_ATOM_ATOM, 4096);
    auto lists = [&supported](xcb_atom_t atom) {
        return std::find(supported.begin(), supported.end(), atom) != supported.end();
    };
    return lists(a.frameExtents) && lists(a.requestFrameExtents);
}

std::optional<QMargins> extentsOf(xcb_connection_t* c, xcb_window_t w, const Atoms& a) {
    const std::vector<std::uint32_t> v = values32(c, w, a.frameExtents, XCB_ATOM_CARDINAL, 4);
    if (v.size() != 4) return std::nullopt;
    // Declared left, right, top, bottom.
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

} // namespace

std::optional<QMargins> DeclaredFrameExtents(const QWidget* window) {
    if (!window || !window->isWindow()) return std::nullopt;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return std::nullopt;
    const Atoms& a = atoms(c);
    if (a.frameExtents == XCB_ATOM_NONE || a.requestFrameExtents == XCB_ATOM_NONE) return std::nullopt;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (screens.rem == 0) return std::nullopt;
    const xcb_window_t root = screens.data->root;
    if (!declaresFrames(c, root, a)) return std::nullopt;
    const auto w = static_cast<xcb_window_t>(window->winId());
    if (std::optional<QMargins> known = extentsOf(c, w, a)) return known;
    // A window manager that once let the wait run out is not waited for again.
    static bool answers = true;
    if (!answers) return std::nullopt;
    // Not framed yet: asked for, the window manager declares the frame it
    // will put around the window (it may frame the window first).
    xcb_client_message_event_t ask;
    std::memset(&ask, 0, sizeof ask);
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = w;
    ask.type = a.requestFrameExtents;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
    const auto until = std::chrono::steady_clock::now() + kLongestWait;
    while (std::chrono::steady_clock::now() < until) {
        if (std::optional<QMargins> declared = extentsOf(c, w, a)) return declared;
        std::this_thread::sleep_for(kLookEvery);
    }
    answers = false;
    return std::nullopt;
}
