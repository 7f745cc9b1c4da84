#pragma once
// Bounds on what the preference file stores for new documents: the size and
// spacing tables, the arrow heads and the picture rates.  The file is the
// user's and may be damaged or planted; each value is brought into the range
// its dialog or window can set when it is read, so that the engine never
// meets a length of 3e38 points, a divisor of 0 or a rate of 30,000 %.
#include "foundation/HUnit.h"
#include "model/EqTypes.h"

#include <cstdint>

// A stored length (a size or a spacing) is at most this far from 0: in per
// cent of the size it depends on, or, in any other unit, as many points.
// Far beyond any sensible setting, and small enough that the layout's
// products of sizes stay inside its integers at the largest view rate.
inline constexpr float kMaxStoredPercent = 1e4f;
inline constexpr float kMaxStoredPoints = 1e5f;
// An arrow head is drawn in a preview of 140 x 125 pixels, its divisor from
// 1 to 50.
inline constexpr std::int32_t kMaxArrowCoordinate = 140;
inline constexpr int kMaxArrowDivisor = 50;
// The copy and export rates, in per cent.
inline constexpr int kMinPictureRate = 50;
inline constexpr int kMaxPictureRate = 800;
inline constexpr int kDefaultPictureRate = 200;

// Each entry whose value is not a number takes the factory entry; the others
// are held to the bounds above.
void BoundStoredLengths(HUnit* table, const HUnit* factory, int count);
// Whether an arrow head (its count, divisor, box and five points) lies in
// the bounds its editor can set.
bool ArrowHeadInBounds(const GLYPH& glyph, const GLYPH_POINT* points);
// A copy or export rate held to the rates the options dialog takes.
std::int16_t BoundPictureRate(std::int16_t rate);

// The engine's default tables as read from the preference file, brought into
// bounds: the size and spacing tables (a zero bold-stroke kind reads as 2),
// and an arrow head (one out of bounds is the factory head; the glyph then
// points at `points`).
void SettleDefaultSizeTable();
void SettleDefaultSpaceTable();
void SettleArrowHead(GLYPH& glyph, GLYPH_POINT (&points)[EQ_ARROW_POINTS], const GLYPH& factory,
                     const GLYPH_POINT (&factoryPoints)[EQ_ARROW_POINTS]);
