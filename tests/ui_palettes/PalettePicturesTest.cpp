// The palette pictures: every usable cell shows ink, empty cells none, the
// pop-ups have the grid's size at every ratio, and the sheet of the 36
// pop-ups matches its golden picture within a tolerance.
#include <gtest/gtest.h>

#include "tests/QtTestApp.h"
#include "ui/PaletteGeometry.h"
#include "ui/PalettePictures.h"

#include <QImage>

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
