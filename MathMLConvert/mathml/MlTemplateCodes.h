#pragma once
// What the MathML reader's files share: the template table's rows and the fence and symbol
// codes the reader builds with, and an element's name without its prefix.
#include "foundation/CMlXMLNode.h"

#include <string>

namespace mlmathml {

// Templates (rows of the template table).
inline constexpr int kVerticalFraction = 6, kSlashFraction = 10, kSquareRoot = 11, kRootOf = 12;
inline constexpr int kRightSub = 16, kRightSup = 17, kBoxUnderOver = 21, kBoxUnder = 22;
inline constexpr int kOperatorSub = 25, kOperatorSup = 26;
inline constexpr int kIntegralAlone = 30, kIntegralSub = 31, kSumSub = 36, kOverBar = 46;
// Fence shapes and accents.
inline constexpr int kLeftRightFence = 0, kLeftFence = 1, kVerticalBar = 22;
inline constexpr int kAccentRightSup = 1;
// Symbols.
inline constexpr int kSymbolElementOf = 226, kSymbolTimes = 464;

// The element's name without its namespace prefix ("m:mi" is "mi").
inline std::string LocalName(const CMlXMLNode& node) {
    std::string name = node.GetNodeName();
    if (const size_t colon = name.rfind(':'); colon != std::string::npos) name.erase(0, colon + 1);
    return name;
}

} // namespace mlmathml
