/*
 * Runs a floating strip of buttons that mirrors the shared UserItems list, with a well beside it
 * for removing them. The strip turns clicks into Button_Do or Button_Do_Delete on its owner, and
 * drops into RegisterUserItem or a move within UserItems. Changes to the list come back through
 * listeners, which resize and repaint the strip and scroll to an appended button. List positions
 * count from 0, while buttonNumberOfKey counts from 1. Idle time drives the key labels, and the
 * wheel hooks set in the constructor stay in place until the destructor clears them.
 */
#include "ui/LUserToolbar.h"

#include "app/CEqPref.h"
#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"
#include "document/WheelRouting.h"
#include "editor/CEqEdit.h"
#include "foundation/Alerts.h"
#include "foundation/Keys.h"
#include "platform/framework/Events.h"
#include "platform/framework/LApplication.h"
#include "ui/CPopButtonList.h"
#include "ui/CTearOffWindow.h"
#include "ui/LTopFloatToolbar.h"
#include "ui/PaletteGeometry.h"
#include "ui/PalettePictures.h"
#include "ui/UserItems.h"
#include "ui/WindowPlaceKeeper.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace qn_palette {

namespace {

constexpr unsigned short kMessageList = 201;
constexpr unsigned short kAskRemove = 56;
constexpr unsigned short kRemoveAlert = 128;
constexpr short kAnswerCancel = 2;
// The Trash well at the strip's right end.
constexpr int kTrashWidth = 40;
// A wheel step over the toolbar moves its row by this many pixels.
constexpr int kWheelStep = 34;
// The key label in a button's corner.
constexpr int kKeyLabelSize = 12;
// How often the keyboard is looked at for the labels (ticks).
constexpr std::uint32_t kLabelTicks = 6;
// The window's width when it opens.
constexpr int kToolbarWidth = 420;
const QColor kOutline(0x9D, 0x9D, 0x9D);

// Returned by reference so that the constructor and destructor can set and clear the pointer that
// Get reads; it is null while no toolbar exists.
LUserToolbar*& theUserToolbar() {
    static LUserToolbar* t = nullptr;
    return t;
}

// The key of Control-Shift-key: '1'-'9' 1-9, '0' 10, 'a'-'z' 11-36; 0 else.
int buttonNumberOfKey(const KeyEvent& key) {
    char32_t c = key.character;
    // Shift makes letters arrive as capitals, so they are folded first: 'C' becomes 'c' and gives
    // 13, which HandleKeyPress turns into position 12.
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    if (c >= '1' && c <= '9') return int(c - '0');
    if (c == '0') return 10;
    if (c >= 'a' && c <= 'z') return int(c - 'a') + 11;
    // With Shift held the digit keys give their shifted characters: fall back
    // on the key code, and on the characters of the common layout's digit row.
    static const std::pair<std::uint16_t, int> kDigitCodes[] = {{18, 1}, {19, 2}, {20, 3}, {21, 4}, {23, 5},
                                                                {22, 6}, {26, 7}, {28, 8}, {25, 9}, {29, 10}};
    // Reached when the character is neither a digit nor a letter; the code then names the key
    // itself, so code 18 gives button 1 whatever character came with it.
    for (auto [code, n] : kDigitCodes)
        if (key.keyCode == code) return n;
    static const char kShiftedDigits[] = "!@#$%^&*()";
    // Stopping at ten leaves out the string's closing zero, so a key without a character does not
    // match as an eleventh button.
    for (int k = 0; k < 10; ++k)
        if (c == char32_t(kShiftedDigits[k])) return k + 1;
    return 0;
}

} // namespace

// Painting and hit testing both use this rectangle, so they cannot drift apart. k counts from 0
// and is not checked against the number of items.
QRect UserButtonRect(int k) {
    return QRect(kUserButtonLeft + kUserButtonPitch * k, kUserButtonTop, kUserButtonSize, kUserButtonSize);
}

// Adding half a pitch before dividing moves the border between slots to half a pitch before each
// button's left edge. A point exactly at button 2's left edge gives (2 * pitch + pitch / 2) /
// pitch, which is 2.
int DropSlotAt(int h, int count) {
    // Slot k covers the button k's left part and the gap before it.
    int slot = (h - kUserButtonLeft + kUserButtonPitch / 2) / kUserButtonPitch;
    // Points left of the first button end at slot 0, and points in the empty space on the right
    // end at count, which means after the last button.
    return std::clamp(slot, 0, count);
}

// The strip: draws the buttons, takes clicks and drags, and is the drop area.
class UserToolbarStrip : public QWidget {
public:
    explicit UserToolbarStrip(LUserToolbar* owner) : mOwner(owner) {
        setObjectName(QStringLiteral("userToolbarStrip"));
        setAcceptDrops(true);
        // Without tracking, Qt sends moves only while a mouse button is held, and the hover
        // outline would not follow the pointer.
        setMouseTracking(true);
        // The list is the single source of the buttons: handlers change UserItems, and this
        // listener brings size and picture up to date. It captures this, so the destructor must
        // remove it.
        UserItems::Shared().AddListener(this, [this] {
            resizeToItems();
            update();
        });
        resizeToItems();
    }
    ~UserToolbarStrip() override { UserItems::Shared().RemoveListener(this); }

    void resizeToItems() {
        setMinimumSize(kUserButtonPitch * UserItems::Shared().Count() + 3, kUserStripHeight);
        // The strip fills at least its parent's width, so the empty space after the last button,
        // or a strip with no buttons at all, still takes drops. Before the scroll area adopts it
        // there is no parent and the minimum width applies.
        resize(std::max(minimumWidth(), parentWidget() ? parentWidget()->width() : 0), kUserStripHeight);
    }
    int ButtonAt(QPoint p) const {
        for (int k = 0; k < UserItems::Shared().Count(); ++k)
            if (UserButtonRect(k).contains(p)) return k;
        // Callers take -1 as no button: a press there starts neither a click nor a drag.
        return -1;
    }
    int DropSlot() const { return mMark; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xEC, 0xEC, 0xEC));
        const PalettePictureSet& set = PalettePictureSet::ForRatio(devicePixelRatioF());
        // The preference is tested again here because mLabels changes only when
        // FollowModifiersForLabels next runs.
        const bool labels = mLabels && CEqPref::sZippyShortcutKeyON;
        for (int k = 0; k < UserItems::Shared().Count(); ++k) {
            const UserItem u = *UserItems::Shared().At(k);
            const QRect r = UserButtonRect(k);
            p.fillRect(r, Qt::white);
            const QImage img = set.Button(u.palette, u.item);
            const bool pressed = k == mPressed;
            // A pressed button's picture moves one pixel right and down, while its frame stays
            // where it is.
            p.drawImage(QPoint(r.left() + 2 + (pressed ? 1 : 0), r.top() + 2 + (pressed ? 1 : 0)), img);
            p.setPen(k == mHover ? QColor(Qt::black) : kOutline);
            // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, so
            // the size is reduced to keep the outline inside the button.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            // Either all labels are on or this one was asked for by an Alt release. Buttons from
            // kLabelsPerSet on have no key, so LabelKey is not asked for them.
            if ((labels || k == mOneLabel) && k < kLabelsPerSet) {
                // The key, black on white in the button's lower right corner.
                const QRect label(r.right() - kKeyLabelSize, r.bottom() - kKeyLabelSize, kKeyLabelSize, kKeyLabelSize);
                // The label ends one pixel short of the button's right and bottom edges, which
                // leaves the outline visible.
                p.fillRect(label, Qt::white);
                p.setPen(Qt::black);
                p.drawRect(label.adjusted(0, 0, -1, -1));
                QFont f = p.font();
                f.setPixelSize(kKeyLabelSize - 2);
                f.setBold(true);
                p.setFont(f);
                p.drawText(label, Qt::AlignCenter, QString(QChar(LabelKey(k))));
            }
        }
        if (mMark >= 0) {
            // The insertion mark: where a dropped button goes.
            const int x = kUserButtonLeft + kUserButtonPitch * mMark - 2;
            // The mark stands just left of the button at that slot; with mMark equal to the item
            // count it stands after the last button.
            p.fillRect(QRect(x - 1, kUserButtonTop, 2, kUserButtonSize), Qt::black);
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        mPressed = ButtonAt(e->position().toPoint());
        mPressAt = e->position().toPoint();
        // The modifiers are kept from the press, so letting go of Command before the mouse button
        // still counts as a Command click.
        mPressModifiers = ModifiersFromQt(unsigned(e->modifiers()));
        mDragged = false;
        update();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPoint at = e->position().toPoint();
        const int hover = ButtonAt(at);
        if (hover != mHover) {
            mHover = hover;
            mOneLabel = -1;
            update();
        }
        // mDragged stops later moves of the same press from starting a second drag.
        if (mPressed < 0 || mDragged || !(e->buttons() & Qt::LeftButton)) return;
        if ((at - mPressAt).manhattanLength() < QApplication::startDragDistance()) return;
        mDragged = true;
        const int dragged = mPressed;
        // Cleared before the drag starts, so the button is drawn unpressed and a release that
        // follows does not count as a click.
        mPressed = -1;
        update();
        auto* mime = new QMimeData;
        // The item field carries the button's position in the strip here, not a palette item
        // number; ReceiveDrop and the Trash well read it that way because of the source.
        mime->setData(kPaletteButtonMime, EncodePaletteButton({-1, dragged, kFromUserToolbar, 0}));
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        const UserItem u = *UserItems::Shared().At(dragged);
        drag->setPixmap(QPixmap::fromImage(PalettePictureSet::ForRatio(devicePixelRatioF()).Button(u.palette, u.item)));
        mOwnDrag = dragged;
        // exec returns when the drag is over, so a drop on this strip or on the Trash well is
        // handled, and the list may have changed, before the next line runs. The position in
        // dragged may then belong to another button.
        drag->exec(Qt::MoveAction | Qt::CopyAction);
        mOwnDrag = -1;
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const int n = mPressed;
        // Cleared before the action, since a deletion puts up a question and the button should not
        // stay drawn as pressed behind it.
        mPressed = -1;
        // Alt (Option) held at the release: that button's key is shown until
        // the pointer moves on.
        mOneLabel = (n >= 0 && !mDragged && (e->modifiers() & Qt::AltModifier)) ? n : -1;
        update();
        if (n < 0 || mDragged) return;
        const std::uint16_t keys = mPressModifiers & (kCmdKeyBit | kShiftKeyBit | kOptionKeyBit | kControlKeyBit);
        // The comparison is exact: Command alone deletes, while Command with Shift, Option or
        // Control inserts like a plain click. An Alt click therefore inserts as well as showing
        // its label.
        if (keys == kCmdKeyBit)
            mOwner->Button_Do_Delete(n);
        else
            mOwner->Button_Do(n);
    }
    void leaveEvent(QEvent*) override {
        mHover = -1;
        mOneLabel = -1;
        update();
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (e->mimeData()->hasFormat(kPaletteButtonMime)) e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (!e->mimeData()->hasFormat(kPaletteButtonMime)) return;
        const int slot = DropSlotAt(int(e->position().x()), UserItems::Shared().Count());
        // Moves arrive far more often than the slot changes, so the strip is repainted only when
        // the mark has to move.
        if (slot != mMark) {
            mMark = slot;
            update();
        }
        e->acceptProposedAction();
    }
    void dragLeaveEvent(QDragLeaveEvent*) override {
        mMark = -1;
        update();
    }
    void dropEvent(QDropEvent* e) override {
        const int slot = DropSlotAt(int(e->position().x()), UserItems::Shared().Count());
        // The mark goes before the data is decoded, so a drop that cannot be read does not leave
        // it behind. No dragLeaveEvent follows a drop.
        mMark = -1;
        update();
        auto d = DecodePaletteButton(e->mimeData()->data(kPaletteButtonMime));
        if (!d) return;
        e->acceptProposedAction();
        ReceiveDrop(*d, slot);
    }

public:
    // What a drop of palette button `d` at drop slot `slot` does.
    static void ReceiveDrop(const PaletteButtonDrag& d, int slot) {
        // The source decides what the numbers mean: a palette and item to register at the slot, or
        // the old position of a button to move. A drag from elsewhere changes nothing.
        if (d.source == kFromTornOffPalette) {
            // Numbers from a drag: RegisterUserItem checks them before anything else.
            RegisterUserItem(d.palette, d.item, slot);
        } else if (d.source == kFromUserToolbar) {
            UserItems::Shared().Move(d.item, slot);
        }
    }
    void SetLabels(bool on) {
        if (on != mLabels) {
            mLabels = on;
            update();
        }
    }
    bool Labels() const { return mLabels; }
    // The button whose key shows after an Alt release (-1: none).
    int OneLabel() const { return mOneLabel; }

private:
    LUserToolbar* mOwner;
    int mPressed = -1, mHover = -1, mMark = -1, mOwnDrag = -1, mOneLabel = -1;
    QPoint mPressAt;
    std::uint16_t mPressModifiers = 0;
    bool mDragged = false;
    bool mLabels = false;
};

namespace {

// The Trash well: a user-toolbar button dropped here is removed (after the question).
class TrashWell : public QWidget {
public:
    explicit TrashWell(LUserToolbar* owner) : mOwner(owner) {
        setObjectName(QStringLiteral("userToolbarTrash"));
        setAcceptDrops(true);
        setToolTip(QStringLiteral("Drag a button here to remove it"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), mOver ? QColor(0xD0, 0xD0, 0xD0) : QColor(0xE4, 0xE4, 0xE4));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.4));
        p.setBrush(Qt::NoBrush);
        // A bin: lid, body and three ribs.
        const QRectF body(width() / 2.0 - 8, 11, 16, 19);
        p.drawLine(QPointF(body.left() - 3, 9), QPointF(body.right() + 3, 9));
        p.drawLine(QPointF(body.center().x() - 3, 6), QPointF(body.center().x() + 3, 6));
        p.drawRect(body);
        for (int k = -1; k <= 1; ++k)
            p.drawLine(QPointF(body.center().x() + 4 * k, body.top() + 3),
                       QPointF(body.center().x() + 4 * k, body.bottom() - 3));
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        // Decoding, not just the format name, decides whether the well lights up. Cells of
        // torn-off palettes pass here too and are turned down at the drop.
        if (DecodePaletteButton(e->mimeData()->data(kPaletteButtonMime))) {
            mOver = true;
            update();
            e->acceptProposedAction();
        }
    }
    void dragLeaveEvent(QDragLeaveEvent*) override {
        mOver = false;
        update();
    }
    void dropEvent(QDropEvent* e) override {
        mOver = false;
        update();
        auto d = DecodePaletteButton(e->mimeData()->data(kPaletteButtonMime));
        if (!d) return;
        e->acceptProposedAction();
        // A torn-off palette's cell is no button of the toolbar: nothing to remove.
        if (d->source != kFromUserToolbar) {
            SysBeep(1);
            return;
        }
        // The position comes from drag data; Button_Do_Delete looks it up before it asks the
        // question.
        mOwner->Button_Do_Delete(d->item);
    }

private:
    LUserToolbar* mOwner;
    bool mOver = false;
};

} // namespace

LUserToolbar::LUserToolbar()
    : LWindow(SWindowInfo{SPaneInfo{0, 0, 0, kToolbarWidth, kUserStripHeight + 14, false, true}, "User Toolbar",
                          WindowKind::Floating, true, true},
              nullptr) {
    theUserToolbar() = this;
    QWidget* content = ContentWidget();
    auto* area = new QScrollArea(content);
    area->setObjectName(QStringLiteral("userToolbarScroller"));
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mStrip = new UserToolbarStrip(this);
    area->setWidget(mStrip);
    // The strip sets its own size in resizeToItems; a resizable widget would be sized by the
    // scroll area instead.
    area->setWidgetResizable(false);
    mTrash = new TrashWell(this);
    mTrash->setParent(content);
    if (QWidget* top = GetWidget()) top->setObjectName(QStringLiteral("userToolbar"));
    // relayout uses both mStrip and mTrash, so it runs after they exist, and the resize filter is
    // installed only afterwards.
    relayout();
    struct Resizer : QObject {
        LUserToolbar* t;
        explicit Resizer(LUserToolbar* owner, QObject* parent) : QObject(parent), t(owner) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize) t->relayout();
            return false;
        }
    };
    // The content widget owns the filter, so the two go together. The filter returns false to let
    // the resize event continue to the widget.
    content->installEventFilter(new Resizer(this, content));
    SetDocumentToolbars(this);
    StartIdling(kLabelTicks);
    // The wheel over the toolbar scrolls its row of buttons, a button's width a step.
    wheelWindows().userToolbarBounds = [this] { return IsVisible() ? GetGlobalBounds() : QRect(); };
    // The hook keeps a plain pointer to the scroll area, so it must not outlive the toolbar. The
    // scroll bar itself holds the value within its range.
    wheelWindows().scrollUserToolbar = [area](int part) {
        if (QScrollBar* bar = area->horizontalScrollBar())
            bar->setValue(bar->value() + (part == kPartUpOrLeft ? -kWheelStep : kWheelStep));
    };
    // An item added at the end (a palette registered it) is scrolled into view.
    mSeenItems = UserItems::Shared().Items();
    UserItems::Shared().AddListener(this, [this, area] {
        const std::vector<UserItem> now = UserItems::Shared().Items();
        // Appended means exactly one more item with the earlier ones unchanged: A, B to A, B, C
        // counts, but A, B to C, A, B does not. The size test comes first and keeps std::equal
        // from reading past the end of now.
        const bool appended =
            now.size() == mSeenItems.size() + 1 &&
            std::equal(mSeenItems.begin(), mSeenItems.end(), now.begin(),
                       [](const UserItem& a, const UserItem& b) { return a.palette == b.palette && a.item == b.item; });
        mSeenItems = now;
        if (!appended) return;
        // Waiting for the event loop lets the strip's own listener resize it first, so maximum()
        // includes the new button. With area as context, the call is dropped if the scroll area is
        // gone by then.
        QTimer::singleShot(0, area, [area] {
            if (QScrollBar* bar = area->horizontalScrollBar()) bar->setValue(bar->maximum());
        });
    });
}

LUserToolbar::~LUserToolbar() {
    // These hooks and the listener capture this or the scroll area, so they are taken out before
    // the window is torn down. The shared pointers below are cleared only if they still name this
    // toolbar.
    wheelWindows().userToolbarBounds = nullptr;
    wheelWindows().scrollUserToolbar = nullptr;
    UserItems::Shared().RemoveListener(this);
    if (GetDocumentToolbars() == this) SetDocumentToolbars(nullptr);
    if (theUserToolbar() == this) theUserToolbar() = nullptr;
}

LUserToolbar* LUserToolbar::Get() { return theUserToolbar(); }

// Splits the content between scroller and Trash well: a width of 420 gives the scroller 380 and
// puts the well at 380. Below 40 the scroller has no width and the well starts at 0. The strip
// comes last because it reads its parent's width.
void LUserToolbar::relayout() {
    QWidget* content = ContentWidget();
    const int w = content->width(), h = content->height();
    if (auto* area = content->findChild<QScrollArea*>(QStringLiteral("userToolbarScroller")))
        area->setGeometry(0, 0, std::max(0, w - kTrashWidth), h);
    mTrash->setGeometry(std::max(0, w - kTrashWidth), 0, kTrashWidth, h);
    mStrip->resizeToItems();
}

// Needs an item at n and a front document with both view and editor, else nothing happens. The
// display is refreshed even when EUser reports false; an exception gives false and skips the rest
// of the refresh and the target switch.
bool LUserToolbar::Button_Do(int n) {
    auto item = UserItems::Shared().At(n);
    if (!item) return false;
    CEqFrameWnd* front = FrontDocumentWindow();
    if (!front || !front->GetView() || !front->GetEditor()) return false;
    CEqEdit* e = front->GetEditor();
    bool done = false;
    try {
        e->ed_hide_caret();
        // The editor's user-item entry runs the item's palette entry, as a palette click does.
        done = e->EUser(n);
        front->GetView()->UpdateAfterEdit();
        front->updateCurrentCharacterInfo();
        front->UpdateModifiedMark();
    } catch (...) {
        return false;
    }
    // The click went to a floating window, so the document's view is made the target again and
    // typing goes on there.
    LCommander::SwitchTarget(front->GetView());
    return done;
}

bool LUserToolbar::Button_Do_Delete(int n) {
    // Checked before the question, so the user is not asked about a button that is not there.
    if (!UserItems::Shared().At(n)) return false;
    if (CautionAlertToUser(kMessageList, kAskRemove, kRemoveAlert) == kAnswerCancel) return false;
    return UserItems::Shared().Remove(n);
}

// Both Control and Shift are required; other modifiers do not matter. With three items, '3' runs
// position 2, while '4' beeps and still counts as handled.
bool LUserToolbar::HandleKeyPress(const KeyEvent& key) {
    if ((key.modifiers & (kControlKeyBit | kShiftKeyBit)) != (kControlKeyBit | kShiftKeyBit)) return false;
    const int n = buttonNumberOfKey(key);
    if (n == 0) return false;
    if (n > UserItems::Shared().Count()) {
        SysBeep(1);
        return true;
    }
    return Button_Do(n - 1);
}

void LUserToolbar::FollowModifiersForLabels(std::uint16_t modifiers) {
    // Shift is left out of the mask, so Control with Shift still shows the labels, while adding
    // Command or Option hides them.
    const std::uint16_t held = modifiers & (kControlKeyBit | kCmdKeyBit | kOptionKeyBit);
    mStrip->SetLabels(CEqPref::sZippyShortcutKeyON && held == kControlKeyBit);
}

bool LUserToolbar::LabelsShown() const { return mStrip->Labels() && CEqPref::sZippyShortcutKeyON; }

void LUserToolbar::SpendTime(const EventRecord&) {
    QWidget* top = GetWidget();
    if (!top || !top->isVisible()) return;
    // The keys held now, as the window system reports them (a key let go
    // while another program had the keyboard counts as let go).  While we
    // have the keyboard, a modifier pressed or let go is a key event that
    // counts as the user's action: an editor left alone asks nothing of the
    // window system.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive && !LApplication::ActedRecently()) return;
    FollowModifiersForLabels(ModifiersFromQt(unsigned(QGuiApplication::queryKeyboardModifiers())));
}

void LUserToolbar::UpdateAll() {
    if (LTopFloatToolbar* t = LTopFloatToolbar::Get()) t->UpdateAll();
}

void LUserToolbar::updateStyleSetPopup() {
    if (LTopFloatToolbar* t = LTopFloatToolbar::Get()) t->updateStyleSetPopup();
}

void LUserToolbar::DoClose() {
    // The close box only hides.
    Hide();
    // The flag is what MakeUserToolbar reads, so a toolbar closed here is not shown when it is
    // next made. The object itself stays and ShowHide can bring it back.
    CEqPref::sFloatWinState[kFloatUserToolbar] = 0;
}

bool LUserToolbar::ObeyCommand(CommandT command, void* ioParam) {
    // Caught before LWindow sees it, so that the close command hides the window and clears the
    // flag like the close box.
    if (command == cmd_Close) {
        DoClose();
        return true;
    }
    return LWindow::ObeyCommand(command, ioParam);
}

void LUserToolbar::ShowHide() {
    QWidget* top = GetWidget();
    // Read before the toggle, because the new flag is the opposite of the old state.
    const bool shown = top && top->isVisible();
    shown ? Hide() : Show();
    CEqPref::sFloatWinState[kFloatUserToolbar] = shown ? 0 : 1;
}

LUserToolbar* MakeUserToolbar() {
    // A second call returns the existing toolbar without moving or showing it again.
    if (LUserToolbar* t = LUserToolbar::Get()) return t;
    auto* t = new LUserToolbar();
    // Placed before it is shown, so the window does not appear in one spot and jump to another.
    MoveToSavedPlace(t->GetWidget(), CEqPref::sUserToolbarLocation, 40, 80);
    KeepWindowPlace(t->GetWidget(), CEqPref::sUserToolbarLocation);
    if (CEqPref::sFloatWinState[kFloatUserToolbar]) t->Show();
    return t;
}

} // namespace qn_palette
