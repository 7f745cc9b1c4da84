#pragma once
// The parts of a macro picture and the naming of new macros.
#include <functional>
#include <optional>
#include <string>

class CEq;

namespace qn_editor {

// Largest 6-bit text that one picture comment holds.
constexpr long kMacroCommentLimit = 32741;

// The QNF comment of a macro picture: "QNCL35##########", the compressed
// text in 6-bit form, "##########"; none when it would not fit in one comment.
std::optional<std::string> macro_comment(const std::string& qnf);
// The baseline comment (14 bytes) of a node's picture.
std::string baseline_comment(CEq* node);
// "<title>-<n>" with the smallest n from 1 that no macro has, within 255 bytes.
std::string macro_name(const std::string& title, const std::function<bool(const std::string&)>& taken);

} // namespace qn_editor
