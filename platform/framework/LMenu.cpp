/*
 * Keeps a menu as a list of items and builds the Qt menu and its actions from it when they are
 * wanted. Setters write the stored item first and then the QAction if there is one; makeAction
 * later applies what was stored. A submenu's item is the exception: its title and enabled state
 * live in the submenu itself. A chosen action is looked up in the list and goes out through
 * LMenuBar::DispatchMenuCommand. Changes to items or commands raise a generation number shared by
 * all menus, from which LMenuBar sees that its command table is old.
 */
#include "platform/framework/LMenu.h"

#include "platform/framework/LMenuBar.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {

// Doubles each '&' so that Qt shows it rather than taking it for a mnemonic mark: "R&D" becomes
// "R&&D".
QString menuText(const std::string& utf8) {
    QString t = QString::fromStdString(utf8);
    // Most texts have no '&' to double (every font family's name).
    if (utf8.find('&') != std::string::npos) t.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return t;
}

// The text without its mnemonic mark: "&&" is a '&', a single '&' marks the
// underlined letter and is dropped.
std::string plainText(const QString& t) {
    // Most texts have no mark at all (every font family's name): converted whole.
    if (!t.contains(QLatin1Char('&'))) return t.toStdString();
    QString s;
    s.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Steps over the mark and lets the next character through, be it a letter or a second '&';
        // a lone '&' at the very end is dropped. "R&&D &Lab" gives "R&D Lab".
        if (t[i] == '&' && i + 1 < t.size()) ++i;
        else if (t[i] == '&') continue;
        s += t[i];
    }
    return s.toStdString();
}

// The letter a text underlines (a single '&' before it), or none.
QChar mnemonicOf(const QString& t) {
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != '&') continue;
        if (t[i + 1] != '&') return t[i + 1];
        // Skips the second half of a "&&", which would otherwise pass for a mark before the letter
        // after it.
        ++i;
    }
    return QChar();
}

std::uint64_t& commandsGeneration() {
    // Starts at 1, so that the 0 LMenuBar stores to void its table matches no generation.
    static std::uint64_t generation = 1;
    return generation;
}

void commandsChanged() { ++commandsGeneration(); }

std::uint64_t nextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

// A key equivalent that a key press only reaches through Qt's own shortcut
// matching: the menu bar makes the menus with key equivalents at the first
// key pressed with Ctrl, Alt or Meta, so a key without them needs its
// action from the start.
bool needsActionAtOnce(const QKeySequence& seq) {
    if (seq.isEmpty()) return false;
    // Shift is left out of the mask: "Shift-F5" needs its action at once just as "F5" does, while
    // "Cmd-N" can wait.
    return !(seq[0].keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The Qt menu of an LMenu: its items are made before it is first measured
// (a menu bar places a menu by its size before showing it) or shown.
class ItemsOnDemandMenu : public QMenu {
public:
    explicit ItemsOnDemandMenu(LMenu* owner) : mOwner(owner) {}

    QSize sizeHint() const override {
        if (!mOwner->ItemsMade()) mOwner->MakeItems();
        return QMenu::sizeHint();
    }

private:
    LMenu* mOwner;
};

} // namespace

LMenu::LMenu(ResIDT menuID, const std::string& title)
    : mMenuID(menuID), mSerial(nextSerial()), mTitle(menuText(title)) {
    commandsChanged();
}

// Tables that point at this menu are out of date from here on. Its submenus are not owned and
// stay.
LMenu::~LMenu() { commandsChanged(); }

std::uint64_t LMenu::CommandsGeneration() { return commandsGeneration(); }

QMenu* LMenu::GetQMenuShell() {
    if (!mMenu) {
        mMenu = std::make_unique<ItemsOnDemandMenu>(this);
        mMenu->setTitle(mTitle);
        QObject::connect(mMenu.get(), &QMenu::aboutToShow, [this] {
            MakeItems();
            if (LMenuBar* bar = LMenuBar::GetCurrentMenuBar()) bar->UpdateMenu(*this);
        });
    }
    return mMenu.get();
}

QMenu* LMenu::GetQMenu() {
    MakeItems();
    return mMenu.get();
}

void LMenu::MakeItems() {
    if (mItemsMade) return;
    GetQMenuShell();
    // Set before the loop, so a call that comes back while actions are being added does nothing.
    mItemsMade = true;
    for (Item& it : mItems) makeAction(it, nullptr);
}

std::string LMenu::GetTitle() const { return plainText(mTitle); }

void LMenu::SetTitleWithMnemonic(const std::string& title) {
    mTitle = QString::fromStdString(title);
    if (mMenu) mMenu->setTitle(mTitle);
}

void LMenu::SetItemTextWithMnemonic(int item, const std::string& text) {
    if (!valid(item) || mItems[std::size_t(item - 1)].separator) return;
    Item& it = mItems[std::size_t(item - 1)];
    if (it.sub) {
        it.sub->SetTitleWithMnemonic(text);
        return;
    }
    it.text = QString::fromStdString(text);
    if (it.action) it.action->setText(it.text);
}

// Each part but the last must be one of the four modifier words, spelled exactly so; the last is
// the key and goes to Qt as it stands. "Cmd-Shift-Z" becomes "Ctrl+Shift+Z".
QKeySequence LMenu::KeyFromText(const std::string& key) {
    if (key.empty()) return {};
    QString k = QString::fromStdString(key);
    QStringList parts = k.split('-');
    // "Cmd--" is the minus key.
    if (k.endsWith("--")) {
        // "Cmd--" leaves "Cmd" after the cut, and the minus goes back on as the key: "Ctrl+-".
        parts = k.left(k.size() - 2).split('-', Qt::SkipEmptyParts);
        parts << "-";
    }
    QString out;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& p = parts[i];
        bool last = i == parts.size() - 1;
        if (!last) {
            if (p == "Cmd")
                out += "Ctrl+";
            else if (p == "Shift")
                out += "Shift+";
            else if (p == "Opt")
                out += "Alt+";
            else if (p == "Ctrl")
                out += "Meta+";
            else
                return {};
        } else {
            out += p;
        }
    }
    return QKeySequence(out, QKeySequence::PortableText);
}

// Makes the item's action and puts it in the menu before `before` (at the end: null).
void LMenu::makeAction(Item& it, QAction* before) {
    QMenu* menu = mMenu.get();
    if (it.separator) {
        it.action = new QAction(menu);
        it.action->setSeparator(true);
        menu->insertAction(before, it.action);
        return;
    }
    if (it.sub) {
        // The action belongs to the submenu's QMenu and is just lent to this one, so RemoveItem
        // must not delete it.
        it.action = it.sub->GetQMenuShell()->menuAction();
        menu->insertAction(before, it.action);
        return;
    }
    auto* a = new QAction(it.text, menu);
    if (!it.key.empty()) {
        a->setShortcut(KeyFromText(it.key));
        a->setShortcutContext(Qt::ApplicationShortcut);
    }
    if (!it.enabled) a->setEnabled(false);
    if (!it.autoRepeat) a->setAutoRepeat(false);
    if (it.checkable) {
        a->setCheckable(true);
        a->setChecked(it.mark != kNoMark);
    }
    // Finds the item by its action when it fires, since inserting or removing items shifts
    // positions and may move the items in memory. Once item 1 is removed, the former item 3 is
    // found as item 2.
    QObject::connect(a, &QAction::triggered, [this, a] {
        for (std::size_t i = 0; i < mItems.size(); ++i)
            if (mItems[i].action == a) {
                LMenuBar::DispatchMenuCommand(CommandFromIndex(int(i) + 1));
                return;
            }
    });
    it.action = a;
    menu->insertAction(before, a);
}

void LMenu::AppendCommand(const std::string& text, CommandT command, const std::string& key) {
    InsertCommand(text, command, CountItems());
    if (!key.empty()) SetKeyEquivalent(CountItems(), key);
}

void LMenu::InsertCommand(const std::string& text, CommandT command, int afterItem) {
    afterItem = std::clamp(afterItem, 0, CountItems());
    Item it;
    it.command = command;
    it.text = menuText(text);
    auto place = mItems.insert(mItems.begin() + afterItem, std::move(it));
    // Items without a command of their own take it from their position, so an insertion can change
    // the commands of those behind it.
    commandsChanged();
    if (mItemsMade) {
        // After the insertion the item to stand before is one further on. With four items and
        // afterItem 2, the new one sits at index 2 and goes before index 3, the old item 3; with
        // afterItem 4 there is none and it goes to the end.
        QAction* before = afterItem + 1 < CountItems() ? mItems[std::size_t(afterItem + 1)].action : nullptr;
        makeAction(*place, before);
    }
}

void LMenu::AppendSeparator() {
    Item it;
    it.separator = true;
    mItems.push_back(std::move(it));
    commandsChanged();
    if (mItemsMade) makeAction(mItems.back(), nullptr);
}

void LMenu::AppendSubMenu(LMenu* sub) {
    if (!sub) return;
    Item it;
    it.sub = sub;
    mItems.push_back(std::move(it));
    commandsChanged();
    if (mItemsMade) makeAction(mItems.back(), nullptr);
}

void LMenu::RemoveItem(int item) {
    if (!valid(item)) return;
    Item& it = mItems[std::size_t(item - 1)];
    if (it.action) {
        mMenu->removeAction(it.action);
        if (!it.sub) delete it.action;
    }
    mItems.erase(mItems.begin() + (item - 1));
    commandsChanged();
}

void LMenu::RemoveAllItems() {
    while (CountItems() > 0) RemoveItem(CountItems());
}

int LMenu::IndexFromCommand(CommandT command) const {
    // Submenus and separators have command 0 and are passed over, so that a search for 0 does not
    // find them.
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (!mItems[i].separator && !mItems[i].sub && CommandFromIndex(int(i) + 1) == command) return int(i) + 1;
    return 0;
}

CommandT LMenu::CommandFromIndex(int item) const {
    if (!valid(item)) return 0;
    const Item& it = mItems[std::size_t(item - 1)];
    if (it.separator || it.sub) return 0;
    return it.command ? it.command : SyntheticCommand(mMenuID, item);
}

void LMenu::SetCommand(int item, CommandT command) {
    if (!valid(item)) return;
    mItems[std::size_t(item - 1)].command = command;
    commandsChanged();
}

std::string LMenu::GetItemText(int item) const {
    if (!valid(item)) return {};
    const Item& it = mItems[std::size_t(item - 1)];
    if (it.sub) return plainText(it.sub->mTitle);
    return plainText(it.text);
}

void LMenu::SetItemText(int item, const std::string& text) {
    if (!valid(item) || mItems[std::size_t(item - 1)].separator) return;
    Item& it = mItems[std::size_t(item - 1)];
    QString shown = menuText(text);
    // A renamed item ("Show Macros", "Hide Macros") keeps its underlined
    // letter where the new text has it.
    const QChar letter = mnemonicOf(it.sub ? it.sub->mTitle : it.text);
    if (!letter.isNull() && mnemonicOf(shown).isNull()) {
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i] == '&') {
                ++i; // an escaped '&'
                continue;
            }
            // "Show &Macros" renamed to "Hide Macros" has the letter M, found at index 5, and
            // becomes "Hide &Macros". The first match in either case is taken; without one the
            // text stays unmarked.
            if (shown[i].toLower() == letter.toLower()) {
                shown.insert(i, '&');
                break;
            }
        }
    }
    if (it.sub) {
        // The item of a submenu is the submenu's own title.
        it.sub->mTitle = shown;
        if (it.sub->mMenu) it.sub->mMenu->setTitle(shown);
        return;
    }
    it.text = shown;
    if (it.action) it.action->setText(shown);
}

bool LMenu::IsItemEnabled(int item) const {
    if (!valid(item)) return false;
    const Item& it = mItems[std::size_t(item - 1)];
    // A submenu without a QMenu counts as enabled: SetItemEnabled makes the shell in order to
    // store the state there, so nothing has disabled it yet.
    if (it.sub) return !it.sub->mMenu || it.sub->mMenu->menuAction()->isEnabled();
    return it.action ? it.action->isEnabled() : it.enabled;
}

void LMenu::SetItemEnabled(int item, bool enabled) {
    if (!valid(item)) return;
    Item& it = mItems[std::size_t(item - 1)];
    if (it.sub) {
        if (QAction* a = it.sub->GetQMenuShell()->menuAction()) a->setEnabled(enabled);
        return;
    }
    it.enabled = enabled;
    if (it.action) it.action->setEnabled(enabled);
}

std::uint16_t LMenu::GetItemMark(int item) const { return valid(item) ? mItems[std::size_t(item - 1)].mark : 0; }

void LMenu::SetItemMark(int item, std::uint16_t mark) {
    if (!valid(item)) return;
    Item& it = mItems[std::size_t(item - 1)];
    it.mark = mark;
    if (it.sub) {
        QAction* a = it.sub->GetQMenuShell()->menuAction();
        a->setCheckable(mark != kNoMark);
        a->setChecked(mark != kNoMark);
        return;
    }
    // Qt shows just a check, whichever mark it is; the mark itself stays in the item for
    // GetItemMark.
    it.checkable = mark != kNoMark;
    if (it.action) {
        it.action->setCheckable(mark != kNoMark);
        it.action->setChecked(mark != kNoMark);
    }
}

std::string LMenu::GetKeyEquivalent(int item) const {
    return valid(item) ? mItems[std::size_t(item - 1)].key : std::string();
}

void LMenu::SetKeyEquivalent(int item, const std::string& key) {
    if (!valid(item)) return;
    Item& it = mItems[std::size_t(item - 1)];
    it.key = key;
    const QKeySequence seq = KeyFromText(key);
    if (it.action) {
        it.action->setShortcut(seq);
        it.action->setShortcutContext(Qt::ApplicationShortcut);
    } else if (!seq.isEmpty()) {
        LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
        // A key with Ctrl, Alt or Meta can wait for the bar's MakeKeyedMenus. That does its work
        // once, so after it the action has to be made here.
        if (!needsActionAtOnce(seq) && !(bar && bar->KeyedMenusMade())) return;
        // Makes the menus that hold this one as well. It answers false for a menu the bar does not
        // have, which then makes its own items alone. Either way makeAction sets the key stored
        // above.
        if (bar && bar->MakeItemsOf(*this)) return;
        MakeItems();
    }
}

void LMenu::SetItemAutoRepeat(int item, bool repeats) {
    if (!valid(item)) return;
    Item& it = mItems[std::size_t(item - 1)];
    it.autoRepeat = repeats;
    if (it.action && !it.sub && !it.separator) it.action->setAutoRepeat(repeats);
}

const std::string& LMenu::GetItemData(int item) const {
    // Gives a bad index something to refer to after the call. A reference to an item's own data
    // lasts until the list of items changes.
    static const std::string kNone;
    return valid(item) ? mItems[std::size_t(item - 1)].data : kNone;
}

void LMenu::SetItemData(int item, std::string data) {
    if (valid(item)) mItems[std::size_t(item - 1)].data = std::move(data);
}

std::int32_t LMenu::GetItemRefCon(int item) const { return valid(item) ? mItems[std::size_t(item - 1)].refCon : 0; }

void LMenu::SetItemRefCon(int item, std::int32_t value) {
    if (valid(item)) mItems[std::size_t(item - 1)].refCon = value;
}

bool LMenu::IsSeparator(int item) const { return valid(item) && mItems[std::size_t(item - 1)].separator; }

LMenu* LMenu::GetSubMenu(int item) const { return valid(item) ? mItems[std::size_t(item - 1)].sub : nullptr; }
