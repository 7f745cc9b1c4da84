#pragma once
// The key-code map: which keys can form a hot key and the character shown
// for each.  Stored as an 'htky' block (big-endian): a count n, then n
// entries of 8 bytes (key code, character, four unused bytes, a 16-bit
// number not read); the block is exactly 4 + 8 n bytes long.
#include "editor/EditorHotKeys.h"

#include <cstddef>
#include <optional>
#include <vector>

// Reads an 'htky' block; nothing when its length is not 4 + 8 n.  A key
// code listed twice keeps its first character (the lookup takes the first).
std::optional<std::vector<qn_editor::KeyCodeCharacter>> ReadKeyCodeMap(const unsigned char* data, std::size_t size);
std::vector<unsigned char> MakeKeyCodeMap(const std::vector<qn_editor::KeyCodeCharacter>& map);
// The map of the standard layout: letters (shown upper-case), digits and the
// other printing keys with their characters; the space bar, Delete, Forward
// Delete, Home, End, Page Up, Page Down, the arrows and F1 to F15, which show
// no character.
std::vector<qn_editor::KeyCodeCharacter> FactoryKeyCodeMap();
