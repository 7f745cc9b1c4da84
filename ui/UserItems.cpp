/*
 * Keeps the ordered palette items of the user toolbar, with the editor's button hot-key list as
 * the only storage. Insert and Assign let an item in only if it is usable, not yet present and
 * within the limit, and fetch its picture on the way. Changes made through this class end in
 * changed(), which runs the listeners after the list has been altered. RegisterUserItem adds
 * feedback for the user to Insert, and the installed hook reads the same shared list by position.
 */
#include "ui/UserItems.h"

#include "actions/ActionHooks.h"
#include "foundation/Alerts.h"
#include "editor/EditorHotKeys.h"
#include "ui/MacroServices.h"
#include "ui/PaletteGeometry.h"

#include <algorithm>

namespace qn_palette {

namespace {
// String list 201: the note for an item that is already registered.
constexpr unsigned short kUserItemMessages = 201;
constexpr unsigned short kAlreadyRegistered = 55;
} // namespace

UserItems& UserItems::Shared() {
    static UserItems items;
    return items;
}

// The items are the entries of the editor's palette-button list, so that
// hot key i and the picture kept for it belong to user-toolbar button i.
namespace {
qn_editor::HotKeyList& entries() { return qn_editor::buttonHotKeys(); }
} // namespace

int UserItems::Count() const { return int(entries().Count()); }

std::optional<UserItem> UserItems::At(int n) const {
    if (n < 0 || n >= Count()) return std::nullopt;
    const qn_editor::PaletteItemRef& r = entries().ItemAt(unsigned(n));
    return UserItem{int(r.palette), int(r.item)};
}

bool UserItems::Contains(int palette, int item) const { return entries().SearchItem(palette, item); }

AddResult UserItems::Insert(int palette, int item, int position) {
    if (!IsUsableItem(palette, item)) return AddResult::Refused;
    // The order of the checks picks the result: a duplicate offered to a full list is reported as
    // Full, so RegisterUserItem beeps instead of showing the note.
    if (Count() >= kMaxUserItems) return AddResult::Full;
    if (Contains(palette, item)) return AddResult::Duplicate;
    if (position < 0 || position > Count()) position = Count();
    std::string picture = PaletteItemPicture(palette, item).value_or(std::string());
    entries().Insert(unsigned(position), HOTKEY{}, {palette, item}, std::move(picture));
    changed();
    return AddResult::Added;
}

bool UserItems::Remove(int n) {
    if (n < 0 || n >= Count()) return false;
    entries().Delete(unsigned(n));
    changed();
    return true;
}

bool UserItems::Move(int from, int slot) {
    if (from < 0 || from >= Count() || slot < 0 || slot > Count()) return false;
    // Slots are counted with the item still in place, so for item 1 both slot 1 and slot 2 mean
    // where it already is.
    if (slot == from || slot == from + 1) return false;
    // The entry moves whole: its hot key and picture go with it.
    const HOTKEY key = entries().At(unsigned(from));
    // Taken as a copy, because the Delete below removes the entry it is read from.
    const qn_editor::PaletteItemRef item = entries().ItemAt(unsigned(from));
    std::string picture = entries().PictureAt(unsigned(from));
    entries().Delete(unsigned(from));
    // Deleting moves later entries down by one. In A B C D E, moving item 1 to slot 4 deletes B,
    // lowers the slot to 3 and gives A C D B E.
    if (slot > from) --slot;
    entries().Insert(unsigned(slot), key, item, std::move(picture));
    changed();
    return true;
}

void UserItems::Clear() {
    if (Count() == 0) return;
    entries().Clear();
    changed();
}

int UserItems::Assign(const std::vector<UserItem>& items) {
    // Emptying first means that duplicates and the limit are judged only against items accepted in
    // this call; the old hot keys go too.
    entries().Clear();
    int dropped = 0;
    for (const UserItem& u : items) {
        if (!IsUsableItem(u.palette, u.item) || Contains(u.palette, u.item) || Count() >= kMaxUserItems) {
            ++dropped;
            continue;
        }
        entries().Append(HOTKEY{}, {u.palette, u.item}, PaletteItemPicture(u.palette, u.item).value_or(std::string()));
    }
    changed();
    return dropped;
}

std::vector<UserItem> UserItems::Items() const {
    std::vector<UserItem> out;
    for (int n = 0; n < Count(); ++n) out.push_back(*At(n));
    return out;
}

void UserItems::AddListener(void* owner, std::function<void()> f) { mListeners.emplace_back(owner, std::move(f)); }

void UserItems::RemoveListener(void* owner) {
    mListeners.erase(std::remove_if(mListeners.begin(), mListeners.end(),
                                    [owner](const auto& l) { return l.first == owner; }),
                     mListeners.end());
}

void UserItems::changed() {
    // The loop runs over a copy, so a callback may add or remove listeners without upsetting it;
    // such a change counts from the next round.
    auto listeners = mListeners;
    for (auto& l : listeners) l.second();
}

bool RegisterUserItem(int palette, int item, int position) {
    switch (UserItems::Shared().Insert(palette, item, position)) {
    case AddResult::Added: return true;
    case AddResult::Duplicate: NoteAlertToUser(kUserItemMessages, kAlreadyRegistered); return false;
    case AddResult::Full:
    case AddResult::Refused: SysBeep(1); return false;
    }
    return false;
}

void InstallUserItemLookup() {
    qn_actions::hooks().userToolbarItem = [](long index) -> std::optional<std::pair<long, long>> {
        // Checked before narrowing to int, so that a large index cannot wrap round to a valid
        // position.
        if (index < 0 || index > 0x7FFFFFFF) return std::nullopt;
        auto u = UserItems::Shared().At(int(index));
        if (!u) return std::nullopt;
        return std::make_pair(long(u->palette), long(u->item));
    };
}

} // namespace qn_palette
