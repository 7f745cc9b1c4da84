#pragma once
// The palette items registered on the user toolbar, in their order (the
// entries of the editor's palette-button list, which also hold each item's
// hot key and picture): a
// palette number and an item number each, checked on the way in (0 <=
// palette <= 35, 0 <= item < the palette's count, not an empty cell), at most
// 100.  The user toolbar shows them; the editor's user-item entry (EUser)
// reads them by position through the action hooks.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qn_palette {

struct UserItem {
    int palette = 0;
    int item = 0;
};

enum class AddResult { Added, Duplicate, Full, Refused };

class UserItems {
public:
    static UserItems& Shared();

    int Count() const;
    std::optional<UserItem> At(int n) const;
    bool Contains(int palette, int item) const;
    // Inserts at `position` (appends when it is past the end or negative).
    AddResult Insert(int palette, int item, int position);
    AddResult Append(int palette, int item) { return Insert(palette, item, -1); }
    bool Remove(int n);
    // Moves item `from` before drop slot `slot` (0..Count); dropping an item
    // on its own slot or the slot after it moves nothing (false).
    bool Move(int from, int slot);
    void Clear();
    // Replaces the list with checked entries (items that fail the checks are
    // left out); the number left out.
    int Assign(const std::vector<UserItem>& items);
    std::vector<UserItem> Items() const;

    // Called after every change.
    void AddListener(void* owner, std::function<void()> f);
    void RemoveListener(void* owner);

private:
    void changed();
    std::vector<std::pair<void*, std::function<void()>>> mListeners;
};

// Registers an item as the palettes do: a duplicate shows the note "This
// palette item is already on the user toolbar.", a full list or an unusable
// item beeps.  True when added.
bool RegisterUserItem(int palette, int item, int position = -1);

// Lets the editor's user-item entry find the items (installs the hook).
void InstallUserItemLookup();

} // namespace qn_palette
