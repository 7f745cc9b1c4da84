// The view's pictures: golden pictures of a table of equations, the
// incremental pass against the full pass after edits and scrolling, the
// caret and the selection highlight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "drawing/CEqViewDraw.h"
#include "drawing/EquationRenderer.h"
#include "layout/CEqLayout.h"
#include "model/NodeFactory.h"
#include "tests/TestPaths.h"

namespace fs = std::filesystem;
using namespace qn::graphics;

namespace {

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* kSample = "\\INFORMATION{}\\SETTING{}\\CONTENT{\\B{\\C(a+)\\T(6){\\B{\\C(x+1)}\\B{\\C(y)}\\V(23)}\\C(-)"
                      "\\T(11,0){\\B{\\T(0,3){\\B{\\C(z)}\\V(3)\\V(4)}}\\V(0)}\\C(=c)}}";

void append_child(CEq* parent, CEq* child, CEq* after) {
    child->m_Parent = parent;
    if (!after) {
        child->m_Next = parent->m_Child;
        child->m_Prev = nullptr;
        if (parent->m_Child) parent->m_Child->m_Prev = child;
        parent->m_Child = child;
    } else {
        child->m_Next = after->m_Next;
        child->m_Prev = after;
        if (after->m_Next) after->m_Next->m_Prev = child;
        after->m_Next = child;
    }
}

struct ViewUnderTest {
    CEqViewDraw view;
    CEqn* eqn;
    explicit ViewUnderTest(std::unique_ptr<CEqn> e, int w = 400, int h = 160) {
        eqn = e.release();
        view.setEquation(eqn);
        view.eq_set_work_rect(unsigned(w), unsigned(h));
        view.m_ScrollX = view.m_DrawnScrollX = -5;
        view.m_ScrollY = view.m_DrawnScrollY = -5;
    }
    // Draws once incrementally and once in full; the share of pixels that differ.
    double incremental_vs_full() {
        view.setForceFullPass(false);
        view.eq_draw_equation(1);
        auto incremental = Surface::create(view.image()->bounds());
        incremental->copyFrom(*view.image(), view.image()->bounds(), 0, 0);
        view.setForceFullPass(true);
        view.eq_draw_equation(1);
        view.setForceFullPass(false);
        double d = qndraw::picture_difference(*incremental, *view.image(), 0);
        if (d > 0 && std::getenv("QN_DRAWING_DUMP")) {
            static int n = 0;
            qndraw::write_png(*incremental, "/tmp/qn_incremental_" + std::to_string(n) + ".png");
            qndraw::write_png(*view.image(), "/tmp/qn_full_" + std::to_string(n++) + ".png");
        }
        return d;
    }
    void relayout(CEq* changed) {
        eqn->eq_reset_all_array(eqn->m_Root);
        CEqLayout lay(*eqn);
        lay.set_recalc_flag(changed);
        lay.eq_calc(eqn->m_Root);
    }
};

CEq* first_template(CEq* n) {
    for (CEq* c = n ? n->m_Child : nullptr; c; c = c->m_Next)
        if (c->m_Type == EQ_TEMPLATE) return c;
    return nullptr;
}

} // namespace

class ViewPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qndraw::prepare_engine(); }
};

TEST_F(ViewPictures, GoldenPicturesOfTheEquationTable) {
    fs::path dir = fs::path(qntest::TestDataDir()) / "drawing";
    int compared = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".qnf") continue;
        fs::path png = e.path();
        png.replace_extension(".png");
        auto golden = qndraw::read_png(png.string());
        ASSERT_TRUE(golden) << png;
        qndraw::RenderOptions opt;
        opt.rate = 200; // the rate the goldens were made at
        std::string error;
        auto pic = qndraw::render_qnf(read_text(e.path()), opt, &error);
        ASSERT_TRUE(pic) << e.path() << ": " << error;
        EXPECT_LE(qndraw::picture_difference(*pic, *golden), 0.01) << e.path().filename();
        ++compared;
    }
    EXPECT_GE(compared, 30);
}

// The picture's bounds hold all of its ink: drawn with a margin, nothing
// inks the margin, at several rates.
TEST_F(ViewPictures, BoundsHoldAllInk) {
    const char* contents[] = {
        "\\B{\\T(0,3){\\B{\\T(47,2,1,1,1){\\R(1,1){\\B{\\C(n)}\\B{\\C(k)}}}}\\V(3)\\V(4)}}", // binomial
        "\\B{\\T(0,3){\\B{\\C(x)}\\V(7)\\V(8)}\\T(11,0){\\B{\\C(y)}\\V(0)}}",
        "\\B{\\A(2,12){\\B{\\C(x)}}\\S(291)\\C(1)}",
    };
    constexpr int kMargin = 3;
    for (const char* content : contents) {
        for (int rate : {100, 200, 400}) {
            qndraw::RenderOptions opt;
            opt.rate = rate;
            opt.margin = kMargin;
            std::string error;
            auto pic =
                qndraw::render_qnf(std::string("\\INFORMATION{}\\SETTING{}\\CONTENT{") + content + "}", opt, &error);
            ASSERT_TRUE(pic) << content << ": " << error;
            int outside = 0;
            for (int y = 0; y < pic->height(); ++y)
                for (int x = 0; x < pic->width(); ++x) {
                    bool inMargin =
                        x < kMargin || y < kMargin || x >= pic->width() - kMargin || y >= pic->height() - kMargin;
                    if (inMargin && (pic->pixel(x, y) & 0xFF) < 0xF0) ++outside;
                }
            EXPECT_EQ(outside, 0) << content << " at " << rate << "%";
        }
    }
}

TEST_F(ViewPictures, ATooLargeDocumentIsRefusedSayingSo) {
    std::string text = std::string(kSample) + std::string(CEqn::kMaxQnfBytes, ' ');
    std::string error;
    EXPECT_FALSE(qndraw::render_qnf(text, qndraw::RenderOptions{}, &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST_F(ViewPictures, IncrementalPassAfterEditsEqualsTheFullPass) {
    std::string error;
    ViewUnderTest t(qndraw::load_equation(kSample, 300, &error), 500, 200);
    ASSERT_TRUE(t.eqn) << error;
    t.view.eq_draw_equation(1); // the first drawing is a full pass
    CEq* root = t.eqn->m_Root;

    // Typing at the end: the nodes before keep their pixels.
    CEq* last = root->m_Child;
    while (last->m_Next) last = last->m_Next;
    CEq* c1 = eq_create_node_char(EQCHAR_ENGLISH, 'd');
    append_child(root, c1, last);
    t.relayout(c1);
    EXPECT_EQ(t.incremental_vs_full(), 0.0);

    // Typing at the start: everything after it moves and is copied.
    CEq* c2 = eq_create_node_char(EQCHAR_ENGLISH, 'q');
    append_child(root, c2, nullptr);
    t.relayout(c2);
    EXPECT_EQ(t.incremental_vs_full(), 0.0);

    // Typing inside the fraction's numerator: the fraction grows.
    CEq* frac = first_template(root);
    ASSERT_TRUE(frac && frac->m_Child);
    CEq* num = frac->m_Child;
    CEq* c3 = eq_create_node_char(EQCHAR_ENGLISH, 'w');
    append_child(num, c3, num->m_Child);
    t.relayout(c3);
    EXPECT_EQ(t.incremental_vs_full(), 0.0);

    // Scrolling by a distance and back.
    t.view.m_ScrollX += 17;
    EXPECT_EQ(t.incremental_vs_full(), 0.0);
    t.view.m_ScrollX -= 17;
    EXPECT_EQ(t.incremental_vs_full(), 0.0);

    // A nudged node is drawn last, at its nudged place.
    c1->m_NudgeY = 64;
    t.eqn->m_NudgeList.Add(c1);
    t.relayout(c1);
    EXPECT_EQ(t.incremental_vs_full(), 0.0);

    // Another view rate redraws everything.
    t.eqn->m_ViewRate = 200;
    CEqLayout(*t.eqn).eq_calc_all(root);
    EXPECT_EQ(t.incremental_vs_full(), 0.0);
}

// A view drawn once holds the working bitmap and the image only: the picture
// before a pass is kept from the second pass on.  Whatever comes between
// (typing, a new size before or after the first drawing, scrolling) the
// picture is that of a new view drawn once in the same state.
TEST_F(ViewPictures, APreviousPictureIsKeptFromTheSecondPassOn) {
    enum Step { Draw, Type, Resize, Scroll };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"typed", {Draw, Type, Draw, Type, Draw, Type, Draw}},
        {"resized after the first drawing", {Draw, Resize, Draw, Type, Draw, Type, Draw}},
        {"resized before the first drawing", {Resize, Draw, Type, Draw}},
        {"resized twice between drawings", {Draw, Resize, Resize, Draw, Type, Draw}},
        {"scrolled, then typed", {Draw, Scroll, Draw, Type, Draw, Type, Draw}},
        {"typed, resized, typed", {Draw, Type, Draw, Resize, Type, Draw, Type, Draw}},
    };
    // Even keys at the end (the nodes before stay in place), odd ones at the
    // start (every node after moves and is copied from the previous picture).
    auto type = [](ViewUnderTest& v, int k) {
        CEq* root = v.eqn->m_Root;
        CEq* last = root->m_Child;
        while (last->m_Next) last = last->m_Next;
        CEq* c = eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned short>('a' + k));
        append_child(root, c, k % 2 ? nullptr : last);
        v.relayout(c);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        ViewUnderTest t(qndraw::load_equation(kSample, 300, &error), 500, 200);
        ASSERT_TRUE(t.eqn) << error;
        int width = 500, height = 200, typed = 0, scroll = 0, passes = 0;
        for (Step step : c.steps) {
            switch (step) {
            case Draw: {
                t.view.eq_draw_equation(1);
                ++passes;
                const Surface* image = t.view.image();
                const size_t oneBitmap = size_t(image->stride()) * size_t(image->bounds().height());
                EXPECT_EQ(t.view.bitmapBytes(), (passes == 1 ? 2 : 3) * oneBitmap) << "after pass " << passes;
                break;
            }
            case Type: type(t, typed++); break;
            case Resize:
                width += 60;
                height += 30;
                t.view.eq_set_work_rect(unsigned(width), unsigned(height));
                break;
            case Scroll:
                scroll += 17;
                t.view.m_ScrollX += 17;
                t.view.setDirectDrawing(true);
                break;
            }
        }
        ViewUnderTest fresh(qndraw::load_equation(kSample, 300, &error), width, height);
        ASSERT_TRUE(fresh.eqn) << error;
        for (int k = 0; k < typed; ++k) type(fresh, k);
        fresh.view.m_ScrollX = fresh.view.m_DrawnScrollX = -5 + scroll;
        fresh.view.eq_draw_equation(1);
        EXPECT_EQ(qndraw::picture_difference(*t.view.image(), *fresh.view.image(), 0), 0.0);
    }
}

// Incremental passes one after another copy only what they change to the
// kept bitmaps and the image; the caret and the selection drawn over the
// image between them are taken away by the next pass.  After a run of edits
// of every kind the picture is still the full pass's, pixel for pixel.
TEST_F(ViewPictures, RunsOfIncrementalPassesKeepThePictureWhole) {
    std::string error;
    ViewUnderTest t(qndraw::load_equation(kSample, 300, &error), 500, 200);
    ASSERT_TRUE(t.eqn) << error;
    t.view.eq_draw_equation(1);
    CEq* root = t.eqn->m_Root;
    auto lastChild = [](CEq* box) {
        CEq* n = box->m_Child;
        while (n && n->m_Next) n = n->m_Next;
        return n;
    };
    auto drawWithMarks = [&t, root](int k) {
        t.view.setForceFullPass(false);
        t.view.eq_draw_equation(1);
        HRect box = root->m_Rect, inner = root->m_Frame;
        t.view.eq_draw_caret(box, inner, 10 + 7 * k, true);
        t.view.InvertRgn(Region(PixelRect{20 + k, 10, 60 + 3 * k, 40}));
        // A caret blinking many times between two passes.
        if (k == 3)
            for (int i = 0; i < 101; ++i) t.view.eq_draw_caret(box, inner, 30 + i % 9, k % 2 == 0);
    };
    std::vector<CEq*> typed;
    for (int k = 0; k < 6; ++k) {
        CEq* c = eq_create_node_char(EQCHAR_ENGLISH, static_cast<unsigned short>('a' + k));
        append_child(root, c, k % 2 ? nullptr : lastChild(root));
        typed.push_back(c);
        t.relayout(c);
        drawWithMarks(k);
    }
    // Taking characters out again, at the end and at the start.
    for (CEq* c : {typed[4], typed[1]}) {
        CEq* before = c->m_Prev;
        CEq* after = c->m_Next;
        if (before) before->m_Next = after; else root->m_Child = after;
        if (after) after->m_Prev = before;
        c->m_Prev = c->m_Next = c->m_Parent = nullptr;
        eq_dispose_all(c);
        t.relayout(after ? after : before);
        drawWithMarks(9);
    }
    t.view.m_ScrollX += 11;
    drawWithMarks(3);
    EXPECT_EQ(t.incremental_vs_full(), 0.0);
}

TEST_F(ViewPictures, CaretDrawnTwiceLeavesThePicture) {
    std::string error;
    ViewUnderTest t(qndraw::load_equation(kSample, 300, &error));
    ASSERT_TRUE(t.eqn) << error;
    t.view.eq_draw_equation(1);
    auto before = Surface::create(t.view.image()->bounds());
    before->copyFrom(*t.view.image(), t.view.image()->bounds(), 0, 0);
    HRect box = t.eqn->m_Root->m_Rect, inner = t.eqn->m_Root->m_Frame;
    t.view.eq_draw_caret(box, inner, 20, true);
    EXPECT_GT(qndraw::picture_difference(*before, *t.view.image(), 0), 0.0);
    t.view.eq_draw_caret(box, inner, 20, true);
    EXPECT_EQ(qndraw::picture_difference(*before, *t.view.image(), 0), 0.0);
}

TEST_F(ViewPictures, SelectionRegionIsNeverAbsentAndFollowsTheSelection) {
    std::string error;
    ViewUnderTest t(qndraw::load_equation(kSample, 300, &error));
    ASSERT_TRUE(t.eqn) << error;
    EqViewSelection& s = t.view.selection();
    EXPECT_TRUE(s.region.isEmpty());
    t.view.eq_draw_equation(1);
    auto plain = Surface::create(t.view.image()->bounds());
    plain->copyFrom(*t.view.image(), t.view.image()->bounds(), 0, 0);

    // Nothing selected: nothing inverted, the region stays empty.
    t.view.eq_draw_block();
    EXPECT_TRUE(s.region.isEmpty());
    EXPECT_EQ(qndraw::picture_difference(*plain, *t.view.image(), 0), 0.0);

    // A unit selection inside the fraction is highlighted, and kept after a redraw.
    CEq* frac = first_template(t.eqn->m_Root);
    ASSERT_TRUE(frac);
    s.active = true;
    s.currentNode = frac->m_Child;
    t.view.eq_draw_block();
    EXPECT_FALSE(s.region.isEmpty());
    double highlighted = qndraw::picture_difference(*plain, *t.view.image(), 0);
    EXPECT_GT(highlighted, 0.0);
    t.view.eq_draw_equation(1);
    EXPECT_EQ(qndraw::picture_difference(*plain, *t.view.image(), 0), highlighted);

    // Select all: the root's frame.
    s.currentNode = nullptr;
    s.startBox = s.endBox = t.eqn->m_Root;
    t.view.eq_draw_block();
    EXPECT_GT(qndraw::picture_difference(*plain, *t.view.image(), 0), highlighted);

    // Deselecting inverts the highlight back and empties the region.
    s.active = false;
    s.startBox = s.endBox = nullptr;
    t.view.eq_draw_block();
    EXPECT_TRUE(s.region.isEmpty());
    EXPECT_EQ(qndraw::picture_difference(*plain, *t.view.image(), 0), 0.0);
}

TEST_F(ViewPictures, DisplayFlagsAddGuides) {
    qndraw::RenderOptions opt;
    opt.rate = 200;
    std::string error;
    auto plain = qndraw::render_qnf(kSample, opt, &error);
    ASSERT_TRUE(plain) << error;
    for (const char* flag : {"bounds", "frames", "baselines", "centre-line", "master-baseline", "nest-level"}) {
        qndraw::RenderOptions o = opt;
        const auto& names = qndraw::display_flag_names();
        o.display = 1u << unsigned(std::find(names.begin(), names.end(), flag) - names.begin());
        auto guided = qndraw::render_qnf(kSample, o, &error);
        ASSERT_TRUE(guided) << flag;
        EXPECT_GT(qndraw::picture_difference(*plain, *guided), 0.0) << flag;
    }
}

TEST_F(ViewPictures, MasterLinesDoNotCoverTheContent) {
    auto dark = [](const Surface& s) {
        int n = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) n += (s.pixel(x, y) & 0xFFFFFF) < 0x404040;
        return n;
    };
    const auto& names = qndraw::display_flag_names();
    auto bit = [&](const char* f) { return 1u << unsigned(std::find(names.begin(), names.end(), f) - names.begin()); };
    qndraw::RenderOptions plain, guided;
    plain.rate = guided.rate = 300;
    guided.display = bit("nest-level") | bit("master-baseline") | bit("master-centre-line");
    std::string error;
    auto a = qndraw::render_qnf(kSample, plain, &error), b = qndraw::render_qnf(kSample, guided, &error);
    ASSERT_TRUE(a && b) << error;
    EXPECT_GT(dark(*b), dark(*a) * 9 / 10);
}

TEST_F(ViewPictures, GreyModeTurnsColoursIntoGreyLevels) {
    CEqViewDraw view;
    CEqn* e = new CEqn;
    view.setEquation(e);
    COLOR_UNIT red{};
    color_set_name(red, "Red", 3);
    red.rgb[0] = 65535;
    red.model = 1;
    red.kind = 1;
    red.strength = 1.0f;
    red.uid = 7001;
    ASSERT_EQ(e->m_ColorTable->appendWithFixedUID(red), 0);
    uint32_t uid = 7001;
    RGBColor c;
    ASSERT_TRUE(view.lookup_colour(uid, c));
    EXPECT_EQ(c, (RGBColor{65535, 0, 0}));
    view.setGreyMode(true);
    ASSERT_TRUE(view.lookup_colour(uid, c));
    EXPECT_EQ(c.red, c.green);
    EXPECT_EQ(c.green, c.blue);
    EXPECT_GT(c.red, 0);
    EXPECT_LT(c.red, 65535);
    // A colour of strength 0 is not applied; an unknown one neither.
    red.strength = 0;
    color_set_name(red, "Clear", 5);
    red.uid = 7002;
    ASSERT_EQ(e->m_ColorTable->appendWithFixedUID(red), 0);
    EXPECT_FALSE(view.lookup_colour(7002, c));
    EXPECT_FALSE(view.lookup_colour(0xDEADBEEF, c));
}

TEST_F(ViewPictures, BadTextGivesAnErrorAndNoPicture) {
    std::string error;
    EXPECT_FALSE(qndraw::render_qnf("\\CONTENT\n\\T(", {}, &error));
    EXPECT_FALSE(error.empty());
}
