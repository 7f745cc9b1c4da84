#pragma once
// Indexed string lists: numbered lists of message texts kept as data files
// "strings/<list>.txt".  One text a line: its index (from 1), one blank or
// tab, the text; in a text "\n" stands for a line break, "\t" for a tab,
// "\\" for a backslash and "\s" for a blank (useful at the end).  Empty lines
// and lines that start with "#" are skipped; indexes without a line give
// empty texts.  Texts are UTF-8 in the files and are handed out as Mac Roman
// bytes, the engine's encoding.
//
// Lists in use: 200 interface words, 201 general messages, 203 import and
// paste messages, 204 update-check texts, 221 menu texts, 2310 web addresses.
#include <initializer_list>
#include <string>
#include <string_view>

namespace qn {

// Text `index` (from 1) of list `list`; empty when the list or the index does
// not exist.  Lists are read once and kept.
std::string stringListText(unsigned short list, unsigned short index);

// Number of texts in the list (0 when it does not exist).
int stringListCount(unsigned short list);

// Fills a list text used as a format: each "%s" takes the next argument
// (nothing once they run out), "%%" gives "%", anything else is copied as it
// is.  Texts from data files are never handed to printf as formats; show the
// result with say_alert("%s", text).
std::string fillStringListFormat(std::string_view format, std::initializer_list<std::string_view> args);

// Forgets the lists read so far (tests that change the data directory).
void clearStringListCache();

} // namespace qn

// The text as a length-prefixed string (at most 255 bytes); an empty text for
// a missing list or index.  Nothing for a null output.
void GetIndString(unsigned char* out, short list, short index);
