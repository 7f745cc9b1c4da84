#include "app/FloatingWindows.h"

#include "app/AppCommands.h"
#include "app/FloatingWindowPlaces.h"
#include "foundation/Geometry.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"
#include "platform/framework/LWindow.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QTimer>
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
// Factory places: the toolbars' corners, the others' fixed corners.
constexpr int kToolbarLeft = 15, kMainToolbarTop = 23, kUserToolbarTop = 54;
constexpr int kRightGap = 50;

bool empty(const Rect& r) { return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0; }
Rect rectOf(const QRect& q) {
    return Rect{short(q.top()), short(q.left()), short(q.top() + q.height()), short(q.left() + q.width())};
}
QRect qrectOf(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

bool shown(FloatWindow which) { return CEqPref::sFloatWinState[std::size_t(which)] != 0; }

void placeWhenShown(const Slot& s, LWindow& w);
const Slot* slotOf(FloatWindow which);

void showWindow(FloatWindow which) {
    Registered& r = registry()[std::size_t(which)];
    if (!r.window) return;
    if (const Slot* s = slotOf(which)) placeWhenShown(*s, *r.window);
    r.window->Show();
    if (r.onShown) r.onShown();
}

// The factory top-left corner of a window on a screen whose free area is
// `screen`: the toolbars at the top left, the user toolbar under the main
// toolbar (whose buttons may make it taller than the factory allows for);
// the others' fixed corners are used where the tiling finds no room.
QPoint factoryCorner(FloatWindow which, const QRect& screen) {
    const int R = screen.left() + screen.width();
    switch (which) {
    case kFloatMacroWindow: return QPoint(std::min(R - kRightGap, 816), 39);
    case kFloatNudgeWindow: return QPoint(std::min(R - kRightGap, 735), 119);
    case kFloatColourWindow: return QPoint(std::min(R - kRightGap, 816), 262);
    case kFloatMainToolbar: return screen.topLeft() + QPoint(kToolbarLeft, kMainToolbarTop);
    case kFloatUserToolbar: {
        // The corner is the user toolbar's content; its title bar, as tall as
        // the main toolbar's, stands above it, below the main toolbar's frame.
        int top = screen.top() + kUserToolbarTop;
        if (LWindow* main = registry()[std::size_t(kFloatMainToolbar)].window; main && main->GetWidget()) {
            const QRect frame = KnownFrame(*main->GetWidget());
            const LWindow* user = registry()[std::size_t(kFloatUserToolbar)].window;
            int titleBar = user && user->GetWidget() ? KnownTitleRoom(*user->GetWidget()) : 0;
            if (titleBar == 0) titleBar = KnownTitleRoom(*main->GetWidget());
            top = std::max(top, frame.top() + frame.height() + kFloatGap + titleBar);
        }
        return QPoint(screen.left() + kToolbarLeft, top);
    }
    default: return QPoint(std::min(R - kRightGap, 735), 281);
    }
}

// Whether a window manager has framed a window (its frame then reaches past
// its content; before, or with no window manager, the two are one).
bool framed(const QWidget* w) { return w->frameGeometry() != w->geometry(); }

// Moves `w` down until its frame stands below `above`'s (plus the gap) when
// the two meet side by side; with `keepBottom`, its top only, so that it
// keeps clear of the windows tiled below and beside it.
void putBelow(QWidget* w, const QRect& above, bool keepBottom) {
    const QRect frame = w->frameGeometry();
    const int below = above.top() + above.height() + kFloatGap;
    if (frame.top() >= below || frame.left() >= above.left() + above.width() ||
        above.left() >= frame.left() + frame.width())
        return;
    const int down = below - frame.top();
    w->move(w->pos() + QPoint(0, down));
    if (keepBottom) w->resize(w->width(), std::max(w->height() - down, w->minimumHeight()));
}

// A window shown under a window manager that has not framed it yet: its
// frame is known only once the window manager moves it into one, so it is
// put below `above` then (on its first move or show that finds it framed).
// When `above` is framed later than the window, or waits to be put below a
// window of its own, the window waits for it: put below the place `above`
// has before its own move, it would stand over it after.
class PutBelowWhenFramed : public QObject {
public:
    PutBelowWhenFramed(QWidget* w, QWidget* above, bool keepBottom)
        : QObject(w), mWindow(w), mAbove(above), mKeepBottom(keepBottom) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if ((e->type() == QEvent::Move || e->type() == QEvent::Show) && !mQueued && !mDone) {
            mQueued = true;
            QTimer::singleShot(0, this, [this] { check(); });
        }
        return false;
    }
    // Whether `w` is still to be put below another window.
    static bool Pending(const QWidget* w) {
        for (QObject* child : w->children())
            if (auto* p = dynamic_cast<PutBelowWhenFramed*>(child); p && !p->mDone && p->mLooks <= kLooks) return true;
        return false;
    }

private:
    void check() {
        mQueued = false;
        if (!mWindow || !mAbove) return finish();
        const bool aboveShown = mAbove->isVisible();
        if (!framed(mWindow) || (aboveShown && (!framed(mAbove) || Pending(mAbove)))) {
            // The window manager's move can come before the window stands in
            // its frame, and no event tells when the frame is put around it:
            // look again a little later, for a while.
            // After that only its own moves and shows look again, and a window
            // waiting for it no longer waits.
            if (mLooks++ < kLooks) {
                mQueued = true;
                QTimer::singleShot(kLookEveryMs, this, [this] { check(); });
            }
            return;
        }
        if (mWindow->isVisible() && aboveShown) putBelow(mWindow, mAbove->frameGeometry(), mKeepBottom);
        finish();
    }
    void finish() {
        mDone = true;
        if (mWindow) mWindow->removeEventFilter(this);
        deleteLater();
    }

    static constexpr int kLooks = 60;
    static constexpr int kLookEveryMs = 50;
    QPointer<QWidget> mWindow, mAbove;
    bool mKeepBottom;
    bool mQueued = false;
    bool mDone = false;
    int mLooks = 0;
};

// A window manager frames a window only once it is shown, and may take the
// corner asked for a new window as its frame's rather than its content's, so
// the places under the toolbars, worked out before, are known for sure only
// once the windows stand framed on the screen.  Watches the user toolbar
// until its first paint at launch (it is shown and framed then); then moves
// it down if it was put at its factory place and its frame reaches into the
// main toolbar's, and the top of a document window down if its frame reaches
// into the user toolbar's (its bottom stays, clear of the windows beside it).
// Under a window manager (a toolbar stands framed), a window not framed yet
// is put below once it is.
class UnderTheToolbars : public QObject {
public:
    UnderTheToolbars(QWidget* user, bool atFactoryPlace) : QObject(user), mUser(user), mFactory(atFactoryPlace) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !mDone) {
            mDone = true;
            QTimer::singleShot(0, this, [this] { settle(); });
        }
        return false;
    }

private:
    void settle() {
        LWindow* main = registry()[std::size_t(kFloatMainToolbar)].window;
        QWidget* top = main ? main->GetWidget() : nullptr;
        if (mUser && mUser->isVisible()) {
            const bool windowManager = framed(mUser) || (top && top->isVisible() && framed(top));
            auto below = [windowManager](QWidget* w, QWidget* above, bool keepBottom) {
                if (windowManager && (!framed(w) || !framed(above) || PutBelowWhenFramed::Pending(above)))
                    new PutBelowWhenFramed(w, above, keepBottom);
                else
                    putBelow(w, above->frameGeometry(), keepBottom);
            };
            if (mFactory && top && top->isVisible()) below(mUser, top, false);
            for (LWindow* w : LWindow::WindowOrder())
                if (w->GetKind() == WindowKind::Document && w->GetWidget() && w->GetWidget()->isVisible())
                    below(w->GetWidget(), mUser, true);
        }
        deleteLater();
    }

    QPointer<QWidget> mUser;
    bool mFactory;
    bool mDone = false;
};

// Moves a window's top-left corner (as its moves are noted) to (left, top).
void moveTo(LWindow& w, int left, int top) {
    w.MoveTo(QPoint(left, top));
}

bool isToolbar(FloatWindow which) { return which == kFloatMainToolbar || which == kFloatUserToolbar; }

// A window that had no room at its first launch, shown from the menu: the
// first free place now, else the top of the screen's right edge.
void placeWhenShown(const Slot& s, LWindow& w) {
    WindowPlace& p = *s.place;
    if (!empty(p.place) || isToolbar(s.flag)) return;
    const QRect screen = FirstPlaceScreen();
    const QSize size = w.GetWidget() ? w.GetWidget()->frameGeometry().size() : QSize();
    const QPoint corner = FirstFloatingWindowCorner(w).value_or(
        QPoint(std::max(screen.left(), screen.left() + screen.width() - kFloatScreenMargin - size.width()),
               screen.top() + kFloatScreenMargin));
    moveTo(w, corner.x(), corner.y());
    p.place = rectOf(QRect(corner, w.GetPlaceBounds().size()));
}

// Puts a window where it was last left, inside the screens.  The toolbars
// keep the size of their buttons.
void place(const Slot& s, LWindow& w) {
    WindowPlace& p = *s.place;
    if (!empty(p.bounds) && !isToolbar(s.flag)) w.DoSetBounds(qrectOf(p.bounds));
    if (!empty(p.place)) {
        MoveRectInsideScreenBound(p.place, s.hMargin, s.vMargin);
        moveTo(w, p.place.left, p.place.top);
    } else if (isToolbar(s.flag)) {
        // Never placed: the toolbars where the factory places put them.
        const QPoint corner = factoryCorner(s.flag, FirstPlaceScreen());
        moveTo(w, corner.x(), corner.y());
    } else if (const std::optional<QPoint> corner = FirstFloatingWindowCorner(w)) {
        // Never placed: beside the windows shown before it and the first
        // document window, none covering another, and kept there from now on.
        moveTo(w, corner->x(), corner->y());
        p.place = rectOf(QRect(*corner, w.GetPlaceBounds().size()));
    } else {
        // No room on this screen: it starts hidden (the Window menu shows it).
        CEqPref::sFloatWinState[std::size_t(s.flag)] = 0;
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
    // The user toolbar shown at launch: the windows under it are checked once
    // it stands framed.
    if (s.flag == kFloatUserToolbar && !r.window && shown(s.flag) && w->GetWidget())
        w->GetWidget()->installEventFilter(new UnderTheToolbars(w->GetWidget(), empty(s.place->place)));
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

// The factory places: the toolbars at their corners, the other windows
// tiled as at a first launch (beside the first document window's place, none
// covering another); one that finds no room goes to its fixed corner.
void factoryPlaces() {
    const QRect screen = FirstPlaceScreen();
    std::vector<QRect> taken;
    bool documentTaken = false;
    for (const bool toolbars : {true, false})
        for (const Slot& s : windowSlots()) {
            LWindow* w = registry()[std::size_t(s.flag)].window;
            if (!w || isToolbar(s.flag) != toolbars || !w->GetWidget()) continue;
            const QSize size = w->GetWidget()->frameGeometry().size();
            // The first document window's place, under the toolbars just placed.
            if (!toolbars && !documentTaken) {
                taken.push_back(FirstDocumentWindowPlace(screen, ReservedDocumentWindowSize()));
                documentTaken = true;
            }
            QPoint corner = factoryCorner(s.flag, screen);
            if (!toolbars)
                if (const std::optional<QPoint> free = FreeFloatingWindowCorner(size, taken, screen)) corner = *free;
            moveTo(*w, corner.x(), corner.y());
            taken.push_back(QRect(corner, size));
            s.place->place = rectOf(QRect(corner, w->GetPlaceBounds().size()));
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

FloatingWindowMaker* FloatingWindowMakerInForce(FloatWindow which) {
    if (which < 0 || which >= kFloatWindowCount) return nullptr;
    return &registry()[std::size_t(which)].make;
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

TornOffPaletteHooks& TornOffPaletteHooksInForce() { return tornOff(); }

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
