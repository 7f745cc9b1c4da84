#pragma once
// The checks a QNF text passes before the model reads it: braces nested no
// deeper than qn::kMaxQnfBraceDepth and surely no more nodes than the cap.
// The verdicts are those of qn::qnf_braces_too_deep and
// qn::qnf_surely_more_nodes_than (foundation/QnfNesting.h), which every
// reader of QNF shares; this form passes over plain stretches of the text
// sixteen bytes at a time, so that the checks cost a small part of a load.
#include <string_view>

namespace qnf {

enum class PreScanVerdict {
    Fine,
    TooDeep,      // braces nest deeper than the limit
    TooManyNodes, // the content surely makes more nodes than the limit
};

// The depth check first: a text both too deep and too large is too deep.
PreScanVerdict pre_scan(std::string_view text, int depthLimit, long nodeLimit);

// The two checks apart, with the same verdicts as the shared functions.
bool braces_too_deep(std::string_view text, int limit);
bool surely_more_nodes_than(std::string_view text, long limit);

} // namespace qnf
