/*
 * Keeps the application's list of style sets and applies settings to the front document. The list
 * holds names and files, not settings: each lookup or comparison reads and parses the file again,
 * so edited files count without a rescan. Initialize and updateStyleSetList both go through
 * loadStyleSetList and call onListChanged only after a scan that worked.
 */
#include "app/CStyleSetManager.h"

#include "app/StyleSetTarget.h"
#include "app/UserDataFolder.h"
#include "foundation/Alerts.h"

bool CStyleSetManager::Initialize() {
    // Without a user data folder there are no style sets (that is told at start).
    if (UserDataPath("StyleSets").empty()) {
        // The list is emptied without an alert or a call of onListChanged.
        mList.clear();
        return false;
    }
    if (loadStyleSetList()) {
        if (onListChanged) onListChanged();
        return true;
    }
    NoteAlertToUser(201, kMsgStyleSetsUnreadable);
    return false;
}

bool CStyleSetManager::loadStyleSetList() {
    // Scanned into a local list, so a failed scan leaves the previous mList in place.
    std::vector<StyleSetEntry> list;
    if (!ScanStyleSets(StyleSetFolder(), list)) return false;
    mList = std::move(list);
    return true;
}

void CStyleSetManager::updateStyleSetList() {
    if (loadStyleSetList() && onListChanged) onListChanged();
}

bool CStyleSetManager::getStyleSetInfoAt(int index, StyleSetEntry& out) const {
    if (index < 0 || index >= getCount()) return false;
    out = mList[std::size_t(index)];
    return true;
}

std::optional<EqStyleSettings> CStyleSetManager::ParseStyleSet(const std::string& text) {
    return ParseStyleSetText(text);
}

std::optional<EqStyleSettings> CStyleSetManager::SettingsOfStyleSet(const std::string& name) const {
    for (const StyleSetEntry& e : mList) {
        // The comparison is exact, unlike the folded one of the name dialogs: "notes" doesn't find
        // "Notes".
        if (e.name != name) continue;
        std::optional<std::string> text = ReadStyleSetFile(e.file);
        return text ? ParseStyleSet(*text) : std::nullopt;
    }
    return std::nullopt;
}

namespace {
// Takes an optional so that a failed parse or lookup can be passed straight in; it then returns
// false, as it does without a front document.
bool applyToFront(const std::optional<EqStyleSettings>& settings) {
    StyleSetTarget* front = FrontStyleSetTarget();
    if (!settings || !front) return false;
    return ApplyStyleSettings(*front, *settings);
}
} // namespace

bool CStyleSetManager::setStyleSetWithContent(const std::string& text) { return applyToFront(ParseStyleSet(text)); }

bool CStyleSetManager::setStyleSetWithName(const std::string& name) { return applyToFront(SettingsOfStyleSet(name)); }

bool CStyleSetManager::setDefaultStyleSet() { return applyToFront(EqStyleSettings::FromDefaults()); }

bool CStyleSetManager::setFactoryStyleSet() { return applyToFront(EqStyleSettings::FromFactory()); }

bool CStyleSetManager::isSameStyleSetting(const EqStyleSettings& settings) {
    StyleSetTarget* front = FrontStyleSetTarget();
    CEqn* ed = front ? StyleSetEquation(*front) : nullptr;
    return ed && SameStyleTables(EqStyleSettings::FromEquation(*ed), settings);
}

int CStyleSetManager::checkMarkStyleSet(const std::function<void(int, bool)>& mark, int defaultItem) const {
    StyleSetTarget* front = FrontStyleSetTarget();
    CEqn* ed = front ? StyleSetEquation(*front) : nullptr;
    if (!ed || !mark) return 0;
    const EqStyleSettings now = EqStyleSettings::FromEquation(*ed);
    int first = 0;
    bool defaultMatched = false;
    // Runs from the last entry to the first, so `first` ends as the lowest match. With matches at
    // indexes 3 and 1, the items are 8 and then 6, and 6 is returned unless defaultItem is 8.
    for (int i = getCount() - 1; i >= 0; --i) {
        std::optional<std::string> text = ReadStyleSetFile(mList[std::size_t(i)].file);
        std::optional<EqStyleSettings> s = text ? ParseStyleSet(*text) : std::nullopt;
        // A style set that can't be read or parsed is passed over without a call of `mark`.
        if (!s) continue;
        const int item = i + kFirstStyleSetItem;
        const bool same = SameStyleSettings(now, *s);
        mark(item, same);
        if (same) {
            first = item;
            if (item == defaultItem) defaultMatched = true;
        }
    }
    return defaultMatched ? defaultItem : first;
}
