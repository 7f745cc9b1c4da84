#pragma once
// The class-wide lists of the editor: hot keys of palette buttons and the
// macros (name, hot key, QNF text, picture), and the key-code map that gives
// a hot key its character.  The application fills them at start and saves
// them at quit; the editor reads them.
#include <string>
#include <vector>

#include "editor/EditorTypes.h"

namespace qn_editor {

class HotKeyList {
public:
    // The index of the entry whose hot key (modifiers and key code) equals `key`.
    bool Search(const HOTKEY& key, unsigned& index) const;
    void Append(const HOTKEY& key) { m_Keys.push_back(key); }
    unsigned Count() const { return unsigned(m_Keys.size()); }
    void Clear() { m_Keys.clear(); }
    // Entry i (checked: an index outside the list throws std::out_of_range).
    const HOTKEY& At(unsigned i) const { return m_Keys.at(i); }
    void Set(unsigned i, const HOTKEY& key) { m_Keys.at(i) = key; }

protected:
    std::vector<HOTKEY> m_Keys;
};

struct Macro {
    HOTKEY key;
    std::string qnf;
    std::string picture;
    std::string name; // at most 255 bytes
};

class MacroList {
public:
    bool Search(const HOTKEY& key, unsigned& index) const;
    void Append(Macro m) { m_Items.push_back(std::move(m)); }
    unsigned Count() const { return unsigned(m_Items.size()); }
    const Macro& At(unsigned i) const { return m_Items.at(i); }
    // Gives macro i another hot key (nothing for an index outside the list).
    void SetKey(unsigned i, const HOTKEY& key) {
        if (i < m_Items.size()) m_Items[i].key = key;
    }
    void Remove(unsigned i) { m_Items.erase(m_Items.begin() + long(i)); }
    void Clear() { m_Items.clear(); }

private:
    std::vector<Macro> m_Items;
};

HotKeyList& buttonHotKeys();
MacroList& macroHotKeys();

// The characters of the menu bar's command keys (the application sets them).
std::vector<unsigned char>& menuCommandKeys();
// Key codes the key-code map knows; a key event outside it makes no hot key.
// Empty: every key code is known.
std::vector<unsigned char>& hotKeyCodes();
// A hot key from a key event: false without any of Command, Shift, Option
// and Control, or for a key code the map does not know.
bool get_hotkey(const EventRecord* event, HOTKEY& out);

} // namespace qn_editor
