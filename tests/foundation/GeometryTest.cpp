/*
 * Checks lengths in six units, rectangles, polygon outlines and window placement against numbers
 * worked out by hand or by a small table of its own. The unit tests convert values in place and
 * compare them with pointsPer, which is kept apart from the code under test. The window tests
 * replace the shared screen list and alert service, so the fixture and CountingBeeps put the
 * former ones back when a test ends.
 */
#include "foundation/Geometry.h"
#include "foundation/Alerts.h"
#include "foundation/HRect.h"
#include "foundation/HUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Points per unit of every kind; percent is against the base.
double pointsPer(int kind, double base) {
    // One percent of a base of 12 is 0.12 points; the other kinds ignore the base. Callers stay
    // within 1 to 6, as the 0 returned for other kinds would be divided by.
    switch (kind) {
    case 1: return base / 100.0;
    case 2: return 1.0;
    case 3: return 0.708661;
    case 4: return 2.83465;
    case 5: return 72.0;
    case 6: return 12.0;
    }
    return 0.0;
}

TEST(HUnit, ConvertsBetweenAllKindsKeepingTheLength) {
    for (float base : {12.0f, 18.0f}) {
        for (int from = 1; from <= 6; ++from) {
            for (int to = 1; to <= 6; ++to) {
                HUnit u(static_cast<char>(from), 3.5f);
                // From inches to percent at base 12, 3.5 is 252 points, and 252 / 0.12 gives 2100.
                // The tolerance scales with the points, not with the converted value.
                double points = 3.5 * pointsPer(from, base);
                EXPECT_NEAR(u.to_point(base), points, 1e-4 * points);
                u.convert_unit(static_cast<char>(to), base);
                EXPECT_EQ(u.m_Unit, to);
                EXPECT_NEAR(u.value(), points / pointsPer(to, base), 1e-4 * points) << from << "->" << to;
                EXPECT_NEAR(u.to_point(base), points, 1e-4 * points);
            }
        }
    }
}

TEST(HUnit, NamedCases) {
    HUnit pt(kUnitPoint, 72.0f);
    pt.convert_unit(kUnitInch, 12.0f);
    EXPECT_EQ(pt.value(), 1.0f);

    HUnit inch(kUnitInch, 1.0f);
    inch.convert_unit(kUnitPercent, 12.0f);
    EXPECT_FLOAT_EQ(inch.value(), 600.0f);

    HUnit zeroBase(kUnitInch, 1.0f);
    zeroBase.convert_unit(kUnitPercent, 0.0f); // a base of 0 counts as 12
    EXPECT_FLOAT_EQ(zeroBase.value(), 600.0f);

    HUnit odd(kUnitPica, 2.0f);
    odd.convert_unit(9, 12.0f); // an unknown kind gives points
    EXPECT_EQ(odd.m_Unit, kUnitPoint);
    EXPECT_FLOAT_EQ(odd.value(), 24.0f);

    // Here a base of 0 is taken as it stands; with the 12 that convert_unit falls back to, the
    // result would be 6.
    EXPECT_EQ(HUnit(kUnitPercent, 50.0f).to_point(0.0f), 0.0f);
    EXPECT_EQ(HUnit(9, 5.0f).to_point(12.0f), 0.0f);

    HUnit same(kUnitQ, 3.0f);
    same.convert_unit(kUnitQ, 12.0f);
    EXPECT_EQ(same.value(), 3.0f);

    HUnit def;
    EXPECT_EQ(def.m_Unit, kUnitPoint);
    EXPECT_EQ(def.value(), 0.0f);
}

TEST(HUnit, UnitStrings) {
    const char* expected[] = {" ", "%", "pt", "q", "mm", "in", "pc", " "};
    for (int kind = 0; kind <= 7; ++kind) {
        // The filler shows a missing terminator: a lone space written over it would read as " zz".
        char out[4] = "zzz";
        HUnit(static_cast<char>(kind), 1.0f).get_unit_string(out);
        EXPECT_STREQ(out, expected[kind]);
    }
    HUnit().get_unit_string(nullptr);
}

TEST(HUnit, KeepsTheSixByteStoredLayout) {
    HUnit u(kUnitMillimetre, 2.5f);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&u);
    EXPECT_EQ(bytes[0], kUnitMillimetre);
    float v;
    // The float starts at byte 2, which is not aligned for it, so it is copied out rather than
    // read through a float pointer.
    std::memcpy(&v, bytes + 2, 4);
    EXPECT_EQ(v, 2.5f);
    Measurement m = u.to_measurement();
    EXPECT_EQ(HUnit::from_measurement(m), u);
}

TEST(HRect, QuickDrawRectKeepsLow16Bits) {
    HRect r{70000, -5, 10, 20};
    Rect q;
    r.get_qd_rect(q);
    // 70000 - 65536 = 4464. HRect lists left first, while Rect lists top first.
    EXPECT_EQ(q.left, 4464);
    EXPECT_EQ(q.top, -5);
    EXPECT_EQ(q.right, 10);
    EXPECT_EQ(q.bottom, 20);
    EXPECT_TRUE((HRect{1, 2, 3, 4} == HRect{1, 2, 3, 4}));
    EXPECT_FALSE((HRect{1, 2, 3, 4} == HRect{1, 2, 3, 5}));
    EXPECT_TRUE((HPoint{1, 2} != HPoint{2, 1}));
    EXPECT_FALSE((HPoint{1, 2} != HPoint{1, 2}));
}

struct PolygonCase {
    int radius;
    double start;
    int count;
    int width;
};

void PrintTo(const PolygonCase& c, std::ostream* os) {
    *os << "radius " << c.radius << " start " << c.start << " count " << c.count;
}

class PolygonWidth : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonWidth, MeasuresRoundedExtentIncludingTheOrigin) {
    const PolygonCase& c = GetParam();
    // With a start of -2 pi and one vertex the step is a full turn, so the vertex lies at x = 7;
    // counting the origin makes the width 7 - 0, where the vertex alone would give 0.
    EXPECT_EQ(GetPolygonWidth(c.radius, c.start, c.count), c.width);
}

INSTANTIATE_TEST_SUITE_P(Cases, PolygonWidth,
                         ::testing::Values(PolygonCase{10, -kPi / 2, 5, 20}, // 10, 6, -6, -10, 0
                                           PolygonCase{10, kPi / 2, 6, 18},  // -9 .. 9
                                           PolygonCase{7, -6.2831853071796, 1, 7}, PolygonCase{10, 0.0, 0, 0},
                                           PolygonCase{10, 0.0, -3, 0}, PolygonCase{10, 0.0, 4, 20},
                                           PolygonCase{10, kPi / 4, 4, 14}));

TEST(Polygon, PlotsVerticesOneStepPastTheStart) {
    float out[8];
    PlotPolygon(100.0f, 50.0f, 10.0f, 0.0, 4, out);
    // Four vertices step by 90 degrees, so the first is at 90 degrees, (100, 50 + 10), and the
    // last comes back to the start angle at (110, 50).
    const float expected[8] = {100, 60, 90, 50, 100, 40, 110, 50};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[i], expected[i], 1e-4) << i;
    PlotPolygon(0, 0, 1, 0, 3, nullptr);
}

// Screens as the display layer reports them, restored after each test.
class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override { saved = qn::screenRects(); }
    void TearDown() override { qn::setScreenRects(saved); }
    std::vector<Rect> saved;
};

class CountingBeeps : public qn::AlertService {
public:
    CountingBeeps() { previous = qn::setAlertService(this); }
    ~CountingBeeps() override { qn::setAlertService(previous); }
    short showAlert(const qn::AlertRequest&) override { return 1; }
    void beep() override { ++beeps; }
    int beeps = 0;
    qn::AlertService* previous = nullptr;
};

TEST_F(ScreenFixture, BoundIsTheUnionAndAlwaysHoldsTheOrigin) {
    qn::setScreenRects({Rect{0, 0, 900, 1440}, Rect{-200, 1440, 1000, 3360}});
    Rect b;
    GetScreenBound(b);
    EXPECT_EQ(b, (Rect{-200, 0, 1000, 3360}));
    qn::setScreenRects({Rect{100, 100, 200, 200}});
    GetScreenBound(b);
    EXPECT_EQ(b, (Rect{0, 0, 200, 200}));
}

TEST_F(ScreenFixture, WindowsAreMovedOntoTheScreens) {
    qn::setScreenRects({Rect{0, 0, 900, 1440}});
    CountingBeeps beeps;

    Rect wide{100, 100, 300, 4100}; // top, left, bottom, right
    MoveRectInsideScreenBound(wide, 10, 10);
    EXPECT_EQ(wide.left, 50);
    EXPECT_EQ(wide.right, 1440);
    EXPECT_EQ(beeps.beeps, 0);

    Rect reversed{100, 300, 200, 200};
    MoveRectInsideScreenBound(reversed, 10, 10);
    EXPECT_EQ(reversed.right - reversed.left, 50);
    EXPECT_EQ(beeps.beeps, 1);

    Rect off{-50, -80, 100, 100};
    MoveRectInsideScreenBound(off, 10, 20);
    // The rectangle keeps its height of 150 and width of 180; the second argument sets the left
    // edge and the third the top.
    EXPECT_EQ(off, (Rect{20, 10, 170, 190}));

    Rect low{850, 0, 950, 100};
    MoveRectInsideScreenBound(low, 0, 0);
    // The bottom passes 900 by 50, so both edges move up by 50.
    EXPECT_EQ(low, (Rect{800, 0, 900, 100}));
}

} // namespace
