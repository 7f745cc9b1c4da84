#pragma once
// What the QNF writer's parts share: the numbering of the fonts the content
// names, and the head (information and settings) written around a content.
#include <map>
#include <string>
#include <string_view>

#include "model/CEqn.h"
#include "model/QnfOut.h"

namespace qnf {

// Font numbers of the attribute lists: numbered in the order the writer first
// meets each font name, listed by name in the SETTING block.
struct FontTree {
    std::map<std::string, int, std::less<>> byName;
    int next = 0;
    // The last name asked for (a view of its key) and its number: runs of
    // nodes mostly share one font.
    std::string_view lastName;
    int lastNumber = -1;
    void clear() {
        byName.clear();
        next = 0;
        lastName = {};
        lastNumber = -1;
    }
    int number(std::string_view name) {
        if (lastNumber >= 0 && name == lastName) return lastNumber;
        auto it = byName.find(name);
        if (it == byName.end()) it = byName.emplace(std::string(name), next++).first;
        lastName = it->first;
        lastNumber = it->second;
        return lastNumber;
    }
};

// The font numbering of the text being written or read: one per thread, so
// that two documents written on two threads number their fonts apart.
FontTree& font_tree();

// The settings block is written but for its table lines, which go at `at`
// of the text written (the caller puts them there).
struct SettingsTables {
    size_t at = 0;
    std::string_view text;
};

// Appends the information block: the title, the date and the frame asked
// for in that order.
void put_information(Out& o, const QNF_WINDOW* window = nullptr);
// Appends the settings block but its table lines.
SettingsTables put_settings(Out& o, CEqn& e, EQCOLOR_SAVEMODE mode, const EQSELECTION* selection = nullptr);
// A text whose head (information and settings but their table lines) is
// `head`, followed by `content`.
std::string joined(std::string_view head, const SettingsTables& tables, std::string_view content);
// The head of a text written after its content in one block: information
// and settings, the table lines' place counted from the head's start.
std::string_view put_head_after(OutBlock& b, SettingsTables& tables, CEqn& e, const QNF_WINDOW* window,
                                EQCOLOR_SAVEMODE mode, const EQSELECTION* selection);

} // namespace qnf
