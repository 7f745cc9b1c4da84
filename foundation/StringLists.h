#pragma once
// Indexed string lists: numbered lists of message texts kept as data files
// "strings/<list>.txt".  One text a line, the first line being index 1; in a
// line, "\n" stands for a line break, "\t" for a tab and "\\" for a backslash.
// Lines that start with "#" are comments and take no index.  Texts are UTF-8
// in the files and are handed out as Mac Roman bytes, the engine's encoding.
//
// Lists in use: 200 interface words, 201 general messages, 203 import and
// paste messages, 204 update-check texts, 221 menu texts, 2310 web addresses.
#include <string>

namespace qn {

// Text `index` (from 1) of list `list`; empty when the list or the index does
// not exist.  Lists are read once and kept.
std::string stringListText(unsigned short list, unsigned short index);

// Number of texts in the list (0 when it does not exist).
int stringListCount(unsigned short list);

// Forgets the lists read so far (tests that change the data directory).
void clearStringListCache();

} // namespace qn

// The text as a length-prefixed string (at most 255 bytes); an empty text for
// a missing list or index.  Nothing for a null output.
void GetIndString(unsigned char* out, short list, short index);
