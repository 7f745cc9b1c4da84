#include "ui/UserItems.h"

#include "actions/ActionHooks.h"
#include "foundation/Alerts.h"
#include "ui/PaletteGeometry.h"

#include <algorithm>

namespace qn_palette {

namespace {
// String list 201: the note for an item that is already registered.
constexpr unsigned short kMessageList = 201;
constexpr unsigned short kAlreadyRegistered = 55;
} // namespace

UserItems& UserItems::Shared() {
    static UserItems items;
    return items;
}

std::optional<UserItem> UserItems::At(int n) const {
    if (n < 0 || n >= Count()) return std::nullopt;
    return mItems[std::size_t(n)];
}

bool UserItems::Contains(int palette, int item) const {
    return std::any_of(mItems.begin(), mItems.end(),
                       [&](const UserItem& u) { return u.palette == palette && u.item == item; });
}

AddResult UserItems::Insert(int palette, int item, int position) {
    if (!IsUsableItem(palette, item)) return AddResult::Refused;
    if (Count() >= kMaxUserItems) return AddResult::Full;
    if (Contains(palette, item)) return AddResult::Duplicate;
    if (position < 0 || position > Count()) position = Count();
    mItems.insert(mItems.begin() + position, UserItem{palette, item});
    changed();
    return AddResult::Added;
}

bool UserItems::Remove(int n) {
    if (n < 0 || n >= Count()) return false;
    mItems.erase(mItems.begin() + n);
    changed();
    return true;
}

bool UserItems::Move(int from, int slot) {
    if (from < 0 || from >= Count() || slot < 0 || slot > Count()) return false;
    if (slot == from || slot == from + 1) return false;
    UserItem moving = mItems[std::size_t(from)];
    mItems.erase(mItems.begin() + from);
    if (slot > from) --slot;
    mItems.insert(mItems.begin() + slot, moving);
    changed();
    return true;
}

void UserItems::Clear() {
    if (mItems.empty()) return;
    mItems.clear();
    changed();
}

int UserItems::Assign(const std::vector<UserItem>& items) {
    mItems.clear();
    int dropped = 0;
    for (const UserItem& u : items) {
        if (!IsUsableItem(u.palette, u.item) || Contains(u.palette, u.item) || Count() >= kMaxUserItems) {
            ++dropped;
            continue;
        }
        mItems.push_back(u);
    }
    changed();
    return dropped;
}

void UserItems::AddListener(void* owner, std::function<void()> f) { mListeners.emplace_back(owner, std::move(f)); }

void UserItems::RemoveListener(void* owner) {
    mListeners.erase(std::remove_if(mListeners.begin(), mListeners.end(),
                                    [owner](const auto& l) { return l.first == owner; }),
                     mListeners.end());
}

void UserItems::changed() {
    auto listeners = mListeners;
    for (auto& l : listeners) l.second();
}

bool RegisterUserItem(int palette, int item, int position) {
    switch (UserItems::Shared().Insert(palette, item, position)) {
    case AddResult::Added: return true;
    case AddResult::Duplicate: NoteAlertToUser(kMessageList, kAlreadyRegistered); return false;
    case AddResult::Full:
    case AddResult::Refused: SysBeep(1); return false;
    }
    return false;
}

void InstallUserItemLookup() {
    qn_actions::hooks().userToolbarItem = [](long index) -> std::optional<std::pair<long, long>> {
        if (index < 0 || index > 0x7FFFFFFF) return std::nullopt;
        auto u = UserItems::Shared().At(int(index));
        if (!u) return std::nullopt;
        return std::make_pair(long(u->palette), long(u->item));
    };
}

} // namespace qn_palette
