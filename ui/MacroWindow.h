#pragma once
// The macro window: a floating window showing every macro as a cell of a
// grid (its picture, its name under it, its hot key), with the selected
// macro's name and hot key below.  A double click inserts the macro into the
// front equation; dragging a cell out hands the macro's number ('qncp') and
// a picture; dropping an equation dragged from a document makes a macro of
// it; the buttons move the selected macro and delete it; the name field
// renames it and the shortcut field takes a new hot key.
#include "app/PaletteScrollers.h"
#include "document/MacroHotKeys.h"
#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LPane.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/URegistrar.h"
#include "ui/MacroGrid.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QMimeData;
class LEditText;
class LControl;
class LPane;

// Messages of the grid and the window.
inline constexpr MessageT msg_MacroDoubleClicked = ('d' << 24) | ('b' << 16) | ('L' << 8) | 'C';
inline constexpr MessageT msg_NoMacroSelected = 68000;
inline constexpr MessageT msg_MacroSelected = 68001;
inline constexpr MessageT msg_MacroCountChanged = 68002;
inline constexpr MessageT msg_MoveMacroLeft = ('l' << 24) | ('E' << 16) | ('F' << 8) | 't';
inline constexpr MessageT msg_MoveMacroRight = ('r' << 24) | ('G' << 16) | ('H' << 8) | 't';
inline constexpr MessageT msg_DeleteMacro = ('d' << 24) | ('e' << 16) | ('l' << 8) | 'L';
inline constexpr MessageT msg_RenameMacro = 1015;
inline constexpr ResIDT kMacroWindowLayout = 2000;

// The in-process drag of an equation from a document: the drag names itself
// by a token that only this run knows; the grid takes only that.
bool IsOwnEquationDrag(const QMimeData& data);
// The macro's drag data: 'qncp' with its position (4 bytes, little-endian)
// and the macro's picture reduced to a quarter, as a picture flavour.
QMimeData* MakeMacroDragData(unsigned index);
// The macro position a 'qncp' item names, when it names a macro.
std::optional<unsigned> MacroOfDragItem(const QMimeData& data);
// Makes a new macro of a QNF text, as Add to Macros does; false when the
// text does not load.
bool AddMacroFromText(const std::string& qnf);

class CClipWindowList : public LPane, public LBroadcaster, public ScrolledImage {
public:
    explicit CClipWindowList(const SPaneInfo& info);

    // Scrolled a row of cells at a time by the window's scroller (6002).
    int ScrollUnit(bool horizontal) const override;
    int ImageLength(bool horizontal) const override;
    int FrameLength(bool horizontal) const override;
    int ScrollPosition(bool horizontal) const override;
    void ScrollPinnedBy(int dh, int dv) override;
    // The first row shown.
    int TopRow() const { return mTop; }
    // Scrolls so that a cell (from 1) is in view.
    void ShowCell(int cell);
    // Told when the rows or the rows shown change.
    void SetImageListener(std::function<void()> listener) { mImageChanged = std::move(listener); }

    MacroGridShape Shape() const;
    // The selected cell number (from 1; 0: none).
    int SelectedCell() const { return mSelected; }
    // Selects a cell (0: none); cells after the last macro cannot be selected.
    bool SelectCell(int cell);
    // The cell number at a point of the grid (0: none).
    int CellAt(int h, int v) const;
    // The grid is built again for the current macros and width.
    void MakeTable();
    // The macros changed: their pictures are made again, each when its cell
    // is first shown.
    void MacrosChanged();
    // A cell's picture, drawn now when it was not yet.
    const QImage& CellPicture(int cell);
    // How many cells' pictures are drawn (also called by tests).
    int DrawnPictures() const;

    void DrawSelf(QPainter& painter) override;
    void ClickSelf(const SMouseDownEvent& event) override;

    // Drops and drags (also called by tests).
    bool ReceiveEquationDrop(const QMimeData& data);
    void StartDrag();

private:
    int mSelected = 0;
    std::vector<std::optional<QImage>> mPictures;
    std::uint64_t mPicturesFonts = 0; // the installed fonts' generation they were drawn with
    // Damaged macros found while drawing, not yet told, and the names told
    // already: each is told once, in one alert with the others found with it.
    std::vector<std::string> mDamagedUntold;
    std::set<std::string> mDamagedTold;
    void TellDamagedMacros();
    int mTop = 0;
    std::function<void()> mImageChanged;
    // Keeps the first row shown inside the rows there are.
    void pinTop();
};

class CMathClipWindow : public LWindow, public LListener, public MacroHotKeyTarget {
public:
    CMathClipWindow(const SWindowInfo& info, LCommander* super);
    ~CMathClipWindow() override;
    void DoClose() override;
    bool ObeyCommand(CommandT command, void* ioParam) override;

    CClipWindowList* Grid() const { return mGrid; }
    CPaletteScroller* Scroller() const { return mScroller; }
    void ListenToMessage(MessageT message, void* ioParam) override;
    void FinishCreateSelf() override;

    int SelectedMacro() const override;
    void MacroHotKeyChanged(bool stored) override;
    void ShowHotKeyHint(const std::string& hint) override;

    // Shows the selected macro's name and hot key.
    void ShowMacroInfo();
    void RefreshClipCount();
    // Inserts or deletes macro `index` (from 0); false when nothing was done.
    bool InsertMacro(unsigned index);
    bool DeleteMacro(unsigned index);
    // Shows a macro just added at the end.
    void UpdateRSAdd();
    // Opens (true) or closes the information area (the selected macro's name
    // and shortcut) with its disclosure triangle: the window grows or
    // shrinks by the area's height, the grid keeps its size, and the choice
    // is kept in the settings.
    void showMoreInfo(bool open);
    bool InfoShown() const { return mInfoShown; }

    // Lays the panes out for the window's size: the grid takes the width
    // and what the panes below leave of the height; a new width snaps to
    // whole cells (a widening to the nearest, a narrowing towards zero).
    void LayoutPanes();

private:
    void updateButtons();
    void giveKeysBack();
    void rememberPlace();

    struct Below {
        LPane* pane;
        int left, top;
    };
    std::vector<Below> mBelow; // the panes under the grid, with their layout places
    int mLayoutHeight = 0;
    int mLastWidth = 0;
    bool mLaying = false;
    bool mInfoShown = true;
    std::vector<LPane*> mUnderInfo; // the panes under the information area

    CClipWindowList* mGrid = nullptr;
    CPaletteScroller* mScroller = nullptr; // 6002, around the grid
    LEditText* mName = nullptr;
    LEditText* mShortcut = nullptr;
    LPane* mCount = nullptr;
    LPane* mFoot = nullptr; // the line at the window's foot (5), and its own text
    std::string mFootText;
    LPane* mLeft = nullptr;
    LPane* mRight = nullptr;
    LPane* mDelete = nullptr;
};

// The macro window's classes: 'sTAr' (the window) and 'NumT' (the grid).
std::vector<PaneClass> MacroWindowClasses();
// The macro window, made on first use; shown or hidden by the show command.
CMathClipWindow* MacroWindow(bool make);
// The show command: shows or hides the window and keeps its shown flag.
bool ToggleMacroWindow(LCommander* super);
// At launch: the window is made at its saved place and size, and shown when
// it was shown at the last quit.
bool MakeMacroWindowAtLaunch(LCommander* super);
