// The palette rows' icons and the main toolbar's two accent pictures kept
// between starts: they come back as they were drawn; a file that is not exactly what the editor wrote (a link, a folder,
// a pipe, cut short, grown, damaged, of another key or ratio) is not read;
// the key follows the ratio, text smoothing and the settings the engine is
// handed, not those only the shell reads; and a set of
// pictures reads the kept icons, else those made with the program, or draws
// them and keeps them again, during a first start only once the first
// document window is drawn.
#include <gtest/gtest.h>

#include "app/CEqApp.h"
#include "app/Settings.h"
#include "document/CEqFrameWnd.h"
#include "platform/graphics/GrafPort.h"
#include "tests/QtTestApp.h"
#include "tests/ui_palettes/PaletteTestApp.h"
#include "ui/PaletteGeometry.h"
#include "ui/PaletteIconCache.h"
#include "ui/PalettePictures.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace qn_palette;
namespace fs = std::filesystem;

namespace {

// A folder of the test's own, removed at the end.
struct TempFolder {
    fs::path path;
    TempFolder() {
        path = fs::temp_directory_path() / ("qn-icon-cache-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

PaletteIcons drawnIcons(double dpr) {
    PaletteIcons out;
    const PalettePictureSet& set = PalettePictureSet::ForRatio(dpr);
    for (int p = 0; p < kPaletteCount; ++p) out[std::size_t(p)] = set.Icon(p).copy();
    for (int accent : {0, 1}) out[kFirstAccentPicture + std::size_t(accent)] = set.AccentPicture(accent).copy();
    return out;
}

// The icons drawn by a set of their own, no set left behind.
PaletteIcons iconsDrawnAfresh(double dpr) {
    PalettePictureSet::ForgetAll();
    const PaletteIcons drawn = drawnIcons(dpr);
    PalettePictureSet::ForgetAll();
    return drawn;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Icons of one flat colour, as many as `like` has and of its size: told
// apart from drawn ones at a glance.
PaletteIcons flatIcons(const PaletteIcons& like, QColor colour) {
    PaletteIcons out;
    for (std::size_t p = 0; p < out.size(); ++p) {
        if (like[p].isNull()) continue;
        QImage img(like[p].size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(colour);
        img.setDevicePixelRatio(like[p].devicePixelRatio());
        out[p] = img;
    }
    return out;
}

// A folder hook (the user's, or that of the icons made with the program)
// pointed at a folder for the test, unset after it.
struct CacheFolder {
    using Member = decltype(&IconCacheHooks::folder);
    explicit CacheFolder(const fs::path& folder, Member hook = &IconCacheHooks::folder) : mHook(hook) {
        iconCacheHooks().*mHook = [folder] { return folder; };
    }
    ~CacheFolder() {
        iconCacheHooks().*mHook = nullptr;
        PalettePictureSet::ForgetAll();
    }
    Member mHook;
};

// Lets the write that waits for the event loop run.
void runPendingWrites() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

} // namespace

TEST(PaletteIconCache, KeptIconsComeBackAsTheyWereDrawn) {
    qntest::QtApp();
    TempFolder dir;
    // Icons of an even and an odd number of pixels a side.
    for (double dpr : {1.0, 1.25, 2.0}) {
        SCOPED_TRACE("ratio " + std::to_string(dpr));
        const PaletteIcons drawn = drawnIcons(dpr);
        // The accent pictures are of their own size.
        ASSERT_FALSE(drawn[kFirstAccentPicture].isNull());
        EXPECT_EQ(drawn[kFirstAccentPicture].width(), std::lround(kAccentPictureSize * dpr));
        const std::string key = IconCacheKey(dpr);
        const fs::path file = IconCacheFile(dir.path, dpr);
        ASSERT_TRUE(WriteIconCache(file, key, dpr, drawn));
        PaletteIcons read;
        ASSERT_TRUE(ReadIconCache(file, key, dpr, read));
        for (std::size_t p = 0; p < drawn.size(); ++p) {
            EXPECT_EQ(read[p], drawn[p]) << p;
            EXPECT_EQ(read[p].devicePixelRatio(), drawn[p].devicePixelRatio()) << p;
            EXPECT_EQ(read[p].format(), drawn[p].format()) << p;
        }
        // Only the file itself is left: the new file was put in its place.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), dpr == 1.0    ? 1
                                                                                             : dpr == 1.25 ? 2
                                                                                                           : 3);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "the user's own";
    }
}

TEST(PaletteIconCache, AFileThatIsNotExactlyWhatWasWrittenIsNotRead) {
    qntest::QtApp();
    TempFolder dir;
    const double dpr = 1.0;
    const PaletteIcons drawn = drawnIcons(dpr);
    const std::string key = IconCacheKey(dpr);
    const fs::path good = dir.path / "good.bin";
    ASSERT_TRUE(WriteIconCache(good, key, dpr, drawn));
    const std::string bytes = readBytes(good);
    ASSERT_GT(bytes.size(), 64u);
    auto flipped = [&bytes](std::size_t at) {
        std::string b = bytes;
        b[at] = char(b[at] ^ 0x10);
        return b;
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string key;
        double dpr;
    };
    const std::vector<Case> cases = {
        {"missing", [](const fs::path&) {}, key, dpr},
        {"a link to a good file", [&](const fs::path& f) { fs::create_symlink(good, f); }, key, dpr},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, key, dpr},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, key, dpr},
        {"empty", [](const fs::path& f) { writeBytes(f, ""); }, key, dpr},
        {"cut short", [&](const fs::path& f) { writeBytes(f, bytes.substr(0, bytes.size() - 1)); }, key, dpr},
        {"the header alone", [&](const fs::path& f) { writeBytes(f, bytes.substr(0, 32)); }, key, dpr},
        {"grown", [&](const fs::path& f) { writeBytes(f, bytes + '\0'); }, key, dpr},
        {"huge and sparse",
         [&](const fs::path& f) {
             writeBytes(f, bytes);
             fs::resize_file(f, std::uintmax_t(1) << 32);
         },
         key, dpr},
        {"another magic", [&](const fs::path& f) { writeBytes(f, flipped(0)); }, key, dpr},
        {"a pixel changed", [&](const fs::path& f) { writeBytes(f, flipped(bytes.size() / 2)); }, key, dpr},
        {"the checksum changed", [&](const fs::path& f) { writeBytes(f, flipped(bytes.size() - 1)); }, key, dpr},
        {"the side changed", [&](const fs::path& f) { writeBytes(f, flipped(20)); }, key, dpr},
        {"the icons present changed", [&](const fs::path& f) { writeBytes(f, flipped(24)); }, key, dpr},
        {"another key", [&](const fs::path& f) { writeBytes(f, bytes); }, key + "x", dpr},
        {"another ratio", [&](const fs::path& f) { writeBytes(f, bytes); }, key, 2.0},
    };
    const PaletteIcons marker = flatIcons(drawn, Qt::red);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir.path / ("case-" + std::to_string(n++));
        c.make(file);
        PaletteIcons icons = marker;
        EXPECT_FALSE(ReadIconCache(file, c.key, c.dpr, icons));
        for (std::size_t p = 0; p < icons.size(); ++p) EXPECT_EQ(icons[p], marker[p]) << "left as it was: " << p;
    }
    // The good file itself is read.
    PaletteIcons icons;
    EXPECT_TRUE(ReadIconCache(good, key, dpr, icons));
}

TEST(PaletteIconCache, TheKeyFollowsTheRatioTextSmoothingAndTheEnginesSettings) {
    qntest::QtApp();
    using qn::graphics::GrafPort;
    const std::string key = IconCacheKey(1.0);
    EXPECT_EQ(IconCacheKey(1.0), key) << "nothing changed";
    EXPECT_NE(IconCacheKey(2.0), key);
    EXPECT_NE(IconCacheKey(1.5), IconCacheKey(2.0));
    {
        struct Restore {
            ~Restore() { GrafPort::setAntiAliasing(true); }
        } restore;
        GrafPort::setAntiAliasing(false);
        EXPECT_NE(IconCacheKey(1.0), key) << "text smoothing";
    }
    // A setting the palette items use (the space a space key inserts) and one
    // of the equation's own (the smallest box height).
    for (const char* setting : {qn_settings::kKindOfSpace, qn_settings::kMinBoxHeight}) {
        SCOPED_TRACE(setting);
        const std::int64_t was = qn_settings::Get(setting);
        ASSERT_TRUE(qn_settings::Set(setting, was == 0 ? 1 : 0));
        EXPECT_NE(IconCacheKey(1.0), key);
        ASSERT_TRUE(qn_settings::Set(setting, was));
        EXPECT_EQ(IconCacheKey(1.0), key);
    }
    // Settings only the shell reads leave it alone: the Open dialog's folder,
    // the next Save As number.
    {
        const std::string folder = qn_settings::GetText(qn_settings::kOpenFolder);
        ASSERT_TRUE(qn_settings::Set(qn_settings::kOpenFolder, std::string_view("/tmp/elsewhere")));
        EXPECT_EQ(IconCacheKey(1.0), key) << "the Open dialog's folder";
        qn_settings::Set(qn_settings::kOpenFolder, std::string_view(folder));
        const char* next = "Preferences.SaveAs.NameFormat.NextValue";
        const std::int64_t was = qn_settings::Get(next);
        ASSERT_TRUE(qn_settings::Set(next, was + 1));
        EXPECT_EQ(IconCacheKey(1.0), key) << next;
        ASSERT_TRUE(qn_settings::Set(next, was));
    }
    // The program's build is in the key.
    EXPECT_NE(key.find("\n:"), std::string::npos);
}

TEST(PaletteIconCache, AStartReadsTheKeptIconsOrDrawsAndKeepsThem) {
    qntest::QtApp();
    TempFolder dir;
    const double dpr = 1.0;
    const PaletteIcons drawn = iconsDrawnAfresh(dpr);
    CacheFolder folder(dir.path);
    const fs::path file = IconCacheFile(dir.path, dpr);

    // The first start draws them and keeps them once the event loop runs.
    EXPECT_EQ(drawnIcons(dpr), drawn);
    runPendingWrites();
    PaletteIcons kept;
    ASSERT_TRUE(ReadIconCache(file, IconCacheKey(dpr), dpr, kept));
    EXPECT_EQ(kept, drawn);

    // The next one shows what the file holds (red icons kept under the
    // same key), without drawing.
    const PaletteIcons red = flatIcons(drawn, Qt::red);
    ASSERT_TRUE(WriteIconCache(file, IconCacheKey(dpr), dpr, red));
    PalettePictureSet::ForgetAll();
    EXPECT_EQ(drawnIcons(dpr), red);

    // A damaged file is drawn again, silently, and kept whole again.
    std::string bytes = readBytes(file);
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
    writeBytes(file, bytes);
    PalettePictureSet::ForgetAll();
    EXPECT_EQ(drawnIcons(dpr), drawn);
    runPendingWrites();
    ASSERT_TRUE(ReadIconCache(file, IconCacheKey(dpr), dpr, kept));
    EXPECT_EQ(kept, drawn);

    // A stale one (kept under another key) too.
    ASSERT_TRUE(WriteIconCache(file, IconCacheKey(dpr) + "older", dpr, red));
    PalettePictureSet::ForgetAll();
    EXPECT_EQ(drawnIcons(dpr), drawn);
}

// The icons made with the program (as the build makes them) are what a start
// shows when the user's folder keeps none for the key now: read, not drawn,
// and not copied into the user's folder.  The user's own come first; made
// ones of another key are passed over, and the icons drawn and kept.
TEST(PaletteIconCache, AStartWithoutKeptIconsShowsThoseMadeWithTheProgram) {
    qntest::QtApp();
    TempFolder dir;
    const double dpr = 1.0;
    const PaletteIcons drawn = iconsDrawnAfresh(dpr);

    // Made as the build makes them: the icons a start draws, under its key,
    // readable by every user.
    const fs::path madeFolder = dir.path / "share" / kMadeIconsFolder;
    ASSERT_TRUE(PalettePictureSet::MakeIcons(madeFolder, dpr));
    const fs::path made = IconCacheFile(madeFolder, dpr);
    PaletteIcons read;
    ASSERT_TRUE(ReadIconCache(made, IconCacheKey(dpr), dpr, read));
    EXPECT_EQ(read, drawn);
    EXPECT_NE(fs::status(made).permissions() & fs::perms::others_read, fs::perms::none);

    fs::create_directories(dir.path / "cache");
    CacheFolder cache(dir.path / "cache");
    CacheFolder madeHook(madeFolder, &IconCacheHooks::made);
    const fs::path kept = IconCacheFile(dir.path / "cache", dpr);
    const PaletteIcons red = flatIcons(drawn, Qt::red), blue = flatIcons(drawn, Qt::blue);
    struct Case {
        const char* what;
        const PaletteIcons* madeIcons;
        std::string madeKey;           // empty: the key now
        const PaletteIcons* userIcons; // nullptr: the user's folder keeps none
        const PaletteIcons* shown;
        bool keptAfter; // the user's folder keeps a file afterwards
    };
    const Case cases[] = {
        {"made ones only", &red, "", nullptr, &red, false},
        {"the user's own first", &red, "", &blue, &blue, true},
        {"made ones of another key", &red, "older", nullptr, &drawn, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(kept);
        ASSERT_TRUE(WriteIconCache(made, IconCacheKey(dpr) + c.madeKey, dpr, *c.madeIcons));
        if (c.userIcons) {
            ASSERT_TRUE(WriteIconCache(kept, IconCacheKey(dpr), dpr, *c.userIcons));
        }
        PalettePictureSet::ForgetAll();
        EXPECT_EQ(drawnIcons(dpr), *c.shown);
        runPendingWrites();
        EXPECT_EQ(fs::exists(kept), c.keptAfter);
    }
}

// A palette row painted during a start whose icons no earlier start kept
// shows its buttons empty, however often it is painted: the icons are drawn
// with the rest of the start, once the first document window is drawn, and
// the row then shows what it shows outside a start.  A start that finds them
// kept shows them at once.
TEST(PaletteIconCache, AFirstStartDrawsTheIconsWithTheRestOfTheStart) {
    StartPaletteApp();
    TempFolder dir;
    PalettePictureSet::ForgetAll();
    auto rows = [](CEqFrameWnd* w) {
        return std::vector<CPopButtonList*>{PaletteRowOf(w, 0), PaletteRowOf(w, kFirstSymbolPalette)};
    };
    auto shown = [&](CEqFrameWnd* w) {
        std::vector<QImage> out;
        for (CPopButtonList* row : rows(w)) out.push_back(row->GetWidget()->grab().toImage());
        return out;
    };
    // The buttons whose inside holds any ink.
    auto inked = [&](CEqFrameWnd* w) {
        int count = 0;
        for (CPopButtonList* row : rows(w)) {
            const QImage img = row->GetWidget()->grab().toImage();
            const qreal ratio = img.devicePixelRatio();
            for (int b = 0; b < int(row->GetButtonCount()); ++b) {
                const QRect inside = row->ButtonRect(b).adjusted(1, 1, -1, -1);
                bool ink = false;
                for (int y = int(inside.top() * ratio); y <= int(inside.bottom() * ratio) && !ink; ++y)
                    for (int x = int(inside.left() * ratio); x <= int(inside.right() * ratio) && !ink; ++x)
                        ink = img.pixel(x, y) != qRgb(255, 255, 255);
                count += ink;
            }
        }
        return count;
    };
    auto window = [] {
        CEqFrameWnd* w = CEqFrameWnd::Create(nullptr);
        w->Show();
        return w;
    };

    // Outside a start.
    CEqFrameWnd* w = window();
    qntest::ProcessEvents();
    const std::vector<QImage> outside = shown(w);
    const int buttons = 2 * kPalettesPerRow;
    ASSERT_EQ(inked(w), buttons);
    w->DoClose();
    qntest::ProcessEvents();
    PalettePictureSet::ForgetAll();

    // The first start.
    CacheFolder cache(dir.path / "cache");
    fs::create_directories(dir.path / "cache");
    auto app = std::make_unique<CEqApp>(dir.path / "app");
    app->StartingUp(false);
    ASSERT_TRUE(app->IsRestOfStartPending());
    w = window();
    for (int turn = 0; turn < 3; ++turn) {
        qntest::ProcessEvents();
        EXPECT_EQ(inked(w), 0) << "turn " << turn;
    }
    EXPECT_TRUE(fs::is_empty(dir.path / "cache"));
    app->MakeRestOfStart();
    qntest::ProcessEvents();
    EXPECT_EQ(shown(w), outside);
    runPendingWrites();
    EXPECT_FALSE(fs::is_empty(dir.path / "cache")) << "kept for the next start";
    w->DoClose();
    qntest::ProcessEvents();
    app.reset();
    PalettePictureSet::ForgetAll();

    // The next start.
    app = std::make_unique<CEqApp>(dir.path / "app");
    app->StartingUp(false);
    w = window();
    qntest::ProcessEvents();
    ASSERT_TRUE(app->IsRestOfStartPending());
    EXPECT_EQ(shown(w), outside);
    w->DoClose();
    qntest::ProcessEvents();
}
