#include "document/CEqFrameWnd.h"

#include "app/CEqPref.h"
#include "document/CEqDocument.h"
#include "document/CEqScroller.h"
#include "document/CEqView.h"
#include "document/CharacterInfo.h"
#include "document/CommandNumbers.h"
#include "document/DocumentServices.h"
#include "document/PaletteKeys.h"
#include "document/PaletteRows.h"
#include "editor/CEqEdit.h"
#include "editor/EditorTypes.h"
#include "foundation/Alerts.h"
#include "foundation/TextConvert.h"
#include "layout/CEqLayout.h"
#include "platform/framework/LMultiPanelView.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/UReanimator.h"

#include <algorithm>
#include <limits>

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScrollArea>
#include <QWidget>

namespace {

// Types each character of UTF-8 text; true when one was typed.  A
// character an equation cannot hold is said in a note.
bool typeCharacters(CEqEdit& e, const std::string& utf8) {
    std::string refusal;
    const bool typed = e.ETypeText(utf8, refusal);
    if (!refusal.empty()) say_notify("%s", refusal.c_str());
    return typed;
}

// Where the panes go in the window's content: the pop-up and caption in a
// strip at the top, the information panes in two columns at the bottom, the
// scroller in between.
constexpr int kTopStrip = 30;
constexpr int kInfoRowHeight = 16;
constexpr int kInfoLabelWidth = 70;
// The stand-in palette panes: hidden, one button row high.
constexpr int kPaletteRowHeight = 34;
constexpr int kPaletteRowWidth = 612;
// The palette row is the first panel of its view.
constexpr int kPaletteRowPanel = 1;
// The virtual key codes of the Down and Up arrows and of the space bar.
constexpr std::uint16_t kDownArrowKeyCode = 125;
constexpr std::uint16_t kUpArrowKeyCode = 126;
constexpr std::uint16_t kSpaceKeyCode = 49;

// Keys whose character code is a control code of their own, not the code of a
// letter typed with Control: Home (1), keypad Enter (3), End (4), Page Up (11)
// and Page Down (12).
bool controlCodeIsTheKeys(std::uint16_t keyCode) {
    return keyCode == 115 || keyCode == 76 || keyCode == 119 || keyCode == 116 || keyCode == 121;
}

// Resizes the window's panes with its content area.
class ResizeFilter : public QObject {
public:
    // Owned by the widget it watches.
    ResizeFilter(QObject* owner, std::function<void()> f) : QObject(owner), mF(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) mF();
        return false;
    }

private:
    std::function<void()> mF;
};

} // namespace

CEqFrameWnd::CEqFrameWnd(const SWindowInfo& info, LCommander* super) : LWindow(info, super) {
    ContentWidget()->installEventFilter(new ResizeFilter(ContentWidget(), [this] { LayoutPanes(); }));
}

CEqFrameWnd::~CEqFrameWnd() { StopIdling(); }

CEqFrameWnd* CEqFrameWnd::Create(LCommander* super) {
    auto* w = UReanimator::CreateWindowT<CEqFrameWnd>(kDocumentWindowLayout, super);
    w->FindPanes();
    w->LayoutPanes();
    return w;
}

CEqEdit* CEqFrameWnd::GetEditor() const { return mView ? mView->GetEditor() : nullptr; }

void CEqFrameWnd::MakeMissingPalettePanes() {
    // With the palettes installed the rows are real and shown; else hidden stand-ins.
    const PaletteRowMaker& maker = GetPaletteRowMaker();
    for (PaneIDT id : {kFirstPaletteRowPane, kSecondPaletteRowPane}) {
        if (FindPaneByID(id)) continue;
        const bool real = bool(maker);
        auto* view = new LMultiPanelView(SPaneInfo{id, 0, 0, kPaletteRowWidth, kPaletteRowHeight, real, true});
        AddSubPane(view);
        const SPaneInfo rowInfo{0, 0, 0, kPaletteRowWidth, kPaletteRowHeight, true, true};
        LView* row = real ? maker(id, rowInfo) : nullptr;
        view->AddPanel(row ? row : new BlankPaletteRow(rowInfo));
    }
    if (!FindPaneByID(kPaletteTabsPane))
        AddSubPane(new LTabsControl(SPaneInfo{kPaletteTabsPane, 0, 0, kPaletteRowWidth, kPaletteRowHeight, false, true},
                                    msg_Nothing, {}, 0));
}

void CEqFrameWnd::FindPanes() {
    MakeMissingPalettePanes();
    mView = FindPaneByIDT<CEqView>(kEqViewPaneID);
    LPane* scroller = ThrowIfNil(FindPaneByID(kEqScrollerPaneID), "document window without its scroller");
    mScroller = dynamic_cast<CEqScroller*>(scroller);
    if (!mScroller) {
        // The layout's plain scroller gives way to the view's own, which
        // scrolls by redrawing.
        auto* old = dynamic_cast<LView*>(scroller);
        LView* super = old ? old->GetSuperView() : nullptr;
        if (!super) throw FrameworkError(err_NilPointer, "document window scroller is not a view");
        if (auto* area = qobject_cast<QScrollArea*>(old->GetWidget())) area->takeWidget();
        QRect f = old->GetFrame();
        mScroller =
            new CEqScroller(SPaneInfo{kEqScrollerPaneID, f.x(), f.y(), f.width(), f.height(), true, true, super});
        mScroller->AddSubPane(mView);
        super->DeleteSubPane(old);
    }
    mRatePopup = FindPaneByIDT<LStdPopupMenu>(kViewRatePopupPane);
    mStyleCaption = dynamic_cast<LCaption*>(FindPaneByID(kStyleCaptionPane));
    for (std::size_t i = 0; i < 5; ++i) {
        mInfoLabels[i] = FindPaneByID(kInfoLabelPanes[i]);
        mInfoValues[i] = FindPaneByID(kInfoValuePanes[i]);
    }
    mRatePopup->AddListener(this);
    // A click on the zoom box leaves the keyboard with the equation.
    if (QWidget* box = mRatePopup->GetWidget()) box->setFocusPolicy(Qt::TabFocus);
    SetLatentSub(mView);
    LCommander::SwitchTarget(mView);
    ShowViewRate();
    bool show = CEqPref::sShowCurrentCharInfo != 0;
    for (std::size_t i = 0; i < 5; ++i) {
        if (mInfoLabels[i]) mInfoLabels[i]->SetVisible(show);
        if (mInfoValues[i]) mInfoValues[i]->SetVisible(show);
    }
    updateCurrentCharacterInfo();
    UpdateModifiedMark();
}

void CEqFrameWnd::LayoutPanes() {
    if (!mScroller) return;
    QSize size = ContentWidget()->size();
    bool info = CEqPref::sShowCurrentCharInfo != 0 && mInfoValues[0];
    int infoHeight = info ? 5 * kInfoRowHeight + 4 : 0;
    // Shown palette rows stand between the top strip and the scroller.
    int rowsBottom = kTopStrip;
    for (PaneIDT id : {kFirstPaletteRowPane, kSecondPaletteRowPane}) {
        LPane* rowView = FindPaneByID(id);
        if (!rowView || !rowView->GetWidget() || rowView->GetWidget()->isHidden()) continue;
        rowView->PlaceInSuperFrameAt(0, rowsBottom);
        rowView->ResizeFrameTo(size.width(), kPaletteRowHeight);
        if (auto* v = dynamic_cast<LMultiPanelView*>(rowView))
            if (LView* row = v->GetPanel(kPaletteRowPanel)) row->ResizeFrameTo(size.width(), kPaletteRowHeight);
        rowsBottom += kPaletteRowHeight;
    }
    mScroller->PlaceInSuperFrameAt(0, rowsBottom);
    mScroller->ResizeFrameTo(size.width(), std::max(40, size.height() - rowsBottom - infoHeight));
    int top = size.height() - infoHeight + 2;
    for (std::size_t i = 0; i < 5; ++i) {
        int v = top + int(i) * kInfoRowHeight;
        if (mInfoLabels[i]) {
            mInfoLabels[i]->PlaceInSuperFrameAt(4, v);
            mInfoLabels[i]->ResizeFrameTo(kInfoLabelWidth, kInfoRowHeight);
        }
        if (mInfoValues[i]) {
            mInfoValues[i]->PlaceInSuperFrameAt(kInfoLabelWidth + 8, v);
            mInfoValues[i]->ResizeFrameTo(std::max(10, size.width() - kInfoLabelWidth - 12), kInfoRowHeight);
        }
    }
}

bool CEqFrameWnd::IsModified() const {
    CEqEdit* e = GetEditor();
    return e && (e->m_EdFlags & ED_FLAG_MODIFIED);
}

void CEqFrameWnd::UpdateModifiedMark() {
    if (QWidget* w = GetWidget()) {
        // The mark's place goes after the document's own title.
        if (!w->windowTitle().contains("[*]")) SetDescriptor(GetDescriptor() + "[*]");
        if (w->isWindowModified() != IsModified()) w->setWindowModified(IsModified());
    }
}

// ---- keys ----

bool CEqFrameWnd::HandleKeyPress(const KeyEvent& keyIn) {
    if (!mView) return LCommander::HandleKeyPress(keyIn);
    CEqEdit* e = ThrowIfNil(GetEditor(), "document window without an editor");
    KeyEvent key = keyIn;
    // With Command held, some keyboards give the control character of a
    // letter; the shortcuts read the letter.
    if ((key.modifiers & kCmdKeyBit) && key.charCode >= 1 && key.charCode <= 26 && key.charCode != '\t' &&
        key.charCode != '\r' && key.charCode != '\b' && !controlCodeIsTheKeys(key.keyCode))
        key.charCode = std::uint8_t('a' + key.charCode - 1);
    EventRecord ev = key.record();
    e->ed_hide_caret();
    // Up and Down move to the x the caret aimed at before and leave it for the
    // next such move.
    bool keepRememberedX = false;
    if (e->do_default_hotkey(&ev) || e->do_user_hotkey(&ev) || e->do_macro_hotkey(&ev)) {
        e->ed_set_current_index();
        e->ed_set_current_style();
        e->ed_set_caret_pos();
        e->ed_set_ref_caret_pos();
    } else if (!do_nudge_key(key) && !do_switch_panel_key(key)) {
        // A character outside ASCII (another keyboard layout, a dead key, a
        // composed character) is typed by its Unicode value; every other key
        // goes to the editor as a key.
        if (!(key.modifiers & kCmdKeyBit) && key.character >= 0x80) {
            typeCharacters(*e, key.text);
        } else {
            e->ed_do_key(&ev);
            // Ctrl with a key (Ctrl+Home, Ctrl+Up, ...) keeps it too; Ctrl+Space
            // types a space like the space bar.
            const bool command = (key.modifiers & kCmdKeyBit) && key.keyCode != kSpaceKeyCode;
            keepRememberedX = command || key.keyCode == kUpArrowKeyCode || key.keyCode == kDownArrowKeyCode;
        }
    }
    mView->UpdateAfterEdit(keepRememberedX);
    ReportCaretToWindows(*e);
    updateCurrentCharacterInfo();
    UpdateModifiedMark();
    // The document hears of the key too.
    LCommander* super = GetSuperCommander();
    return super ? super->HandleKeyPress(key) || true : true;
}

bool CEqFrameWnd::TypeText(const std::string& utf8) {
    if (!mView || utf8.empty()) return false;
    CEqEdit* e = ThrowIfNil(GetEditor(), "document window without an editor");
    e->ed_hide_caret();
    const bool typed = typeCharacters(*e, utf8);
    mView->UpdateAfterEdit();
    ReportCaretToWindows(*e);
    updateCurrentCharacterInfo();
    UpdateModifiedMark();
    return typed;
}

bool CEqFrameWnd::do_nudge_key(const KeyEvent& key) {
    CommandT command = NudgeCommandForKey(key.keyCode, key.modifiers);
    return command != 0 && ObeyCommand(command, nullptr);
}

PaletteRow& CEqFrameWnd::FindPaletteRow(PaneIDT pane) {
    auto* view = FindPaneByIDT<LMultiPanelView>(pane);
    auto* row = dynamic_cast<PaletteRow*>(view->GetPanel(kPaletteRowPanel));
    if (!row)
        throw FrameworkError(err_NilPointer, "palette view " + FourCCText(FourCharCode(pane)) + " has no palette row");
    return *row;
}

bool CEqFrameWnd::do_switch_panel_key(const KeyEvent& key) {
    if (key.autoRepeat) return false;
    const bool zippy = CEqPref::sZippyShortcutKeyON != 0;
    switch (RoutePaletteKey(key.keyCode, key.modifiers, zippy)) {
    case PaletteKeyRoute::NotConsumed: return false;
    case PaletteKeyRoute::UserToolbar:
        // Taken whatever the user toolbar makes of it.
        UserToolbarHandleKeyPress(key);
        return true;
    case PaletteKeyRoute::PaletteRows: break;
    }
    PaletteRow& first = FindPaletteRow(kFirstPaletteRowPane);
    PaletteRow& second = FindPaletteRow(kSecondPaletteRowPane);
    FindPaneByIDT<LTabsControl>(kPaletteTabsPane);
    // Button numbers are 16-bit; a larger count only means "every number".
    const auto count = [](const PaletteRow& row) {
        return int(std::min<std::uint32_t>(row.GetButtonCount(), std::numeric_limits<std::uint16_t>::max()));
    };
    PaletteKeyState state{mPaletteKeyH, mPaletteKeyV, mPaletteKeyReleased};
    // Which Shift and Control keys are down is read from the keyboard itself.
    PaletteKeyResult r = StepPaletteKey(state, key.keyCode, key.charCode, key.modifiers, zippy, count(first),
                                        count(second), is_pressed(kVKShift), is_pressed(kVKControl));
    if (!r.consumed) return false;
    if (r.beep) {
        SysBeep();
        return true;
    }
    mPaletteKeyH = r.state.h;
    mPaletteKeyV = kPaletteKeyRowV;
    mPaletteKeyReleased = r.state.released;

    // The row the point lies in opens its button, as if it had been clicked there.
    const bool inSecond = IsSecondPaletteRow(mPaletteKeyH);
    PaletteRow& row = inSecond ? second : first;
    PaletteMouseDown down;
    down.localPoint = Point{std::int16_t(mPaletteKeyV), std::int16_t(PaletteRowLocalH(mPaletteKeyH))};
    QPoint port(down.localPoint.h, down.localPoint.v);
    if (auto* pane = dynamic_cast<LPane*>(&row))
        if (QWidget* w = pane->GetWidget()) port = w->mapTo(ContentWidget(), port);
    down.portPoint = Point{std::int16_t(port.y()), std::int16_t(port.x())};
    down.delaySelect = true;
    row.DoPopButtonKey(down);
    // Control let go while the menu was open: the next stepping key opens
    // the same button again instead of moving on.
    if (!is_pressed(kVKControl) && !is_pressed(kVKRightControl)) mPaletteKeyReleased = true;
    return true;
}

// ---- activation, pop-up, idle ----

void CEqFrameWnd::ActivateSelf() {
    LWindow::ActivateSelf();
    if (!mView) return;
    CEqEdit* e = ThrowIfNil(GetEditor(), "document window without an editor");
    bool show = CEqPref::sShowCurrentCharInfo != 0;
    for (std::size_t i = 0; i < 5; ++i) {
        if (mInfoLabels[i]) mInfoLabels[i]->SetVisible(show);
        if (mInfoValues[i]) mInfoValues[i]->SetVisible(show);
    }
    e->m_CurrentColor = 0;
    if (e->m_ShowNestLevel && e->m_Root) CEqLayout::eq_set_all_flag(e->m_Root, EQF_DRAWN, 0);
    mView->SetActiveView(true);
    LCommander::SwitchTarget(mView);
    RefreshMainToolbar();
    StartIdling();
}

void CEqFrameWnd::DeactivateSelf() {
    StopIdling();
    if (mView) mView->SetActiveView(false);
    LWindow::DeactivateSelf();
}

void CEqFrameWnd::ListenToMessage(MessageT message, void* ioParam) {
    if (message != msg_ViewRatePopup || mSettingPopup || !mRatePopup) return;
    int row = mRatePopup->GetValue();
    if (row >= 1 && row <= kViewRateRows) ProcessCommand(kViewRateTable[row - 1].command);
    // Typing goes on in the equation once a zoom is chosen.
    if (QWidget* view = mView ? mView->GetWidget() : nullptr) view->setFocus(Qt::OtherFocusReason);
}

bool& CEqFrameWnd::MainToolbarRefreshed() {
    static bool refreshed = false;
    return refreshed;
}

void CEqFrameWnd::SpendTime(const EventRecord&) {
    if (!MainToolbarRefreshed()) {
        MainToolbarRefreshed() = true;
        ReactivateMainToolbar();
    }
    // The palettes' shortcut labels follow Control while the "Zippy Key"
    // preference is on.
    if (!CEqPref::sZippyShortcutKeyON) return;
    std::uint16_t mods = 0;
    if (is_pressed(kVKControl) || is_pressed(kVKRightControl)) mods |= kControlKeyBit;
    if (is_pressed(kVKShift) || is_pressed(kVKRightShift)) mods |= kShiftKeyBit;
    if (is_pressed(kVKOption) || is_pressed(kVKRightOption)) mods |= kOptionKeyBit;
    if (is_pressed(kVKCommand)) mods |= kCmdKeyBit;
    const bool controlAlone = mods == kControlKeyBit;
    const bool mouseDown = QGuiApplication::mouseButtons() != Qt::NoButton;
    if ((mouseDown && (mods & kControlKeyBit)) || (mToolTipsShown && !controlAlone)) {
        DrawToolTips(false, false);
        mToolTipsShown = false;
    } else if (controlAlone && !mToolTipsShown) {
        DrawToolTips(true, false);
        mToolTipsShown = true;
    }
}

void CEqFrameWnd::DrawToolTips(bool show, bool second) {
    FindPaneByIDT<LMultiPanelView>(kFirstPaletteRowPane);
    if (!CEqPref::sZippyShortcutKeyON) return;
    // The rows draw into their own widgets; no drawing focus to set.
    FindPaletteRow(kFirstPaletteRowPane).PopUpdateForToolTips(show, second);
    FindPaletteRow(kSecondPaletteRowPane).PopUpdateForToolTips(show, second);
}

void CEqFrameWnd::ShowViewRate() {
    CEqEdit* e = GetEditor();
    if (!e || !mRatePopup) return;
    mSettingPopup = true;
    int row = 0;
    for (int i = 0; i < kViewRateRows; ++i)
        if (kViewRateTable[i].rate == e->m_ViewRate) row = i + 1;
    if (row) {
        mRatePopup->SetValue(row);
    } else {
        while (mRatePopup->CountItems() < kViewRateOtherRow) mRatePopup->AppendItem("");
        mRatePopup->SetItemText(kViewRateOtherRow, std::to_string(e->m_ViewRate) + "%");
        mRatePopup->SetValue(kViewRateOtherRow);
    }
    mSettingPopup = false;
}

void CEqFrameWnd::RedrawEquation(bool relayout) {
    CEqEdit* e = ThrowIfNil(GetEditor(), "document window without an editor");
    if (relayout) {
        if (e->m_Root) CEqLayout::eq_set_all_flag(e->m_Root, EQF_DRAWN, 0);
        mView->Drawing().setDirectDrawing(true);
        mView->UpdateAfterEdit();
    }
    mView->Refresh();
}

void CEqFrameWnd::updateCurrentCharacterInfo() {
    if (!CEqPref::sShowCurrentCharInfo) return;
    CEqEdit* e = GetEditor();
    if (!e) return;
    for (LPane* p : mInfoValues)
        if (!p) return;
    CharacterInfoTexts t = DescribeCaret(*e);
    for (std::size_t i = 0; i < 5; ++i)
        if (mInfoValues[i]->GetDescriptor() != t.text[i]) mInfoValues[i]->SetDescriptor(t.text[i]);
}

bool CEqFrameWnd::CloseAll() {
    // The other documents' windows, from the document opened last to the
    // first; the toolbars and floating windows are no documents and stay.
    std::vector<LWindow*> windows;
    for (CEqDocument* d : CEqDocument::AllDocuments())
        if (LWindow* w = d->GetWindow(); w && w != this) windows.push_back(w);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        LWindow* w = *it;
        // Each window decides for itself (a document may keep its window open).
        const auto& now = WindowOrder();
        if (std::find(now.begin(), now.end(), w) == now.end()) continue;
        w->ProcessCommand(cmd_Close);
    }
    return ProcessCommand(cmd_Close);
}

bool CEqFrameWnd::AttemptClose() {
    if (auto* doc = dynamic_cast<CEqDocument*>(GetSuperCommander())) {
        // The document decides and, when it goes, takes this window with it.
        doc->ProcessCommand(cmd_Close);
        const auto& docs = CEqDocument::AllDocuments();
        return std::find(docs.begin(), docs.end(), doc) == docs.end();
    }
    return LWindow::AttemptClose();
}
