#pragma once
// The menu bar, built from a menu data file "menus/<id>.menu" (in titles
// and item texts '&' marks the letter Alt chooses it with, "&&" is a '&'):
//
//   menu 129 "File"            a menu of the bar (ID, title)
//     item "New" 2 Cmd-N       text, command number (0: none), key equivalent
//     -                        a separator
//     submenu 25001            the menu with that ID as a submenu
//   menu 25001 "Recent" hidden a menu not shown in the bar itself
//
// Every document window gets a Qt menu bar holding the same menus.  Before a
// menu opens, before a key press is matched against the items' shortcuts,
// and on idle when something asked for it, the status of each item's command
// is asked of the target commander's chain.
#include "platform/framework/LMenu.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class AppEventFilter;
class QMainWindow;
struct KeyEvent;

// The menus' application-wide key filters (the composition root installs
// them): before a shortcut is matched, the status of the items that use its
// key is asked for, so that a shortcut always acts on the current status;
// Escape in a menu of the bar gives the keyboard back to where it was
// before the menu opened.
AppEventFilter& MenuShortcutStatusFilter();
AppEventFilter& MenuEscapeKeyFilter();

class LMenuBar {
public:
    // Reads "menus/<barID>.menu" from the data folders; throws FrameworkError on a missing or bad file.
    explicit LMenuBar(ResIDT barID);
    // Builds from the text of a menu data file (tests); throws FrameworkError when it is bad.
    LMenuBar(ResIDT barID, const std::string& text);
    ~LMenuBar();

    static LMenuBar* GetCurrentMenuBar() { return sCurrent; }

    LMenu* FetchMenu(ResIDT menuID) const;
    const std::vector<LMenu*>& GetBarMenus() const { return mBarMenus; }
    // Adds a menu made by code (taken over); shown in the bar when `inBar`.
    LMenu* InstallMenu(std::unique_ptr<LMenu> menu, bool inBar);
    // Removes and deletes a menu made by code (a menu that holds it as a
    // submenu loses that item with it); false when the bar has no such menu.
    bool RemoveMenu(ResIDT menuID);
    // Finds the first item with this command in any menu (the menus by
    // their IDs, the items in order), through a table of every command's
    // first item, made again when the menus changed.
    bool FindItemForCommand(CommandT command, LMenu*& outMenu, int& outItem) const;
    // The command of the item whose key equivalent matches the key press; 0 when none.
    CommandT FindKeyCommand(const KeyEvent& key) const;
    // Makes the Qt actions of a menu of this bar and of the menus that hold
    // it, so that its key equivalents reach the windows; false when the menu
    // is not this bar's.
    bool MakeItemsOf(LMenu& menu);
    // Makes, once, the actions of every menu holding an item with a key
    // equivalent (and of the menus holding those): run at the first key
    // press with Ctrl, Alt or Meta, since Qt matches a key press against
    // the shortcuts in more than one form (shifted, other keyboard layouts).
    // A key equivalent given to a menu later makes its menu at once.
    void MakeKeyedMenus();
    bool KeyedMenusMade() const { return mKeyedMenusMade; }

    // Gives a window the bar's menus.
    void InstallInto(QMainWindow* window);

    // Asks the commander chain for the status of each item of the menu.
    void UpdateMenu(LMenu& menu);
    // Asks for the status of one item.
    void UpdateItem(LMenu& menu, int item);
    // Asks for the status of every item whose key equivalent uses this Qt
    // key (any modifiers), making the actions of its menu first: run before
    // a key press is matched against the shortcuts.  Answers how many items
    // were refreshed.
    int UpdateItemsForKey(int qtKey);
    void UpdateMenus();
    // Marks the status as stale; UpdateIfNeeded refreshes it (the loop calls it on idle).
    static void SetUpdateCommandStatus() { sUpdateNeeded = true; }
    static bool UpdateCommandStatusNeeded() { return sUpdateNeeded; }
    static void UpdateIfNeeded();
    // While held, UpdateIfNeeded leaves the stale status for later: a start
    // holds it until its first window is drawn.  A menu that opens, or a key
    // matched against the shortcuts, still asks for the status it shows.
    static void HoldUpdates(bool held) { sUpdatesHeld = held; }

    // Sends a menu command to the target commander (the top commander when
    // there is no target), refusing it when its status says disabled.
    static bool DispatchMenuCommand(CommandT command);

private:
    void build(const std::string& text, const std::string& origin);
    bool makeItemsOf(LMenu& menu, int depth);

    ResIDT mBarID;
    std::map<ResIDT, std::unique_ptr<LMenu>> mMenus;
    // Every command's first item, as FindItemForCommand looks for it, and the
    // menus' generation it was made at (0: to be made).
    struct ItemPlace {
        LMenu* menu = nullptr;
        int item = 0;
    };
    mutable std::unordered_map<CommandT, ItemPlace> mItemOfCommand;
    mutable std::uint64_t mItemTableGeneration = 0;
    std::vector<LMenu*> mBarMenus;
    bool mKeyedMenusMade = false;
    static LMenuBar* sCurrent;
    static bool sUpdateNeeded;
    static bool sUpdatesHeld;
};

// Runs a command or event handler and keeps framework errors and other
// exceptions from leaving the event loop: they are reported (ReportAbandoned)
// and the command is abandoned.  True when the handler finished.
bool RunGuarded(const char* what, const std::function<void()>& handler);
