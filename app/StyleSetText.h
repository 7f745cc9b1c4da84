#pragma once
// The text of a style set, apart from where it is kept: the settings it
// holds, and the name its settings block carries.  Nothing here touches the
// file system or needs Unicode tables, so that hostile style-set texts can be
// tried on these functions alone.
#include "app/StyleSettings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Longest style-set name, in characters (UTF-16 code units, as a text field counts them).
inline constexpr std::size_t kMaxStyleSetNameChars = 63;
// Largest style-set file that is read (real ones are some kilobytes).
inline constexpr std::uintmax_t kMaxStyleSetFileBytes = 1u << 20;

// The settings a style-set text holds, parsed afresh (every parse starts from
// the current defaults, arrow heads included); nullopt when the text is
// empty, too large or does not parse.
std::optional<EqStyleSettings> ParseStyleSetText(const std::string& text);
// The name a style-set text carries, when it carries an acceptable one.
std::optional<std::string> StyleSetNameInText(const std::string& text);
// Why a name cannot be a style set's name, or nothing when it can.
std::optional<std::string> RefuseStyleSetName(const std::string& name);
// `text` with its style-set name replaced by `name`.
std::string WithStyleSetName(const std::string& text, const std::string& name);
