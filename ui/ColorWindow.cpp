/*
 * Shows the application's colours and those of the front document in two lists, and applies,
 * edits, copies and deletes them. On idle, SpendTime compares the front document with what was
 * last shown and rebuilds the list, the buttons and the panel only when something differs.
 * ListenToMessage turns clicks and buttons into actions, and mActive records which list they work
 * on. A document refers to colours by identifiers in its own table, so an application colour is
 * copied there before it is applied. Changes that code makes to the lists go through quietly, so
 * that the clicks they cause are not taken for the user's.
 */
#include "ui/ColorWindow.h"

#include "document/CustomButtons.h"

#include "app/AppCommands.h"
#include "document/CEqDocument.h"
#include "document/CEqFrameWnd.h"
#include "document/CEqView.h"
#include "editor/CEqEdit.h"
#include "foundation/Alerts.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"
#include "layout/CEqLayout.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/ColorTable.h"
#include "platform/framework/LMenu.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/StdControls.h"
#include "ui/ColorListBox.h"
#include "ui/ColorNameDialog.h"
#include "ui/ColourMenu.h"
#include "ui/ColourUse.h"
#include "ui/ColourValues.h"

#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned short kLabels = 223;
constexpr unsigned short kMessages = 201;
constexpr unsigned short kMsgCannotDelete = 70, kMsgConfirmDelete = 71, kMsgNameTaken = 72;
constexpr unsigned short kDeleteAlert = 128;
constexpr short kConfirmItem = 1;
constexpr unsigned short kLabelColour = 4, kLabelProcess = 5, kLabelSpot = 6;
constexpr unsigned short kLabelBox = 16, kLabelBoxRemove = 17, kLabelEquation = 18, kLabelEquationRemove = 19;
// This text is in the list kLabels, not in kMessages like the other alerts.
constexpr unsigned short kMsgNormalTextBackground = 20;
constexpr unsigned short kLabelOverprint = 21, kLabelKnockout = 22, kLabelFrame = 23, kLabelFrameRemove = 24;
// Identifiers that get special treatment: neither can be deleted from the application's list, and
// normal text cannot be deleted from a document either. As a background, 0 means that there is
// none.
constexpr std::uint32_t kNormalText = 0, kWhite = 1;
// Frame styles past this one take no background.
constexpr std::int32_t kLastFilledFrameStyle = 36;
constexpr std::size_t kPanelNameLength = 22;
constexpr std::uint32_t kColourIdleTicks = 10;

std::string label(unsigned short i) { return qn::stringListText(kLabels, i); }
std::string nameOf(const COLOR_UNIT& c) {
    // The first byte of the name is its length. It is capped at 63, so a larger length byte does
    // not read further.
    return qn::macRomanToUtf8(std::string(reinterpret_cast<const char*>(c.name + 1), std::min<int>(c.name[0], 63)));
}
std::string percent(std::uint16_t v) { return float2str(float(v * 100.0 / 65535.0), 2); }

void setText(LPane* p, const std::string& text) {
    // Text that is already there is not written again, as the panel is updated after each action
    // and many of its captions stay the same.
    if (p && p->GetDescriptor() != text) p->SetDescriptor(text);
}
void enableControl(LPane* p, bool on) {
    if (p) on ? p->Enable() : p->Disable();
}

// The frame node of the framed box around the caret, or null.
CEq* frameAround(CEqEdit& e) {
    // The search starts from the current node, or from the current box when there is no current
    // node.
    CEq* tpl = CEqn::eq_find_template(e.m_CurrentNode ? e.m_CurrentNode : e.m_CurrentBox, EQTEMP_BOX);
    // The frame is the node that follows the template's first child. A missing template or child
    // gives null, as does a first child with nothing after it.
    return tpl && tpl->m_Child ? tpl->m_Child->m_Next : nullptr;
}

} // namespace

// Gives one line with the values in the units of the format, then the ink and the overprint mode.
// Bytes are the high halves of the 16-bit components, so 32896 shows as 128. Automatic overprint
// adds nothing.
std::string ColourValuesText(const COLOR_UNIT& c) {
    char line[160];
    const std::string ink = c.kind == kProcessColour ? label(kLabelProcess)
                            : c.kind == kSpotColour  ? label(kLabelSpot)
                                                     : "";
    switch (c.model) {
    case kFormatRGB:
        std::snprintf(line, sizeof line, "RGB: %d, %d, %d   %s", c.components[0] >> 8, c.components[1] >> 8,
                      c.components[2] >> 8, ink.c_str());
        break;
    case kFormatCMYK:
        std::snprintf(line, sizeof line, "CMYK: %s%%, %s%%, %s%%, %s%%   %s", percent(c.components[0]).c_str(),
                      percent(c.components[1]).c_str(), percent(c.components[2]).c_str(),
                      percent(c.components[3]).c_str(), ink.c_str());
        break;
    case kFormatGray:
        // The component is lightness while the text tells ink, so 16384 shows as about 75 %. No
        // ink kind is printed for gray.
        std::snprintf(line, sizeof line, "Gray: %s%%",
                      float2str(float(100.0 - c.components[0] * 100.0 / 65535.0), 2).c_str());
        break;
    case kFormatWeb:
        std::snprintf(line, sizeof line, "Web RGB: #%02X %02X %02X   %s", c.components[0] >> 8, c.components[1] >> 8,
                      c.components[2] >> 8, ink.c_str());
        break;
    default:
        std::snprintf(line, sizeof line, "Unknown Color format: %d, %d, %d   %s", c.components[0] >> 8,
                      c.components[1] >> 8, c.components[2] >> 8, ink.c_str());
        break;
    }
    const std::string overprint = c.overprint == 2   ? label(kLabelKnockout)
                                  : c.overprint == 3 ? label(kLabelOverprint)
                                                     : "";
    std::string out = line;
    if (!overprint.empty()) out += " " + overprint;
    return out;
}

CColorWindow::CColorWindow(const SWindowInfo& info, LCommander* super)
    : FloatingWindow(info, super, kFloatColourWindow) {}

void CColorWindow::FinishCreateSelf() {
    for (PaneIDT p : {kColourNew, kColourEdit, kColourDelete, kColourApply, kColourBoxBackground, kColourFullBackground,
                      kColourToDocument, kColourToApplication})
        FindPaneByIDT<LStdButton>(p)->AddListener(this);
    mAppList = FindPaneByIDT<CColorListBox>(kApplicationList);
    mDocList = FindPaneByIDT<CColorListBox>(kDocumentList);
    for (PaneIDT p : {kColourNameText, kColourValuesText, kColourBoxText, kColourFullText}) FindPaneByIDT<LCaption>(p);
    mAppList->AddListener(this);
    mDocList->AddListener(this);
    // Both copy buttons start disabled; a click in a list enables the matching one when the other
    // table lacks the colour.
    FindPaneByID(kColourToDocument)->Disable();
    FindPaneByID(kColourToApplication)->Disable();
    // The application's list works directly on the shared table, so changes made in this window
    // change that table. The document list gets its table later, from updateColorListBox.
    mAppList->setColorTable(&CEqn::UserDefinedColorTable());
    quietly([&] { mAppList->refreshColorList(); });
    mAppList->setColorListSort(kApplicationColours);
    quietly([&] { mAppList->selectRow(0); });
    mDocList->setColorListSort(kDocumentColours);
    mActive = kApplicationColours;
    LWindow::FinishCreateSelf();
    // The colour menu is filled as it opens (and on idle).
    if (LMenuBar* bar = LMenuBar::GetCurrentMenuBar())
        if (LMenu* menu = bar->FetchMenu(kColourMenuID))
            QObject::connect(menu->GetQMenu(), &QMenu::aboutToShow, GetWidget(), [this, bar, menu] {
                // Forces a refill even when the key has not changed, so the menu is built afresh
                // each time it opens.
                mMenuFilled = false;
                updateColorMenu();
                bar->UpdateMenu(*menu);
            });
    // The idle calls arrive in SpendTime, which is how the window notices another front document
    // or a moved caret.
    StartIdling(kColourIdleTicks);
}

void CColorWindow::updateColorMenu() {
    LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
    LMenu* menu = bar ? bar->FetchMenu(kColourMenuID) : nullptr;
    if (!menu) return;
    CEqEdit* e = FrontEditor();
    CColorTable* t = e ? e->m_ColorTable : nullptr;
    // The names and the current colour, to fill the menu only when they changed.
    std::string key;
    if (t) {
        // The key is the current identifier followed by one name per line, for example
        // "3\nBlack\nRed". A renamed, added or removed colour, or another current one, therefore
        // changes it.
        key = std::to_string(e->m_CurrentColorId);
        for (unsigned i = 0; i < t->getUsedCount(); ++i) {
            COLOR_UNIT c{};
            if (t->getByIndex(i, &c) != 0) break;
            key += '\n' + nameOf(c);
        }
    }
    // The table is compared as well, because two documents can have the same names and the same
    // current colour.
    if (mMenuFilled && t == mMenuTable && key == mMenuKey) return;
    FillColourMenu(*menu, t, e ? e->m_CurrentColorId : 0);
    mMenuFilled = true;
    mMenuTable = t;
    mMenuKey = key;
}

// While the window is hidden, SpendTime does not follow the front document with the list, so the
// list may still hold an earlier table. It has to be updated first, because newColor adds to the
// table that the list holds.
bool CColorWindow::ObeyCommand(CommandT command, void* ioParam) {
    if (command != cmd_NewColor) return FloatingWindow::ObeyCommand(command, ioParam);
    // The document list shows the front document's colours before one is added.
    updateColorListBox();
    newColor();
    updateColorMenu();
    updatePanel();
    return true;
}

CColorTable* CColorWindow::activeTable() const {
    return mActive == kApplicationColours ? mAppList->getColorTable()
           : mActive == kDocumentColours  ? mDocList->getColorTable()
                                          : nullptr;
}

CColorListBox* CColorWindow::activeList() const {
    return mActive == kApplicationColours ? mAppList : mActive == kDocumentColours ? mDocList : nullptr;
}

void CColorWindow::updateColorListBox() {
    CEqEdit* e = FrontEditor();
    CColorTable* t = e ? e->m_ColorTable : nullptr;
    // The table must be set before the refresh, which builds the rows from it. The editor, table
    // and count noted afterwards are what SpendTime compares to decide on the next rebuild.
    mDocList->setColorTable(t);
    quietly([&] { mDocList->refreshColorList(); });
    mShownEditor = e;
    mShownTable = t;
    mShownCount = t ? t->getUsedCount() : 0;
    if (e && t) quietly([&] { mDocList->setCurrentColor(e->m_CurrentColor); });
}

void CColorWindow::Show() {
    FloatingWindow::Show();
    // Brings the lists and the panel up to date at once instead of at the next idle call. The
    // window has to be shown first, as SpendTime stops early for a hidden one.
    SpendTime(EventRecord{});
}

void CColorWindow::SpendTime(const EventRecord&) {
    // Comes before the visibility test because the menu is in use even when this window is hidden.
    updateColorMenu();
    if (!IsVisible()) return;
    CEqEdit* e = FrontEditor();
    CColorTable* t = e ? e->m_ColorTable : nullptr;
    // The count reveals colours added or removed elsewhere. A colour changed in place leaves it
    // the same, so editSelected refreshes the list itself.
    if (e != mShownEditor || t != mShownTable || (t ? t->getUsedCount() : 0) != mShownCount) updateColorListBox();
    followFrontDocument();
}

void CColorWindow::followFrontDocument() {
    const Shown now = shownNow();
    // Clearing mShownValid makes the next call update the buttons and the panel even if the state
    // compares equal.
    if (mShownValid && now == mShown) return;
    mShown = now;
    mShownValid = true;
    updateButtons();
    updatePanel();
}

// Gathers what the buttons and the panel depend on. Without a front document it is the default
// state, so two such moments compare equal.
CColorWindow::Shown CColorWindow::shownNow() const {
    Shown s;
    CEqEdit* e = FrontEditor();
    if (!e) return s;
    s.editor = e;
    s.table = e->m_ColorTable;
    s.current = e->m_CurrentColor;
    s.equationBackground = e->m_EqBkColor;
    if (e->m_CurrentBox) {
        s.box = e->m_CurrentBox;
        s.boxBackground = e->m_CurrentBox->m_BkColor;
    }
    if (CEq* frame = frameAround(*e)) {
        s.frame = frame;
        s.frameBackground = frame->m_BkColor;
        s.frameShape = frame->m_ShapeStyle;
    }
    if (!s.table) return s;
    // Looks up the colours themselves and not only their identifiers, so that an edit under the
    // same identifier counts as a change. The third is the frame's background inside a frame and
    // the equation's otherwise, the same choice updatePanel makes.
    const std::uint32_t uids[3] = {s.current, s.boxBackground, s.frame ? s.frameBackground : s.equationBackground};
    for (int k = 0; k < 3; ++k)
        if (s.table->getByUID(uids[k], &s.colours[k]) < 0) s.colours[k] = COLOR_UNIT{};
    return s;
}

// A field added to Shown has to be compared here too, or a change in it alone will not update the
// window.
bool CColorWindow::Shown::operator==(const Shown& o) const {
    // The colours are packed: their bytes are their values.
    return editor == o.editor && table == o.table && current == o.current && box == o.box &&
           boxBackground == o.boxBackground && frame == o.frame && frameBackground == o.frameBackground &&
           frameShape == o.frameShape && equationBackground == o.equationBackground &&
           std::memcmp(colours, o.colours, sizeof colours) == 0;
}

void CColorWindow::updateButtons() {
    CEqEdit* e = FrontEditor();
    // Without a document only the application's list can be worked on. New, Edit and Delete are
    // left as they are, since they also serve that list.
    if (!e) {
        mActive = kApplicationColours;
        for (PaneIDT p :
             {kColourApply, kColourBoxBackground, kColourFullBackground, kColourToDocument, kColourToApplication})
            enableControl(FindPaneByID(p), false);
        return;
    }
    for (PaneIDT p :
         {kColourNew, kColourEdit, kColourDelete, kColourApply, kColourBoxBackground, kColourFullBackground})
        enableControl(FindPaneByID(p), true);
    if (CEq* frame = frameAround(*e)) {
        // The button is a switch, and its text names what the next press does: remove a background
        // that is there, or set one.
        setText(FindPaneByID(kColourFullBackground), label(frame->m_BkColor ? kLabelFrameRemove : kLabelFrame));
        // Has to come after the loop above, which enables this button along with the others.
        if (frame->m_ShapeStyle > kLastFilledFrameStyle) enableControl(FindPaneByID(kColourFullBackground), false);
    } else {
        setText(FindPaneByID(kColourFullBackground), label(e->m_EqBkColor ? kLabelEquationRemove : kLabelEquation));
    }
    setText(FindPaneByID(kColourBoxBackground),
            label(e->m_CurrentBox && e->m_CurrentBox->m_BkColor ? kLabelBoxRemove : kLabelBox));
}

void CColorWindow::updatePanel() {
    CEqEdit* e = FrontEditor();
    CColorTable* t = e ? e->m_ColorTable : nullptr;
    COLOR_UNIT c{};
    // A table implies an editor, so the editor is not tested again. When the colour is not known
    // the captions are emptied and the swatch is told so.
    const bool known = t && t->getByUID(e->m_CurrentColor, &c) >= 0;
    setText(FindPaneByID(kColourNameText), known ? label(kLabelColour) + nameOf(c) : "");
    setText(FindPaneByID(kColourValuesText), known ? ColourValuesText(c) : "");
    if (auto* swatch = dynamic_cast<CColorPane*>(FindPaneByID(kColourSwatch)))
        swatch->SetSwatch(known, c.rgb[0] >> 8, c.rgb[1] >> 8, c.rgb[2] >> 8);
    auto background = [&](std::uint32_t uid, unsigned short what) {
        COLOR_UNIT b{};
        // An identifier of 0 means no background, and an identifier the table lacks is treated the
        // same way; both give an empty caption.
        if (!t || !uid || t->getByUID(uid, &b) < 0) return std::string();
        std::string n = nameOf(b);
        if (n.size() > kPanelNameLength) n.resize(kPanelNameLength);
        return label(what) + ": " + n;
    };
    setText(FindPaneByID(kColourBoxText),
            e && e->m_CurrentBox ? background(e->m_CurrentBox->m_BkColor, kLabelBox) : "");
    CEq* frame = e ? frameAround(*e) : nullptr;
    setText(FindPaneByID(kColourFullText),
            e ? (frame ? background(frame->m_BkColor, kLabelFrame) : background(e->m_EqBkColor, kLabelEquation)) : "");
}

void CColorWindow::redrawDocument() {
    CEqFrameWnd* w = FrontDocument();
    CEqEdit* e = FrontEditor();
    if (!w || !e) return;
    // The drawn flag is cleared in the whole tree before the document comes back to the front.
    // BackToDocument is called even when there is no tree.
    if (e->m_Root) CEqLayout::eq_set_all_flag(e->m_Root, EQF_DRAWN, 0);
    BackToDocument(*w);
}

// Adds to the list that is active, whereas newColor adds to the document's list whichever is
// active.
void CColorWindow::newInList() { appendNamedColour(false); }

void CColorWindow::newColor() { appendNamedColour(true); }

void CColorWindow::appendNamedColour(bool toDocument) {
    COLOR_UNIT c{};
    c.model = kFormatRGB;
    c.kind = kProcessColour;
    c.strength = 1.0f;
    c.overprint = 1;
    // The colour is declared outside the loop, so after a refused name the dialog opens again with
    // what the user entered.
    for (;;) {
        if (!RunColorNameDialog(c)) return;
        CColorListBox* list = toDocument ? mDocList : activeList();
        CColorTable* t = list ? list->getColorTable() : nullptr;
        if (!list || !t) return;
        // Names must be unique within a table. The check runs again after each round of the
        // dialog, until the name is free or the user cancels.
        if ((toDocument && c.name[0] == 0) || t->hasSameName(c) >= 0) {
            NoteAlertToUser(kMessages, kMsgNameTaken);
            continue;
        }
        if (t->append(c) != 0) return;
        quietly([&] { list->refreshColorList(); });
        // The new colour is the last row. Rows count from 0, so with 5 rows it is row 4.
        quietly([&] { list->selectRow(list->CountRows() - 1); });
        return;
    }
}

void CColorWindow::editSelected() {
    CColorListBox* list = activeList();
    CColorTable* t = activeTable();
    if (!list || !t) return;
    COLOR_UNIT c{};
    if (!list->getSelectedColor(&c)) return;
    // The row is noted before the refresh rebuilds the list, so that the same one can be selected
    // again.
    const int row = list->GetValue();
    // A result that matches a colour already in the table is not stored, which keeps two rows from
    // holding the same colour.
    if (RunColorNameDialog(c) && t->hasSameColor(c) < 0) {
        t->update(c);
        quietly([&] { list->refreshColorList(); });
        quietly([&] { list->selectRow(row); });
    }
    redrawDocument();
}

void CColorWindow::deleteSelected() {
    CColorListBox* list = activeList();
    CColorTable* t = activeTable();
    if (!list || !t) return;
    // No selection counts as row 0, as it does in getSelectedColor.
    const int row = std::max(0, int(list->GetValue()));
    CEqEdit* e = FrontEditor();
    // Text or a background in the document may still refer to the colour by its identifier, so a
    // colour in use is refused before the user is asked to confirm.
    if (mActive == kDocumentColours && e && IsColourUsedInDocument(*e, unsigned(row))) {
        NoteAlertToUser(kMessages, kMsgCannotDelete);
        return;
    }
    const int uid = t->getUIDFromIndex(unsigned(row));
    if (uid < 0) return;
    // White is fixed only in the application's table; a document may drop it when it is not used.
    if (std::uint32_t(uid) == kNormalText || (std::uint32_t(uid) == kWhite && mActive == kApplicationColours)) {
        NoteAlertToUser(kMessages, kMsgCannotDelete);
        return;
    }
    if (CautionAlertToUser(kMessages, kMsgConfirmDelete, kDeleteAlert) != kConfirmItem) return;
    t->remove(unsigned(row));
    quietly([&] { list->refreshColorList(); });
    // The colour that moves up into the row is selected, or the new last one: after row 4 of 5 is
    // deleted, min(4, 3) selects row 3.
    quietly([&] { list->selectRow(std::min(row, list->CountRows() - 1)); });
    // Without this SpendTime would see a different count, rebuild the list and move the selection
    // to the document's current colour.
    if (mActive == kDocumentColours) mShownCount = t->getUsedCount();
}

// Makes sure that the document's table holds the selected application colour and selects its row
// in the document list, which apply and the background commands then read. False means that a
// table or the colour is missing, or that it could not be added.
bool CColorWindow::copyToDocument() {
    CColorTable* app = mAppList->getColorTable();
    CColorTable* doc = mDocList->getColorTable();
    if (!app || !doc) return false;
    COLOR_UNIT c{};
    if (!mAppList->getSelectedColor(&c)) return false;
    const int same = doc->hasSameColor(c);
    // The result is the identifier of the matching colour, so its row is selected and no duplicate
    // is added.
    if (same >= 0) {
        quietly([&] { mDocList->setCurrentColor(std::uint32_t(same)); });
        return true;
    }
    // White keeps its identifier when the document does not use it yet.
    if (c.uid == kWhite && doc->appendWithFixedUID(c) == 0) {
        quietly([&] { mDocList->refreshColorList(); });
        quietly([&] { mDocList->setCurrentColor(kWhite); });
    } else {
        if (doc->append(c) != 0) return false;
        quietly([&] { mDocList->refreshColorList(); });
        quietly([&] { mDocList->selectRow(mDocList->CountRows() - 1); });
    }
    // Noted here so that the next idle call does not take the addition for a change made elsewhere
    // and select another row.
    mShownCount = doc->getUsedCount();
    return true;
}

void CColorWindow::copyToApplication() {
    CColorTable* app = mAppList->getColorTable();
    CColorTable* doc = mDocList->getColorTable();
    if (!app || !doc) return;
    COLOR_UNIT c{};
    // A colour that the application's table already has is not added again, and the selection
    // there stays where it was.
    if (!mDocList->getSelectedColor(&c) || app->hasSameColor(c) >= 0) return;
    if (app->append(c) != 0) return;
    quietly([&] { mAppList->refreshColorList(); });
    quietly([&] { mAppList->selectRow(mAppList->CountRows() - 1); });
}

void CColorWindow::apply() {
    // Has to come first: the row read below is the one that this copy selects in the document
    // list.
    if (mActive == kApplicationColours) copyToDocument();
    CEqEdit* e = FrontEditor();
    if (!e || !e->m_ColorTable) return;
    const int row = mDocList->GetValue();
    if (row < 0) return;
    const int uid = e->m_ColorTable->getUIDFromIndex(unsigned(row));
    if (uid < 0) return;
    if (e->m_Blocking) e->EEq_Color(unsigned(uid));
    // Both fields take the identifier, whether or not EEq_Color was called. The panel and the list
    // read m_CurrentColor, while the menu reads m_CurrentColorId.
    e->m_CurrentColor = std::uint32_t(uid);
    e->m_CurrentColorId = std::uint32_t(uid);
    redrawDocument();
}

bool CColorWindow::backgroundColour(std::uint32_t& uid) {
    CEqEdit* e = FrontEditor();
    const int row = mDocList->GetValue();
    // A missing document, table or selection ends as -1, the same as a row without a colour, so
    // one test covers them all.
    const int u = e && e->m_ColorTable && row >= 0 ? e->m_ColorTable->getUIDFromIndex(unsigned(row)) : -1;
    if (u < 0) {
        SysBeep(1);
        return false;
    }
    // Normal text has identifier 0, which as a background would mean none, so it is refused with a
    // message of its own.
    if (std::uint32_t(u) == kNormalText) {
        NoteAlertToUser(kLabels, kMsgNormalTextBackground);
        return false;
    }
    uid = std::uint32_t(u);
    return true;
}

void CColorWindow::boxBackground() {
    CEqEdit* e = FrontEditor();
    if (!e || !e->m_ColorTable || !e->m_CurrentBox) return;
    CEq* box = e->m_CurrentBox;
    // A background that is there is removed whatever colour is selected; to change it, it has to
    // be removed first and then set.
    if (box->m_BkColor) {
        e->EEq_BackColor(0, box);
    } else {
        if (mActive == kApplicationColours) copyToDocument();
        std::uint32_t uid = 0;
        if (!backgroundColour(uid)) return;
        e->EEq_BackColor(uid, box);
        // The application colour is now in the document's table, so there is nothing left to copy.
        FindPaneByID(kColourToDocument)->Disable();
    }
    updateButtons();
    redrawDocument();
}

void CColorWindow::fullBackground() {
    CEqEdit* e = FrontEditor();
    if (!e || !e->m_ColorTable) return;
    // A null frame makes the command work on the background of the whole equation; inside a frame
    // it works on the frame's own.
    CEq* frame = frameAround(*e);
    const bool has = frame ? frame->m_BkColor != 0 : e->m_EqBkColor != 0;
    if (has) {
        e->EEq_BackColor(0, frame);
    } else {
        if (mActive == kApplicationColours) copyToDocument();
        std::uint32_t uid = 0;
        if (!backgroundColour(uid)) return;
        e->EEq_BackColor(uid, frame);
        FindPaneByID(kColourToDocument)->Disable();
    }
    updateButtons();
    redrawDocument();
}

void CColorWindow::ListenToMessage(MessageT message, void*) {
    // Rebuilding a list or selecting a row by code reports a click like the user's. Handled as
    // such, it would change mActive and the copy buttons.
    if (mQuiet && (message == msg_ApplicationListClick || message == msg_DocumentListClick)) return;
    // What a button or a click does may change what the buttons show.
    mShownValid = false;
    CEqEdit* e = FrontEditor();
    const bool document = e && e->m_ColorTable;
    if (!document) FindPaneByID(kColourToDocument)->Disable();
    switch (message) {
    // Works without a document as well, as the application's list can be the active one.
    case kColourNew: newInList(); break;
    case kColourEdit:
        if (mActive == kApplicationColours || mActive == kDocumentColours) editSelected();
        break;
    case kColourDelete:
        if (mActive == kApplicationColours || mActive == kDocumentColours) deleteSelected();
        break;
    case kColourApply:
        if (document) apply();
        break;
    case kColourBoxBackground:
        if (document) boxBackground();
        break;
    case kColourFullBackground:
        if (document) fullBackground();
        break;
    case kColourToDocument:
        if (document) {
            copyToDocument();
            FindPaneByID(kColourToDocument)->Disable();
        }
        break;
    case kColourToApplication:
        if (document) {
            copyToApplication();
            FindPaneByID(kColourToApplication)->Disable();
        }
        break;
    case msg_ApplicationListClick: {
        mActive = kApplicationColours;
        enableControl(FindPaneByID(kColourEdit), true);
        enableControl(FindPaneByID(kColourDelete), true);
        COLOR_UNIT c{};
        // The button is offered only when the document's table lacks the selected colour, so a
        // copy adds something new.
        const bool copyable = document && mAppList->getSelectedColor(&c) && mDocList->getColorTable() &&
                              mDocList->getColorTable()->hasSameColor(c) < 0;
        enableControl(FindPaneByID(kColourToDocument), copyable);
        break;
    }
    case msg_DocumentListClick: {
        if (!document) break;
        mActive = kDocumentColours;
        enableControl(FindPaneByID(kColourEdit), true);
        enableControl(FindPaneByID(kColourDelete), true);
        COLOR_UNIT c{};
        const bool copyable = mDocList->getSelectedColor(&c) && CEqn::UserDefinedColorTable().hasSameColor(c) < 0;
        enableControl(FindPaneByID(kColourToApplication), copyable);
        break;
    }
    // The keyboard moving to a list makes it the active one but leaves the copy buttons alone;
    // those follow clicks.
    case msg_ApplicationListTarget: mActive = kApplicationColours; break;
    case msg_DocumentListTarget:
        if (document) mActive = kDocumentColours;
        break;
    case msg_ApplicationListDouble:
        mActive = kApplicationColours;
        if (document) {
            // The application's list is active by now, so apply copies the colour into the
            // document before using it.
            apply();
            FindPaneByID(kColourToDocument)->Disable();
        }
        break;
    case msg_DocumentListDouble:
        mActive = kDocumentColours;
        // Needs no test for a document here, since apply returns by itself without one.
        apply();
        break;
    // An unknown message also skips the panel update.
    default: return;
    }
    updatePanel();
}

PaneClass ColorWindowClass() {
    return {qn_fourcc("clrw"), "CColorWindow", [](const PaneSpec& s, BuildContext& c) -> LPane* {
                return new CColorWindow(FloatingWindowInfo(s), c.superCommander);
            }};
}
