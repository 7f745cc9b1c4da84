// The class-wide hot-key and macro lists of the editor.
#include "editor/EditorHotKeys.h"

#include <algorithm>

namespace qn_editor {

// Scans from the front, so the earliest of several equal keys wins; `index` is left untouched when
// nothing matches.
bool HotKeyList::Search(const HOTKEY& key, unsigned& index) const {
    for (size_t i = 0; i < m_Keys.size(); ++i)
        if (m_Keys[i] == key) {
            index = unsigned(i);
            return true;
        }
    return false;
}

// The three vectors are parallel, so each change must hit the same position in all of them, or
// keys would pair with the wrong items and pictures.
bool HotKeyList::Insert(unsigned i, const HOTKEY& key, PaletteItemRef item, std::string picture) {
    if (i > m_Keys.size()) return false;
    m_Keys.insert(m_Keys.begin() + long(i), key);
    m_Items.insert(m_Items.begin() + long(i), item);
    m_Pictures.insert(m_Pictures.begin() + long(i), std::move(picture));
    return true;
}

// Unlike Insert, refuses i equal to Count(), since no entry stands there to erase.
bool HotKeyList::Delete(unsigned i) {
    if (i >= m_Keys.size()) return false;
    m_Keys.erase(m_Keys.begin() + long(i));
    m_Items.erase(m_Items.begin() + long(i));
    m_Pictures.erase(m_Pictures.begin() + long(i));
    return true;
}

bool HotKeyList::SearchItem(int32_t palette, int32_t item, unsigned* index) const {
    for (size_t i = 0; i < m_Items.size(); ++i)
        if (m_Items[i].palette == palette && m_Items[i].item == item) {
            if (index) *index = unsigned(i);
            return true;
        }
    return false;
}

// A macro whose modifiers are 0 has no hot key and is passed over, even if `key` equals it.
bool MacroList::Search(const HOTKEY& key, unsigned& index) const {
    for (size_t i = 0; i < m_Items.size(); ++i)
        if (m_Items[i].key.modifiers != 0 && m_Items[i].key == key) {
            index = unsigned(i);
            return true;
        }
    return false;
}

// The list is created on the first call, and each later call returns the same object.
HotKeyList& buttonHotKeys() {
    static HotKeyList list;
    return list;
}

MacroList& macroHotKeys() {
    static MacroList list;
    return list;
}

std::vector<unsigned char>& menuCommandKeys() {
    static std::vector<unsigned char> keys;
    return keys;
}

std::vector<unsigned char>& hotKeyCodes() {
    static std::vector<unsigned char> codes;
    return codes;
}

qn::Installed<std::vector<KeyCodeCharacter>>& keyCodeMap() {
    static qn::Installed<std::vector<KeyCodeCharacter>> map;
    return map;
}

// Writes `out` only when it returns true.
bool get_hotkey(const EventRecord* ev, HOTKEY& out) {
    if (!ev) return false;
    // Keeps the Command, Shift, Option and Control bits and drops others such as Caps Lock: 0x0500
    // becomes 0x0100.
    uint32_t mods = ev->modifiers & 0x1B00u;
    if (mods == 0) return false;
    // The key code is the second lowest byte of the message and the character the lowest: 0x0C71
    // gives code 0x0C and character 0x71.
    unsigned char code = static_cast<unsigned char>((ev->message >> 8) & 0xFF);
    // A map with entries decides alone; hotKeyCodes is consulted only when the map is empty.
    if (const std::vector<KeyCodeCharacter>& map = keyCodeMap().get(); !map.empty()) {
        for (const KeyCodeCharacter& k : map)
            if (k.keyCode == code) {
                out.modifiers = mods;
                out.keyCode = code;
                out.charCode = k.character;
                return true;
            }
        return false;
    }
    const auto& known = hotKeyCodes();
    if (!known.empty() && std::find(known.begin(), known.end(), code) == known.end()) return false;
    out.modifiers = mods;
    out.keyCode = code;
    out.charCode = static_cast<unsigned char>(ev->message & 0xFF);
    return true;
}

} // namespace qn_editor
