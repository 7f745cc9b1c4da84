#pragma once
// Text that goes into PostScript documents from outside (titles, style-set
// names, colour and font names) made safe for the place it goes: string
// literals, names and structuring-comment values.
#include <string>
#include <string_view>

namespace qn::exporter {

// The bytes as the inside of a PostScript string literal: "(", ")" and "\"
// escaped with "\", every byte outside printable ASCII as a three-digit octal
// escape.  The result never holds a line end.
std::string ps_string_body(std::string_view text);

// A PostScript name (without its "/"): only the characters that may stand in
// a name; every other byte is dropped.  Never empty: "Unnamed" stands for a
// name with no usable character.  At most 127 characters.
std::string ps_name(std::string_view text);

// A value for a structuring comment: CR and LF (and every other control
// byte) removed, cut to `limit` bytes, so that the comment stays one line.
std::string dsc_value(std::string_view text, size_t limit = 200);

// A float as "%.3f" text in the C locale ("-0.000" written "0.000").
std::string ps_number(double value);
// The same appended to `out`, without a formatter call for the usual sizes.
void append_ps_number(std::string& out, double value);

} // namespace qn::exporter
