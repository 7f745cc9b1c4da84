#include "document/CEqView.h"

#include "actions/CActionMgr.h"
#include "actions/PasteAction.h"
#include "app/CEqPref.h"
#include "app/DocumentFactory.h"
#include "document/CEqFrameWnd.h"
#include "document/DocumentServices.h"
#include "document/DragData.h"
#include "document/WheelRouting.h"
#include "drawing/EquationRenderer.h"
#include "editor/CEqEdit.h"
#include "editor/EditorServices.h"
#include "foundation/Alerts.h"
#include "foundation/TextConvert.h"
#include "layout/CEqLayout.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/PaneWidget.h"

#include <cairo.h>

#include <QApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

namespace {

// View rates of the preference's values 1-10; other values give 300 %.
constexpr short kRateOfPreference[] = {100, 150, 200, 300, 400, 500, 600, 800, 1600, 3200};
constexpr short kDefaultViewRate = 300;

short initialViewRate() {
    int v = CEqPref::sViewRateStatus;
    return v >= 1 && v <= 10 ? kRateOfPreference[v - 1] : kDefaultViewRate;
}

// A press on a unit waits this long for the button before it places the
// caret (a little over the editor's 60 ticks).
constexpr int kHoldMs = 1050;
// While the button is held outside the view, the drag scrolls this often.
constexpr int kAutoScrollMs = 50;

std::uint32_t doubleClickTicks() {
    int ms = QApplication::styleHints() ? QApplication::styleHints()->mouseDoubleClickInterval() : 400;
    return std::uint32_t(std::max(1, ms * int(kTicksPerSecond) / 1000));
}

// Tab and Shift-Tab move the caret between slots: they go to the key
// target before the widget would take them to move the focus.
class TabKeyFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) return false;
        DispatchKeyToTarget(k);
        return true;
    }
};

TabKeyFilter& tabKeyFilter() {
    static TabKeyFilter f;
    return f;
}

} // namespace

ClickMemory& LastClick() {
    static ClickMemory m;
    return m;
}

bool IsMultiClick(const ClickMemory& last, std::uint32_t when, int h, int v, std::uint32_t doubleTicks) {
    return when - last.when <= doubleTicks && std::abs(h - last.h) <= 4 && std::abs(v - last.v) <= 4;
}

CEqView::CEqView(const SPaneInfo& info, LCommander* super) : LPane(info), LCommander(super) {
    GetWidget()->setFocusPolicy(Qt::StrongFocus);
    GetWidget()->setAcceptDrops(true);
    GetWidget()->installEventFilter(&tabKeyFilter());
    GetWidget()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Text from input methods (compositions, dead keys) comes to the view.
    GetWidget()->setAttribute(Qt::WA_InputMethodEnabled);
    mHoldTimer = new QTimer(GetWidget());
    mHoldTimer->setSingleShot(true);
    // A coarse timer may fire a little early; the hold is a second by the clock.
    mHoldTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(mHoldTimer, &QTimer::timeout, GetWidget(), [this] {
        if (!mHoldPending) return;
        if (!mHoldTimeUp) {
            // A busy editor may come to this timer before the release that
            // came long before it: the input waiting now is handled first,
            // and a release among it decides by its own time (a quick click
            // stays a click).  Only a button still down after it was held.
            mHoldTimeUp = true;
            mHoldTimer->start(0);
            return;
        }
        EndHold(HoldEnd::Held, mHoldPoint.h, mHoldPoint.v);
    });
    mScrollTimer = new QTimer(GetWidget());
    mScrollTimer->setInterval(kAutoScrollMs);
    QObject::connect(mScrollTimer, &QTimer::timeout, GetWidget(), [this] { AutoScrollTick(); });
    UseEditor(nullptr);
    RegisterDropTarget(this);
}

CEqView::~CEqView() {
    StopIdling();
    UnregisterDropTarget(this);
    if (!mOwnsEditor) mDraw.ReleaseEditor();
}

void CEqView::UseEditor(CEqEdit* editor) {
    if (editor && editor == GetEditor()) return;
    if (!mOwnsEditor) mDraw.ReleaseEditor();
    mOwnsEditor = editor == nullptr;
    CEqEdit* e = editor ? editor : new CEqEdit;
    if (!editor) e->ed_calc();
    mDraw.SetEditor(e); // deletes the view's own editor shown before
    e->eq_set_view_rate(initialViewRate());
    ContentInstalled();
}

void CEqView::ContentInstalled() {
    CEqEdit* e = GetEditor();
    e->m_Draw = &mDraw;
    e->m_CaretDrawn = 0;
    mDraw.selection() = EqViewSelection{};
    // The bitmaps keep their size (made anew only when it changed); their
    // pixels are drawn anew.
    SetWorkSize(GetWidget()->width(), GetWidget()->height());
    mDraw.setDirectDrawing(true);
    mDraw.m_ScrollX = mDraw.m_DrawnScrollX = mDraw.OriginX();
    mDraw.m_ScrollY = mDraw.m_DrawnScrollY = mDraw.OriginY();
    if (!e->m_CurrentBox) e->ed_initial_editor();
    UpdateAfterEdit();
}

bool CEqView::LoadQnf(const std::string& qnf, std::string* error) {
    CEqEdit* e = GetEditor();
    CEq* root = e->eq_load(qnf, 0);
    if (!root) {
        if (error) *error = CEqn::LastLoadRefusal().empty() ? "the QNF text does not load" : CEqn::LastLoadRefusal();
        return false;
    }
    e->ed_hide_caret();
    e->eq_load_style_copy();
    e->SetContent(root, 1);
    e->m_CurrentBox = nullptr;
    e->m_CurrentNode = nullptr;
    e->m_Blocking = 0;
    e->ed_initial_editor();
    e->ed_after_move();
    ContentInstalled();
    return true;
}

std::string CEqView::QnfText() const { return GetEditor()->eq_save_all_text(); }

int CEqView::ImageWidth() const { return int(mDraw.ExtentWidth()); }

int CEqView::ImageHeight() const { return int(mDraw.ExtentHeight()); }

void CEqView::ScrollImageTo(int h, int v) {
    int oldX = mDraw.m_ScrollX, oldY = mDraw.m_ScrollY;
    mDraw.m_ScrollX = h + mDraw.OriginX();
    mDraw.m_ScrollY = v + mDraw.OriginY();
    mDraw.ClampScroll();
    if (mDraw.m_ScrollX == oldX && mDraw.m_ScrollY == oldY) return;
    // The highlight region follows the picture.
    mDraw.selection().region.offset(oldX - mDraw.m_ScrollX, oldY - mDraw.m_ScrollY);
    mDraw.setDirectDrawing(true);
    DrawEquation();
    if (mScrollChanged) mScrollChanged();
}

void CEqView::DrawEquation() {
    CEqEdit* e = GetEditor();
    if (!e->m_Root) return;
    if (!GetWidget()->isVisible()) {
        // Nothing shows yet: the first paint draws.
        mDrawPending = true;
        return;
    }
    mDrawPending = false;
    if (!mDraw.image()) {
        const HRect& w = e->m_WorkRect;
        mDraw.eq_set_work_rect(unsigned(std::max(1, std::abs(w.right - w.left))),
                               unsigned(std::max(1, std::abs(w.bottom - w.top))));
    }
    e->ed_hide_caret();
    try {
        mDraw.eq_draw_equation(mActive ? 1 : 0);
    } catch (...) {
        // An equation that cannot be drawn leaves the picture as it was.
    }
    e->ed_show_caret();
    // A drawing that changed part of the picture repaints that part only.
    const qn::graphics::Surface* image = mDraw.image();
    const qn::graphics::PixelRect changed = mDraw.ImageChangedBounds();
    if (image && changed.isEmpty()) return;
    if (image && changed != image->bounds())
        GetWidget()->update(QRect(changed.left, changed.top, changed.width(), changed.height()));
    else
        Refresh();
}

void CEqView::UpdateAfterEdit(bool keepRememberedX) {
    CEqEdit* e = GetEditor();
    e->ed_hide_caret();
    e->ed_set_current_index();
    e->ed_set_current_style();
    e->ed_set_caret_pos();
    if (!keepRememberedX) e->ed_set_ref_caret_pos();
    int oldX = mDraw.m_ScrollX, oldY = mDraw.m_ScrollY;
    mDraw.eq_adjust_scroll();
    if (oldX != mDraw.m_ScrollX || oldY != mDraw.m_ScrollY) mDraw.setDirectDrawing(true);
    DrawEquation();
    if (mScrollChanged) mScrollChanged();
}

void CEqView::SetActiveView(bool active) {
    if (mActive == active) return;
    mActive = active;
    if (active) {
        if (CEqPref::sShowCursor) GetEditor()->m_CaretOn = 1;
        StartIdling();
    } else {
        StopIdling();
    }
    DrawEquation();
}

void CEqView::DrawSelf(QPainter& painter) {
    if (mDrawPending) DrawEquation();
    const qn::graphics::Surface* s = mDraw.image();
    QRect area = GetWidget()->rect();
    if (!s || s->depth() != 32) {
        painter.fillRect(area, Qt::white);
        return;
    }
    cairo_surface_flush(s->cairoSurface());
    QImage image(s->data(), s->width(), s->height(), s->stride(), QImage::Format_ARGB32_Premultiplied);
    painter.drawImage(0, 0, image);
    // What the picture does not cover (while a resize is under way) is white.
    if (s->width() < area.width()) painter.fillRect(s->width(), 0, area.width() - s->width(), area.height(), Qt::white);
    if (s->height() < area.height())
        painter.fillRect(0, s->height(), area.width(), area.height() - s->height(), Qt::white);
    if (!mPreedit.isEmpty()) {
        // The composition under way stands at the caret, underlined, with
        // the input method's cursor in it.
        const QRect caret = InputCursorRect();
        QFont font = painter.font();
        font.setPixelSize(std::max(12, caret.height() * 3 / 4));
        painter.setFont(font);
        const QFontMetrics fm(font);
        const QRect box(caret.left(), caret.top(), fm.horizontalAdvance(mPreedit) + 4,
                        std::max(caret.height(), fm.height()));
        painter.fillRect(box, Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(box.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, mPreedit);
        painter.drawLine(box.left(), box.bottom(), box.right(), box.bottom());
        const int x = box.left() + 2 + fm.horizontalAdvance(mPreedit.left(mPreeditCursor));
        painter.drawLine(x, box.top(), x, box.bottom() - 2);
    }
}

QRect CEqView::InputCursorRect() const {
    const CEqEdit* e = GetEditor();
    const int x = e->m_CaretRect.left - mDraw.m_ScrollX + e->m_CaretOffset;
    const int top = e->m_CaretRect.top - mDraw.m_ScrollY + e->m_CaretInner.top;
    const int bottom = e->m_CaretRect.top - mDraw.m_ScrollY + e->m_CaretInner.bottom;
    return QRect(x, top, 1, std::max(1, bottom - top));
}

void CEqView::InputMethodSelf(const std::string& preedit, int preeditCursor, const std::string& commit) {
    mPreedit = QString::fromStdString(preedit);
    mPreeditCursor = std::clamp(preeditCursor, 0, int(mPreedit.size()));
    if (!commit.empty()) {
        // The finished text is typed as keys would type it.
        if (auto* window = dynamic_cast<CEqFrameWnd*>(GetSuperCommander())) {
            window->TypeText(commit);
        } else {
            CEqEdit* e = GetEditor();
            e->ed_hide_caret();
            std::string refusal;
            e->ETypeText(commit, refusal);
            if (!refusal.empty()) say_notify("%s", refusal.c_str());
            UpdateAfterEdit();
        }
    }
    if (QWidget* w = GetWidget()) {
        w->update();
        // The candidate window follows the caret.
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    }
}

bool CEqView::SetWorkSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    HRect& w = GetEditor()->m_WorkRect;
    const qn::graphics::Surface* image = mDraw.image();
    if (!image && !GetWidget()->isVisible()) {
        // Not shown yet: only the work area is set.  The bitmaps are made
        // once, at the first drawing, in the size the window is shown with
        // (a window being built is resized several times before it shows).
        w.right = w.left + width;
        w.bottom = w.top + height;
        return true;
    }
    if (image && image->width() == width && image->height() == height) {
        if (std::abs(w.right - w.left) == width && std::abs(w.bottom - w.top) == height) return false;
        // A new equation in a view whose bitmaps already have this size: the
        // bitmaps stay (their pixels are drawn anew), only the work area is set.
        w.right = w.left + width;
        w.bottom = w.top + height;
        return true;
    }
    mDraw.eq_set_work_rect(unsigned(width), unsigned(height));
    return true;
}

void CEqView::ResizeSelf() {
    QSize size = GetWidget()->size();
    if (size.width() <= 0 || size.height() <= 0) return;
    if (!SetWorkSize(size.width(), size.height())) return;
    mDraw.ClampScroll();
    DrawEquation();
    if (mScrollChanged) mScrollChanged();
}

HPoint CEqView::ToEquation(int h, int v) const {
    return HPoint{int32_t(h + mDraw.m_ScrollX), int32_t(v + mDraw.m_ScrollY)};
}

void CEqView::BeTarget() {
    if (GetWidget() && !GetWidget()->hasFocus()) GetWidget()->setFocus(Qt::OtherFocusReason);
}

void CEqView::DontBeTarget() {}

bool CEqView::HandleKeyPress(const KeyEvent& key) {
    // Every key goes to the window, which routes it.
    LCommander* super = GetSuperCommander();
    return super && super->HandleKeyPress(key);
}

void CEqView::SpendTime(const EventRecord&) {
    CEqEdit* e = GetEditor();
    std::uint8_t drawn = e->m_CaretDrawn;
    e->ed_caret();
    if (drawn == e->m_CaretDrawn) return;
    // A blink changes the caret's few pixels: only they are repainted.
    const qn::graphics::PixelRect& caret = mDraw.CaretBounds();
    if (caret.isEmpty())
        Refresh();
    else
        GetWidget()->update(QRect(caret.left, caret.top, caret.width(), caret.height()));
}

std::optional<std::uint32_t> CEqView::TicksUntilDue() const {
    // The caret's blink; a press waiting to be a hold has its own timer.
    return GetEditor()->ed_caret_due();
}

bool CEqView::WheelSelf(int dx, int dy, std::uint16_t modifiers) {
    QPoint global = QCursor::pos();
    if (GetWidget()) {
        // The pointer is where the wheel turned (offscreen platforms have no cursor).
        QPoint local = GetWidget()->mapFromGlobal(global);
        if (!GetWidget()->rect().contains(local)) global = GetWidget()->mapToGlobal(GetWidget()->rect().center());
    }
    WheelEvent w;
    w.modifiers = modifiers;
    w.horizontalAxis = dy == 0 && dx != 0;
    w.delta = w.horizontalAxis ? dx : dy;
    w.globalH = global.x();
    w.globalV = global.y();
    RouteMouseWheel(w);
    return true;
}

// ---- clicks ----

void CEqView::ClickSelf(const SMouseDownEvent& event) {
    CEqEdit* e = GetEditor();
    LCommander::SwitchTarget(this);
    if (!e->m_Root) return;
    ClickMemory& last = LastClick();
    std::uint32_t now = TickCount();
    QPoint g = GetWidget()->mapToGlobal(QPoint(event.h, event.v));
    HPoint p = ToEquation(event.h, event.v);
    bool multi = IsMultiClick(last, now, g.x(), g.y(), doubleClickTicks());
    StopTracking();
    mDragPending = false;
    mHoldPending = false;
    mHoldTimer->stop();
    mPressH = event.h;
    mPressV = event.v;
    const std::uint16_t mods = event.modifiers;
    const qn::graphics::Region& outline = mDraw.selection().region;
    bool inOutline = e->m_Blocking && !outline.isEmpty() && outline.contains(event.h, event.v);

    if (mods & kShiftKeyBit) {
        // Extend the selection to the point, and on while the button is held
        // (from the place a unit's click pointed at, when a unit is selected).
        e->ed_hide_caret();
        e->ed_end_unit_selection();
        if (!e->m_Blocking) {
            e->m_AnchorBox = e->m_CurrentBox;
            e->m_AnchorNode = e->m_CurrentNode;
        }
        mPressBox = e->m_AnchorBox;
        mPressNode = e->m_AnchorNode;
        e->m_Extending = 1;
        TrackTo(event.h, event.v);
        e->m_Extending = 0;
        StartTracking();
        last.afterDoubleClick = false;
    } else if ((mods & (kControlKeyBit | kCmdKeyBit | kOptionKeyBit)) == kControlKeyBit || event.rightButton) {
        ContextMenu(event, g.x(), g.y());
    } else if (multi && e->ed_is_unit_selection() && e->ed_is_unit_at(p)) {
        // The second click of a double click on a template's part (its sign,
        // its bar, a fence) that the first click selected: the template.
        e->ed_do_dbl_click();
        mDraw.selection().region.setEmpty();
        last.afterDoubleClick = true;
        if (e->m_ActionMgr) e->m_ActionMgr->SetTypingMerge(false);
    } else if (inOutline) {
        // A drag of the selection starts when the mouse moves; a release in
        // place decides on the release.
        mDragPending = true;
        mDragPendingMulti = multi;
    } else if (!multi && e->ed_is_unit_at(p)) {
        // A press on a unit (a fence, a template's sign): a release within a
        // second, without moving, selects the unit; a longer hold or a move
        // places the caret.  The click is decided when one of them happens.
        mHoldPending = true;
        mHoldTick = now;
        mHoldWhen = CurrentMouseEventTime();
        mHoldPoint = p;
        mHoldTimeUp = false;
        mMouseH = event.h;
        mMouseV = event.v;
        mHoldTimer->start(kHoldMs);
        last.when = now;
        last.h = g.x();
        last.v = g.y();
        return;
    } else {
        PlainClick(p, multi);
    }
    last.when = now;
    last.h = g.x();
    last.v = g.y();
    AfterClick();
}

void CEqView::PlainClick(HPoint p, bool multi) {
    CEqEdit* e = GetEditor();
    ClickMemory& last = LastClick();
    bool placed = e->ed_do_click(p);
    const qn::graphics::Region& outline = mDraw.selection().region;
    mDraw.selection().region.setEmpty();
    if (!placed) {
        last.afterDoubleClick = false;
    } else {
        bool insideBox = false;
        if (e->m_CurrentBox) {
            HRect r, f;
            e->eq_get_frame_nudge(e->m_CurrentBox, r, f);
            insideBox = p.h > r.left && p.h < r.right && p.v > r.top && p.v < r.bottom;
        }
        const bool hadOutline = !outline.isEmpty();
        if (multi && (hadOutline || insideBox || e->m_Blocking == 0)) {
            if (!hadOutline && !insideBox) {
                last.afterDoubleClick = false;
            } else if (last.afterDoubleClick) {
                e->ed_do_triple_click();
            } else {
                e->ed_do_dbl_click();
                last.afterDoubleClick = true;
            }
        } else {
            // Selection by dragging, tracked while the button is held.
            mPressBox = e->m_CurrentBox;
            mPressNode = e->m_CurrentNode;
            StartTracking();
            last.afterDoubleClick = false;
        }
        if (e->m_ActionMgr) e->m_ActionMgr->SetTypingMerge(false);
    }
}

void CEqView::EndHold(HoldEnd how, int h, int v) {
    if (!mHoldPending) return;
    mHoldPending = false;
    mHoldTimer->stop();
    // The editor's wait for the button sees what happened since the press.
    // A hold is already decided here: the wait must not measure it again on
    // a clock that ticks in sixtieths of a second and come to a click.
    if (how == HoldEnd::Held) mHoldTick = TickCount() - kTicksPerSecond - 1;
    SetMouseDownTick(mHoldTick);
    switch (how) {
    case HoldEnd::Released: FeedMousePoint(std::nullopt); break;
    case HoldEnd::Moved: FeedMousePoint(ToEquation(h, v)); break;
    case HoldEnd::Held: FeedMousePoint(mHoldPoint); break;
    }
    PlainClick(mHoldPoint, false);
    FeedMousePoint(std::nullopt);
    SetMouseDownTick(std::nullopt);
    // A hold released in time ends the click; otherwise the button is still
    // down and the drag goes on from the caret.
    if (how == HoldEnd::Released) StopTracking();
    AfterClick();
    if (how == HoldEnd::Moved && mTracking) TrackTo(h, v);
}

void CEqView::StartTracking() {
    mTracking = true;
    mScrollTimer->start();
}

void CEqView::StopTracking() {
    mTracking = false;
    mScrollTimer->stop();
}

void CEqView::AutoScrollTick() {
    if (!mTracking || !(QApplication::mouseButtons() & Qt::LeftButton)) {
        mScrollTimer->stop();
        return;
    }
    // Only outside the view does holding the button still scroll.
    if (GetWidget()->rect().contains(mMouseH, mMouseV)) return;
    TrackTo(mMouseH, mMouseV);
}

void CEqView::TrackTo(int h, int v) {
    CEqEdit* e = GetEditor();
    if (!mPressBox) return;
    e->m_CurrentBox = mPressBox;
    e->m_CurrentNode = mPressNode;
    FeedMousePoint(HPoint{int32_t(h), int32_t(v)});
    e->ed_do_drag();
    FeedMousePoint(std::nullopt);
    // The drag scrolls by its own bands: the scroll is not brought back to
    // the caret, which stays at the press until the button comes up.
    e->ed_hide_caret();
    e->ed_set_current_index();
    e->ed_set_current_style();
    e->ed_set_caret_pos();
    e->ed_set_ref_caret_pos();
    mDraw.ClampScroll();
    mDraw.setDirectDrawing(true);
    DrawEquation();
    if (mScrollChanged) mScrollChanged();
}

void CEqView::AdjustMouseSelf(int h, int v, std::uint16_t) {
    if (!(QApplication::mouseButtons() & Qt::LeftButton) && !mTracking && !mDragPending && !mHoldPending) return;
    mMouseH = h;
    mMouseV = v;
    if (mHoldPending) {
        // Two pixels of play; a larger move ends the wait.
        const HPoint at = ToEquation(h, v);
        if (std::abs(at.h - mHoldPoint.h) > 2 || std::abs(at.v - mHoldPoint.v) > 2) EndHold(HoldEnd::Moved, h, v);
        return;
    }
    if (mDragPending) {
        if (std::abs(h - mPressH) + std::abs(v - mPressV) >= QApplication::startDragDistance()) {
            mDragPending = false;
            StartDrag();
        }
        return;
    }
    if (mTracking) TrackTo(h, v);
}

void CEqView::MouseUpSelf(const SMouseDownEvent& event) {
    CEqEdit* e = GetEditor();
    if (mHoldPending) {
        // A busy editor may come to the release before its hold timer: the
        // times the press and the release carry decide whether the button
        // was held, not the time they were handled.
        const std::uint64_t released = CurrentMouseEventTime();
        if (released && mHoldWhen && released >= mHoldWhen + std::uint64_t(kHoldMs)) {
            EndHold(HoldEnd::Held, event.h, event.v);
        } else {
            EndHold(HoldEnd::Released, event.h, event.v);
        }
    } else if (mDragPending) {
        // No drag took place: a click in the selection that follows a
        // double click within its time and distance selects by triple
        // click; any other places the caret.
        mDragPending = false;
        ClickMemory& last = LastClick();
        if (last.afterDoubleClick && mDragPendingMulti) {
            e->ed_do_triple_click();
        } else {
            e->ed_do_click(ToEquation(event.h, event.v));
            mDraw.selection().region.setEmpty();
            last.afterDoubleClick = false;
        }
        AfterClick();
    } else if (mTracking && (event.h != mPressH || event.v != mPressV)) {
        TrackTo(event.h, event.v);
        AfterClick();
    }
    StopTracking();
    mPressBox = mPressNode = nullptr;
}

void CEqView::AfterClick() {
    CEqEdit* e = GetEditor();
    ReportCaretToWindows(*e);
    if (e->m_ShowNestLevel) {
        CEqLayout::eq_set_all_flag(e->m_Root, EQF_DRAWN, 0);
        mDraw.setDirectDrawing(true);
    }
    UpdateAfterEdit();
    NotifyCaretMoved(*e);
}

// ---- context menu ----

const std::vector<CEqView::MenuEntry>& CEqView::ContextMenuEntries(int menu) {
    static const std::vector<MenuEntry> kMain = {
        {10212, "Undo", 0},
        {10213, "Redo", 0},
        {0, nullptr, 0},
        {12, "Cut", 0},
        {13, "Copy", 0},
        {14, "Paste", 0},
        {10131, "Paste as Plain Text", 0},
        {0, nullptr, 0},
        {0, "Copy As", 1},
        {32130, "Export...", 0},
        {10139, "Speak", 0},
        {10140, "Query WolframAlpha", 0},
        {10100, "Add to Macros", 0},
        {0, nullptr, 0},
        {0, "Nudge", 2},
        {0, "Alignment Options", 3},
        {0, nullptr, 0},
        {10112, "Style Sets...", 0},
        {10620, "Preferences...", 0},
    };
    // The same items, in the same words, as the Edit menu's Copy As.
    static const std::vector<MenuEntry> kCopyAs = {
        {10134, "PDF Picture", 0},
        {10136, "PNG and JPEG Pictures", 0},
        {0, nullptr, 0},
        {10125, "MathML", 0},
        {10126, "LaTeX", 0},
        {10127, "AMS LaTeX", 0},
        {10130, "LaTeX without Quillnote Data", 0},
        {10128, "MediaWiki (texvc)", 0},
        {10137, "LaTeX in [math] Tags", 0},
        {10123, "Plain TeX", 0},
        {10129, "Plain TeX, Minimal", 0},
        {10132, "AsciiMath", 0},
        {10133, "Spoken Text", 0},
        {10135, "WolframAlpha Text", 0},
    };
    static const std::vector<MenuEntry> kNudge = {
        {10631, "Left", 0}, {10632, "Right", 0},        {10633, "Up", 0}, {10634, "Down", 0},
        {0, nullptr, 0},    {10636, "Remove Nudge", 0}, {0, nullptr, 0},  {2216, "Nudge Window", 0},
    };
    static const std::vector<MenuEntry> kAlign = {
        {10661, "Script Alignment...", 0},    {10663, "Root Alignment...", 0}, {10665, "Operator Alignment...", 0},
        {10672, "Variable Integral Sign", 0}, {10673, "Limit Position", 0},    {10670, "Box Height...", 0},
    };
    switch (menu) {
    case 1: return kCopyAs;
    case 2: return kNudge;
    case 3: return kAlign;
    default: return kMain;
    }
}

void CEqView::ContextMenu(const SMouseDownEvent& event, int gh, int gv) {
    CEqEdit* e = GetEditor();
    const qn::graphics::Region& outline = mDraw.selection().region;
    if (!(e->m_Blocking && outline.contains(event.h, event.v))) {
        e->ed_do_click(ToEquation(event.h, event.v));
        mDraw.selection().region.setEmpty();
        UpdateAfterEdit();
    }
    QMenu menu;
    auto fill = [this](QMenu& m, const std::vector<MenuEntry>& entries, auto& self) -> void {
        for (const MenuEntry& entry : entries) {
            if (!entry.text) {
                m.addSeparator();
            } else if (entry.submenu) {
                QMenu* sub = m.addMenu(QString::fromUtf8(entry.text));
                self(*sub, ContextMenuEntries(entry.submenu), self);
            } else {
                QAction* a = m.addAction(QString::fromUtf8(entry.text));
                a->setData(int(entry.command));
                bool enabled = false, usesMark = false;
                std::uint16_t mark = 0;
                unsigned char name[256] = {0};
                ProcessCommandStatus(entry.command, enabled, usesMark, mark, name);
                a->setEnabled(enabled);
                if (usesMark) {
                    a->setCheckable(true);
                    a->setChecked(mark == kCheckMark);
                }
            }
        }
    };
    fill(menu, ContextMenuEntries(0), fill);
    QAction* chosen = menu.exec(QPoint(gh, gv));
    if (chosen && chosen->data().toInt() != 0) ProcessCommand(CommandT(chosen->data().toInt()));
}

// ---- drag and drop ----

std::unique_ptr<QMimeData> CEqView::MakeDragData() { return MakeSelectionDragData(*this); }

void CEqView::StartDrag() {
    std::unique_ptr<QMimeData> data = MakeDragData();
    if (!data) return;
    auto* drag = new QDrag(GetWidget());
    drag->setMimeData(data.release());
    const qn::graphics::Region& outline = mDraw.selection().region;
    if (mDraw.image() && !outline.isEmpty()) {
        qn::graphics::PixelRect b = outline.bounds();
        const qn::graphics::Surface* s = mDraw.image();
        QImage image(s->data(), s->width(), s->height(), s->stride(), QImage::Format_ARGB32_Premultiplied);
        drag->setPixmap(QPixmap::fromImage(image.copy(b.left, b.top, b.width(), b.height())));
        drag->setHotSpot(QPoint(mPressH - b.left, mPressV - b.top));
    }
    drag->exec(Qt::CopyAction);
    EndSelectionDrag();
}

bool CEqView::ReceiveDrop(const QMimeData& data, bool fromThisWindow, bool optionHeld) {
    return ReceiveDropData(*this, data, fromThisWindow, optionHeld);
}
