/*
 * Brings values read from storage into range before they serve as defaults. The size and spacing
 * tables go through the same clamp entry by entry, with the factory table supplying replacements,
 * while an arrow head is accepted or replaced as a whole.
 */
#include "app/StoredTableBounds.h"

#include "model/CEqn.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void BoundStoredLengths(HUnit* table, const HUnit* factory, int count) {
    for (int i = 0; i < count; ++i) {
        const float v = table[i].value();
        if (!std::isfinite(v)) {
            table[i] = factory[i];
            continue;
        }
        // Points in one of the unit (none for a switch's plain number).
        const float perUnit = HUnit(table[i].unit(), 1.0f).to_point(0.0f);
        // The point limit is converted into the entry's own unit: if one unit is 72 points, the
        // limit is 100000 / 72, about 1389. Percent is tested first, and the perUnit > 0 test
        // keeps the division away from zero.
        const float limit = table[i].unit() == kUnitPercent ? kMaxStoredPercent
                            : perUnit > 0                   ? kMaxStoredPoints / perUnit
                                                            : kMaxStoredPoints;
        if (std::fabs(v) > limit) table[i].set_value(std::copysign(limit, v));
    }
}

bool ArrowHeadInBounds(const GLYPH& g, const GLYPH_POINT* p) {
    if (g.m_PointCount < 1 || g.m_PointCount > EQ_ARROW_POINTS) return false;
    if (g.m_Ratio < 1 || g.m_Ratio > kMaxArrowDivisor) return false;
    if (g.m_Width < 0 || g.m_Width > kMaxArrowCoordinate || g.m_Height < 0 || g.m_Height > kMaxArrowCoordinate)
        return false;
    // All the points are checked, including those beyond m_PointCount.
    for (int i = 0; i < EQ_ARROW_POINTS; ++i)
        if (p[i].x < 0 || p[i].x > kMaxArrowCoordinate || p[i].y < 0 || p[i].y > kMaxArrowCoordinate) return false;
    return true;
}

std::int16_t BoundPictureRate(std::int16_t rate) {
    return std::int16_t(std::clamp<int>(rate, kMinPictureRate, kMaxPictureRate));
}

void SettleDefaultSizeTable() {
    BoundStoredLengths(CEqn::m_DefaultEqDefineSizeTbl, CEqn::m_FactoryEqDefineSizeTbl, EQ_SIZE_ENTRIES);
}

void SettleDefaultSpaceTable() {
    BoundStoredLengths(CEqn::m_DefaultEqDefineSpaceTbl, CEqn::m_FactoryEqDefineSpaceTbl, EQ_SPACE_ENTRIES);
    // A zero at entry 121 would collapse that gap; it reads as 2.
    constexpr int kEntry121 = 121;
    // Tested after the bounding, so a zero that came from the factory table is caught too.
    if (CEqn::m_DefaultEqDefineSpaceTbl[kEntry121].value() == 0.0f)
        CEqn::m_DefaultEqDefineSpaceTbl[kEntry121].set_value(2.0f);
}

void SettleArrowHead(GLYPH& glyph, GLYPH_POINT (&points)[EQ_ARROW_POINTS], const GLYPH& factory,
                     const GLYPH_POINT (&factoryPoints)[EQ_ARROW_POINTS]) {
    if (!ArrowHeadInBounds(glyph, points)) {
        glyph = factory;
        std::memcpy(points, factoryPoints, sizeof points);
    }
    // Needed in both cases, and after the copy, because assigning the factory glyph also brings
    // over the factory's point pointer.
    glyph.m_Points = points;
}
