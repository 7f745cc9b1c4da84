#pragma once
// The class-wide lists of the editor: hot keys of palette buttons and the
// macros (name, hot key, QNF text, picture), and the key-code map that gives
// a hot key its character.  The application fills them at start and saves
// them at quit; the editor reads them.
#include "foundation/Installed.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editor/EditorTypes.h"

namespace qn_editor {

// The palette item an entry of the palette-button list inserts: the
// palette (0 to 17 templates, 18 to 35 symbols) and the item within it.
struct PaletteItemRef {
    int32_t palette = -1;
    int32_t item = -1;
};

class HotKeyList {
public:
    // The index of the entry whose hot key (modifiers and key code) equals `key`.
    bool Search(const HOTKEY& key, unsigned& index) const;
    // Appends an entry: its hot key, the palette item it inserts and the
    // picture of its button (kept as stored bytes).
    void Append(const HOTKEY& key, PaletteItemRef item = {}, std::string picture = {}) {
        m_Keys.push_back(key);
        m_Items.push_back(item);
        m_Pictures.push_back(std::move(picture));
    }
    // Inserts an entry before position i (at the end for i = Count()); false outside.
    bool Insert(unsigned i, const HOTKEY& key, PaletteItemRef item, std::string picture);
    // Removes entry i; false outside the list.
    bool Delete(unsigned i);
    unsigned Count() const { return unsigned(m_Keys.size()); }
    void Clear() {
        m_Keys.clear();
        m_Items.clear();
        m_Pictures.clear();
    }
    // Entry i (checked: an index outside the list throws std::out_of_range).
    const HOTKEY& At(unsigned i) const { return m_Keys.at(i); }
    void Set(unsigned i, const HOTKEY& key) { m_Keys.at(i) = key; }
    const PaletteItemRef& ItemAt(unsigned i) const { return m_Items.at(i); }
    const std::string& PictureAt(unsigned i) const { return m_Pictures.at(i); }
    // Whether an entry inserts that palette item (its position in `index`).
    bool SearchItem(int32_t palette, int32_t item, unsigned* index = nullptr) const;

protected:
    std::vector<HOTKEY> m_Keys;
    std::vector<PaletteItemRef> m_Items;
    std::vector<std::string> m_Pictures;
};

struct Macro {
    HOTKEY key;
    std::string qnf;
    // The picture; empty for a macro read from a clip file, whose picture
    // stays in `pictureFile` until it is needed (see MacroPicture).
    std::string picture;
    std::string name; // at most 255 bytes
    std::string pictureFile;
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
    // Gives macro i another name (nothing for an index outside the list).
    void SetName(unsigned i, std::string name) {
        if (i < m_Items.size()) m_Items[i].name = std::move(name);
    }
    // Macro i's picture now lies in another file (nothing outside the list).
    void SetPictureFile(unsigned i, std::string file) {
        if (i < m_Items.size()) m_Items[i].pictureFile = std::move(file);
    }
    // Exchanges macros a and b; false when either lies outside the list.
    bool Swap(unsigned a, unsigned b) {
        if (a >= m_Items.size() || b >= m_Items.size()) return false;
        std::swap(m_Items[a], m_Items[b]);
        return true;
    }
    // The position of the first macro named exactly `name`, or -1.
    int GetSameNameIndex(const std::string& name) const {
        for (size_t i = 0; i < m_Items.size(); ++i)
            if (m_Items[i].name == name) return int(i);
        return -1;
    }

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
// One entry of the key-code map: a key code and the character shown for it.
struct KeyCodeCharacter {
    unsigned char keyCode;
    unsigned char character;
};
// The key-code map, installed by the shell.  When it has entries, a hot
// key's character is the one of the first entry with its key code and a key
// code without an entry makes no hot key; empty, the character typed is kept.
qn::Installed<std::vector<KeyCodeCharacter>>& keyCodeMap();
// A hot key from a key event: false without any of Command, Shift, Option
// and Control, or for a key code the map does not know.
bool get_hotkey(const EventRecord* event, HOTKEY& out);

} // namespace qn_editor
