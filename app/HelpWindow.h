#pragma once
// The help window: the help page installed with the program, shown inside
// the editor by a text browser, so that the Help menu works on a computer
// without a web browser.  There is one window; asking for another part of
// the page raises it, scrolled to that part.  Links within the page move
// in it; a web address in the page goes to the browser.
#include <filesystem>
#include <string>

class QTextBrowser;
class QWidget;

// The most a help page may hold.
inline constexpr std::size_t kMaxHelpPageBytes = 4 * 1024 * 1024;
// The window's title.
inline constexpr const char* kHelpWindowTitle = "Quillnote Deskmate Help";

// Shows `page` (a regular file of at most kMaxHelpPageBytes) at the part
// named `part` (an anchor of the page; empty for its top).  False, with the
// reason in `why`, when the page cannot be read.
bool ShowHelpPage(const std::filesystem::path& page, const std::string& part, std::string* why);

// The window and its browser while the window exists; null otherwise.
QWidget* HelpWindow();
QTextBrowser* HelpBrowser();
