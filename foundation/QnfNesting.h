#pragma once
// The one nesting limit of QNF text.  Every reader of QNF (the equation
// model, the conversions to other formats) refuses a text whose braces nest
// deeper than this before reading it, so that what one of them reads the
// others read too; each reader's own recursion guard lies beyond it.
#include <cstddef>
#include <string_view>

namespace qn {

inline constexpr int kMaxQnfBraceDepth = 200;

// Whether the braces of the text nest deeper than `limit`, read in one pass:
// a backslash takes the byte after it as it is (an escaped brace), and the
// second byte of a two-byte character that is a brace or backslash is text.
bool qnf_braces_too_deep(std::string_view text, int limit = kMaxQnfBraceDepth);

// The one size limit of QNF text, held by every reader of QNF alike: the
// largest text, and the most nodes (parts) its content may make.
inline constexpr size_t kMaxQnfBytes = 16u * 1024 * 1024;

// The farthest a nudge moves anything, either way, in nudge units: 64 em, as
// far as the widest run of spaces the readers make reaches.  Farther has no
// use on a page, and the layout works in 32-bit coordinates, which a nudge
// near 2^31 units overruns; every reader of QNF and of other formats keeps
// the nudges it reads within it.
inline constexpr int kMostQnfNudge = 64 * 220;
inline constexpr long kMaxQnfNodes = 1000000;

// Whether the text surely makes more than `limit` nodes, counted in one
// pass before any node is made (see QnfNesting.cpp).
bool qnf_surely_more_nodes_than(std::string_view text, long limit = kMaxQnfNodes);

// Whether a reader of QNF refuses the text for its size: more bytes than
// kMaxQnfBytes or surely more nodes than kMaxQnfNodes.
inline bool qnf_too_large(std::string_view text) {
    return text.size() > kMaxQnfBytes || qnf_surely_more_nodes_than(text, kMaxQnfNodes);
}

} // namespace qn
