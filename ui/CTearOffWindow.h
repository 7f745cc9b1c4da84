#pragma once
// Torn-off palettes: a floating tool window showing one palette's cells for
// good.  A click on a cell does what choosing it in the pop-up does (insert,
// or register with Command alone); a cell dragged out travels as a
// palette-button item ('qnbt') that the user toolbar takes.  The application
// keeps one record per torn-off palette (its global bounds and palette), at
// most one window per palette; the records are kept in the preference file's
// 'tspl' resources and the windows made again at the next launch.
#include "platform/framework/LWindow.h"
#include "ui/PaletteDragRecords.h"

#include <QRect>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qn_palette {

class CTearOffWindow : public LWindow {
public:
    CTearOffWindow(int palette, const QRect& globalBounds);
    ~CTearOffWindow() override;

    int Palette() const { return mPalette; }
    // The cell under a point of the window's content, or -1.
    int GetSelectedButton(int h, int v) const;
    // Inserts or registers cell `cell` (a click released on it).
    bool ClickCell(int cell, std::uint16_t modifiers);

    // The close box: the palette is closed and forgotten (with Option held,
    // every torn-off palette).
    void DoClose() override;
    bool ObeyCommand(CommandT command, void* ioParam) override;
    // Quitting: the window goes, its record stays for the next launch.
    bool AttemptClose() override;

private:
    int mPalette;
};

// Tears palette `palette` off into a window at `globalBounds` (its top-left
// corner counts), or, when it is torn off already, moves that window there
// and brings it to the front.
CTearOffWindow* TearOffPalette(int palette, const QRect& globalBounds);
// The torn-off window of a palette (null: none).
CTearOffWindow* TornOffWindow(int palette);
// All torn-off windows, template palettes first.
std::vector<CTearOffWindow*> TornOffWindows();
// Closes every torn-off palette.
void CloseAllTornOffPalettes();
// Shows all torn-off palettes when they are hidden and hides them when shown.
void ShowHideTornOffPalettes();

void WriteTearOffRecords(std::array<std::uint8_t, 216>& templates, std::array<std::uint8_t, 216>& symbols);
// Makes the windows of the records saved in the preferences (at launch).
void RecreateTornOffPalettes();

} // namespace qn_palette
