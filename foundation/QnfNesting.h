#pragma once
// The one nesting limit of QNF text.  Every reader of QNF (the equation
// model, the conversions to other formats) refuses a text whose braces nest
// deeper than this before reading it, so that what one of them reads the
// others read too; each reader's own recursion guard lies beyond it.
#include <string_view>

namespace qn {

inline constexpr int kMaxQnfBraceDepth = 200;

// Whether the braces of the text nest deeper than `limit`, read in one pass:
// a backslash takes the byte after it as it is (an escaped brace), and the
// second byte of a two-byte character that is a brace or backslash is text.
bool qnf_braces_too_deep(std::string_view text, int limit = kMaxQnfBraceDepth);

} // namespace qn
