// The palette pictures: every usable cell shows ink, empty cells none, the
// pop-ups have the grid's size at every ratio, and the sheet of the 36
// pop-ups matches its golden picture within a tolerance.
#include <gtest/gtest.h>

#include "tests/QtTestApp.h"
#include "ui/PaletteGeometry.h"
#include "ui/PalettePictures.h"
#include "platform/graphics/GrafPort.h"
#include "drawing/EquationRenderer.h"
#include "model/CEqn.h"

#include <QImage>

#include <array>
#include <memory>

#include "tests/TestPaths.h"
#include <cstdlib>
#include <string>

using namespace qn_palette;

namespace {

bool hasInk(const QImage& img) {
    const QImage a = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            QRgb c = a.pixel(x, y);
            if (qAlpha(c) > 128 && qGray(c) < 235) return true;
        }
    return false;
}

// The share of pixels whose colour differs by more than `tolerance` in a channel.
double difference(const QImage& a0, const QImage& b0, int tolerance) {
    if (a0.size() != b0.size()) return 1.0;
    const QImage a = a0.convertToFormat(QImage::Format_ARGB32), b = b0.convertToFormat(QImage::Format_ARGB32);
    long differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++differ;
        }
    return double(differ) / double(a.width() * a.height());
}

// How much of what a smoothed picture shows clearly (pixels at most
// `inked` grey) an unsmoothed one shows too: the share of those pixels that
// have a dark pixel (below 128) of `rough` within one pixel.
double keptInk(const QImage& smooth0, const QImage& rough0, int inked) {
    const QImage smooth = smooth0.convertToFormat(QImage::Format_ARGB32);
    const QImage rough = rough0.convertToFormat(QImage::Format_ARGB32);
    auto dark = [&](const QImage& img, int x, int y, int limit) {
        if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return false;
        const QRgb c = img.pixel(x, y);
        return qAlpha(c) > 128 && qGray(c) <= limit;
    };
    long shown = 0, kept = 0;
    for (int y = 0; y < smooth.height(); ++y)
        for (int x = 0; x < smooth.width(); ++x) {
            if (!dark(smooth, x, y, inked)) continue;
            ++shown;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = dark(rough, x + dx, y + dy, 127);
            kept += near;
        }
    return shown ? double(kept) / double(shown) : 1.0;
}

} // namespace

TEST(PalettePictures, EveryUsableCellShowsItsItemAndEmptyCellsNothing) {
    qntest::QtApp();
    int usable = 0;
    for (int p = 0; p < kPaletteCount; ++p)
        for (int i = 0; i < ItemCount(p); ++i) {
            SCOPED_TRACE(std::to_string(p) + "/" + std::to_string(i));
            QImage img = ItemPicture(p, i, 1.0, kCellPitch - 2);
            if (IsEmptyCell(p, i)) {
                EXPECT_TRUE(img.isNull());
                continue;
            }
            ++usable;
            ASSERT_FALSE(img.isNull());
            EXPECT_EQ(img.width(), kCellPitch - 2);
            // Spaces are drawn as their control marks; every item shows something.
            EXPECT_TRUE(hasInk(img));
        }
    EXPECT_GT(usable, 950);
}

TEST(PalettePictures, PopupsHaveTheGridSizeAtEveryRatio) {
    qntest::QtApp();
    for (double dpr : {1.0, 2.0}) {
        const PalettePictureSet& set = PalettePictureSet::ForRatio(dpr);
        for (int p = 0; p < kPaletteCount; ++p) {
            const Grid g = PaletteGrid(p);
            EXPECT_GE(g.columns * g.rows, ItemCount(p));
            EXPECT_LT(g.columns * (g.rows - 1), ItemCount(p)) << p;
            EXPECT_EQ(set.Plain(p).width(), int(GridWidth(g) * dpr)) << p;
            EXPECT_EQ(set.Popup(p).height(), int((GridHeight(g) + kTearOffStrip) * dpr)) << p;
            EXPECT_EQ(set.Icon(p).width(), int(kIconSize * dpr)) << p;
            EXPECT_TRUE(hasInk(set.Icon(p))) << p;
        }
    }
}

// QN_WRITE_PALETTE_SHEET=<file> writes the sheet (to look at, or as the new
// golden picture after review).
TEST(PalettePictures, SheetOfThe36PopupsMatchesItsGoldenPicture) {
    qntest::QtApp();
    QImage sheet = PopupSheet(1.0);
    ASSERT_FALSE(sheet.isNull());
    if (const char* out = std::getenv("QN_WRITE_PALETTE_SHEET")) {
        ASSERT_TRUE(sheet.save(QString::fromUtf8(out)));
        QImage hi = PopupSheet(2.0);
        ASSERT_TRUE(hi.save(QString::fromUtf8(out) + ".2x.png"));
    }
    QImage golden(QString::fromStdString(qntest::TestDataDir() + "/palettes/popup-sheet.png"));
    ASSERT_FALSE(golden.isNull()) << "missing golden sheet";
    // Font hinting and antialiasing may move a few pixels; the items and
    // the grid may not.
    EXPECT_LT(difference(sheet, golden, 64), 0.01);
}

// Text smoothing off draws the pictures unsmoothed, with every stroke still
// there (the bar of an A, a plus sign, an arrow's shaft); on again, the
// smoothed pictures come back, without a restart.
TEST(PalettePictures, PicturesFollowTextSmoothingBothWays) {
    qntest::QtApp();
    using qn::graphics::GrafPort;
    struct Restore {
        ~Restore() { GrafPort::setAntiAliasing(true); }
    } restore;
    auto icons = [] {
        std::array<QImage, kPaletteCount> out;
        const PalettePictureSet& set = PalettePictureSet::ForRatio(1.0);
        for (int p = 0; p < kPaletteCount; ++p) out[std::size_t(p)] = set.Icon(p).copy();
        return out;
    };
    GrafPort::setAntiAliasing(true);
    const auto smooth = icons();
    GrafPort::setAntiAliasing(false);
    const auto rough = icons();
    int changed = 0;
    for (int p = 0; p < kPaletteCount; ++p) {
        SCOPED_TRACE("palette " + std::to_string(p));
        changed += rough[std::size_t(p)] != smooth[std::size_t(p)];
        EXPECT_TRUE(hasInk(rough[std::size_t(p)]));
        EXPECT_GE(keptInk(smooth[std::size_t(p)], rough[std::size_t(p)], 140), 0.9);
    }
    EXPECT_GE(changed, kPaletteCount / 2) << "the pictures follow text smoothing";
    GrafPort::setAntiAliasing(true);
    const auto again = icons();
    for (int p = 0; p < kPaletteCount; ++p) EXPECT_EQ(again[std::size_t(p)], smooth[std::size_t(p)]) << p;
}
// A set makes its pictures in one go, each palette's cells and the icons
// together; every picture is the one the item gives when drawn alone.
TEST(PalettePictures, PicturesMadeTogetherAreThoseMadeOneByOne) {
    qntest::QtApp();
    PalettePictureSet::ForgetAll();
    const PalettePictureSet& set = PalettePictureSet::ForRatio(1.0);
    for (int p = 0; p < kPaletteCount; ++p) {
        EXPECT_EQ(set.Icon(p), ItemPicture(p, RepresentativeItem(p), 1.0, kIconSize)) << p;
        for (int i = 0; i < ItemCount(p); ++i) {
            if (!IsUsableItem(p, i)) continue;
            EXPECT_EQ(set.Button(p, i), ItemPicture(p, i, 1.0, kCellPitch - 2)) << p << " " << i;
        }
    }
}

// Every picture draws the item's equation straight from the editor that
// made it, laid out once: the same pixels, at ratios 1 and 2, as that
// equation written as text, read back, laid out and then laid out again for
// the picture.
TEST(PalettePictures, EquationsDrawnFromTheEditorAreThoseWrittenAndReadBack) {
    qntest::QtApp();
    int compared = 0;
    for (double dpr : {1.0, 2.0}) {
        const qndraw::RenderOptions opt = PictureOptions(dpr);
        for (int p = 0; p < kPaletteCount; ++p)
            for (int i = 0; i < ItemCount(p); ++i) {
                SCOPED_TRACE(std::to_string(p) + "/" + std::to_string(i) + " at " + std::to_string(dpr));
                const auto direct = ItemDrawing(p, i, dpr);
                std::unique_ptr<CEqn> eq = ItemEquation(p, i);
                ASSERT_EQ(bool(direct), bool(eq));
                if (!eq) continue;
                std::unique_ptr<CEqn> read = qndraw::load_equation(eq->eq_save_all_text(), opt.rate, nullptr);
                ASSERT_TRUE(read);
                const auto written = qndraw::render_equation(std::move(read), opt, nullptr);
                ASSERT_TRUE(written);
                ASSERT_EQ(direct->width(), written->width());
                ASSERT_EQ(direct->height(), written->height());
                int differing = 0;
                for (int y = 0; y < written->height(); ++y)
                    for (int x = 0; x < written->width(); ++x)
                        differing += direct->pixel(direct->bounds().left + x, direct->bounds().top + y) !=
                                     written->pixel(written->bounds().left + x, written->bounds().top + y);
                EXPECT_EQ(differing, 0);
                ++compared;
            }
    }
    EXPECT_GT(compared, 2 * 900);
}
