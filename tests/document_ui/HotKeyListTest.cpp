// The palette-button hot-key list and the drawing helpers of the lists.
#include "document/CButtonHotKeyListBox.h"
#include "document/ListDrawing.h"
#include "document/PaletteKeys.h"
#include "editor/EditorHotKeys.h"
#include "editor/EditorTypes.h"
#include "foundation/Keys.h"
#include "foundation/Memory.h"
#include "platform/graphics/GrafPort.h"
#include "platform/resources/CoreEndian.h"
#include "platform/resources/ResourceManager.h"
#include "tests/document_ui/ScriptedAlerts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

using qn::graphics::GrafPort;
using qn::graphics::Pixel;
using qn::graphics::Surface;

constexpr Pixel kInk = 0xFF000000u;
constexpr Pixel kPaper = 0xFFFFFFFFu;

constexpr std::uint16_t kOption = kOptionKeyBit;
constexpr std::uint16_t kCommand = kCmdKeyBit;
constexpr std::uint8_t kKey5 = 0x17;
constexpr std::uint8_t kKeySlash = 0x2C;

EventRecord key(std::uint8_t code, char c, std::uint16_t modifiers) { return ed_key_event(code, c, modifiers); }

Rect rect(int top, int left, int bottom, int right) {
    return Rect{std::int16_t(top), std::int16_t(left), std::int16_t(bottom), std::int16_t(right)};
}

// A stored picture in a relocatable block: its size word and its frame,
// big-endian.
struct StoredPicture {
    StoredPicture(int width, int height) : block(NewHandle(10)) {
        auto* b = reinterpret_cast<unsigned char*>(*block);
        std::fill(b, b + 10, 0);
        // The frame: top 0, left 0, bottom, right (after the size word).
        b[6] = std::uint8_t(height >> 8), b[7] = std::uint8_t(height);
        b[8] = std::uint8_t(width >> 8), b[9] = std::uint8_t(width);
    }
    ~StoredPicture() { DisposeHandle(block); }
    StoredPicture(const StoredPicture&) = delete;
    StoredPicture& operator=(const StoredPicture&) = delete;
    PicHandle handle() { return reinterpret_cast<PicHandle>(block); }
    Handle block;
};

} // namespace

TEST(ListDrawing, CentringAndFixedPointRectangles) {
    Rect outer = rect(0, 0, 10, 11), inner = rect(0, 0, 3, 4), out{};
    center_rect(&outer, &inner, &out);
    EXPECT_EQ(out, rect(4, 3, 7, 7));
    Rect r = rect(-3, 5, 40, 100);
    fixedrect f{};
    rect2frect(&r, &f);
    EXPECT_EQ(f.left, 5 << 16);
    EXPECT_EQ(f.top, -3 * 65536);
    Rect back{};
    frect2rect(&f, &back);
    EXPECT_EQ(back, r);
    fixedrect halves{0x18000, 0x17FFF, 0x28000, -0x8000};
    frect2rect(&halves, &back);
    EXPECT_EQ(back.left, 2);
    EXPECT_EQ(back.top, 1);
    EXPECT_EQ(back.right, 3);
    EXPECT_EQ(back.bottom, 0);
}

TEST(ListDrawing, PicturesShrinkInProportionAndAlign) {
    struct Case {
        Rect frame, target;
        char alignment;
        Rect placed;
    } cases[] = {
        // 200 x 100 into 100 x 100: 100 x 50, centred vertically, at the left edge.
        {rect(0, 0, 100, 200), rect(0, 0, 100, 100), kAlignLeft, rect(25, 0, 75, 100)},
        // 100 wide, 300 high: a third of its size, at the right edge.
        {rect(0, 0, 300, 100), rect(0, 0, 100, 100), kAlignRight, rect(0, 67, 100, 100)},
        // Never enlarged; centred with any other alignment.
        {rect(5, 5, 15, 25), rect(0, 0, 100, 100), 1, rect(45, 40, 55, 60)},
        // A frame away from the origin is moved there first.
        {rect(50, 70, 60, 90), rect(10, 10, 30, 50), kAlignLeft, rect(15, 10, 25, 30)},
    };
    for (const Case& c : cases) EXPECT_EQ(picture_center_rect(c.frame, c.target, c.alignment), c.placed);
}

TEST(ListDrawing, PictureFrameAndDrawer) {
    std::unique_ptr<Surface> surface = Surface::create({0, 0, 120, 120});
    GrafPort port{surface.get()};
    port.eraseRect({0, 0, 120, 120});
    qn::graphics::SavedPort keep;
    qn::graphics::setCurrentPort(&port);
    StoredPicture pic(200, 100);
    Rect drawnAt{};
    SetPictureDrawer([&](PicHandle, const Rect& where) { drawnAt = where; });
    Rect target = rect(10, 10, 110, 110);
    draw_picture_center(pic.handle(), &target, kAlignLeft, 1);
    SetPictureDrawer(nullptr);
    EXPECT_EQ(drawnAt, rect(35, 10, 85, 110));
    // The frame lies one pixel outside the picture.
    EXPECT_EQ(surface->pixel(9, 60), kInk);
    EXPECT_EQ(surface->pixel(60, 34), kInk);
    EXPECT_EQ(surface->pixel(60, 60), kPaper);
    // A null picture draws nothing.
    draw_picture_center(nullptr, &target, kAlignLeft, 1);
}

TEST(ListDrawing, SmallIconsFromTheirResource) {
    const auto dir = std::filesystem::temp_directory_path() / ("qn_sicn_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    qn::res::CreateResFile(dir / "icons");
    const std::int16_t ref = qn::res::OpenResFile(dir / "icons");
    ASSERT_GT(ref, 0);
    // Three images; image 2 has only its first row's leftmost pixel and its last row set.
    std::vector<unsigned char> icons(3 * kSicnImageBytes, 0);
    icons[2 * kSicnImageBytes] = 0x80;
    icons[2 * kSicnImageBytes + 30] = 0xFF;
    icons[2 * kSicnImageBytes + 31] = 0xFF;
    icons[0] = 0xFF; // image 0 differs
    qn::res::AddResource(icons, qn::res::fourCC("SICN"), 300, "");

    std::unique_ptr<Surface> surface = Surface::create({0, 0, 40, 40});
    GrafPort port{surface.get()};
    port.eraseRect({0, 0, 40, 40});
    port.textMode(qn::graphics::kSrcCopy);
    qn::graphics::SavedPort keep;
    qn::graphics::setCurrentPort(&port);
    draw_sicn(300, 2, 5, 30);                  // lower-left corner at (5, 30)
    EXPECT_EQ(surface->pixel(5, 14), kInk);    // row 0, column 0
    EXPECT_EQ(surface->pixel(6, 14), kPaper);  // row 0, column 1
    EXPECT_EQ(surface->pixel(12, 29), kInk);   // row 15
    EXPECT_EQ(surface->pixel(20, 29), kInk);   // row 15, column 15
    EXPECT_EQ(surface->pixel(21, 29), kPaper); // outside
    EXPECT_EQ(surface->pixel(5, 13), kPaper);  // above
    // Missing resources and images outside it draw nothing.
    port.eraseRect({0, 0, 40, 40});
    draw_sicn(301, 0, 5, 30);
    draw_sicn(300, 3, 5, 30);
    draw_sicn(300, -1, 5, 30);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(surface->pixel(x, y), kPaper);
    qn::res::CloseResFile(ref);
    std::filesystem::remove_all(dir);
}

TEST(ButtonHotKeyList, PictureAreaLeavesRoomForTheHotKey) {
    const Rect cell = rect(35, 0, 70, 300);
    EXPECT_EQ(ButtonPictureArea(cell, 64), rect(37, 2, 68, 230));
    EXPECT_EQ(ButtonPictureArea(cell, 65), rect(37, 2, 68, 229));
    EXPECT_EQ(ButtonPictureArea(cell, 80), rect(37, 2, 68, 214));
    EXPECT_EQ(HotKeyText(HOTKEY{0x0900, kKey5, '5'}), "Ctrl+Alt+5");
    EXPECT_EQ(HotKeyText(HOTKEY{}), "");
}

class ButtonHotKeyListKeys : public ::testing::Test {
protected:
    void SetUp() override {
        saved = qn_editor::buttonHotKeys();
        qn_editor::buttonHotKeys().Clear();
        for (int i = 0; i < 3; ++i) qn_editor::buttonHotKeys().Append(HOTKEY{});
    }
    void TearDown() override { qn_editor::buttonHotKeys() = saved; }
    std::vector<PicHandle> pictures(std::size_t n) { return std::vector<PicHandle>(n, pic.handle()); }

    qn_editor::HotKeyList saved;
    StoredPicture pic{20, 10};
    dut::ScriptedAlerts alerts;
};

TEST_F(ButtonHotKeyListKeys, TypedCombinationsAreStoredOrRefused) {
    CButtonHotKeyListBox list(pictures(3), 300);
    EXPECT_EQ(CButtonHotKeyListBox::sCurrent, &list);
    ASSERT_EQ(list.CountRows(), 3);
    EXPECT_EQ(list.SelectedRow(), 0);
    // Option-5 is a palette key: refused with the message.
    ASSERT_NE(WhatIsTheButtonNumber(kKey5, false, false), kNotAPaletteKey);
    EXPECT_FALSE(list.HandleKeyPress(key(kKey5, '5', kOption)));
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_NE(alerts.seen[0].params[0].find("already in use"), std::string::npos);
    EXPECT_EQ(qn_editor::buttonHotKeys().At(0).modifiers, 0u);
    // Option-/ is stored in the selected row.
    ASSERT_EQ(WhatIsTheButtonNumber(kKeySlash, false, false), kNotAPaletteKey);
    list.HandleKeyPress(key(kKeySlash, '/', kOption));
    EXPECT_EQ(qn_editor::buttonHotKeys().At(0), (HOTKEY{kOption, kKeySlash, '/'}));
    EXPECT_EQ(alerts.seen.size(), 1u);
    // The same combination on another row is taken now.
    list.HandleKeyPress(key(std::uint8_t(kKeyDownArrow), 0, 0));
    EXPECT_EQ(list.SelectedRow(), 1);
    list.HandleKeyPress(key(kKeySlash, '/', kOption));
    EXPECT_EQ(alerts.seen.size(), 2u);
    EXPECT_EQ(qn_editor::buttonHotKeys().At(1).modifiers, 0u);
    // Delete (Caps Lock does not matter) clears the row.
    list.HandleKeyPress(key(std::uint8_t(kKeyUpArrow), 0, 0));
    list.HandleKeyPress(key(kVKDelete, 8, 0x0400));
    EXPECT_EQ(qn_editor::buttonHotKeys().At(0).modifiers, 0u);
    EXPECT_EQ(qn_editor::buttonHotKeys().At(0).keyCode, 0u);
    // A key without modifiers makes no hot key; Return goes on.
    int passed = 0;
    list.mPassKeyOn = [&](const EventRecord&) { ++passed; };
    list.HandleKeyPress(key(kKeySlash, '/', 0));
    EXPECT_EQ(qn_editor::buttonHotKeys().At(0).modifiers, 0u);
    list.HandleKeyPress(key(kVKReturn, '\r', kCommand));
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(list.mInvalidations, 8);
}

TEST_F(ButtonHotKeyListKeys, RowsNeedOnePicturePerHotKey) {
    CButtonHotKeyListBox uneven(pictures(2), 300);
    EXPECT_EQ(uneven.CountRows(), 0);
    EXPECT_EQ(uneven.SelectedRow(), -1);
    int passed = 0;
    uneven.mPassKeyOn = [&](const EventRecord&) { ++passed; };
    uneven.HandleKeyPress(key(kKeySlash, '/', kOption));
    EXPECT_EQ(passed, 1);
    // Drawing an uneven list draws nothing.
    std::unique_ptr<Surface> surface = Surface::create({0, 0, 300, 120});
    GrafPort port{surface.get()};
    port.eraseRect({0, 0, 300, 120});
    qn::graphics::SavedPort keep;
    qn::graphics::setCurrentPort(&port);
    uneven.DrawAll();
    EXPECT_EQ(surface->pixel(150, 34), kPaper);
    // An even list draws its rows, each with a line along its bottom edge,
    // and the selected row inverted.
    CButtonHotKeyListBox list(pictures(3), 300);
    qn_editor::buttonHotKeys().Set(1, HOTKEY{kOption, kKeySlash, '/'});
    list.SelectRow(2);
    list.DrawAll();
    int ink34 = 0;
    for (int x = 0; x < 300; ++x) ink34 += surface->pixel(x, 34) != kPaper;
    EXPECT_GT(ink34, 0);
    EXPECT_NE(surface->pixel(150, 85), kPaper); // inside the selected third row
}
