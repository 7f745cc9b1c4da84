// The built-in shortcuts and two-key sequences, the hot-key classes and the
// editor's own key dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "editor/CEqEdit.h"
#include "editor/EditorHotKeys.h"
#include "editor/EditorServices.h"
#include "foundation/Keys.h"
#include "model/SymbolTable.h"
#include "tests/TestPaths.h"
#include "tests/editor/EditorTestSupport.h"

namespace {

constexpr uint16_t kCmd = kCmdKeyBit, kShift = kShiftKeyBit, kCaps = kAlphaLockBit;

// What the last insertion put before the caret.
CEq* inserted(CEqEdit& e) {
    CEq* n = e.m_CurrentNode;
    if (!n && e.m_CurrentBox) {
        for (CEq* p = e.m_CurrentBox; p; p = p->m_Parent)
            if (p->m_Type == EQ_TEMPLATE) return p;
    }
    return n;
}

} // namespace

TEST(Shortcuts, SequencesInsertTheirItems) {
    et::EditorFixture fx;
    struct Case {
        const char* name;
        unsigned char first;
        uint16_t firstMods;
        unsigned char second;
        uint16_t secondMods;
        int templateKind;   // -1: a symbol
        const char* symbol; // the symbol's control word
        int leftShape;      // for fences: the left shape
    } cases[] = {
        {"Cmd-T 9", 't', kCmd, '9', 0, EQTEMP_LEFT_RIGHT, nullptr, EQV_LPAREN},
        {"Cmd-Shift-T 9", 'T', kCmd | kShift, '9', 0, EQTEMP_LEFT_RIGHT, nullptr, EQV_LANGLE},
        {"Cmd-T d", 't', kCmd, 'd', 0, EQTEMP_DIVISION, nullptr, -1},
        {"Cmd-K , caps", 'k', kCmd, ',', kCaps, -1, "\\leqq", -1},
        {"Cmd-K , start shift", 'K', kCmd | kShift, ',', 0, -1, "\\leq", -1},
        {"Cmd-G J", 'g', kCmd, 'J', 0, -1, "\\vartheta", -1},
        {"Cmd-G V", 'g', kCmd, 'V', 0, -1, "\\varsigma", -1},
        {"Cmd-G c", 'g', kCmd, 'c', 0, -1, "\\chi", -1},
        {"Cmd-K 0", 'k', kCmd, '0', 0, -1, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = et::editor();
        EventRecord a = ed_key_event(0, c.first, c.firstMods);
        ASSERT_TRUE(e->do_default_hotkey(&a));
        EXPECT_NE(e->m_TwoKeyState, 0);
        EventRecord b = ed_key_event(0, c.second, c.secondMods);
        ASSERT_TRUE(e->do_default_hotkey(&b));
        EXPECT_EQ(e->m_TwoKeyState, 0);
        e->ed_after_move();
        CEq* n = inserted(*e);
        ASSERT_NE(n, nullptr);
        if (c.templateKind >= 0) {
            ASSERT_EQ(n->m_Type, EQ_TEMPLATE);
            EXPECT_EQ(int(n->m_SubType), c.templateKind);
            if (c.leftShape >= 0) {
                EXPECT_EQ(int(n->m_Child->m_Next->m_SubType), c.leftShape);
            }
        } else if (c.symbol) {
            ASSERT_EQ(n->m_Type, EQ_CHAR);
            EXPECT_EQ(int(n->m_Code), qn_model::eq_symbol_find(c.symbol));
        } else {
            EXPECT_EQ(n->m_Type, EQ_SPACE);
        }
    }
}

TEST(Shortcuts, AKeyOutsideTheTableEndsTheSequenceUnhandled) {
    et::EditorFixture fx;
    auto e = et::editor();
    EventRecord t = ed_key_event(17, 't', kCmd);
    ASSERT_TRUE(e->do_default_hotkey(&t));
    EventRecord esc = ed_key_event(53, 27, 0);
    EXPECT_FALSE(e->do_default_hotkey(&esc));
    EXPECT_EQ(e->m_TwoKeyState, 0);
    // Escape then reaches the key dispatch and is ignored.
    std::string before = et::content(*e);
    e->ed_do_key(&esc);
    EXPECT_EQ(et::content(*e), before);
    // Without Command nothing starts.
    EventRecord plain = ed_key_event(0, 'f', 0);
    EXPECT_FALSE(e->do_default_hotkey(&plain));
}

TEST(Shortcuts, CaretAndUnderscoreAfterShift) {
    et::EditorFixture fx;
    struct Case {
        const char* content;
        int caretAfter;
        bool makesTemplate;
    } cases[] = {{"\\B{\\C($)\\C(x)}", 1, false}, {"\\B{\\C(x)}", 0, true}, {"\\B{\\C(x)}", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        auto e = et::editor(c.content);
        et::caret(*e, e->m_Root, c.caretAfter);
        et::key(*e, 30, '^', kShift);
        bool templ = false;
        for (CEq* n = e->m_Root->m_Child; n; n = n->m_Next) templ |= n->m_Type == EQ_TEMPLATE;
        EXPECT_EQ(templ, c.makesTemplate);
    }
}

TEST(Shortcuts, HotKeyClasses) {
    et::EditorFixture fx;
    HOTKEY none{};
    EXPECT_EQ(CEqEdit::is_hotkey(nullptr), 0);
    HOTKEY tab{0, 48, '\t'};
    EXPECT_EQ(CEqEdit::is_hotkey(&tab), 1);
    HOTKEY cmdF{kCmd, 3, 'f'};
    EXPECT_EQ(CEqEdit::is_hotkey(&cmdF), 1);
    HOTKEY cmdShiftZ{kCmd | kShift, 6, 'Z'};
    EXPECT_EQ(CEqEdit::is_hotkey(&cmdShiftZ), 2);
    HOTKEY optX{kOptionKeyBit, 7, 'x'};
    EXPECT_EQ(CEqEdit::is_hotkey(&optX), 0);
    qn_editor::buttonHotKeys().Append(optX);
    EXPECT_EQ(CEqEdit::is_hotkey(&optX), 3);
    qn_editor::buttonHotKeys().Clear();
    qn_editor::menuCommandKeys() = {'S'};
    HOTKEY cmdS{kCmd, 1, 's'};
    EXPECT_EQ(CEqEdit::is_hotkey(&cmdS), 2);
    qn_editor::menuCommandKeys().clear();
    (void)none;
}

TEST(KeyDispatch, ShiftArrowsSelectAndPageKeysRespectTheRateLimit) {
    et::EditorFixture fx;
    auto e = et::editor("\\B{\\C(a)\\C(b)\\C(c)}");
    et::caret(*e, e->m_Root, -1);
    et::key(*e, 124, 0, kShift);
    et::key(*e, 124, 0, kShift);
    EXPECT_TRUE(e->m_Blocking);
    EXPECT_EQ(e->m_BlockStartNode, nullptr);
    EXPECT_EQ(e->m_BlockEndNode, e->m_Root->m_Child->m_Next);
    // Shift-Page Up at 3150 per cent: 3250 would pass 3200; nothing happens.
    auto f = et::editor("\\B{\\C(a)}");
    f->eq_set_view_rate(3150);
    et::caret(*f, f->m_Root, 0);
    bool obeyed = false;
    qn_editor::host().obeyCommand = [&](long) { return obeyed = true; };
    et::key(*f, 116, 0, kShift);
    qn_editor::host().obeyCommand = nullptr;
    EXPECT_FALSE(obeyed);
    EXPECT_EQ(f->m_CurrentIndex, 0);
}

namespace {

// The keys of a US keyboard the shortcuts are written for: each character
// with its key code and the key's own (unshifted) character, as a hot key
// records them.
struct UsKey {
    char character;
    unsigned char keyCode;
    char base;
};
constexpr UsKey kUsKeys[] = {
    {'a', 0, 'a'},   {'s', 1, 's'},  {'d', 2, 'd'},    {'f', 3, 'f'},  {'h', 4, 'h'},  {'g', 5, 'g'},    {'z', 6, 'z'},
    {'x', 7, 'x'},   {'c', 8, 'c'},  {'v', 9, 'v'},    {'b', 11, 'b'}, {'q', 12, 'q'}, {'w', 13, 'w'},   {'e', 14, 'e'},
    {'r', 15, 'r'},  {'y', 16, 'y'}, {'t', 17, 't'},   {'1', 18, '1'}, {'2', 19, '2'}, {'3', 20, '3'},   {'4', 21, '4'},
    {'6', 22, '6'},  {'5', 23, '5'}, {'=', 24, '='},   {'9', 25, '9'}, {'7', 26, '7'}, {'-', 27, '-'},   {'8', 28, '8'},
    {'0', 29, '0'},  {']', 30, ']'}, {'o', 31, 'o'},   {'u', 32, 'u'}, {'[', 33, '['}, {'i', 34, 'i'},   {'p', 35, 'p'},
    {'l', 37, 'l'},  {'j', 38, 'j'}, {'\'', 39, '\''}, {'k', 40, 'k'}, {';', 41, ';'}, {'\\', 42, '\\'}, {',', 43, ','},
    {'/', 44, '/'},  {'n', 45, 'n'}, {'m', 46, 'm'},   {'.', 47, '.'}, {'`', 50, '`'}, {'!', 18, '1'},   {'@', 19, '2'},
    {'#', 20, '3'},  {'$', 21, '4'}, {'^', 22, '6'},   {'%', 23, '5'}, {'+', 24, '='}, {'(', 25, '9'},   {'&', 26, '7'},
    {'_', 27, '-'},  {'*', 28, '8'}, {')', 29, '0'},   {'}', 30, ']'}, {'{', 33, '['}, {'"', 39, '\''},  {':', 41, ';'},
    {'|', 42, '\\'}, {'<', 43, ','}, {'>', 47, '.'},   {'?', 44, '/'}, {'~', 50, '`'},
};

const UsKey* usKey(char c) {
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    for (const UsKey& k : kUsKeys)
        if (k.character == lower) return &k;
    return nullptr;
}

// The hot key a press of Command (and `mods`) with the key of `c` records.
HOTKEY commandHotKey(char c, uint16_t mods) {
    const UsKey* k = usKey(c);
    const bool shifted = k && k->base != k->character;
    return HOTKEY{uint16_t(kCmd | mods | (shifted || std::isupper(static_cast<unsigned char>(c)) ? kShift : 0)),
                  k ? k->keyCode : uint8_t(0), uint8_t(k ? k->base : c)};
}

// The dialogs the items ask for, named in the order asked; installed for its
// lifetime.
struct NamedDialogs : qn_editor::DialogService {
    std::string asked;
    qn_editor::DialogService* before = qn_editor::setDialogService(this);
    ~NamedDialogs() override { qn_editor::setDialogService(before); }
    qn_editor::FenceTypeAnswer fenceType(CEqEdit&) override {
        asked += " fence type";
        return {};
    }
    qn_editor::HorizontalFenceAnswer horizontalFence(CEqEdit&) override {
        asked += " horizontal fence";
        return {};
    }
    qn_editor::RadioDialogAnswer largeOperator(const qn_editor::RadioDialogState&) override {
        asked += " large operator";
        return {};
    }
    qn_editor::RadioDialogAnswer frameStyle(const qn_editor::RadioDialogState&) override {
        asked += " frame style";
        return {};
    }
    qn_editor::MatrixAnswer matrix(int, int) override {
        asked += " matrix";
        return {};
    }
};

// What keys pressed one after another (each a character with its modifiers)
// do after an x: the equation and the dialogs asked for; "a sequence" when
// they leave a two-key sequence running, "" when one is not taken.
std::string keysMake(NamedDialogs& dialogs, std::initializer_list<std::pair<char, uint16_t>> keys) {
    auto e = et::editor("\\B{\\C(x)}");
    et::caret(*e, e->m_Root, 0);
    dialogs.asked.clear();
    for (const auto& [c, mods] : keys) {
        const unsigned char code = c == '\t' ? 48 : usKey(c) ? usKey(c)->keyCode : 0;
        EventRecord ev = ed_key_event(code, static_cast<unsigned char>(c), mods);
        if (!e->do_default_hotkey(&ev)) return "";
    }
    return e->m_TwoKeyState != 0 ? "a sequence" : et::content(*e) + dialogs.asked;
}

// Shift when a character is typed with it on a US keyboard (capitals and the
// shifted characters of the number and punctuation keys).
uint16_t typedShift(char c) {
    const UsKey* k = usKey(c);
    return (k && k->base != k->character) || std::isupper(static_cast<unsigned char>(c)) ? kShift : 0;
}

// One Command key of the shortcut list: its character and the modifiers
// written with it.
struct ListedKey {
    std::string text; // as written
    char c;
    uint16_t mods;
};

// The Command keys of the list's first group (the templates) and the keys
// that start the two-key sequences, from the group titles.
std::vector<ListedKey> listedCommandKeys() {
    std::ifstream in(qntest::SourceDir() + "/resources/shortcuts/shortcuts.txt");
    std::vector<ListedKey> out;
    std::string line;
    int group = 0;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            ++group;
            if (line.rfind("## Ctrl+", 0) == 0 && line.size() > 9 && line[9] == ',')
                out.push_back({line.substr(3, 6), line[8], 0});
            continue;
        }
        if (group != 1 || line.empty() || line[0] == '#') continue;
        std::string keys = line.substr(0, line.find('\t'));
        for (std::size_t at = 0; at != std::string::npos;) {
            const std::size_t next = keys.find(" or ", at);
            std::string one = keys.substr(at, next == std::string::npos ? std::string::npos : next - at);
            at = next == std::string::npos ? next : next + 4;
            if (one.rfind("Ctrl+", 0) != 0) continue; // "Shift+^ after a letter"
            ListedKey k{one, 0, 0};
            std::string rest = one.substr(5);
            const std::string caps = " with Caps Lock";
            if (rest.size() > caps.size() && rest.compare(rest.size() - caps.size(), caps.size(), caps) == 0) {
                k.mods |= kCaps;
                rest.resize(rest.size() - caps.size());
            }
            for (const auto& [word, bit] :
                 {std::pair<std::string, uint16_t>{"Shift+", kShift}, {"Alt+", kOptionKeyBit}})
                if (rest.size() > word.size() && rest.rfind(word, 0) == 0) {
                    k.mods |= bit;
                    rest = rest.substr(word.size());
                }
            k.c = rest == "Tab" ? '\t' : rest.size() == 1 ? rest[0] : 0;
            out.push_back(k);
        }
    }
    return out;
}

} // namespace

// A Command shortcut stands in three places: the table that acts on it
// (do_default_hotkey), the check that keeps it from being given to a palette
// item or a macro (a hot key the shortcut takes first would never act), and
// the Keyboard Shortcuts list.  Every Command key the table acts on is taken
// and listed, every key taken acts, and every listed key acts (a Shift or Caps
// Lock written with it changing what it inserts).
TEST(Shortcuts, TheCommandKeysThatActAreTakenAndListed) {
    et::EditorFixture fx;
    NamedDialogs dialogs;
    // What Command (and mods) with a character does after an x (the equation
    // and the dialogs asked for); "" when the key is not taken.
    auto press = [&](char c, uint16_t mods) { return keysMake(dialogs, {{c, uint16_t(kCmd | mods)}}); };
    const std::vector<ListedKey> listed = listedCommandKeys();
    ASSERT_GT(listed.size(), 20u);
    auto isListed = [&](char c) {
        return std::any_of(listed.begin(), listed.end(), [&](const ListedKey& k) {
            return std::toupper(static_cast<unsigned char>(k.c)) == std::toupper(static_cast<unsigned char>(c));
        });
    };
    for (const UsKey& k : kUsKeys) {
        SCOPED_TRACE(std::string("Ctrl+") + k.character);
        HOTKEY key = commandHotKey(k.character, 0);
        const bool acts = !press(k.character, key.modifiers & kShift).empty();
        EXPECT_EQ(CEqEdit::is_default_hotkey(&key),
                  acts || ((key.modifiers & kShift) && (k.base == '3' || k.base == '4')))
            << "taken for a hot key";
        if (acts) {
            EXPECT_TRUE(isListed(k.character)) << "in the shortcut list";
        }
    }
    for (const ListedKey& k : listed) {
        SCOPED_TRACE(k.text);
        ASSERT_NE(k.c, 0) << "a key the list names";
        // A character typed with Shift on the keyboard ("Ctrl+(") comes with it.
        const uint16_t typed = uint16_t(k.mods | (commandHotKey(k.c, 0).modifiers & kShift));
        const std::string made = press(k.c, typed);
        EXPECT_NE(made, "") << "acts";
        if (k.mods & (kShift | kCaps)) {
            EXPECT_NE(made, press(k.c, k.mods & kOptionKeyBit)) << "the modifier counts";
        }
        HOTKEY key = commandHotKey(k.c, uint16_t(k.mods & ~kCaps));
        if (k.c == '\t') key.keyCode = 48;
        EXPECT_TRUE(CEqEdit::is_default_hotkey(&key)) << "taken for a hot key";
    }
}

namespace {

// A key of a two-key sequence's group in the shortcut list: its line, its
// character, and whether the line says Shift or Caps Lock changes what it does.
struct ListedSecondKey {
    std::string line;
    char c;
    bool shiftCounts, capsCounts;
};

// The keys of the list's group "## Ctrl+<first>, then ...": the characters of
// each line's keys ("( or 9", "[ ] { }", "\ and |"; "a to z" gives every one
// between); 0 for a word that names no single character.
std::vector<ListedSecondKey> listedSecondKeys(char first) {
    std::ifstream in(qntest::SourceDir() + "/resources/shortcuts/shortcuts.txt");
    const std::string head = std::string("## Ctrl+") + first + ",";
    std::vector<ListedSecondKey> out;
    bool inGroup = false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            inGroup = line.rfind(head, 0) == 0;
            continue;
        }
        if (!inGroup || line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        const std::string what = tab == std::string::npos ? "" : line.substr(tab + 1);
        const bool shift = what.find("Shift:") != std::string::npos;
        const bool caps = what.find("Caps Lock:") != std::string::npos;
        std::istringstream keys(line.substr(0, tab));
        std::vector<std::string> words;
        for (std::string w; keys >> w;) words.push_back(w);
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (words[i] == "or" || words[i] == "and") continue;
            if (i + 2 < words.size() && words[i + 1] == "to" && words[i].size() == 1 && words[i + 2].size() == 1) {
                for (char c = words[i][0]; c <= words[i + 2][0]; ++c) out.push_back({line, c, shift, caps});
                i += 2;
                continue;
            }
            out.push_back({line, words[i].size() == 1 ? words[i][0] : char(0), shift, caps});
        }
    }
    return out;
}

} // namespace

// A two-key sequence's second keys stand in two places: the table that acts
// on them (do_default_hotkey with the sequence running) and the sequence's

// A second key typed with Shift on the keyboard ("_", ">") does what its
// line lists, as the same key with Shift named does ("-" with Shift: line
// under; "." with Shift: two dots).
TEST(Shortcuts, ASecondKeyTypedWithShiftActsAsItsShiftedNeighbour) {
    et::EditorFixture fx;
    NamedDialogs dialogs;
    struct Case {
        char typed, named;
    } cases[] = {{'_', '-'}, {'>', '.'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.typed));
        const std::string typed = keysMake(dialogs, {{'t', kCmd}, {c.typed, typedShift(c.typed)}});
        EXPECT_NE(typed, "");
        EXPECT_EQ(typed, keysMake(dialogs, {{'t', kCmd}, {c.named, kShift}}));
        EXPECT_NE(typed, keysMake(dialogs, {{'t', kCmd}, {c.named, 0}}));
    }
}

// group of the Keyboard Shortcuts list.  Every second key that acts is listed
// (a capital standing for both cases), every listed key acts, and a Shift or
// Caps Lock its line names changes what it does.
TEST(Shortcuts, TheSecondKeysOfEachSequenceActAsListed) {
    et::EditorFixture fx;
    NamedDialogs dialogs;
    for (const char first : {'T', 'K', 'G'}) {
        SCOPED_TRACE(std::string("Ctrl+") + first);
        // The sequence started with Command (and Shift), then the key.
        auto after = [&](char c, uint16_t mods, bool startShift = false) {
            const char start = startShift ? first : char(std::tolower(static_cast<unsigned char>(first)));
            return keysMake(dialogs, {{start, uint16_t(kCmd | (startShift ? kShift : 0))}, {c, mods}});
        };
        const std::vector<ListedSecondKey> listed = listedSecondKeys(first);
        ASSERT_GT(listed.size(), 10u);
        auto isListed = [&](char c) {
            return std::any_of(listed.begin(), listed.end(), [&](const ListedSecondKey& k) {
                return std::toupper(static_cast<unsigned char>(k.c)) == std::toupper(static_cast<unsigned char>(c));
            });
        };
        for (const UsKey& k : kUsKeys)
            for (const char c : {k.character, char(std::toupper(static_cast<unsigned char>(k.character)))}) {
                if (!after(c, typedShift(c)).empty()) {
                    EXPECT_TRUE(isListed(c)) << "the second key " << c << " acts but is not listed";
                }
                if (!std::isalpha(static_cast<unsigned char>(c))) break;
            }
        for (const ListedSecondKey& k : listed) {
            SCOPED_TRACE(k.line);
            ASSERT_NE(k.c, 0) << "a key the list names";
            EXPECT_NE(after(k.c, typedShift(k.c)), "") << k.c << " acts";
            const std::string plain = after(k.c, 0);
            if (k.shiftCounts) {
                EXPECT_TRUE(after(k.c, kShift) != plain || after(k.c, 0, true) != plain) << k.c << ": Shift counts";
            }
            if (k.capsCounts) {
                EXPECT_NE(after(k.c, kCaps), plain) << k.c << ": Caps Lock counts";
            }
        }
    }
}
