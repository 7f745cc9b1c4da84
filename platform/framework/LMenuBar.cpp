/*
 * Builds menus from a text description, holds them, and carries commands between them and the
 * commander chain. build throws a FrameworkError at the first bad line; a finished bar becomes the
 * current one, which the key filters and menus use. Before a menu shows or a Ctrl, Alt or Meta
 * shortcut is matched, UpdateItem asks the target commander for the state of the items concerned.
 * A chosen item comes back through DispatchMenuCommand, which asks once more and then runs the
 * command. Calls into commanders go through RunGuarded, so a handler's exception is caught there.
 */
#include "platform/framework/LMenuBar.h"

#include "foundation/Alerts.h"
#include "foundation/TextConvert.h"
#include "platform/files/DataPaths.h"
#include "platform/framework/AppEventFilter.h"
#include "platform/framework/DataLines.h"
#include "platform/framework/Events.h"
#include "platform/framework/ExtensionButtonPicture.h"
#include "platform/framework/GuardedApplication.h"
#include "platform/framework/LCommander.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <functional>

using qn::framework::DataLine;
using qn::framework::ParseInt;

LMenuBar* LMenuBar::sCurrent = nullptr;
bool LMenuBar::sUpdateNeeded = true;
bool LMenuBar::sUpdatesHeld = false;

namespace {

// Qt fires a menu item's shortcut only while its action is enabled, and the
// enabled state is otherwise computed when a menu is about to show.  Before
// Qt matches a key press against the shortcuts it sends the focus widget a
// ShortcutOverride event; this filter sees that event first and asks the
// commander chain for the status of the items whose key equivalent uses the
// pressed key, so that a shortcut always acts on the current status.
class ShortcutStatusFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // sBusy keeps a key event that arrives while statuses are being asked from starting the
        // round again.
        if (event->type() == QEvent::ShortcutOverride && !sBusy) {
            auto* key = static_cast<QKeyEvent*>(event);
            const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            // Repeats of a held key are passed over, as the first press has already brought the
            // statuses up to date.
            if (mods && !key->isAutoRepeat()) {
                if (LMenuBar* bar = LMenuBar::GetCurrentMenuBar()) {
                    sBusy = true;
                    bar->MakeKeyedMenus();
                    bar->UpdateItemsForKey(key->key());
                    sBusy = false;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static inline bool sBusy = false;
};

// Escape in a menu of the bar closes it and, as Qt has it, leaves the bar
// holding the keyboard with the menu's title lit, where every letter opens
// or chooses a menu.  Here the keyboard goes back where it was before the
// menu opened (the equation), as a second Escape would give it back.
class MenuEscapeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape ||
            !qobject_cast<QMenu*>(watched))
            return QObject::eventFilter(watched, event);
        // The menu handles the key first (a submenu only closes).
        static_cast<QObject*>(watched)->event(event);
        // An open popup means a submenu was closed and its parent is still up, so the keyboard
        // stays there. Otherwise the bar gets the second Escape; an application filter sees that
        // one too but lets it through, since the bar is no QMenu.
        if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget());
            bar && !QApplication::activePopupWidget()) {
            QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &leave);
        }
        // The menu has had the event already and must not get it twice.
        return true;
    }
};

} // namespace

AppEventFilter& MenuShortcutStatusFilter() {
    static AppEventFilter f([](QObject* app) { return new ShortcutStatusFilter(app); });
    return f;
}

AppEventFilter& MenuEscapeKeyFilter() {
    static AppEventFilter f([](QObject* app) { return new MenuEscapeFilter(app); });
    return f;
}

// Bar 128 is read from "menus/128.menu" among the data files. A missing, unreadable or malformed
// file throws, and no bar results.
LMenuBar::LMenuBar(ResIDT barID) : mBarID(barID) {
    std::string name = "menus/" + std::to_string(barID) + ".menu";
    auto path = qn::findDataFile(name);
    if (!path) throw FrameworkError(err_BadMenu, name + ": not found");
    std::string text, error;
    if (!qn::framework::ReadBoundedFile(*path, text, &error)) throw FrameworkError(err_BadMenu, error);
    build(text, path->string());
    // Set last, so that a text that fails to build leaves the earlier bar current.
    sCurrent = this;
}

LMenuBar::LMenuBar(ResIDT barID, const std::string& text) : mBarID(barID) {
    build(text, "menu bar " + std::to_string(barID));
    sCurrent = this;
}

LMenuBar::~LMenuBar() {
    if (sCurrent == this) sCurrent = nullptr;
}

void LMenuBar::build(const std::string& text, const std::string& origin) {
    std::string error;
    auto lines = qn::framework::SplitDataText(text, &error);
    if (!lines) throw FrameworkError(err_BadMenu, origin + ": " + error);
    auto fail = [&](const DataLine& l, const std::string& why) {
        throw FrameworkError(err_BadMenu, origin + ": line " + std::to_string(l.number) + ": " + why);
    };
    // First every menu, so that submenus may be named before they are defined.
    for (const DataLine& l : *lines) {
        const auto& w = l.words;
        long n = 0;
        if (w[0] != "menu") continue;
        if (l.depth != 0 || w.size() < 3 || !ParseInt(w[1], 1, 32767, n))
            fail(l, "expected: menu <id> \"title\" [hidden]");
        if (mMenus.count(ResIDT(n))) fail(l, "menu " + w[1] + " defined twice");
        mMenus[ResIDT(n)] = std::make_unique<LMenu>(ResIDT(n), w[2]);
        mMenus[ResIDT(n)]->SetTitleWithMnemonic(w[2]);
        // A menu meant as a submenu needs "hidden", as the submenu check below refuses those
        // standing in the bar.
        if (!(w.size() > 3 && w[3] == "hidden")) mBarMenus.push_back(mMenus[ResIDT(n)].get());
    }
    std::map<LMenu*, LMenu*> parentOf;
    LMenu* current = nullptr;
    for (const DataLine& l : *lines) {
        const auto& w = l.words;
        long n = 0;
        if (w[0] == "menu") {
            ParseInt(w[1], 1, 32767, n);
            current = FetchMenu(ResIDT(n));
        } else if (!current || l.depth != 1) {
            fail(l, "item outside a menu");
        } else if (w[0] == "-") {
            current->AppendSeparator();
        } else if (w[0] == "item") {
            if (w.size() < 3 || !ParseInt(w[2], INT32_MIN, INT32_MAX, n))
                fail(l, "expected: item \"text\" <command> [key]");
            std::string key = w.size() > 3 ? w[3] : std::string();
            if (!key.empty() && LMenu::KeyFromText(key).isEmpty()) fail(l, "bad key equivalent " + key);
            current->AppendCommand(w[1], CommandT(n), key);
            // AppendCommand doubles any '&', so the text is set again with its mnemonic mark.
            current->SetItemTextWithMnemonic(current->CountItems(), w[1]);
        } else if (w[0] == "submenu") {
            LMenu* sub = nullptr;
            if (w.size() < 2 || !ParseInt(w[1], 1, 32767, n) || !(sub = FetchMenu(ResIDT(n))))
                fail(l, "expected: submenu <id of a defined menu>");
            // A menu has one QMenu with one menu action, so it gets one place.
            if (parentOf.count(sub) || std::find(mBarMenus.begin(), mBarMenus.end(), sub) != mBarMenus.end())
                fail(l, "menu " + w[1] + " is used twice");
            // Climbs from the current menu through its holders. If menu 5 holds 6 and 6 then names
            // 5, the climb goes 6, 5 and stops with an error. Each link is checked before it is
            // added, so the climb itself comes to an end.
            for (LMenu* a = current; a; a = parentOf.count(a) ? parentOf[a] : nullptr)
                if (a == sub) fail(l, "menu " + w[1] + " would contain itself");
            parentOf[sub] = current;
            current->AppendSubMenu(sub);
        } else {
            fail(l, "unknown word " + w[0]);
        }
    }
}

LMenu* LMenuBar::FetchMenu(ResIDT menuID) const {
    auto it = mMenus.find(menuID);
    return it == mMenus.end() ? nullptr : it->second.get();
}

LMenu* LMenuBar::InstallMenu(std::unique_ptr<LMenu> menu, bool inBar) {
    LMenu* m = menu.get();
    mMenus[m->GetMenuID()] = std::move(menu);
    // The generation rose when the menu was made, not when it came in here, so a table built in
    // between would look current. 0 matches no generation and forces a new one.
    mItemTableGeneration = 0;
    if (inBar) mBarMenus.push_back(m);
    return m;
}

bool LMenuBar::RemoveMenu(ResIDT menuID) {
    auto it = mMenus.find(menuID);
    if (it == mMenus.end()) return false;
    LMenu* gone = it->second.get();
    mBarMenus.erase(std::remove(mBarMenus.begin(), mBarMenus.end(), gone), mBarMenus.end());
    // Items that hold the menu go before it is destroyed, because RemoveItem still uses the
    // submenu's action. Going from the end keeps removals from shifting items yet to be looked at.
    for (auto& [id, menu] : mMenus)
        for (int i = menu->CountItems(); i >= 1; --i)
            if (menu->GetSubMenu(i) == gone) menu->RemoveItem(i);
    mMenus.erase(it);
    mItemTableGeneration = 0;
    return true;
}

bool LMenuBar::FindItemForCommand(CommandT command, LMenu*& outMenu, int& outItem) const {
    const std::uint64_t now = LMenu::CommandsGeneration();
    // The table is rebuilt here, at the first search after a change, and not at each change.
    // try_emplace keeps the first place found for a command that occurs more than once.
    if (mItemTableGeneration != now) {
        mItemOfCommand.clear();
        for (const auto& [id, menu] : mMenus)
            for (int i = 1, n = menu->CountItems(); i <= n; ++i)
                if (const CommandT c = menu->CommandFromIndex(i))
                    mItemOfCommand.try_emplace(c, ItemPlace{menu.get(), i});
        mItemTableGeneration = now;
    }
    const auto found = mItemOfCommand.find(command);
    if (found == mItemOfCommand.end()) return false;
    outMenu = found->second.menu;
    outItem = found->second.item;
    return true;
}

CommandT LMenuBar::FindKeyCommand(const KeyEvent& key) const {
    // Works from the stored key texts, so it also finds items whose actions are not made yet.
    if (!(key.modifiers & kCmdKeyBit)) return 0;
    for (const auto& [id, menu] : mMenus)
        for (int i = 1; i <= menu->CountItems(); ++i) {
            std::string k = menu->GetKeyEquivalent(i);
            if (k.empty()) continue;
            QKeySequence seq = LMenu::KeyFromText(k);
            if (seq.isEmpty()) continue;
            QKeyCombination c = seq[0];
            std::uint16_t mods = ModifiersFromQt(unsigned(c.keyboardModifiers()));
            // Modifiers must match exactly: Cmd-Z does not find "Cmd-Shift-Z". Bits other than
            // these four are masked away and do not count.
            if (mods == (key.modifiers & (kCmdKeyBit | kShiftKeyBit | kOptionKeyBit | kControlKeyBit)) &&
                VirtualKeyForQtKey(int(c.key())) == key.keyCode)
                return menu->CommandFromIndex(i);
        }
    return 0;
}

bool LMenuBar::MakeItemsOf(LMenu& menu) { return makeItemsOf(menu, 0); }

bool LMenuBar::makeItemsOf(LMenu& menu, int depth) {
    auto own = std::find_if(mMenus.begin(), mMenus.end(), [&](const auto& m) { return m.second.get() == &menu; });
    // The search went by address, so a menu outside this bar is refused even if its ID is in use
    // here. The depth limit ends the climb should menus hold one another.
    if (own == mMenus.end() || depth > 8) return false;
    if (!menu.ItemsMade())
        for (auto& [id, holder] : mMenus)
            for (int i = 1; i <= holder->CountItems(); ++i)
                if (holder->GetSubMenu(i) == &menu) {
                    makeItemsOf(*holder, depth + 1);
                    break;
                }
    menu.MakeItems();
    return true;
}

void LMenuBar::MakeKeyedMenus() {
    if (mKeyedMenusMade) return;
    mKeyedMenusMade = true;
    std::vector<LMenu*> keyed;
    for (auto& [id, menu] : mMenus)
        for (int i = 1; i <= menu->CountItems(); ++i)
            if (!menu->GetKeyEquivalent(i).empty()) {
                keyed.push_back(menu.get());
                break;
            }
    for (LMenu* menu : keyed) MakeItemsOf(*menu);
}

void LMenuBar::InstallInto(QMainWindow* window) {
    QMenuBar* bar = MakeMenuBar(window);
    // The menus' items are made when first opened or when a key needs them.
    for (LMenu* m : mBarMenus) bar->addMenu(m->GetQMenuShell());
    // The window takes ownership of the bar; the menus in it remain with their LMenu objects.
    window->setMenuBar(bar);
}

void LMenuBar::UpdateItem(LMenu& menu, int item) {
    if (menu.IsSeparator(item) || menu.GetSubMenu(item)) return;
    LCommander* target = LCommander::GetTarget();
    // With no commander at all the item ends up disabled, as enabled starts out false.
    if (!target) target = LCommander::GetTopCommander();
    CommandT cmd = menu.CommandFromIndex(item);
    bool enabled = false, usesMark = false;
    std::uint16_t mark = kNoMark;
    Str255 name;
    name[0] = 0;
    if (target) RunGuarded("menu status", [&] { target->ProcessCommandStatus(cmd, enabled, usesMark, mark, name); });
    menu.SetItemEnabled(item, enabled);
    if (usesMark) menu.SetItemMark(item, mark);
    // name is a Pascal string: its first byte is the length, 11 for "Show Macros", and the Mac
    // Roman text follows. Length 0 leaves the item's text as it is.
    if (name[0])
        menu.SetItemText(item, qn::macRomanToUtf8(std::string_view(reinterpret_cast<const char*>(name + 1), name[0])));
}

void LMenuBar::UpdateMenu(LMenu& menu) {
    for (int i = 1; i <= menu.CountItems(); ++i) UpdateItem(menu, i);
}

int LMenuBar::UpdateItemsForKey(int qtKey) {
    int count = 0;
    for (auto& [id, menu] : mMenus)
        for (int i = 1; i <= menu->CountItems(); ++i) {
            const std::string& k = menu->GetKeyEquivalent(i);
            if (k.empty()) continue;
            QKeySequence seq = LMenu::KeyFromText(k);
            // Modifiers are not compared, so pressing Cmd-Z also brings "Cmd-Shift-Z" up to date.
            if (seq.isEmpty() || int(seq[0].key()) != qtKey) continue;
            if (!menu->ItemsMade()) MakeItemsOf(*menu);
            UpdateItem(*menu, i);
            ++count;
        }
    return count;
}

void LMenuBar::UpdateMenus() {
    for (auto& [id, menu] : mMenus) UpdateMenu(*menu);
    sUpdateNeeded = false;
}

void LMenuBar::UpdateIfNeeded() {
    // While updates are held the flag stays set, so the first call after the hold does the work.
    if (sUpdateNeeded && sCurrent && !sUpdatesHeld) sCurrent->UpdateMenus();
}

bool LMenuBar::DispatchMenuCommand(CommandT command) {
    LCommander* target = LCommander::GetTarget();
    if (!target) target = LCommander::GetTopCommander();
    if (!target) return false;
    bool enabled = false, usesMark = false;
    std::uint16_t mark = 0;
    Str255 name;
    name[0] = 0;
    // The state shown in the menu may be old, so the status is asked again before the command
    // runs.
    RunGuarded("menu status", [&] { target->ProcessCommandStatus(command, enabled, usesMark, mark, name); });
    if (!enabled) {
        SysBeep();
        return false;
    }
    bool handled = false;
    RunGuarded("menu command", [&] { handled = target->ProcessCommand(command); });
    SetUpdateCommandStatus();
    return handled;
}

bool RunGuarded(const char* what, const std::function<void()>& handler) {
    // Handlers run below Qt's event loop, which exceptions must not cross. What a handler changed
    // before throwing stays changed, so callers give their results defaults first.
    try {
        handler();
        return true;
    } catch (...) {
        ReportAbandoned(what);
    }
    return false;
}
