#pragma once
// One menu: items with texts, command numbers, key equivalents, marks and
// enabling, over a QMenu.  Items are numbered from 1.  An item without a
// command number stands for its synthetic command (FrameworkTypes.h).
//
// The items are kept here; their Qt actions are made when the menu is first
// measured or shown, or when a key press needs one of its key equivalents
// (LMenuBar), so a start makes none of them.  The QMenu itself is made when
// a menu bar or a menu holding this one needs it.
#include "platform/framework/FrameworkTypes.h"

#include <QKeySequence>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QMenu;
class QAction;

class LMenu {
public:
    LMenu(ResIDT menuID, const std::string& title);
    ~LMenu();
    LMenu(const LMenu&) = delete;
    LMenu& operator=(const LMenu&) = delete;

    ResIDT GetMenuID() const { return mMenuID; }
    // A number no other menu of this run has (a menu made later at the same
    // address or with the same ID differs in it).
    std::uint64_t GetSerial() const { return mSerial; }
    std::string GetTitle() const;
    // Texts with a mnemonic: '&' before the letter Alt chooses it with (shown
    // underlined), "&&" for a '&' itself.  The other text calls take plain
    // text, and GetTitle/GetItemText answer the text without the mark.
    void SetTitleWithMnemonic(const std::string& title);
    void SetItemTextWithMnemonic(int item, const std::string& text);
    // The Qt menu with the actions of every item (made now when they are not).
    QMenu* GetQMenu();
    // The Qt menu as it is, made now without its items when it does not exist
    // (for a menu bar or a menu that holds this one).
    QMenu* GetQMenuShell();
    // Makes the Qt actions of the items, once.  A key equivalent fires only
    // while the menus holding this one have made theirs (LMenuBar::MakeItemsOf).
    void MakeItems();
    bool ItemsMade() const { return mItemsMade; }

    int CountItems() const { return int(mItems.size()); }
    // Appends an item; `key` is a key equivalent such as "Cmd-N" or "Cmd-Shift-Z" (empty: none).
    void AppendCommand(const std::string& text, CommandT command, const std::string& key = {});
    // Inserts an item after item `afterItem` (0: at the top; past the end: at the end).
    void InsertCommand(const std::string& text, CommandT command, int afterItem);
    void AppendSeparator();
    void AppendSubMenu(LMenu* sub);
    void RemoveItem(int item);
    void RemoveAllItems();

    // 1-based index of the first item with this command; 0 when none.
    int IndexFromCommand(CommandT command) const;
    // A number that changes whenever an item of any menu comes or goes or
    // its command changes, and when a menu is made or goes: what is kept
    // about where the menus' commands stand is made again once it differs.
    static std::uint64_t CommandsGeneration();
    // The item's command (its synthetic command when it has none; 0 for
    // separators and bad indexes).
    CommandT CommandFromIndex(int item) const;
    void SetCommand(int item, CommandT command);
    std::string GetItemText(int item) const;
    void SetItemText(int item, const std::string& text);
    bool IsItemEnabled(int item) const;
    void SetItemEnabled(int item, bool enabled);
    std::uint16_t GetItemMark(int item) const;
    void SetItemMark(int item, std::uint16_t mark);
    std::string GetKeyEquivalent(int item) const;
    void SetKeyEquivalent(int item, const std::string& key);
    // Whether the item's key equivalent repeats while it is held (it does unless told).
    void SetItemAutoRepeat(int item, bool repeats);
    // A text and a number the code that filled the menu keeps with an item
    // (empty and 0 unless set); they go with the item when it is removed.
    const std::string& GetItemData(int item) const;
    void SetItemData(int item, std::string data);
    std::int32_t GetItemRefCon(int item) const;
    void SetItemRefCon(int item, std::int32_t value);
    bool IsSeparator(int item) const;
    LMenu* GetSubMenu(int item) const;

    // Parses a key equivalent text into a key sequence ("Cmd" = Ctrl,
    // "Opt" = Alt, "Ctrl" = Meta); an empty sequence when it does not parse.
    static QKeySequence KeyFromText(const std::string& key);

private:
    struct Item {
        QAction* action = nullptr; // made with the menu's items
        QString text;              // as shown, with its mnemonic mark
        CommandT command = 0;
        std::uint16_t mark = 0;
        bool checkable = false;
        bool enabled = true;
        bool autoRepeat = true;
        std::string key;
        LMenu* sub = nullptr;
        bool separator = false;
        std::string data;
        std::int32_t refCon = 0;
    };
    void makeAction(Item& it, QAction* before);
    bool valid(int item) const { return item >= 1 && item <= int(mItems.size()); }

    ResIDT mMenuID;
    std::uint64_t mSerial;
    QString mTitle;
    std::unique_ptr<QMenu> mMenu;
    bool mItemsMade = false;
    std::vector<Item> mItems;
};
