#include "ui/LTopFloatToolbar.h"

#include "actions/CActionMgr.h"
#include "app/AppCommands.h"
#include "app/CEqApp.h"
#include "app/CEqPref.h"
#include "app/CStyleSetManager.h"
#include "app/StyleSettings.h"
#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"
#include "document/CommandNumbers.h"
#include "document/CustomButtons.h"
#include "document/PropertyDialogRuns.h"
#include "editor/CEqEdit.h"
#include "foundation/Alerts.h"
#include "foundation/EquationKinds.h"
#include "foundation/Keys.h"
#include "layout/CEqLayout.h"
#include "platform/framework/Events.h"
#include "platform/framework/LApplication.h"
#include "platform/framework/LMenuBar.h"
#include "ui/CPopButtonList.h"
#include "ui/CTearOffWindow.h"
#include "ui/LUserToolbar.h"
#include "ui/LineSpacingSteps.h"
#include "ui/PaletteGeometry.h"
#include "ui/PalettePictures.h"
#include "ui/WindowPlaceKeeper.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPolygonF>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace qn_palette {

namespace {

// The properties an accent button's picture keeps its drawing state in.
constexpr const char* kPictureSmoothing = "qnPictureSmoothing";
constexpr const char* kPictureFonts = "qnPictureFonts";

LTopFloatToolbar*& theToolbar() {
    static LTopFloatToolbar* t = nullptr;
    return t;
}

struct ButtonSpec {
    int message;
    const char* text;
    const char* tip;
};

// The buttons in their order on the bar.
const ButtonSpec kButtons[] = {
    {kMsgAccent1, "", "First accent"},
    {kMsgAccent2, "", "Second accent"},
    {kMsgAlignLeft, "\u21E4", "Align left"},
    {kMsgAlignCentre, "\u2194", "Align centre"},
    {kMsgAlignRight, "\u21E5", "Align right"},
    {kMsgSizeUp, "A+", "Larger (Ctrl: by a tenth)"},
    {kMsgSizeDown, "A\u2212", "Smaller (Ctrl: by a tenth)"},
    {kMsgUndo, "\u21B6", "Undo"},
    {kMsgRedo, "\u21B7", "Redo"},
    {kMsgRedraw, "\u27F3", "Redraw"},
    {kMsgLineSpacingDown, "\u2212", "Less line spacing (Ctrl: fine)"},
    {kMsgLineSpacingUp, "+", "More line spacing (Ctrl: fine)"},
    {kMsgPreferences, "\u2699", "Preferences"},
    {kMsgMacroWindow, "M", "Show or hide the macro window"},
    {kMsgUserToolbar, "U", "Show or hide the user toolbar"},
    {kMsgColourWindow, "C", "Show or hide the colour window"},
    {kMsgNudgeWindow, "N", "Show or hide the nudge window"},
    {kMsgPalettes, "P", "Show or hide the torn-off palettes"},
};

// The pictures of the buttons that show and hide the floating windows, drawn
// small in the window's text colour: the macro window (cells of a grid), the
// user toolbar (a strip of items), the colour window (three colours), the
// nudge window (arrows in four directions) and the torn-off palettes (a small
// window with its cells).
QPixmap windowButtonPicture(int message, const QColor& ink, qreal ratio) {
    constexpr int kSide = 20;
    QPixmap pixmap(int(kSide * ratio), int(kSide * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.2));
    switch (message) {
    case kMsgMacroWindow:
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) p.drawRoundedRect(QRectF(2.5 + 8 * c, 2.5 + 8 * r, 6, 6), 1, 1);
        p.drawLine(QPointF(2.5, 18.5), QPointF(17.5, 18.5));
        break;
    case kMsgUserToolbar:
        p.drawRect(QRectF(1.5, 6.5, 17, 7));
        for (int c = 0; c < 3; ++c) p.fillRect(QRectF(3.5 + 5 * c, 8.5, 3, 3), ink);
        break;
    case kMsgColourWindow: {
        const QColor colours[] = {QColor(220, 40, 40), QColor(40, 160, 60), QColor(40, 90, 220)};
        const QPointF centres[] = {{7, 7}, {13, 7}, {10, 12.5}};
        for (int i = 0; i < 3; ++i) {
            QColor fill = colours[i];
            fill.setAlpha(190);
            p.setBrush(fill);
            p.drawEllipse(centres[i], 4.5, 4.5);
        }
        break;
    }
    case kMsgNudgeWindow: {
        p.setBrush(ink);
        const QPolygonF up{{10, 1.5}, {7, 5.5}, {13, 5.5}}, down{{10, 18.5}, {7, 14.5}, {13, 14.5}};
        const QPolygonF left{{1.5, 10}, {5.5, 7}, {5.5, 13}}, right{{18.5, 10}, {14.5, 7}, {14.5, 13}};
        for (const QPolygonF& a : {up, down, left, right}) p.drawPolygon(a);
        p.drawEllipse(QPointF(10, 10), 1.5, 1.5);
        break;
    }
    default: // the torn-off palettes
        p.drawRect(QRectF(2.5, 2.5, 15, 15));
        p.fillRect(QRectF(2.5, 2.5, 15, 3), ink);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) p.drawRect(QRectF(4.5 + 4 * c, 8.5 + 4 * r, 3, 3));
        break;
    }
    p.end();
    return pixmap;
}

bool isWindowButton(int message) {
    return message == kMsgMacroWindow || message == kMsgUserToolbar || message == kMsgColourWindow ||
           message == kMsgNudgeWindow || message == kMsgPalettes;
}

void drawGreyedPicture(QToolButton* button, int message);

// The picture of one button: the accents are the palette's items, drawn as
// equations; the window switches are drawn by hand.
void drawButtonPicture(QToolButton* button, int message) {
    const qreal ratio = button->devicePixelRatioF();
    if (message == kMsgAccent1 || message == kMsgAccent2) {
        // The picture keeps the drawing state it was drawn in (text smoothing,
        // the installed fonts), so that it is drawn again once that changes.
        const auto state = PictureDrawingState();
        button->setIcon(
            QPixmap::fromImage(PalettePictureSet::ForRatio(ratio).AccentPicture(message == kMsgAccent1 ? 0 : 1)));
        button->setProperty(kPictureSmoothing, state.first);
        button->setProperty(kPictureFonts, QVariant::fromValue<qulonglong>(state.second));
    } else {
        // Drawn in the ink of the state it is in when on; greyed, in the ink
        // of that state, once it is first off (most switches never are).
        QIcon icon(
            windowButtonPicture(message, button->palette().color(QPalette::Active, QPalette::WindowText), ratio));
        button->setIcon(icon);
        if (!button->isEnabled()) drawGreyedPicture(button, message);
    }
}

void drawGreyedPicture(QToolButton* button, int message) {
    QIcon icon = button->icon();
    if (icon.isNull() || !icon.availableSizes(QIcon::Disabled).isEmpty()) return;
    icon.addPixmap(windowButtonPicture(message, button->palette().color(QPalette::Disabled, QPalette::WindowText),
                                       button->devicePixelRatioF()),
                   QIcon::Disabled);
    button->setIcon(icon);
}

// Gives a window switch its greyed picture when it is first turned off, by
// itself or with the bar.
class GreyedWhenOff : public QObject {
public:
    GreyedWhenOff(QToolButton* button, int message) : QObject(button), mMessage(message) {
        button->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange)
            if (auto* button = qobject_cast<QToolButton*>(watched); button && !button->isEnabled())
                drawGreyedPicture(button, mMessage);
        return false;
    }

private:
    int mMessage;
};

// The buttons' pictures are drawn after the bar's first paint, all in one
// turn of the event loop (some thousandths of a second together), so that
// the bar is painted once more with all of them rather than once a picture;
// during a start only with the rest of the start, once the first document
// window is drawn: the accent pictures lay out and draw equations (the
// palette items, the engine's fonts), which neither window needs to appear.
// The buttons have their fixed size and icon size from the start, so nothing
// moves when the pictures arrive.
class PicturesAfterFirstPaint : public QObject {
public:
    PicturesAfterFirstPaint(QWidget* content, std::vector<std::pair<QPointer<QToolButton>, int>> pending)
        : QObject(content), mPending(std::move(pending)) {
        content->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !mStarted) {
            mStarted = true;
            watched->removeEventFilter(this);
            auto drawFirst = [self = QPointer<PicturesAfterFirstPaint>(this)] {
                if (self) QTimer::singleShot(0, self, [s = self.data()] { s->drawAll(); });
            };
            if (theApp)
                theApp->AfterStart(drawFirst);
            else
                drawFirst();
        }
        return false;
    }

private:
    void drawAll() {
        for (const auto& [button, message] : mPending)
            if (button) drawButtonPicture(button, message);
        deleteLater();
    }

    std::vector<std::pair<QPointer<QToolButton>, int>> mPending;
    bool mStarted = false;
};

// A button of fixed size answers that size when the layout asks for its
// hint instead of measuring its text: the first measurement of a text looks
// for fonts holding its arrows, which can wait for the bar's first paint.
class FixedSizeToolButton : public QToolButton {
public:
    using QToolButton::QToolButton;

    QSize sizeHint() const override { return minimumSize() == maximumSize() ? maximumSize() : QToolButton::sizeHint(); }
    QSize minimumSizeHint() const override {
        return minimumSize() == maximumSize() ? maximumSize() : QToolButton::minimumSizeHint();
    }
};

// The bar's measures: its buttons and counters have fixed sizes, its rows
// fixed margins and spacings, its pop-ups fixed widths (kPopupWidths).
constexpr int kButtonSide = 28;
constexpr int kCounterWidth = 28;
constexpr int kCounterHeight = 20;
constexpr int kMarginH = 4;
constexpr int kMarginV = 2;
constexpr int kSpacing = 2;
constexpr int kPopupSpacing = 4;

// How often the toolbar looks whether the front document changed (ticks).
constexpr std::uint32_t kRefreshTicks = 6;

void sendToApplication(CommandT command) {
    if (LApplication* app = LApplication::GetApplication()) app->ProcessCommand(command, nullptr);
}

} // namespace

LTopFloatToolbar::LTopFloatToolbar(QSize shownAt)
    : LWindow(SWindowInfo{SPaneInfo{0, 0, 0, 10, 10, false, true}, "Main Toolbar", WindowKind::Floating, true, true},
              nullptr) {
    theToolbar() = this;
    if (QWidget* top = GetWidget()) top->setObjectName(QStringLiteral("mainToolbar"));
    // Keeps its pop-ups and counters in step with the front document.
    StartIdling(kRefreshTicks);
    if (shownAt.isValid() && !shownAt.isEmpty()) {
        // An empty bar of the given size, mapped before anything in it has a
        // text: the first text or state given to a widget starts the
        // accessibility bridge (a session-bus connection), which then comes
        // after the map instead of before it.  Its content stays hidden so
        // that showing the bar shows no child; it is made when the bar is
        // first shown, right after the map request.
        ResizeContentTo(shownAt.width(), shownAt.height());
        if (QWidget* top = GetWidget()) top->setFixedSize(top->size());
        ContentWidget()->hide();
        return;
    }
    MakeContents();
}

void LTopFloatToolbar::MakeContents() {
    if (mMade) return;
    mMade = true;
    QWidget* content = ContentWidget();
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(kMarginH, kMarginV, kMarginH, kMarginV);
    rows->setSpacing(kSpacing);
    auto* row = new QHBoxLayout;
    row->setSpacing(kSpacing);
    rows->addLayout(row);
    std::vector<std::pair<QPointer<QToolButton>, int>> pictures;
    for (const ButtonSpec& b : kButtons) {
        auto* button = new FixedSizeToolButton(content);
        button->setObjectName(QStringLiteral("main%1").arg(b.message));
        button->setToolTip(QString::fromUtf8(b.tip));
        button->setAutoRaise(true);
        button->setFixedSize(kButtonSide, kButtonSide);
        if (b.message == kMsgAccent1 || b.message == kMsgAccent2) {
            button->setIconSize(QSize(kAccentPictureSize, kAccentPictureSize));
            pictures.emplace_back(button, b.message);
        } else if (isWindowButton(b.message)) {
            button->setIconSize(QSize(20, 20));
            pictures.emplace_back(button, b.message);
            new GreyedWhenOff(button, b.message);
            button->setText(QString::fromUtf8(b.text)); // for the accessibility tools
        } else {
            button->setText(QString::fromUtf8(b.text));
        }
        const int message = b.message;
        QObject::connect(button, &QToolButton::clicked, button, [this, message] {
            const std::uint16_t held = ModifiersFromQt(unsigned(QApplication::keyboardModifiers()));
            RunGuarded("main toolbar button", [&] { ListenToMessage(message, held); });
        });
        row->addWidget(button);
        mButtons[message] = button;
        if (message == kMsgLineSpacingUp) {
            mLineSpacing = new QToolButton(content);
            mLineSpacing->setObjectName(QStringLiteral("main%1").arg(kMsgLineSpacingButton));
            mLineSpacing->setToolTip(
                QStringLiteral("Line spacing (Shift or Alt: the line-spacing dialog; else the spacing preferences)"));
            QObject::connect(mLineSpacing, &QToolButton::clicked, mLineSpacing, [this] {
                const std::uint16_t held = ModifiersFromQt(unsigned(QApplication::keyboardModifiers()));
                RunGuarded("main toolbar button", [&] { ListenToMessage(kMsgLineSpacingButton, held); });
            });
            // As wide as the longest label it can show, so that a label
            // that grows (a line's own spacings add their signs: "150% +=")
            // is never cut to a wrong number ("50% +").
            const QFontMetrics metrics = mLineSpacing->fontMetrics();
            mLineSpacing->setText(QString::fromStdString(WidestLineSpacingLabel(
                [&](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); })));
            mLineSpacing->setMinimumWidth(mLineSpacing->sizeHint().width());
            row->addWidget(mLineSpacing);
        }
        if (message == kMsgRedo) {
            auto counter = [&](PaneIDT id) {
                SPaneInfo info;
                info.paneID = id;
                info.width = kCounterWidth;
                info.height = kCounterHeight;
                auto button = std::make_unique<CTextButton>(info, 0, "0", 0);
                if (QWidget* w = button->GetWidget()) {
                    w->setObjectName(QStringLiteral("main%1").arg(id));
                    w->setFocusPolicy(Qt::NoFocus);
                    row->addWidget(w);
                }
                return button;
            };
            mUndoCount = counter(kPaneUndoCount);
            row->addWidget(new QLabel(QStringLiteral("/"), content));
            mRedoCount = counter(kPaneRedoCount);
        }
    }
    new PicturesAfterFirstPaint(content, std::move(pictures));
    buildPopups(content);
    auto* popups = new QHBoxLayout;
    popups->setSpacing(kPopupSpacing);
    for (int message : {kMsgFontPopup, kMsgSizePopup, kMsgStylePopup, kMsgStyleSetPopup})
        popups->addWidget(mPopups[message]);
    popups->addStretch(1);
    rows->addLayout(popups);
    // Before any document: the default line spacing, in its own unit.
    mLineSpacing->setText(QString::fromStdString(LineSpacingLabel(CEqn::m_DefaultEqDefineSpaceTbl[kLineSpacingEntry], 4)));
    rows->activate();
    const QSize size = rows->sizeHint();
    // Sized to its buttons once, then fixed; an empty bar shown at a kept or
    // factory size takes the size measured now if it differs, before its
    // first paint.  The fixed size changes in one step (the bar has no menu
    // bar: its window is its content's size): a window manager framing the
    // bar just mapped never sees it resizable, and gives it no resize handle.
    QWidget* top = GetWidget();
    if (!top) return;
    if (top->size() != size) {
        top->setFixedSize(size);
        ResizeContentTo(size.width(), size.height());
    }
    if (content->isHidden()) {
        content->show();
        if (QLayout* l = top->layout()) l->activate();
    }
    // The pop-ups are filled at the bar's first idle turn, after the start.
    UpdateAll(false);
}

void LTopFloatToolbar::Show() {
    LWindow::Show();
    MakeContents();
}

void LTopFloatToolbar::Select() {
    LWindow::Select();
    MakeContents();
}

QSize LTopFloatToolbar::FactorySize() {
    // The first row: the fixed buttons, the two counters, the line-spacing
    // label and the "/" between the counters; the last two follow their
    // texts, and count here as one button's side and nothing.
    const int rowItems = int(std::size(kButtons)) + 4;
    const int buttonsRow =
        int(std::size(kButtons)) * kButtonSide + 2 * kCounterWidth + kButtonSide + (rowItems - 1) * kSpacing;
    // The second row: the pop-ups, as high as a button until their font is known.
    int popupsRow = (int(std::size(kPopupWidths)) - 1) * kPopupSpacing;
    for (int width : kPopupWidths) popupsRow += width;
    return QSize(std::max(buttonsRow, popupsRow) + 2 * kMarginH, 2 * kButtonSide + kSpacing + 2 * kMarginV);
}

LTopFloatToolbar::~LTopFloatToolbar() {
    if (theToolbar() == this) theToolbar() = nullptr;
}

LTopFloatToolbar* LTopFloatToolbar::Get() { return theToolbar(); }

QToolButton* LTopFloatToolbar::Button(int message) const {
    auto it = mButtons.find(message);
    return it == mButtons.end() ? nullptr : it->second;
}

QComboBox* LTopFloatToolbar::Popup(int message) const {
    auto it = mPopups.find(message);
    return it == mPopups.end() ? nullptr : it->second;
}

std::string LTopFloatToolbar::LineSpacingText() const {
    return mLineSpacing ? mLineSpacing->text().toStdString() : std::string();
}

void LTopFloatToolbar::ListenToMessage(int message, std::uint16_t held) {
    // The fine steps of the size and line-spacing buttons: Ctrl, as their
    // tips say, or the Meta key that stands for Control in the shortcuts (a
    // desktop may keep Meta with a click for itself).
    const bool fine = held & (kCmdKeyBit | kControlKeyBit);
    // The switches work without a document.
    switch (message) {
    case kMsgMacroWindow: sendToApplication(cmd_ShowMacroWindow); return;
    case kMsgUserToolbar:
        if (LUserToolbar* t = LUserToolbar::Get()) t->ShowHide();
        return;
    case kMsgColourWindow: sendToApplication(cmd_ShowColourWindow); return;
    case kMsgNudgeWindow: sendToApplication(cmd_ShowNudgeWindow); return;
    case kMsgPalettes: ShowHideTornOffPalettes(); return;
    default: break;
    }
    CEqFrameWnd* front = FrontDocumentWindow();
    if (!front || !front->GetEditor()) return;
    mKeepLabel = false;
    switch (message) {
    case kMsgAccent1: DoPaletteItem(front, 3, 0); break;
    case kMsgAccent2: DoPaletteItem(front, 3, 1); break;
    case kMsgAlignLeft:
    case kMsgAlignCentre:
    case kMsgAlignRight: front->ProcessCommand(cmd_FirstAlignH + CommandT(message - kMsgAlignLeft), nullptr); break;
    case kMsgPreferences: sendToApplication(cmd_PreferencesAlt); break;
    case kMsgSizeUp: front->ProcessCommand(fine ? cmd_SizePlusTenth : cmd_SizePlus1, nullptr); break;
    case kMsgSizeDown: front->ProcessCommand(fine ? cmd_SizeMinusTenth : cmd_SizeMinus1, nullptr); break;
    case kMsgUndo: front->ProcessCommand(cmd_Undo, nullptr); break;
    case kMsgRedo: front->ProcessCommand(cmd_Redo, nullptr); break;
    case kMsgRedraw: front->RedrawEquation(false); break;
    case kMsgLineSpacingDown: stepLineSpacing(false, fine, held); break;
    case kMsgLineSpacingUp: stepLineSpacing(true, fine, held); break;
    case kMsgLineSpacingButton: {
        // Shift or Alt: the caret line's own spacing; else the spacing
        // preferences, at the group of the line spacing the button shows.
        int entry = kLineSpacingEntry;
        if (held & (kShiftKeyBit | kOptionKeyBit))
            front->ProcessCommand(cmd_LineSpacing, nullptr);
        else
            front->ProcessCommand(cmd_PreferencesTab1, &entry);
        break;
    }
    default: break;
    }
    UpdateAll();
    if (front->GetView()) LCommander::SwitchTarget(front->GetView());
}

void LTopFloatToolbar::stepLineSpacing(bool up, bool fine, std::uint16_t held) {
    CEqFrameWnd* front = FrontDocumentWindow();
    CEqEdit* e = front ? front->GetEditor() : nullptr;
    if (!e || !e->m_CurrentBox) return;
    const bool shift = held & kShiftKeyBit, option = held & kOptionKeyBit;
    if (!shift && !option) {
        stepDocumentLineSpacing(*e, up, fine);
        return;
    }
    // A line's own spacing: only for a line of a multi-line box.
    CEq* line = e->m_CurrentBox;
    if (!line->m_Parent || line->m_Parent->m_Type != EQ_MULTIBOX) {
        SysBeep(1);
        return;
    }
    HUnit above = line->LineSpaceAbove(), below = line->LineSpaceBelow();
    // Alt (with or without Shift): the space below the line; Shift alone: above it.
    const bool belowLine = option;
    HUnit& target = belowLine ? below : above;
    const LineStepResult r = StepLineOwnSpacing(target, up, fine, belowLine ? line->m_Next != nullptr : line->m_Prev != nullptr);
    if (r.beep) SysBeep(1);
    target = r.value;
    Measurement m1 = above.to_measurement(), m2 = below.to_measurement();
    e->ed_hide_caret();
    e->ELineSpacing(&m1, &m2);
    relayoutFront();
    mLineSpacing->setText(
        QString::fromStdString(LineSpacingLabel(e->m_EqDefineSpaceTbl[kLineSpacingEntry], above, below)));
    mKeepLabel = true;
}

void LTopFloatToolbar::stepDocumentLineSpacing(CEqEdit& e, bool up, bool fine) {
    std::array<HUnit, EQ_SPACE_ENTRIES> table;
    std::copy(std::begin(e.m_EqDefineSpaceTbl), std::end(e.m_EqDefineSpaceTbl), table.begin());
    const HUnit next = StepLineSpacing(table[kLineSpacingEntry], up, fine);
    if (next == table[kLineSpacingEntry]) return;
    table[kLineSpacingEntry] = next;
    char gaps[sizeof e.m_EqRelationTbl];
    std::memcpy(gaps, e.m_EqRelationTbl, sizeof gaps);
    e.ed_hide_caret();
    e.EDefine_Spacing(table.data(), gaps);
    relayoutFront();
}

void LTopFloatToolbar::relayoutFront() {
    CEqFrameWnd* front = FrontDocumentWindow();
    CEqEdit* e = front ? front->GetEditor() : nullptr;
    if (!e) return;
    if (e->m_Root) {
        CEqLayout::eq_set_all_flag(e->m_Root, EQF_NEEDS_LAYOUT, 1);
        CEqLayout::eq_set_all_flag(e->m_Root, EQF_CALCED | EQF_DRAWN, 0);
        CEqLayout(*e).eq_calc_all(e->m_Root);
    }
    front->RedrawEquation(true);
    front->UpdateModifiedMark();
}

void LTopFloatToolbar::SetUndoRedoValue(unsigned undo, unsigned redo) {
    if (mUndoCount) mUndoCount->SetDescriptor(std::to_string(undo));
    if (mRedoCount) mRedoCount->SetDescriptor(std::to_string(redo));
}

void LTopFloatToolbar::followPictureDrawingState() {
    const auto now = PictureDrawingState();
    // Each picture against the state it was drawn in: one drawn while an
    // alert held the event loop may already be out of date when first seen here.
    for (int message : {kMsgAccent1, kMsgAccent2})
        if (QToolButton* button = Button(message); button && !button->icon().isNull())
            if (button->property(kPictureSmoothing).toBool() != now.first ||
                button->property(kPictureFonts).toULongLong() != now.second)
                drawButtonPicture(button, message);
}

void LTopFloatToolbar::UpdateButtons() {
    QToolButton* palettes = Button(kMsgPalettes);
    const bool enable = !TornOffWindows().empty();
    if (!palettes || palettes->isEnabled() == enable) return;
    palettes->setEnabled(enable); // its picture holds the ink of either state
}

void LTopFloatToolbar::UpdateAll(bool withPopups) {
    if (!mMade) return; // caught up with when its contents are made
    CEqFrameWnd* front = FrontDocumentWindow();
    CEqEdit* e = front ? front->GetEditor() : nullptr;
    if (e && e->m_ActionMgr)
        SetUndoRedoValue(e->m_ActionMgr->GetUndoCount(), e->m_ActionMgr->GetRedoCount());
    // The label after a step of a line's own spacing keeps its signs until
    // the document's line spacing changes.
    const HUnit& spacing = e ? e->m_EqDefineSpaceTbl[kLineSpacingEntry] : CEqn::m_DefaultEqDefineSpaceTbl[kLineSpacingEntry];
    const QString label = QString::fromStdString(LineSpacingLabel(spacing, e ? 3 : 4));
    if (!mKeepLabel || !mLineSpacing->text().startsWith(label + QLatin1Char(' '))) {
        mLineSpacing->setText(label);
        mKeepLabel = false;
    }
    UpdateButtons();
    if (!withPopups) return;
    // During a start the font, size and style pop-ups (the font list among
    // them) are filled and set with the rest of the start, once the first
    // document window is drawn: neither window needs them to appear.  The
    // style-set pop-up is set at once, since a file saved or printed meanwhile
    // names the style set it shows.
    if (theApp && theApp->IsRestOfStartPending()) {
        fillStyleSetPopup();
        if (!mPopupsAwaitStart) {
            mPopupsAwaitStart = true;
            theApp->AfterStart([] {
                if (LTopFloatToolbar* bar = Get()) bar->UpdateAll(true);
            });
        }
        return;
    }
    refreshPopups();
}

bool LTopFloatToolbar::ObeyCommand(CommandT command, void* ioParam) {
    if (command == cmd_Close) {
        Hide();
        CEqPref::sFloatWinState[kFloatMainToolbar] = 0;
        return true;
    }
    return LWindow::ObeyCommand(command, ioParam);
}

void LTopFloatToolbar::ShowHide() {
    QWidget* top = GetWidget();
    const bool shown = top && top->isVisible();
    shown ? Hide() : Show();
    CEqPref::sFloatWinState[kFloatMainToolbar] = shown ? 0 : 1;
}

LTopFloatToolbar* MakeMainToolbar() {
    if (LTopFloatToolbar* t = LTopFloatToolbar::Get()) return t;
    // A bar shown at launch is an empty window of the size its place was
    // kept with (the size the last run measured), or of its factory size on
    // a first launch, until it is shown at its place: its buttons are made
    // right after the map request, before its first paint, and fix the
    // measured size if it differs.  A hidden bar is made and measured now.
    const bool shown = CEqPref::sFloatWinState[kFloatMainToolbar] != 0;
    QSize shownAt;
    if (shown) {
        shownAt = KeptSize(CEqPref::sMainToolbarLocation);
        if (!shownAt.isValid()) shownAt = LTopFloatToolbar::FactorySize();
    }
    auto* t = new LTopFloatToolbar(shownAt);
    MoveToSavedPlace(t->GetWidget(), CEqPref::sMainToolbarLocation, 40, 0);
    KeepWindowPlace(t->GetWidget(), CEqPref::sMainToolbarLocation);
    // The style-set pop-up follows the style-set folder.
    if (theApp && !theApp->GetStyleSetManager().onListChanged)
        theApp->GetStyleSetManager().onListChanged = [] {
            if (LTopFloatToolbar* bar = LTopFloatToolbar::Get()) bar->updateStyleSetPopup();
        };
    return t;
}

} // namespace qn_palette
