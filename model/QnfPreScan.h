#pragma once
// The checks a QNF text passes before the model reads it: braces nested no
// deeper than qn::kMaxQnfBraceDepth and surely no more nodes than the cap.
// The verdicts are those of qn::qnf_braces_too_deep and
// qn::qnf_surely_more_nodes_than (foundation/QnfNesting.h), which every
// reader of QNF shares; this form passes over plain stretches of the text
// sixteen bytes at a time, so that the checks cost a small part of a load.
#include <cstddef>
#include <string_view>

namespace qnf {

enum class PreScanVerdict {
    Fine,
    TooDeep,      // braces nest deeper than the limit
    TooManyNodes, // the content surely makes more nodes than the limit
};

// The depth check first: a text both too deep and too large is too deep.
PreScanVerdict pre_scan(std::string_view text, int depthLimit, long nodeLimit);

// The depth check in parts: where it stands after the stops it has taken
// (the next byte not yet taken and the depth there).
struct DepthScan {
    size_t next = 0;
    int depth = 0;
};
// Takes the stops of the depth check from scan.next up to, not including,
// `stop` (looking at the bytes after a stop as far as that stop needs);
// true when the depth passes the limit, else `scan` is where it stands.
// The stops before `stop` decide the result alone, with the bytes up to two
// past `stop`: the same bytes give the same state whatever follows.
bool depth_scan(std::string_view text, size_t stop, int limit, DepthScan& scan);
// pre_scan's verdict for a text whose depth check stands at `from` after
// a first part that passed it (the node count, when the text needs it, and
// the rest of the depth check).
PreScanVerdict pre_scan_from(std::string_view text, int depthLimit, long nodeLimit, DepthScan from);

// The two checks apart, with the same verdicts as the shared functions.
bool braces_too_deep(std::string_view text, int limit);
bool surely_more_nodes_than(std::string_view text, long limit);

} // namespace qnf
