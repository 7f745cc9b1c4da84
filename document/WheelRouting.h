#pragma once
// The mouse wheel, application-wide: each movement goes to what lies under
// the pointer, by window bounds in this order: the macro window's list, the
// user toolbar's row of buttons, the front document window (scrolling its
// view, or with Option or Ctrl changing the view rate).
#include "platform/framework/AppEventFilter.h"
#include "platform/framework/FrameworkTypes.h"

#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>

struct WheelEvent {
    std::uint16_t modifiers = 0;
    bool horizontalAxis = false;
    int delta = 0; // positive away from the user
    int globalH = 0, globalV = 0;
};

// Arrow part codes of scrollers and scroll bars.
inline constexpr int kPartUpOrLeft = 20;
inline constexpr int kPartDownOrRight = 21;

enum class WheelAction {
    None,
    ScrollMacroList,
    ScrollUserToolbar,
    WindowCommand,
    ScrollHorizontally,
    ScrollVertically
};

struct WheelDecision {
    WheelAction action = WheelAction::None;
    int part = 0;         // arrow part code for the scroll actions
    CommandT command = 0; // for WindowCommand
};

// Where one wheel movement goes.  `frame` is the document scroller's size,
// `image` the size of its view's picture.
WheelDecision DecideWheel(const WheelEvent& event, bool inMacroWindow, bool inUserToolbar, bool inDocumentWindow,
                          QSize frame, QSize image);

// The floating windows that take wheel movements, while they exist (set by
// the code that owns them; unset: absent).
struct WheelWindows {
    std::function<QRect()> macroWindowBounds;
    std::function<void(int part)> scrollMacroList;
    std::function<QRect()> userToolbarBounds;
    std::function<void(int part)> scrollUserToolbar;
};
WheelWindows& wheelWindows();

// Routes one wheel movement; true when something took it.
bool RouteMouseWheel(const WheelEvent& event);

// The application-wide handler (the composition root installs it): every
// wheel movement over one of the application's own windows (not a dialog,
// and not while a modal dialog or a pop-up menu is open) is routed by
// RouteMouseWheel.
AppEventFilter& WheelRoutingFilter();
