#pragma once
// The Help menu's pages: the help page installed with the program
// ("help/index.html" among the data files), at the part each item names,
// shown in the editor's own help window, or a web address.  An address of the Help menu's string list reads
// "help:<file>#<part>" for the installed page.
#include <string>

// Opens one address of the Help menu: the installed page in the help window
// (a note says why when it cannot be shown) or a web address in the
// browser.  false when nothing was opened.
bool OpenHelpAddress(const std::string& address);
