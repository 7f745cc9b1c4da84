#include "ui/CPopButtonList.h"

#include "app/CEqApp.h"
#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"
#include "editor/CEqEdit.h"
#include "foundation/Alerts.h"
#include "foundation/Keys.h"
#include "platform/framework/LMultiPanelView.h"
#include "platform/framework/LWindow.h"
#include "ui/CTearOffWindow.h"
#include "ui/PaletteGeometry.h"
#include "ui/PalettePictures.h"
#include "ui/PalettePopup.h"
#include "ui/UserItems.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace qn_palette {

namespace {

// Frames: icon frames grey 34048, black while the button's pop-up is open;
// pressed and hover lines grey 40192 and white.
const QColor kIconFrame(0x85, 0x85, 0x85);
const QColor kShade(0x9D, 0x9D, 0x9D);
const QColor kLight(0xFF, 0xFF, 0xFF);
const QColor kRowBackground(0xEC, 0xEC, 0xEC);

// Label indices: template buttons use 0-17, symbol buttons 18-35.
int labelIndex(int kind, int row) { return kind == kTemplateKind ? row : kPalettesPerRow + row; }

} // namespace

namespace {

// Keeps the window system's time of the last press on a palette row: the
// pop-up the press opens judges a quick click by the times of the press and
// of its release, not by when the program gets to them.
class PressClock : public QObject {
public:
    explicit PressClock(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("qnPressClock")); }
    static std::uint64_t Of(const QWidget* w) {
        auto* clock = w ? dynamic_cast<PressClock*>(w->findChild<QObject*>(QStringLiteral("qnPressClock"),
                                                                           Qt::FindDirectChildrenOnly))
                        : nullptr;
        return clock ? clock->mLast : 0;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            mLast = static_cast<QMouseEvent*>(e)->timestamp();
        return false;
    }

private:
    std::uint64_t mLast = 0;
};

} // namespace

CPopButtonList::CPopButtonList(const SPaneInfo& info, int kind)
    : LView(info), mKind(kind), mButtonCount(std::uint32_t(kPalettesPerRow)) {
    if (QWidget* w = GetWidget()) {
        w->installEventFilter(new PressClock(w));
        w->setMouseTracking(true);
        w->setObjectName(kind == kTemplateKind ? QStringLiteral("templatePalette") : QStringLiteral("symbolPalette"));
    }
}

int CPopButtonList::PaletteOf(int row) const { return mKind == kTemplateKind ? row : row + kFirstSymbolPalette; }

QRect CPopButtonList::ButtonRect(int row) const {
    return QRect(TopButtonLeft(row), TopButtonTop(), kTopButtonSize, kTopButtonSize);
}

int CPopButtonList::Pop_Select(int h, int v) const {
    auto b = TopButtonAt(int(mButtonCount), h, v);
    return b ? *b : -1;
}

bool CPopButtonList::Is_Register_Key(std::uint16_t modifiers) {
    const std::uint16_t keys = modifiers & (kCmdKeyBit | kShiftKeyBit | kOptionKeyBit | kControlKeyBit);
    return keys == kCmdKeyBit;
}

CEqFrameWnd* CPopButtonList::window() const {
    const LView* v = this;
    while (v->GetSuperView()) v = v->GetSuperView();
    auto* w = dynamic_cast<CEqFrameWnd*>(const_cast<LView*>(v));
    return w ? w : FrontDocumentWindow();
}

QPoint CPopButtonList::PopupPlace(int row) const {
    QWidget* w = GetWidget();
    const QRect b = ButtonRect(row);
    QPoint global = w ? w->mapToGlobal(QPoint(b.left(), b.bottom() + 1)) : QPoint(b.left(), b.bottom() + 1);
    // The pop-up's right edge stays inside the document window.
    if (w && w->window()) {
        const QRect win(w->window()->mapToGlobal(QPoint(0, 0)), w->window()->size());
        const int width = GridWidth(PaletteGrid(PaletteOf(row)));
        const int limit = win.right() - kPopupRightInset;
        if (global.x() + width > limit) global.setX(std::max(win.left(), limit - width));
    }
    return global;
}

namespace {

// The pop-ups' pictures of a start wait this long after the rest of the
// start is made, so that the toolbar pictures and floating windows the start
// shows are drawn first (no one opens a pop-up as quickly).
constexpr int kPopupPicturesAfterStartMs = 300;

// After the first paint the remaining palettes' pictures are made one
// palette per turn of the event loop, so that the first pop-up of each
// opens at once and the editor stays responsive meanwhile.  During a start
// they wait until the start's windows are drawn: each palette lays out and
// draws its items' equations, which no window of the start shows.
void buildRestLater(double dpr) {
    static bool running = false;
    if (running) return;
    running = true;
    if (theApp && theApp->IsRestOfStartPending()) {
        theApp->AfterStart([dpr] {
            QTimer::singleShot(kPopupPicturesAfterStartMs, [dpr] {
                running = false;
                buildRestLater(dpr);
            });
        });
        return;
    }
    QTimer::singleShot(0, [dpr] {
        running = false;
        const PalettePictureSet& set = PalettePictureSet::ForRatio(dpr);
        const int next = set.NextUnbuilt();
        if (next < 0) return;
        (void)set.Popup(next);
        buildRestLater(dpr);
    });
}

} // namespace

// The icons lay out and draw an equation for each of the 36 palettes, which
// the first document window does not need to appear.  Where no earlier start
// kept them, a row painted during a start shows its buttons empty, and the
// icons are drawn with the rest of the start, once that window is drawn: the
// row is painted again then.
bool CPopButtonList::iconsMayBeDrawn(const PalettePictureSet& set) {
    if (!theApp || !theApp->IsRestOfStartPending() || set.IconsKept()) return true;
    if (!mIconsAwaitStart) {
        mIconsAwaitStart = true;
        theApp->AfterStart([row = QPointer<QWidget>(GetWidget())] {
            if (row) row->update();
        });
    }
    return false;
}

void CPopButtonList::DrawSelf(QPainter& p) {
    QWidget* w = GetWidget();
    if (!w) return;
    p.fillRect(w->rect(), kRowBackground);
    const PalettePictureSet& set = PalettePictureSet::ForRatio(w->devicePixelRatioF());
    const bool icons = iconsMayBeDrawn(set);
    if (icons) buildRestLater(w->devicePixelRatioF());
    for (int row = 0; row < int(mButtonCount); ++row) {
        const QRect b = ButtonRect(row);
        const bool open = row == mOpenButton;
        p.fillRect(b, Qt::white);
        if (icons)
            p.drawImage(QPoint(b.left() + 1 + (open ? 1 : 0), b.top() + 1 + (open ? 1 : 0)), set.Icon(PaletteOf(row)));
        p.setPen(open ? QColor(Qt::black) : kIconFrame);
        p.drawRect(b.adjusted(0, 0, -1, -1));
        if (row == mHovered && !open && !mTipsMode) {
            p.setPen(kShade);
            p.drawLine(b.left() + 1, b.bottom(), b.right(), b.bottom());
            p.drawLine(b.right(), b.top() + 1, b.right(), b.bottom());
        }
        if (mTipsMode && !open) {
            const QRect label(b.right() - 9, b.bottom() - 9, 10, 10);
            p.fillRect(label, Qt::white);
            p.setPen(Qt::black);
            QFont f = p.font();
            f.setPixelSize(9);
            f.setBold(true);
            p.setFont(f);
            p.drawText(label, Qt::AlignCenter, QString(QChar(LabelKey(labelIndex(mKind, row)))));
        }
    }
}

void CPopButtonList::AdjustMouseSelf(int h, int v, std::uint16_t) {
    if (mTipsMode) return;
    const int b = Pop_Select(h, v);
    if (b != mHovered) {
        mHovered = b;
        Refresh();
    }
}

void CPopButtonList::ClickSelf(const SMouseDownEvent& event) {
    if (mTipsMode && !(event.modifiers & kControlKeyBit)) return;
    if (event.modifiers & kControlKeyBit) PopUpdateForToolTips(false, false);
    Pop_Click(event.h, event.v, event.modifiers, false);
}

bool CPopButtonList::DoPopButtonKey(const PaletteMouseDown& mouseDown) {
    return Pop_Click(mouseDown.localPoint.h, mouseDown.localPoint.v, mouseDown.event.modifiers,
                     mouseDown.delaySelect);
}

void CPopButtonList::PopUpdateForToolTips(bool show, bool) {
    if (mTipsMode == show) return;
    mTipsMode = show;
    Refresh();
}

bool CPopButtonList::Pop_Click(int h, int v, std::uint16_t modifiers, bool keyboard) {
    int button = Pop_Select(h, v);
    if (button < 0) return false;
    std::uint64_t pressTime = keyboard ? 0 : PressClock::Of(GetWidget());
    // Command-click or Control-click: torn off at once.
    if (!keyboard && (modifiers & (kCmdKeyBit | kControlKeyBit))) {
        tearOff(button, std::nullopt);
        return false;
    }
    QWidget* w = GetWidget();
    for (;;) {
        mOpenButton = button;
        Refresh();
        const int palette = PaletteOf(button);
        auto topButtonAt = [this, w](QPoint global) -> std::optional<int> {
            if (!w) return std::nullopt;
            const QPoint local = w->mapFromGlobal(global);
            const int b = Pop_Select(local.x(), local.y());
            return b < 0 ? std::nullopt : std::optional<int>(b);
        };
        PalettePopup popup(palette, keyboard, topButtonAt, button, w);
        popup.SetOpeningPress(pressTime);
        // A pop-up opened by moving onto another top button has no press of its own.
        pressTime = 0;
        PopupOutcome out = popup.Run(PopupPlace(button));
        mOpenButton = -1;
        Refresh();
        if (out.tearOffAt) {
            tearOff(button, out.tearOffAt);
            return false;
        }
        if (out.switchTo && !out.cell) {
            button = *out.switchTo;
            continue;
        }
        if (!out.cell) return false;
        if (Is_Register_Key(out.modifiers)) {
            Do_Register(short(button), short(*out.cell));
            return true;
        }
        Do(short(button), short(*out.cell));
        return true;
    }
}

void CPopButtonList::tearOff(int row, std::optional<QRect> at) {
    const int palette = PaletteOf(row);
    QRect bounds;
    if (at) {
        bounds = *at;
    } else {
        const Grid g = PaletteGrid(palette);
        bounds = QRect(PopupPlace(row) + QPoint(0, 16), QSize(GridWidth(g), GridHeight(g)));
    }
    TearOffPalette(palette, bounds);
}

bool CPopButtonList::Do(short row, short cell) {
    if (row < 0 || row >= short(mButtonCount)) return false;
    return DoPaletteItem(window(), PaletteOf(row), cell);
}

bool CPopButtonList::Do_Register(short row, short cell) {
    if (row < 0 || row >= short(mButtonCount)) return false;
    try {
        return RegisterUserItem(PaletteOf(row), cell);
    } catch (...) {
        // Nothing was registered.
        return false;
    }
}

CEqTemplate::CEqTemplate(const SPaneInfo& info) : CPopButtonList(info, kTemplateKind) {}
CEqSymbol::CEqSymbol(const SPaneInfo& info) : CPopButtonList(info, kSymbolKind) {}

CEqFrameWnd* FrontDocumentWindow() { return dynamic_cast<CEqFrameWnd*>(LWindow::FrontRegularWindow()); }

CPopButtonList* PaletteRowOf(CEqFrameWnd* window, int palette) {
    if (!window || !IsPaletteNumber(palette)) return nullptr;
    const PaneIDT pane = palette < kFirstSymbolPalette ? kFirstPaletteRowPane : kSecondPaletteRowPane;
    auto* view = dynamic_cast<LMultiPanelView*>(window->FindPaneByID(pane));
    return view ? dynamic_cast<CPopButtonList*>(view->GetPanel(1)) : nullptr;
}

bool DoPaletteItem(CEqFrameWnd* window, int palette, int item) {
    // Numbers from drags and files come here too: checked before the editor sees them.
    if (!IsPaletteItem(palette, item)) return false;
    if (IsEmptyCell(palette, item)) {
        SysBeep(1);
        return false;
    }
    if (!window || !window->GetView()) return false;
    CEqEdit* e = window->GetEditor();
    if (!e) return false;
    try {
        e->ed_hide_caret();
        const bool done = palette < kFirstSymbolPalette ? e->ETemplate(short(palette), short(item))
                                                        : e->ESymbol(short(palette), short(item));
        window->GetView()->UpdateAfterEdit();
        window->updateCurrentCharacterInfo();
        window->UpdateModifiedMark();
        return done;
    } catch (...) {
        // The editor kept its state; the click inserted nothing.
        return false;
    }
}

void InstallPaletteRows() {
    SetPaletteRowMaker([](PaneIDT view, const SPaneInfo& info) -> LView* {
        if (view == kFirstPaletteRowPane) return new CEqTemplate(info);
        if (view == kSecondPaletteRowPane) return new CEqSymbol(info);
        return nullptr;
    });
}

} // namespace qn_palette
