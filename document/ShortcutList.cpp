/*
 * Builds one text from two sources: a recursive walk of the menu bar, then the lines of a data
 * file. Each bar menu's lines are gathered separately, so one without usable keys gets no heading.
 * If the file can't be found or read, the menu part is returned alone.
 */
#include "document/ShortcutList.h"

#include "platform/files/DataPaths.h"
#include "platform/framework/DataLines.h"
#include "platform/framework/LMenu.h"
#include "platform/framework/LMenuBar.h"

#include <QKeySequence>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

// The menu's items with a key equivalent, and those of its submenus, as
// "  key<TAB>item" lines (submenu items name the submenu: "Copy As > MathML").
void AppendMenuKeys(const LMenu& menu, const std::string& prefix, std::string& out, std::set<const LMenu*>& seen) {
    // One set serves the whole bar, so a menu reachable twice is listed only where it is met
    // first, and a submenu leading back to its parent can't recurse forever.
    if (!seen.insert(&menu).second) return;
    for (int i = 1; i <= menu.CountItems(); ++i) {
        if (menu.IsSeparator(i)) continue;
        if (const LMenu* sub = menu.GetSubMenu(i)) {
            AppendMenuKeys(*sub, prefix + sub->GetTitle() + " > ", out, seen);
            continue;
        }
        const std::string key = menu.GetKeyEquivalent(i);
        if (key.empty()) continue;
        const QKeySequence seq = LMenu::KeyFromText(key);
        // Key text that yields no sequence is dropped rather than listed with a blank key.
        if (seq.isEmpty()) continue;
        out += "  " + seq.toString(QKeySequence::NativeText).toStdString() + "\t" + prefix + menu.GetItemText(i) + "\n";
    }
}

} // namespace

std::string ShortcutListText(const LMenuBar* bar) {
    std::string out;
    if (bar) {
        std::set<const LMenu*> seen;
        for (const LMenu* menu : bar->GetBarMenus()) {
            std::string keys;
            AppendMenuKeys(*menu, std::string(), keys, seen);
            if (!keys.empty()) out += menu->GetTitle() + " menu\n" + keys + "\n";
        }
    }
    auto path = qn::findDataFile("shortcuts/shortcuts.txt");
    std::string text;
    if (!path || !qn::framework::ReadBoundedFile(*path, text, nullptr)) return out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Lines starting with "#" are skipped unless they start with "## ", so "## Moving" becomes
        // the heading "Moving" while "##Moving" is dropped.
        if (line.empty() || (line[0] == '#' && line.rfind("## ", 0) != 0)) continue;
        if (line.rfind("## ", 0) == 0) {
            // A blank line before each group.
            if (!out.empty() && out.compare(out.size() - std::min<std::size_t>(2, out.size()), 2, "\n\n") != 0)
                out += "\n";
            out += line.substr(3) + "\n";
        } else {
            out += "  " + line + "\n";
        }
    }
    return out;
}
