#pragma once
// A hot key as the lists and menus show it.
#include "editor/EditorTypes.h"

#include <string>

// The text of a hot key ("Ctrl+Shift+5"); empty for an empty key.
std::string HotKeyText(const HOTKEY& key);
