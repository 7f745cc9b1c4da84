#include "app/FloatingWindows.h"

#include "app/AppCommands.h"
#include "app/FloatingWindowPlaces.h"
#include "foundation/Geometry.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"
#include "platform/framework/LWindow.h"

#include <QRect>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

// How each window is made and where its settings are.
struct Slot {
    FloatWindow flag;
    CommandT make;
    CommandT showHide;
    WindowPlace* place;
    short hMargin, vMargin; // kept from the screens' edges when placed
    short hiddenText;       // menu text while hidden (list 221); the next one while shown
};

const std::array<Slot, 6>& windowSlots() {
    static const std::array<Slot, 6> s{{
        {kFloatMainToolbar, cmd_MakeMainToolbar, cmd_ShowMainToolbar, &CEqPref::sMainToolbarLocation, 5, 0, 1},
        {kFloatUserToolbar, cmd_MakeUserToolbar, cmd_ShowUserToolbar, &CEqPref::sUserToolbarLocation, 5, 0, 3},
        {kFloatMacroWindow, cmd_MakeMacroWindow, cmd_ShowMacroWindow, &CEqPref::sMathClipWinLocation, 0, 25, 5},
        {kFloatColourWindow, cmd_MakeColourWindow, cmd_ShowColourWindow, &CEqPref::sColorWindowLocation, 0, 25, 7},
        {kFloatNudgeWindow, cmd_MakeNudgeWindow, cmd_ShowNudgeWindow, &CEqPref::sNudgeWindowLocation, 0, 25, 9},
        {kFloatSizeWindow, cmd_MakeSizeWindow, cmd_ShowSizeWindow, &CEqPref::sSizeWindowLocation, 0, 25, 13},
    }};
    return s;
}

const Slot* slotOf(FloatWindow which) {
    for (const Slot& s : windowSlots())
        if (s.flag == which) return &s;
    return nullptr;
}

struct Registered {
    FloatingWindowMaker make;
    std::function<void()> onShown;
    LWindow* window = nullptr;
};
std::array<Registered, kFloatWindowCount>& registry() {
    static std::array<Registered, kFloatWindowCount> r;
    return r;
}
TornOffPaletteHooks& tornOff() {
    static TornOffPaletteHooks h;
    return h;
}

constexpr short kTornOffHiddenText = 11;
constexpr short kMenuTexts221 = kMenuTexts;
// Factory places: the toolbars' corners and heights, the others' corners.
constexpr int kToolbarLeft = 15, kMainToolbarTop = 23, kUserToolbarTop = 54;
constexpr int kMainToolbarHeight = 30, kUserToolbarHeight = 47, kMaxToolbarWidth = 800;
constexpr int kRightGap = 50;

bool empty(const Rect& r) { return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0; }
Rect rectOf(const QRect& q) {
    return Rect{short(q.top()), short(q.left()), short(q.top() + q.height()), short(q.left() + q.width())};
}
QRect qrectOf(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

bool shown(FloatWindow which) { return CEqPref::sFloatWinState[std::size_t(which)] != 0; }

void showWindow(FloatWindow which) {
    Registered& r = registry()[std::size_t(which)];
    if (!r.window) return;
    r.window->Show();
    if (r.onShown) r.onShown();
}

// The factory top-left corner of a window that is no toolbar, on screens
// whose right edge is R.
QPoint factoryCorner(FloatWindow which, int R) {
    switch (which) {
    case kFloatMacroWindow: return QPoint(std::min(R - kRightGap, 816), 39);
    case kFloatNudgeWindow: return QPoint(std::min(R - kRightGap, 735), 119);
    case kFloatColourWindow: return QPoint(std::min(R - kRightGap, 816), 262);
    case kFloatMainToolbar: return QPoint(kToolbarLeft, kMainToolbarTop);
    case kFloatUserToolbar: return QPoint(kToolbarLeft, kUserToolbarTop);
    default: return QPoint(std::min(R - kRightGap, 735), 281);
    }
}

// Moves a window's top-left corner (as its moves are noted) to (left, top).
void moveTo(LWindow& w, int left, int top) {
    if (QWidget* widget = w.GetWidget()) widget->move(left, top);
}

// Puts a window where it was last left, inside the screens.
void place(const Slot& s, LWindow& w) {
    WindowPlace& p = *s.place;
    if (!empty(p.bounds)) w.DoSetBounds(qrectOf(p.bounds));
    if (!empty(p.place)) {
        MoveRectInsideScreenBound(p.place, s.hMargin, s.vMargin);
        moveTo(w, p.place.left, p.place.top);
    } else if (s.flag == kFloatMainToolbar || s.flag == kFloatUserToolbar) {
        // Never placed: the toolbars where the factory places put them.
        Rect screens;
        GetScreenBound(screens);
        const QPoint corner = factoryCorner(s.flag, screens.right);
        moveTo(w, corner.x(), corner.y());
    } else {
        // Never placed: beside the windows made before it, none covering
        // another, and kept there from now on.
        const QRect bounds = w.GetGlobalBounds();
        const QPoint corner = FirstFloatingWindowCorner(w);
        moveTo(w, corner.x(), corner.y());
        p.place = rectOf(QRect(corner, bounds.size()));
    }
}

void make(const Slot& s, LCommander* super) {
    Registered& r = registry()[std::size_t(s.flag)];
    if (!r.make) return;
    const bool toolbar = s.flag == kFloatMainToolbar || s.flag == kFloatUserToolbar;
    if (r.window && !toolbar) return;
    LWindow* w = nullptr;
    try {
        w = r.make(super);
    } catch (const FrameworkError& e) {
        std::fprintf(stderr, "quillnote: floating window %d: %s\n", int(s.flag), e.what());
        return;
    }
    if (!w) return;
    if (r.window && r.window != w) r.window->DoClose();
    r.window = w;
    place(s, *w);
    if (shown(s.flag))
        showWindow(s.flag);
    else
        w->Hide();
}

void toggle(const Slot& s, LCommander* super) {
    Registered& r = registry()[std::size_t(s.flag)];
    if (!r.window) {
        // Not made at launch (or its making failed): made now, shown.
        if (!r.make) return;
        CEqPref::sFloatWinState[std::size_t(s.flag)] = 1;
        make(s, super);
        return;
    }
    auto& flag = CEqPref::sFloatWinState[std::size_t(s.flag)];
    if (flag) {
        flag = 0;
        r.window->Hide();
    } else {
        flag = 1;
        showWindow(s.flag);
    }
}

void factoryPlaces() {
    Rect screens;
    GetScreenBound(screens);
    const int R = screens.right;
    for (const Slot& s : windowSlots()) {
        LWindow* w = registry()[std::size_t(s.flag)].window;
        if (!w) continue;
        QRect b = w->GetGlobalBounds();
        if (s.flag == kFloatMainToolbar || s.flag == kFloatUserToolbar) {
            const int top = s.flag == kFloatMainToolbar ? kMainToolbarTop : kUserToolbarTop;
            b = QRect(kToolbarLeft, top, std::min(R, kMaxToolbarWidth),
                      s.flag == kFloatMainToolbar ? kMainToolbarHeight : kUserToolbarHeight);
            s.place->bounds = rectOf(b);
        } else {
            b.moveTopLeft(factoryCorner(s.flag, R));
        }
        w->DoSetBounds(b);
        moveTo(*w, b.left(), b.top());
        const int width = s.place->place.right - s.place->place.left;
        const int height = s.place->place.bottom - s.place->place.top;
        s.place->place = Rect{short(b.top()), short(b.left()), short(b.top() + std::max(height, 0)),
                              short(b.left() + std::max(width, 0))};
    }
}

void setName(unsigned char* outName, short item) {
    if (!outName) return;
    const std::string text = qn::utf8ToMacRoman(qn::stringListText(kMenuTexts221, item));
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    outName[0] = static_cast<unsigned char>(n);
    std::memcpy(outName + 1, text.data(), n);
}

} // namespace

void SetFloatingWindowMaker(FloatWindow which, FloatingWindowMaker make, std::function<void()> onShown) {
    if (which < 0 || which >= kFloatWindowCount) return;
    Registered& r = registry()[std::size_t(which)];
    r.make = std::move(make);
    r.onShown = std::move(onShown);
}

bool HasFloatingWindowMaker(FloatWindow which) {
    return which >= 0 && which < kFloatWindowCount && bool(registry()[std::size_t(which)].make);
}

LWindow* GetFloatingWindow(FloatWindow which) {
    if (which < 0 || which >= kFloatWindowCount) return nullptr;
    return registry()[std::size_t(which)].window;
}

WindowPlace* FloatingWindowPlace(FloatWindow which) {
    const Slot* s = slotOf(which);
    return s ? s->place : nullptr;
}

void SetTornOffPaletteHooks(TornOffPaletteHooks hooks) { tornOff() = std::move(hooks); }

bool ObeyFloatingWindowCommand(CommandT command, LCommander* super) {
    for (const Slot& s : windowSlots()) {
        if (command == s.make) {
            make(s, super);
            return true;
        }
        if (command == s.showHide) {
            toggle(s, super);
            return true;
        }
    }
    switch (command) {
    case cmd_FactoryPlaces: factoryPlaces(); return true;
    case cmd_ShowTornOffPalettes:
        if (tornOff().showHide) tornOff().showHide();
        return true;
    case cmd_CloseTornOffPalettes:
        if (tornOff().closeAll) tornOff().closeAll();
        CEqPref::sFloatWinState[kFloatTornOffPalettes] = 1;
        return true;
    case cmd_RedrawFloatingWindows:
        for (const Slot& s : windowSlots())
            if (LWindow* w = registry()[std::size_t(s.flag)].window) w->Refresh();
        return true;
    default: return false;
    }
}

bool FloatingWindowCommandStatus(CommandT command, bool& outEnabled, unsigned char* outName) {
    for (const Slot& s : windowSlots())
        if (command == s.showHide) {
            outEnabled = true;
            setName(outName, short(s.hiddenText + (shown(s.flag) ? 1 : 0)));
            return true;
        }
    switch (command) {
    case cmd_FactoryPlaces: outEnabled = true; return true;
    case cmd_ShowTornOffPalettes:
        outEnabled = tornOff().any && tornOff().any();
        setName(outName, short(kTornOffHiddenText + (shown(kFloatTornOffPalettes) ? 1 : 0)));
        return true;
    case cmd_CloseTornOffPalettes: outEnabled = tornOff().any && tornOff().any(); return true;
    default: return false;
    }
}

void HideFloatingWindow(FloatWindow which) {
    if (which < 0 || which >= kFloatWindowCount) return;
    CEqPref::sFloatWinState[std::size_t(which)] = 0;
    if (LWindow* w = registry()[std::size_t(which)].window) w->Hide();
}

void NoteFloatingWindowMoved(FloatWindow which, const QRect& globalBounds) {
    if (const Slot* s = slotOf(which)) s->place->place = rectOf(globalBounds);
}

void ForgetFloatingWindows() {
    for (Registered& r : registry()) r.window = nullptr;
}

void ForgetFloatingWindow(const LWindow* window) {
    for (Registered& r : registry())
        if (r.window == window) r.window = nullptr;
}
