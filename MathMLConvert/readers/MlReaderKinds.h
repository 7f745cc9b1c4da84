#pragma once
// What the readers' files share: the template, fence, space and matrix kinds they build with
// (rows of the template table), and a command's argument.
#include "MathMLConvert/readers/CMlLatex.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace mlreaders {

inline constexpr int kFenceBoth = 0, kFenceLeftOnly = 1;
inline constexpr int kMatrixVertical = 0, kMatrixHorizontal = 1;
inline constexpr int kAccentAbove = 2;
inline constexpr int kParenLeft = 3, kParenRight = 4;
inline constexpr int kSpaceThin = 5;
inline constexpr int kFraction = 6, kFractionNoLine = 52;
inline constexpr int kLimitsUnder = 22, kLimitsOver = 23;
inline constexpr int kArrowTextBoth = 40, kArrowTextUnder = 41, kArrowTextOver = 42;
// Below this release a script on more than one token is a box with limits.
inline constexpr int kFirstMultiScriptRelease = 510;

// The command's argument i, empty when it has fewer.
inline std::string_view Argument(const st_latexconvertcommand& c, size_t i) {
    return i < c.arguments.size() ? c.arguments[i] : std::string_view();
}

} // namespace mlreaders
