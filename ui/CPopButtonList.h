#pragma once
// CPopButtonList: a document window's palette row, a strip of 18 top
// buttons each showing its palette's icon.  Pressing a top button opens the
// palette's pop-up; choosing a cell inserts the item (Do) or, with Command
// alone held (Control on Linux keyboards), registers it on the user toolbar
// (Do_Register).  A Command-click or Control-click on a top button tears the
// palette off into its own window; so does dragging out of the pop-up's
// bottom strip.  Palette keys open the pop-up from the keyboard with key
// labels on its cells.
//
// CEqTemplate (palettes 0-17) and CEqSymbol (18-35) are the two rows; their
// Do ends in the editor's ETemplate or ESymbol, the one path every palette
// click, key, torn-off palette and user-toolbar button takes.
#include "document/PaletteRows.h"
#include "platform/framework/LView.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>

class CEqFrameWnd;

namespace qn_palette {

class PalettePictureSet;

class CPopButtonList : public LView, public PaletteRow {
public:
    // kind: kTemplateKind or kSymbolKind.
    CPopButtonList(const SPaneInfo& info, int kind);

    int Kind() const { return mKind; }
    // The palette number of top button `row` (0-17).
    int PaletteOf(int row) const;

    // ---- PaletteRow ----
    std::uint32_t GetButtonCount() const override { return mButtonCount; }
    bool DoPopButtonKey(const PaletteMouseDown& mouseDown) override;
    void PopUpdateForToolTips(bool show, bool second) override;

    // Inserts item `cell` of top button `row`'s palette into the document's
    // equation; false when refused (an empty cell, numbers out of range, a
    // whole part of a template selected, no document, a failure inside).
    virtual bool Do(short row, short cell);
    // Puts the item on the user toolbar; false when refused (see UserItems).
    virtual bool Do_Register(short row, short cell);

    // A click on the row at (h, v), with the modifiers; `keyboard`: opened by
    // a palette key.  True when an item was inserted or a registration tried.
    bool Pop_Click(int h, int v, std::uint16_t modifiers, bool keyboard);
    // The top button under a point of the row (-1 for none).
    int Pop_Select(int h, int v) const;
    // Whether a click's modifiers make it a register click: Command alone.
    static bool Is_Register_Key(std::uint16_t modifiers);

    // The top button's rectangle in the row's coordinates.
    QRect ButtonRect(int row) const;
    // Where a top button's pop-up opens (global), after the right-edge correction.
    QPoint PopupPlace(int row) const;

    // ---- LPane ----
    void DrawSelf(QPainter& painter) override;
    void ClickSelf(const SMouseDownEvent& event) override;
    void AdjustMouseSelf(int h, int v, std::uint16_t modifiers) override;

private:
    void tearOff(int row, std::optional<QRect> at);
    // Whether the top buttons' icons are drawn in this paint (see the .cpp).
    bool iconsMayBeDrawn(const PalettePictureSet& set);
    CEqFrameWnd* window() const;

    int mKind;
    std::uint32_t mButtonCount;
    bool mTipsMode = false;
    int mOpenButton = -1;
    int mHovered = -1;
    bool mIconsAwaitStart = false; // the row is painted again after the start
};

class CEqTemplate : public CPopButtonList {
public:
    explicit CEqTemplate(const SPaneInfo& info);
};

class CEqSymbol : public CPopButtonList {
public:
    explicit CEqSymbol(const SPaneInfo& info);
};

// Runs item (palette, item) in a document window's editor through the one
// palette path (ETemplate or ESymbol) and brings the window up to date.
// False, with a beep where the user should hear it, when refused.
bool DoPaletteItem(CEqFrameWnd* window, int palette, int item);
// The document window palette actions go to: the front regular window when
// it is a document window.
CEqFrameWnd* FrontDocumentWindow();
// The row of a document window that holds a palette (its template row for
// 0-17, its symbol row for 18-35); null when it has none.
CPopButtonList* PaletteRowOf(CEqFrameWnd* window, int palette);

// Makes the document windows' palette rows real (installs the row maker).
void InstallPaletteRows();

} // namespace qn_palette
