#pragma once
// The Help menu's pages: the help page installed with the program
// ("help/index.html" among the data files), at the part each item names, or
// a web address.  An address of the Help menu's string list reads
// "help:<file>#<part>" for the installed page.
#include <string>

// Opens one address of the Help menu: the installed page (a note says so
// when it is missing) or a web address.  false when nothing was opened.
bool OpenHelpAddress(const std::string& address);
