#pragma once
// The palettes' pictures, all drawn by the equation engine: every cell shows
// the equation its palette item inserts into an empty equation (empty slots
// drawn as slots), every top button a representative item of its palette.
// Pictures are made at a device pixel ratio (so that they are sharp on
// high-density screens) the first time they are asked for and kept while
// text smoothing and the installed fonts stay as they are.
#include "drawing/EquationRenderer.h"
#include "ui/PaletteIconCache.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

class CEqn;

namespace qn_palette {

// The equation an item's picture shows: what the item leaves in an editor
// that held an empty equation (or one letter, for accents and scripts),
// drawn straight from that editor; null when the item shows nothing of its
// own (an item that asks first and has no default, or one that changes
// nothing).
std::unique_ptr<CEqn> ItemEquation(int palette, int item);
// How the pictures draw such an equation at a device pixel ratio.
qndraw::RenderOptions PictureOptions(double dpr);
// The item's equation so drawn (before it is cut to its ink and fitted into
// a cell); null as for ItemEquation.
std::unique_ptr<qn::graphics::Surface> ItemDrawing(int palette, int item, double dpr);

// The equation an item inserts into an empty equation, laid out and drawn
// at `dpr` and fitted into a square of `size` device-independent pixels
// (never enlarged); a null image for an empty cell or one that cannot be
// drawn.
QImage ItemPicture(int palette, int item, double dpr, int size);

// What pictures drawn through the equation engine depend on beyond their
// content: text smoothing, and the installed fonts' generation.  Pictures
// kept elsewhere are drawn again when it changes.
std::pair<bool, std::uint64_t> PictureDrawingState();

// The pictures of one device pixel ratio.
class PalettePictureSet {
public:
    // The set of this ratio for the drawing state now.  Its pictures are
    // made when first asked for (the icons all at once, each palette's cells
    // and pop-up together) and kept; BuildAll makes every one.
    static const PalettePictureSet& ForRatio(double dpr);
    // Drops every set (tests that time the first start).
    static void ForgetAll();

    double Ratio() const { return mRatio; }
    // Whether the icons are there without drawing them: drawn already, or
    // read from those an earlier start kept (the first call reads them).
    bool IconsKept() const;
    // The top button's icon of a palette (kIconSize square).
    const QImage& Icon(int palette) const {
        ensureIcons();
        return mIcons.at(std::size_t(palette));
    }
    // The main toolbar's accent button's picture (0: the first accent, 1:
    // the second; kAccentPictureSize square), kept and drawn with the icons.
    const QImage& AccentPicture(int accent) const {
        ensureIcons();
        return mIcons.at(kFirstAccentPicture + std::size_t(accent));
    }
    // The plain sub-palette picture: the grid of cells.
    const QImage& Plain(int palette) const {
        ensurePalette(palette);
        return mPlain.at(std::size_t(palette));
    }
    // The pop-up picture: the plain picture with the tear-off strip below.
    const QImage& Popup(int palette) const {
        ensurePalette(palette);
        return mPopup.at(std::size_t(palette));
    }
    // One cell's picture as a user-toolbar button.
    QImage Button(int palette, int item) const;
    void BuildAll() const;
    // The first palette whose pictures are not made yet (-1: all are).
    int NextUnbuilt() const;

    explicit PalettePictureSet(double dpr);

    // Draws the icons at `dpr` with the settings and fonts in force and keeps
    // them in `folder` (made if missing), as a start would; false when they
    // cannot be kept there.
    static bool MakeIcons(const std::filesystem::path& folder, double dpr);

private:
    void ensureIcons() const;
    void drawIcons() const;
    void ensurePalette(int palette) const;
    double mRatio;
    mutable bool mIconsBuilt = false;
    mutable bool mKeptIconsRead = false;
    mutable std::array<bool, 36> mBuilt{};
    mutable PaletteIcons mIcons;
    mutable std::array<QImage, 36> mPlain, mPopup;
    mutable std::array<std::vector<QImage>, 36> mCells;
};

// The item a palette's top button shows.
int RepresentativeItem(int palette);

// A sheet of all 36 pop-up pictures side by side in rows, at `dpr`, with the
// palette number above each (for looking at them and the golden comparison).
QImage PopupSheet(double dpr);

} // namespace qn_palette
