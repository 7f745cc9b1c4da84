#pragma once
// The text of the Keyboard Shortcuts dialog: every shortcut of the menu bar,
// grouped by menu, then the editor's own keys (templates, the two-key
// sequences, moving and selecting) from the data file
// "shortcuts/shortcuts.txt".
#include <string>

class LMenuBar;

std::string ShortcutListText(const LMenuBar* bar);
