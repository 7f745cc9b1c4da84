#pragma once
// The application's list of style sets, and applying a style set (by text
// or by name), the user defaults or the factory settings to the front
// document.  Every application is one undoable step of the document.
#include "app/StyleSetFiles.h"
#include "app/StyleSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class StyleSetTarget;

// Message 79 of list 201: the style sets could not be read.
inline constexpr unsigned short kMsgStyleSetsUnreadable = 79;
// The first style set's item in the toolbar's style-set pop-up.
inline constexpr int kFirstStyleSetItem = 5;

class CStyleSetManager {
public:
    // Scans the folder; when that fails tells the user and returns false.
    bool Initialize();
    // Rescans the folder; false when it cannot be found, made or read.
    bool loadStyleSetList();
    // Rescans, and when that worked tells whoever shows the list.
    void updateStyleSetList();
    int getCount() const { return int(mList.size()); }
    bool getStyleSetInfoAt(int index, StyleSetEntry& out) const;
    const std::vector<StyleSetEntry>& List() const { return mList; }

    // The settings a style-set text holds, parsed afresh (every parse starts
    // from the current defaults, arrow heads included); nullopt when the
    // text does not parse.
    static std::optional<EqStyleSettings> ParseStyleSet(const std::string& text);
    // The settings of the listed style set of that name (exact, case-sensitive).
    std::optional<EqStyleSettings> SettingsOfStyleSet(const std::string& name) const;

    // Apply to the front document; false when nothing changed.
    bool setStyleSetWithContent(const std::string& text);
    bool setStyleSetWithName(const std::string& name);
    bool setDefaultStyleSet();
    bool setFactoryStyleSet();

    // Whether the front document's settings equal these (false without one).
    static bool isSameStyleSetting(const EqStyleSettings& settings);
    // Marks the style sets equal to the front document's settings: `mark` is
    // called for every style set's item (list index + kFirstStyleSetItem).
    // Returns `defaultItem` when that one matched, else the first match's
    // item, else 0.
    int checkMarkStyleSet(const std::function<void(int item, bool checked)>& mark, int defaultItem) const;

    // Called after a successful rescan (the toolbar rebuilds its pop-up).
    std::function<void()> onListChanged;

private:
    std::vector<StyleSetEntry> mList;
};
