#include "platform/framework/LMenu.h"

#include "platform/framework/LMenuBar.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {

QString menuText(const std::string& utf8) {
    QString t = QString::fromStdString(utf8);
    t.replace("&", "&&");
    return t;
}

// The text without its mnemonic mark: "&&" is a '&', a single '&' marks the
// underlined letter and is dropped.
std::string plainText(const QString& t) {
    QString s;
    for (qsizetype i = 0; i < t.size(); ++i) {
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
        ++i;
    }
    return QChar();
}

std::uint64_t nextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

} // namespace

LMenu::LMenu(ResIDT menuID, const std::string& title)
    : mMenuID(menuID), mSerial(nextSerial()), mMenu(std::make_unique<QMenu>()) {
    mMenu->setTitle(menuText(title));
    QObject::connect(mMenu.get(), &QMenu::aboutToShow, [this] {
        if (LMenuBar* bar = LMenuBar::GetCurrentMenuBar()) bar->UpdateMenu(*this);
    });
}

LMenu::~LMenu() = default;

std::string LMenu::GetTitle() const { return plainText(mMenu->title()); }

void LMenu::SetTitleWithMnemonic(const std::string& title) { mMenu->setTitle(QString::fromStdString(title)); }

void LMenu::SetItemTextWithMnemonic(int item, const std::string& text) {
    if (valid(item) && !mItems[std::size_t(item - 1)].separator)
        mItems[std::size_t(item - 1)].action->setText(QString::fromStdString(text));
}

QKeySequence LMenu::KeyFromText(const std::string& key) {
    if (key.empty()) return {};
    QString k = QString::fromStdString(key);
    QStringList parts = k.split('-');
    // "Cmd--" is the minus key.
    if (k.endsWith("--")) {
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

QAction* LMenu::makeAction(const std::string& text, CommandT command, const std::string& key) {
    auto* a = new QAction(menuText(text), mMenu.get());
    QKeySequence seq = KeyFromText(key);
    if (!seq.isEmpty()) {
        a->setShortcut(seq);
        a->setShortcutContext(Qt::ApplicationShortcut);
    }
    QObject::connect(a, &QAction::triggered, [this, a] {
        for (std::size_t i = 0; i < mItems.size(); ++i)
            if (mItems[i].action == a) {
                LMenuBar::DispatchMenuCommand(CommandFromIndex(int(i) + 1));
                return;
            }
    });
    return a;
}

void LMenu::AppendCommand(const std::string& text, CommandT command, const std::string& key) {
    InsertCommand(text, command, CountItems());
    if (!key.empty()) SetKeyEquivalent(CountItems(), key);
}

void LMenu::InsertCommand(const std::string& text, CommandT command, int afterItem) {
    afterItem = std::clamp(afterItem, 0, CountItems());
    Item it;
    it.command = command;
    it.action = makeAction(text, command, {});
    QAction* before = afterItem < CountItems() ? mItems[std::size_t(afterItem)].action : nullptr;
    mMenu->insertAction(before, it.action);
    mItems.insert(mItems.begin() + afterItem, it);
}

void LMenu::AppendSeparator() {
    Item it;
    it.separator = true;
    it.action = mMenu->addSeparator();
    mItems.push_back(it);
}

void LMenu::AppendSubMenu(LMenu* sub) {
    if (!sub) return;
    Item it;
    it.sub = sub;
    it.action = mMenu->addMenu(sub->GetQMenu());
    mItems.push_back(it);
}

void LMenu::RemoveItem(int item) {
    if (!valid(item)) return;
    Item& it = mItems[std::size_t(item - 1)];
    mMenu->removeAction(it.action);
    if (!it.sub) delete it.action;
    mItems.erase(mItems.begin() + (item - 1));
}

void LMenu::RemoveAllItems() {
    while (CountItems() > 0) RemoveItem(CountItems());
}

int LMenu::IndexFromCommand(CommandT command) const {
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
    if (valid(item)) mItems[std::size_t(item - 1)].command = command;
}

std::string LMenu::GetItemText(int item) const {
    return valid(item) ? plainText(mItems[std::size_t(item - 1)].action->text()) : std::string();
}

void LMenu::SetItemText(int item, const std::string& text) {
    if (!valid(item) || mItems[std::size_t(item - 1)].separator) return;
    QAction* action = mItems[std::size_t(item - 1)].action;
    QString shown = menuText(text);
    // A renamed item ("Show Macros", "Hide Macros") keeps its underlined
    // letter where the new text has it.
    const QChar letter = mnemonicOf(action->text());
    if (!letter.isNull() && mnemonicOf(shown).isNull()) {
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i] == '&') {
                ++i; // an escaped '&'
                continue;
            }
            if (shown[i].toLower() == letter.toLower()) {
                shown.insert(i, '&');
                break;
            }
        }
    }
    action->setText(shown);
}

bool LMenu::IsItemEnabled(int item) const { return valid(item) && mItems[std::size_t(item - 1)].action->isEnabled(); }

void LMenu::SetItemEnabled(int item, bool enabled) {
    if (valid(item)) mItems[std::size_t(item - 1)].action->setEnabled(enabled);
}

std::uint16_t LMenu::GetItemMark(int item) const { return valid(item) ? mItems[std::size_t(item - 1)].mark : 0; }

void LMenu::SetItemMark(int item, std::uint16_t mark) {
    if (!valid(item)) return;
    Item& it = mItems[std::size_t(item - 1)];
    it.mark = mark;
    it.action->setCheckable(mark != kNoMark);
    it.action->setChecked(mark != kNoMark);
}

std::string LMenu::GetKeyEquivalent(int item) const {
    return valid(item) ? mItems[std::size_t(item - 1)].key : std::string();
}

void LMenu::SetKeyEquivalent(int item, const std::string& key) {
    if (!valid(item)) return;
    Item& it = mItems[std::size_t(item - 1)];
    it.key = key;
    QKeySequence seq = KeyFromText(key);
    it.action->setShortcut(seq);
    it.action->setShortcutContext(Qt::ApplicationShortcut);
}

void LMenu::SetItemAutoRepeat(int item, bool repeats) {
    if (valid(item) && mItems[std::size_t(item - 1)].action) mItems[std::size_t(item - 1)].action->setAutoRepeat(repeats);
}

const std::string& LMenu::GetItemData(int item) const {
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
