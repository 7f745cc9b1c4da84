// Typing a letter into a function name or beside one (so that a word becomes
// a function name or stops being one), or deleting a letter of one, restyles
// the letters of the word.  Undo must give back the equation exactly as it
// was (styles, function names and geometry) and redo exactly what the keys
// made: each against a fresh load of the same text.
#include "RelayoutFixture.h"
#include "editor/EditorServices.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// "si+cosx" and "logyAB": a word that becomes "sin", a function name followed
// by a letter, a function name at a line's start, capitals after one; "si"
// over "n+sinn+sixn": lines whose join makes a function name, a function name
// with one letter too many, a word one letter away from being one.
const char* kStyledWords =
    "\\M(3,0){\\B{\\C(s)\\C(i)\\C(+)\\C(c)\\C(o)\\C(s)\\C(x)}\\B{\\C(l)\\C(o)\\C(g)\\C(y)\\C(A)\\C(B)}"
    "\\B{\\C(s)\\C(i)}\\B{\\C(n)\\C(+)\\C(s)\\C(i)\\C(n)\\C(n)\\C(+)\\C(s)\\C(i)\\C(x)\\C(n)}}";

// Keys: a character is typed, '\b' is Backspace, '\x7f' Delete, '\x18' Cut.
constexpr char kBack = '\b';
constexpr char kDelete = '\x7f';
constexpr char kCut = '\x18';

struct Case {
    const char* name;
    int line;                    // the line typed into
    int at;                      // the number of its nodes before the caret
    const char* keys;            // what is pressed
    int selected = 0;            // nodes after the caret selected first (typing replaces them)
    const char* words = nullptr; // the equation, when not kStyledWords
};

// "si" over "nx": two lines that Backspace or Delete at the break make one
// box, "sinx".
const char* kTwoLines = "\\M(3,0){\\B{\\C(s)\\C(i)}\\B{\\C(n)\\C(x)}}";

const Case kCases[] = {
    {"a letter after the first of a function name", 0, 4, "z"},
    {"a letter before the last of a function name", 0, 5, "z"},
    {"a letter before a function name", 0, 3, "z"},
    {"a letter after a function name, making a longer one", 0, 6, "h"},
    {"a letter after a function name, making none", 0, 6, "q"},
    {"the letter that makes a word a function name", 0, 2, "n"},
    {"letters that make a word one function name, then a longer one", 0, 2, "nh"},
    {"two letters inside a function name", 0, 4, "zz"},
    {"an operator inside a function name", 0, 4, "+"},
    {"a space inside a function name", 0, 5, " "},
    {"a digit inside a function name", 0, 5, "2"},
    {"a capital inside a function name at a line's start", 1, 1, "Q"},
    {"a letter after a function name at a line's start", 1, 3, "z"},
    {"a letter before a function name at a line's start", 1, 0, "z"},
    {"a letter over a selected letter of a function name", 0, 4, "z", 1},
    {"a letter over a whole selected function name", 0, 3, "w", 3},
    {"a letter that makes a function name over a selected letter", 0, 1, "i", 1},
    {"the first letter of a function name deleted", 0, 3, "\x7f"},
    {"the last letter of a function name deleted backwards", 0, 6, "\b"},
    {"a middle letter of a function name deleted", 0, 4, "\x7f"},
    {"a letter of a word deleted, then typed again", 0, 2, "\bi"},
    {"the last letter of a function name deleted, then typed again", 0, 6, "\bs"},
    {"a letter inside a function name typed, then deleted", 0, 4, "z\b"},
    {"a letter after a function name typed, then a letter of it deleted", 1, 3, "s\b\b"},
    {"the operator between two words deleted, joining them", 0, 2, "\x7f"},
    {"the operator between two words deleted backwards", 0, 3, "\b"},
    {"an operator and a letter before a function name deleted in a run", 3, 2, "\b\b"},
    {"the letter too many after a function name deleted", 3, 6, "\b"},
    {"the letter that keeps a word from being a function name deleted", 3, 10, "\b"},
    {"the letter that keeps a word from being a function name deleted forwards", 3, 9, "\x7f"},
    {"the first letters of a line deleted forwards in a run", 3, 0, "\x7f\x7f"},
    {"a line joined to the one above, making a function name", 3, 0, "\b"},
    {"a line joined to the one below, making a function name", 2, 2, "\x7f"},
    {"a line joined, then split again by typing", 3, 0, "\bx"},
    {"letters of a function name deleted in a run", 0, 6, "\b\b\b"},
    {"letters of a function name deleted forwards in a run", 0, 3, "\x7f\x7f"},
    {"a selected operator between two words deleted", 0, 2, "\x7f", 1},
    {"a selected letter of a function name deleted backwards", 0, 4, "\b", 1},
    {"a selected letter that keeps a word from being a function name deleted", 3, 9, "\x7f", 1},
    {"a selected operator between two words cut", 0, 2, "\x18", 1},
    {"a selected letter of a function name cut", 0, 3, "\x18", 1},
    {"a selected letter that keeps a word from being a function name cut", 3, 9, "\x18", 1},
    {"two lines made one box backwards, making a function name", 1, 0, "\b", 0, kTwoLines},
    {"two lines made one box forwards, making a function name", 0, 2, "\x7f", 0, kTwoLines},
    {"two lines made one box, then a letter of the function name deleted", 1, 0, "\b\b", 0, kTwoLines},
};

class TypingStyleUndoTest : public RelayoutTest {
protected:
    // Loads the words with the styles the editor's style check gives a
    // typed equation, and puts the caret (and the selection) in place.
    bool Open(const Case& c) {
        Load(std::string("\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r") + (c.words ? c.words : kStyledWords) +
             "\r}\r");
        if (!ed->m_Root) return false;
        for (CEq* line = ed->m_Root->m_Child; line; line = line->m_Next) CEqLayout(*ed).eq_check_all_math_style(line);
        CEqLayout(*ed).eq_calc_all(ed->m_Root);
        opened = State();
        CEq* box = Nth(ed->m_Root->m_Child, c.line);
        if (!box) return false;
        CEq* node = c.at ? Nth(box->m_Child, c.at - 1) : nullptr;
        if (c.at && !node) return false;
        ed->ed_clear_selection();
        ed->m_CurrentBox = box;
        ed->m_CurrentNode = node;
        if (c.selected) {
            CEq* end = Nth(box->m_Child, c.at + c.selected - 1);
            if (!end) return false;
            ed->m_BlockStartBox = ed->m_BlockEndBox = box;
            ed->m_BlockStartNode = node;
            ed->m_BlockEndNode = end;
            ed->m_Blocking = 1;
            ed->ed_set_current_index();
            return true;
        }
        ed->ed_after_move();
        return true;
    }

    // The cut puts a picture on the clipboard too: a stand-in makes it.
    void Cut() {
        const qn_editor::EditorHost saved = qn_editor::host();
        qn_editor::host().pictureFlavor = [](FourCharCode, std::shared_ptr<const qn_editor::CopiedEquation> copied) {
            return qn_editor::FlavorMaker([copied] { return std::optional<std::string>("PICT:" + copied->qnf); });
        };
        EXPECT_TRUE(ed->ECut());
        qn_editor::host() = saved;
    }

    void Press(char key) {
        if (key == kBack)
            ed->EBackDelete();
        else if (key == kDelete)
            ed->EDel();
        else if (key == kCut)
            Cut();
        else
            ed->EChar(static_cast<unsigned char>(key));
    }

    // The style and function name of every node, in tree order.
    static void Styles(const CEq* n, std::string& out) {
        for (; n; n = n->m_Next) {
            out += std::to_string(int(n->m_Style)) + ":" + std::to_string(n->m_FuncIdx) + " ";
            Styles(n->m_Child, out);
        }
    }
    std::string Styles() {
        std::string out;
        Styles(ed->m_Root, out);
        return out;
    }

    // The state now is `want` (text and styles), with the geometry of a full
    // layout of the tree.
    void ExpectState(const std::pair<std::string, std::string>& want, const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(Content(), want.first);
        EXPECT_EQ(Styles(), want.second);
        ExpectWhole(where);
    }
    std::pair<std::string, std::string> State() { return {Content(), Styles()}; }

    // The state is the one opened, and a fresh load of the text saved now
    // saves the same text and lays out to the same geometry.
    void ExpectOpened(const std::string& where) {
        ExpectState(opened, where);
        SCOPED_TRACE(where);
        CEqEdit fresh;
        const std::string all = Qnf();
        CEq* root = fresh.eq_load(std::string_view(all), EQSIZE_FULL);
        ASSERT_NE(root, nullptr);
        fresh.SetContent(root, 1);
        EXPECT_EQ(fresh.eq_save_all_text(), all);
        qntest::ExpectSameGeometry(qntest::Geometry(ed->m_Root), qntest::FullLayoutGeometry(fresh, fresh.m_Root));
    }

    // The state now is the one a fresh load of its saved text gives: the
    // same text saved again, the same styles and function names, the same
    // geometry.
    void ExpectAsLoaded(const std::string& where) {
        SCOPED_TRACE(where);
        CEqEdit fresh;
        const std::string all = Qnf();
        CEq* root = fresh.eq_load(std::string_view(all), EQSIZE_FULL);
        ASSERT_NE(root, nullptr);
        fresh.SetContent(root, 1);
        EXPECT_EQ(fresh.eq_save_all_text(), all);
        std::string freshStyles;
        Styles(fresh.m_Root, freshStyles);
        EXPECT_EQ(Styles(), freshStyles);
        qntest::ExpectSameGeometry(qntest::Geometry(ed->m_Root), qntest::FullLayoutGeometry(fresh, fresh.m_Root));
    }

    std::pair<std::string, std::string> opened;
};

TEST_F(TypingStyleUndoTest, UndoAndRedoGiveBackTheStylesOfTheWord) {
    for (const Case& c : kCases) {
        const std::string where = c.name;
        ASSERT_TRUE(Open(c)) << where;
        for (const char* k = c.keys; *k; ++k) Press(*k);
        const auto done = State();
        ExpectState(done, where + " typed");
        ExpectAsLoaded(where + " typed");
        UndoAll();
        ExpectOpened(where + " undone");
        RedoAll();
        ExpectState(done, where + " redone");
        UndoAll();
        ExpectOpened(where + " undone again");
        RedoAll();
        ExpectState(done, where + " redone again");
    }
}

// Each key undone and redone on its own: every state between is the state
// the keys left there.
TEST_F(TypingStyleUndoTest, EachStepUndoneGivesBackTheStateBeforeIt) {
    for (const Case& c : kCases) {
        const std::string where = c.name;
        ASSERT_TRUE(Open(c)) << where;
        std::vector<std::pair<std::string, std::string>> states{State()};
        for (const char* k = c.keys; *k; ++k) {
            Press(*k);
            // Each key its own step, so that undo goes back one key at a time.
            Mgr().SetTypingMerge(false);
            states.push_back(State());
            ExpectAsLoaded(where + " key " + std::to_string(states.size() - 1));
        }
        for (size_t i = states.size() - 1; i > 0; --i) {
            ASSERT_TRUE(Mgr().Undo()) << where;
            ExpectState(states[i - 1], where + " undone to key " + std::to_string(i - 1));
        }
        ExpectOpened(where + " all undone");
        for (size_t i = 1; i < states.size(); ++i) {
            ASSERT_TRUE(Mgr().Redo()) << where;
            ExpectState(states[i], where + " redone to key " + std::to_string(i));
        }
    }
}

} // namespace
