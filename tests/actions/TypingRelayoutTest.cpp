// Typing lays out again only the box it types into, a palette item only what
// it inserted, and their undo and redo only the box that loses or gets back
// the nodes.  Whatever goes in or comes out (a script's base, a fraction's
// neighbour, a line of a pile), the geometry left must be the geometry a full
// layout of the same equation gives, and the nudged nodes listed must be
// those a walk over the whole tree finds.
#include "RelayoutFixture.h"
#include "layout/LayoutNode.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The node at a path of child positions from the root ("1/0/2").
CEq* At(CEq* root, const std::string& path) {
    CEq* n = root;
    std::istringstream in(path);
    std::string part;
    while (n && std::getline(in, part, '/')) {
        n = n->m_Child;
        for (int i = std::stoi(part); n && i > 0; --i) n = n->m_Next;
    }
    return n;
}

// Scripts of each kind with bases of different heights: a superscript, a
// subscript, a sub- and superscript at the end of a line, a left script.
const char* kScripts = "\\M(3,0){\\B{\\C(a)\\C(b)\\T(17){\\B{\\C(2)}}\\C(c)\\C(d)}"
                       "\\B{\\C(x)\\T(16){\\B{\\C(i)}}\\C(y)\\T(15,0){\\B{\\C(i)}\\B{\\C(2)}}}"
                       "\\B{\\C(e)\\T(20){\\B{\\C(2)}}\\C(X)\\C(f)}}";
const char* kFraction = "\\M(3,0){\\B{\\C(p)\\T(6,2,9){\\B{\\C(p)\\C(r)}\\B{\\C(q)}\\V(23)}\\C(b)\\C(c)}\\B{\\C(e)}}";
const char* kRadical = "\\M(3,0){\\B{\\C(a)\\T(11,0){\\B{\\C(x)}\\V(0)}\\T(17){\\B{\\C(2)}}\\C(b)}\\B{\\C(c)}}";
const char* kPile = "\\M(3,1){\\B{\\C(a)\\C(w)\\C(=)\\C(m)}\\B{\\C(a)\\T(17){\\B{\\C(2)}}\\C(c)}\\B{\\C(e)}}";
// A fraction that is a script's base, with a script in its numerator, and a
// script of a script.
const char* kNested = "\\M(3,0){\\B{\\T(6,2,9){\\B{\\C(p)\\T(17){\\B{\\C(n)}}}\\B{\\C(q)}\\V(23)}\\T(17){\\B{\\C(2)}}}"
                      "\\B{\\C(e)\\T(17){\\B{\\C(x)\\T(17){\\B{\\C(2)}}}}}}";

// Alignment marks in the lines of a pile aligned at them.
const char* kMarks = "\\M(3,0){\\B{\\C(a)&\\C(=)\\C(b)}\\B{\\C(x)\\C(x)&\\C(=)\\C(y)\\C(z)}\\B{\\C(e)&\\C(f)}}";
// Words that are function names, or become one, or stop being one, as
// letters are typed into or beside them (their letters change style).
const char* kWords =
    "\\M(3,0){\\B{\\C(s)\\C(i)\\C(+)\\C(c)\\C(o)\\C(s)\\C(x)}\\B{\\C(l)\\C(o)\\C(g)\\C(y)\\C(A)\\C(B)}}";
// A pile in a fraction's numerator, its lines aligned at marks.
const char* kInnerPile = "\\M(3,0){\\B{\\C(a)\\T(6,2,9){\\M(3,0){\\B{\\C(p)&\\C(q)}\\B{\\C(r)\\C(s)&\\C(t)}}"
                         "\\B{\\C(q)}\\V(23)}\\C(b)}}";

// One long row (the equation's only box), and a pile whose middle line is
// long: letters, operators, fractions, scripts and an alignment mark.
std::string LongRow(int units) {
    std::string row;
    for (int i = 0; i < units; ++i) {
        row += "\\C(a)\\C(+)\\C(b)";
        if (i % 7 == 3) row += "\\T(6,2,9){\\B{\\C(p)}\\B{\\C(q)}\\V(23)}";
        if (i % 5 == 2) row += "\\T(17){\\B{\\C(2)}}";
        if (i == units / 2) row += "&";
    }
    return row;
}
const std::string kLongRow = "\\B{" + LongRow(60) + "}";
const std::string kLongLine = "\\M(3,0){\\B{\\C(a)&\\C(=)}\\B{" + LongRow(60) + "}\\B{\\C(e)}}";
// Long rows of letters and operators with one fraction (its 121st node),
// which sets the row's baseline: in the middle of the row, and at its end.
std::string FlatRow(int units) {
    std::string row;
    for (int i = 0; i < units; ++i) row += "\\C(a)\\C(+)\\C(b)";
    return row;
}
const std::string kFractionInMiddle =
    "\\B{" + FlatRow(40) + "\\T(6,2,9){\\B{\\C(p)}\\B{\\C(q)}\\V(23)}" + FlatRow(40) + "}";
const std::string kFractionAtEnd = "\\B{" + FlatRow(40) + "\\T(6,2,9){\\B{\\C(p)}\\B{\\C(q)}\\V(23)}}";

struct Place {
    const char* name;
    const char* content;
    const char* box; // the path of the box typed into
    int at;          // the number of its nodes before the caret
    // The letters get the styles the editor's style check gives them before
    // typing starts (as in an equation typed in), so that undoing the typing
    // gives back the content opened.
    bool styled = false;
};

const Place kPlaces[] = {
    {"before a superscript", kScripts, "0", 2},
    {"after a superscript", kScripts, "0", 3},
    {"at the start of a row with a superscript", kScripts, "0", 0},
    {"before a subscript", kScripts, "1", 1},
    {"after a subscript", kScripts, "1", 2},
    {"before the last scripts", kScripts, "1", 3},
    {"at the end after scripts", kScripts, "1", 4},
    {"before a left script", kScripts, "2", 1},
    {"after a left script", kScripts, "2", 2},
    {"inside a superscript, before", kScripts, "0/2/0", 0},
    {"inside a superscript, after", kScripts, "0/2/0", 1},
    {"inside a subscript", kScripts, "1/3/0", 1},
    {"before a fraction", kFraction, "0", 1},
    {"after a fraction", kFraction, "0", 2},
    {"in a numerator", kFraction, "0/1/0", 1},
    {"in a denominator", kFraction, "0/1/1", 0},
    {"before a radical", kRadical, "0", 1},
    {"after a radical, before its script", kRadical, "0", 2},
    {"under a radical", kRadical, "0/1/0", 1},
    {"first line of a pile", kPile, "0", 2},
    {"middle line of a pile, before a script", kPile, "1", 1},
    {"middle line of a pile, after a script", kPile, "1", 2},
    {"last line of a pile", kPile, "2", 1},
    {"in a numerator before its script", kNested, "0/0/0", 1},
    {"in a numerator after its script", kNested, "0/0/0", 2},
    {"in a script before its own script", kNested, "1/1/0", 1},
    {"in a script of a script", kNested, "1/1/0/1/0", 1},
    {"before an alignment mark", kMarks, "0", 1},
    {"after an alignment mark", kMarks, "1", 3},
    {"at the end of a line with a mark", kMarks, "1", 6},
    {"at the start of the last line with a mark", kMarks, "2", 0},
    {"after the start of a function name", kWords, "0", 2, true},
    {"before a function name", kWords, "0", 3, true},
    {"inside a function name", kWords, "0", 4, true},
    {"before the last letter of a function name", kWords, "0", 5, true},
    {"after a function name", kWords, "0", 6, true},
    {"before a word that is a function name", kWords, "1", 0, true},
    {"after a word that is a function name", kWords, "1", 3, true},
    {"after capitals", kWords, "1", 6, true},
    {"in the first line of a pile in a numerator", kInnerPile, "0/1/0/0", 1},
    {"after a mark of a pile in a numerator", kInnerPile, "0/1/0/1", 3},
    {"after a fraction holding a pile", kInnerPile, "0", 2},
};

// The start, the middle and the end of a long row (202 nodes), and the end
// of long rows whose baseline one fraction sets.
const Place kLongPlaces[] = {
    {"at the start of one long row", kLongRow.c_str(), "", 0},
    {"after the first node of one long row", kLongRow.c_str(), "", 1},
    {"in the middle of one long row", kLongRow.c_str(), "", 100},
    {"before the last node of one long row", kLongRow.c_str(), "", 201},
    {"at the end of one long row", kLongRow.c_str(), "", 202},
    {"at the start of a long line", kLongLine.c_str(), "1", 0},
    {"in the middle of a long line", kLongLine.c_str(), "1", 100},
    {"at the end of a long line", kLongLine.c_str(), "1", 202},
    // The fraction taken out or put back at the end: the row's baseline falls
    // or rises; the runs before it keep the highest baseline of theirs.
    {"at the end of a long row with a fraction in its middle", kFractionInMiddle.c_str(), "", 241},
    {"after a fraction at the end of a long row", kFractionAtEnd.c_str(), "", 121},
};

// Letters of three heights (one overhangs), a descender, spaces and operators
// whose spacing depends on their neighbours, and a line break ("\r", the
// Return key) that parts a script from its base.
const char* const kTexts[] = {"bq", "f", "a+", "=-", " y", "\r", "c\r", "n", "xn", "s", "9A"};

class TypingRelayoutTest : public RelayoutTest {
protected:
    // Loads a place's equation, with a nudged node in its first line, and
    // puts the caret there.
    bool Open(const Place& place) {
        Load(std::string("\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r") + place.content + "\r}\r");
        if (!ed->m_Root) return false;
        CEq* nudged = At(ed->m_Root, "0/0");
        if (!nudged) nudged = At(ed->m_Root, "0"); // a row at the root
        if (!nudged) return false;
        nudged->m_NudgeX = 64;
        nudged->m_NudgeY = -32;
        if (place.styled) {
            CheckStyles(ed->m_Root);
            CEqLayout(*ed).eq_calc_all(ed->m_Root);
        }
        ed->eq_register_all_nudge(ed->m_Root);
        loaded = Content();
        return Caret(place);
    }

    void CheckStyles(CEq* n) {
        for (; n; n = n->m_Next) {
            if (n->m_Type == EQ_BOX) CEqLayout(*ed).eq_check_all_math_style(n);
            CheckStyles(n->m_Child);
        }
    }

    // Types the keys (letters; '<' Backspace), checking the geometry after
    // each and anything more that `check` looks at.
    void TypeKeys(const char* keys, const std::string& where,
                  const std::function<void(const std::string&)>& check = nullptr) {
        for (const char* c = keys; *c; ++c) {
            if (*c == '<')
                ed->EBackDelete();
            else
                ed->EChar(static_cast<unsigned char>(*c));
            const std::string after = where + " after key " + std::to_string(c - keys);
            ExpectWhole(after);
            if (check) check(after);
        }
    }

    bool Caret(const Place& place) {
        CEq* box = At(ed->m_Root, place.box);
        if (!box || box->m_Type != EQ_BOX) return false;
        CEq* node = place.at ? Nth(box->m_Child, place.at - 1) : nullptr;
        if (place.at && !node) return false;
        ed->ed_clear_selection();
        ed->m_CurrentBox = box;
        ed->m_CurrentNode = node;
        ed->ed_after_move();
        return true;
    }

    // Undo, redo and undo again, each against a full layout; the undone
    // content must be the content opened, the redone one the content the
    // steps left.
    void UndoRedo(const std::string& where) {
        const std::string done = Content();
        UndoAll();
        ExpectWhole(where + " undone");
        EXPECT_EQ(Content(), loaded) << where;
        RedoAll();
        ExpectWhole(where + " redone");
        EXPECT_EQ(Content(), done) << where;
        UndoAll();
        ExpectWhole(where + " undone again");
    }

    // Loads the content, selects the children from..to (1-based; from 0
    // starts before the first) of the box at the path, and puts that run on
    // the clipboard as the editor's copy does.
    bool CopyRun(const std::string& content, const char* path, int from, int to) {
        Load(std::string("\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r") + content + "\r}\r");
        CEq* box = At(ed->m_Root, path);
        if (!box) return false;
        ed->m_BlockStartBox = ed->m_BlockEndBox = box;
        ed->m_BlockStartNode = from ? Nth(box->m_Child, from - 1) : nullptr;
        ed->m_BlockEndNode = Nth(box->m_Child, to - 1);
        ed->m_CurrentBox = box;
        ed->m_CurrentNode = nullptr;
        ed->m_Blocking = 1;
        ed->ed_set_current_index();
        HString qnf;
        ed->ed_block_to_export(qnf);
        qn::defaultClipboard().clear();
        qn::defaultClipboard().putFlavor(qn_fourcc("QNFM"), std::string(qnf.c_str(), size_t(qnf.length())));
        return true;
    }

    // Types each text at each place, a full layout's geometry wanted after
    // each key and after undo and redo.
    void TypeEverywhere(const Place* places, size_t count);

    std::string loaded; // the content as opened
};

// Metrics in which a slanted letter is wider than an upright one, so that a
// letter whose style the typing changes (a word that becomes a function name
// or stops being one) changes its size.
class SlantMetrics : public qnlayout::FakeMetrics {
public:
    static constexpr short kItalic = 2;
    // Slanted either by the face asked for or by the font itself.
    qnlayout::GlyphMetricsRec charInfo(const std::string& name, short face, float size, unsigned code) override {
        qnlayout::GlyphMetricsRec g = FakeMetrics::charInfo(name, face, size, code);
        if ((face & kItalic) || name.find("Italic") != std::string::npos) {
            g.width += 3;
            g.right += 5;
        }
        return g;
    }
};

void TypingRelayoutTest::TypeEverywhere(const Place* places, size_t count) {
    for (size_t k = 0; k < count; ++k) {
        const Place& place = places[k];
        for (const char* text : kTexts) {
            std::string shown;
            for (const char* c = text; *c; ++c) shown += *c == '\r' ? std::string("<Return>") : std::string(1, *c);
            const std::string where = std::string(place.name) + " typing \"" + shown + "\"";
            ASSERT_TRUE(Open(place)) << where;
            ExpectWhole(where + " loaded");
            for (const char* c = text; *c; ++c) {
                if (*c == '\r')
                    ed->EReturn();
                else
                    ed->EChar(static_cast<unsigned char>(*c));
                ExpectWhole(where + " after key " + std::to_string(c - text));
            }
            UndoRedo(where);
        }
    }
}

TEST_F(TypingRelayoutTest, EachTypedCharacterLeavesTheGeometryOfAFullLayout) {
    TypeEverywhere(kPlaces, std::size(kPlaces));
}

TEST_F(TypingRelayoutTest, KeysInOneLongRowLeaveTheGeometryOfAFullLayout) {
    TypeEverywhere(kLongPlaces, std::size(kLongPlaces));
    // Backspace and Delete at each place, with their undo and redo.
    for (const Place& place : kLongPlaces) {
        for (bool forward : {false, true}) {
            const std::string where = std::string(place.name) + (forward ? " delete" : " backspace");
            ASSERT_TRUE(Open(place)) << where;
            for (int key = 0; key < 3; ++key) {
                if (forward)
                    ed->EDel();
                else
                    ed->EBackDelete();
                ExpectWhole(where + " key " + std::to_string(key));
            }
            UndoRedo(where);
        }
    }
}

// Words whose letters change style as they are typed, in metrics where the
// style changes their width: only the letters whose style changed may be
// measured again.
TEST_F(TypingRelayoutTest, LettersThatChangeStyleAreMeasuredAgain) {
    SlantMetrics slant;
    qnlayout::ScopedMetrics scoped{&slant};
    std::vector<Place> words;
    for (const Place& place : kPlaces)
        if (place.content == kWords) words.push_back(place);
    ASSERT_FALSE(words.empty());
    TypeEverywhere(words.data(), words.size());
}

// Every item of every template palette at every place: the palettes are dealt
// to a few parts, each a test of its own that CTest runs beside the others.
constexpr int kTemplateParts = 4;

class TemplateItemsPart : public TypingRelayoutTest, public ::testing::WithParamInterface<int> {};

TEST_P(TemplateItemsPart, EveryTemplateItemLeavesTheGeometryOfAFullLayout) {
    for (const Place& place : kPlaces) {
        for (short p = short(GetParam()); p < CEqEdit::kTemplatePalettes; p += kTemplateParts) {
            for (short i = 0; i < CEqEdit::ed_palette_item_count(p); ++i) {
                const std::string where = std::string(place.name) + " " + CEqEdit::ed_palette_item_name(p, i);
                ASSERT_TRUE(Open(place)) << where;
                if (!ed->ETemplate(p, i)) continue;
                ExpectWhole(where);
                // A character typed into the new template's first slot.
                if (ed->EChar('b')) ExpectWhole(where + " then typed into");
                UndoRedo(where);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, TemplateItemsPart, ::testing::Range(0, kTemplateParts), [](const auto& info) {
    return "part_" + std::to_string(info.param + 1) + "_of_" + std::to_string(kTemplateParts);
});

TEST_F(TypingRelayoutTest, PastedRunsLeaveTheGeometryOfAFullLayout) {
    // What is copied: a letter, a superscript with its base, a fraction.
    struct Copied {
        const char* name;
        const char* content;
        const char* box;
        int from, to; // the nodes [from, to) of the box
    };
    const Copied kCopied[] = {
        {"a letter", kScripts, "0", 1, 2},
        {"a base and its script", kScripts, "0", 1, 3},
        {"a script alone", kScripts, "0", 2, 3},
        {"a fraction", kFraction, "0", 1, 2},
    };
    for (const Copied& copied : kCopied) {
        for (const Place& place : kPlaces) {
            const std::string where = std::string(place.name) + " pasting " + copied.name;
            ASSERT_TRUE(CopyRun(copied.content, copied.box, copied.from, copied.to)) << where;
            ASSERT_TRUE(Open(place)) << where;
            ASSERT_TRUE(ed->EPaste()) << where;
            ExpectWhole(where);
            if (ed->EChar('q')) ExpectWhole(where + " then typed after");
            UndoRedo(where);
        }
    }
}

// Plain vertical bars pair up across their whole row: a bar typed, deleted,
// pasted or undone changes the spacing of the bars before it too.
TEST_F(TypingRelayoutTest, BarsTypedOrTakenOutPairUpAcrossTheRow) {
    const char* kOne = "\\M(3,0){\\B{\\C(q)}}";
    // q a | x | (34 nodes of a long row) b | y | c: the changes at the end
    // are far from the first bars.
    const std::string kBarsText =
        "\\B{\\C(q)\\C(a)\\C(|)\\C(x)\\C(|)" + LongRow(10) + "\\C(b)\\C(|)\\C(y)\\C(|)\\C(c)}";
    const char* kBars = kBarsText.c_str();
    struct Edit {
        const char* name;
        Place place;
        const char* keys; // letters typed; '<' Backspace, '>' Delete, '#' cut of the two nodes before the caret
    };
    const Edit kEdits[] = {
        {"typing a|x|+b", {"after a letter", kOne, "0", 1}, "a|x|+b"},
        {"typing a bar at the end", {"at the end", kBars, "", 44}, "|"},
        {"typing a bar before the last", {"before the last bar", kBars, "", 42}, "|z"},
        {"typing a bar at the start", {"at the start", kBars, "", 0}, "|"},
        {"backspace over the last bar", {"after the last bar", kBars, "", 43}, "<<"},
        {"backspace over a bar", {"after a bar", kBars, "", 41}, "<"},
        {"delete of the last bar", {"before the last bar", kBars, "", 42}, ">"},
        {"delete of a letter", {"before the last letter", kBars, "", 43}, ">"},
        {"cut of a bar and a letter", {"after a letter", kBars, "", 42}, "#"},
    };
    for (const Edit& edit : kEdits) {
        const std::string where = edit.name;
        ASSERT_TRUE(Open(edit.place)) << where;
        ExpectWhole(where + " loaded");
        for (const char* c = edit.keys; *c; ++c) {
            if (*c == '<') {
                ed->EBackDelete();
            } else if (*c == '>') {
                ed->EDel();
            } else if (*c == '#') {
                CEq* box = ed->m_CurrentBox;
                ed->m_BlockStartBox = ed->m_BlockEndBox = box;
                ed->m_BlockStartNode = Nth(box->m_Child, edit.place.at - 3);
                ed->m_BlockEndNode = Nth(box->m_Child, edit.place.at - 1);
                ed->m_Blocking = 1;
                ed->ed_set_current_index();
                ed->EBackDelete();
            } else {
                ed->EChar(static_cast<unsigned char>(*c));
            }
            ExpectWhole(where + " after key " + std::to_string(c - edit.keys));
        }
        UndoRedo(where);
    }
    // A run holding a bar pasted before the bars of a row.
    ASSERT_TRUE(CopyRun(kBars, "", 2, 4)); // | x
    for (int at : {0, 20, 44}) {
        const std::string where = "pasting a bar and a letter at " + std::to_string(at);
        ASSERT_TRUE(Open({"bars", kBars, "", at})) << where;
        ASSERT_TRUE(ed->EPaste()) << where;
        ExpectWhole(where);
        UndoRedo(where);
    }
}

// A long row keeps, with the extents of runs of its children and their
// highest baseline, how many plain bars its pairing leaves open at each
// run's end; the bars that paired before a change are not looked at again.
// Bars typed at the end of a long row without bars, or far from a bar at its
// start or in its middle, pair up as a full layout pairs them, and what the
// runs keep is what a walk over the row as it is finds (the bars open at
// each run's end, the fewest open inside the run and after it, the class a
// bar after it looks back on, the highest baseline up to the run's end).  A
// row grown long by typing makes its runs too.
TEST_F(TypingRelayoutTest, BarsInLongRowsPairUpAcrossTheRow) {
    const std::string kBarAtStart = "\\B{\\C(|)\\C(a)" + LongRow(60) + "}";
    const std::string kBarInMiddle = "\\B{" + LongRow(30) + "\\C(|)\\C(a)" + LongRow(30) + "}";
    std::string kGrownRow;
    for (int i = 0; i < 40; ++i) kGrownRow += "a+b=";
    kGrownRow += "|x|<";
    struct Edit {
        const char* name;
        std::string content;
        const char* keys; // letters typed at the end; '<' Backspace
    };
    const Edit kEdits[] = {
        {"bars typed at the end of a row without bars", kLongRow, "a|x|+b|<<"},
        {"a bar typed at the end of a row that starts with one", kBarAtStart, "x|y<<z"},
        {"a bar typed at the end of a row with one in the middle", kBarInMiddle, "x|y|<"},
        // Runs made as the row grows long by typing.
        {"bars typed at the end of a row grown long by typing", "\\B{\\C(a)}", kGrownRow.c_str()},
    };
    auto expectCounts = [&](const std::string& where) {
        CEq* row = ed->m_CurrentBox;
        const CEqArray& a = row->m_Array;
        // The walk over the whole row: the bars open after each child.
        std::vector<uint32_t> open;
        std::vector<int32_t> before;
        std::vector<int32_t> baseline; // the highest up to each child
        qnlayout::BarWalk walk;
        for (CEq* c = row->m_Child; c; c = c->m_Next) {
            walk.pass(c);
            open.push_back(walk.open);
            before.push_back(walk.kept_before());
            baseline.push_back(std::max(baseline.empty() ? c->m_Baseline : baseline.back(), c->m_Baseline));
        }
        for (unsigned r = 0; r < a.RunsKept(); ++r) {
            const unsigned end = (r + 1) * CEqArray::kRunLength - 1;
            ASSERT_LT(end, open.size()) << where;
            const CEqRunExtent& k = a.Runs()[r];
            EXPECT_EQ(k.plainBars, open[end]) << where << ", run " << r;
            EXPECT_EQ(k.barBefore, before[end]) << where << ", run " << r;
            EXPECT_EQ(k.barLow, *std::min_element(open.begin() + (end + 1 - CEqArray::kRunLength),
                                                  open.begin() + (end + 1)))
                << where << ", run " << r;
            EXPECT_EQ(k.barLone, *std::min_element(open.begin() + end, open.end())) << where << ", run " << r;
            EXPECT_EQ(k.baseline, baseline[end]) << where << ", run " << r;
        }
    };
    for (const Edit& edit : kEdits) {
        const std::string where = edit.name;
        const Place place{edit.name, edit.content.c_str(), "", 0};
        ASSERT_TRUE(Open(place)) << where;
        int count = 0;
        for (CEq* c = ed->m_CurrentBox->m_Child; c; c = c->m_Next) ++count;
        ASSERT_TRUE(Caret({edit.name, edit.content.c_str(), "", count})) << where;
        ExpectWhole(where + " loaded");
        TypeKeys(edit.keys, where, expectCounts);
        EXPECT_GT(ed->m_CurrentBox->m_Array.RunsKept(), 0u) << where;
        UndoRedo(where);
    }
}

// The lines of a pile are aligned after their rows are laid out, and the
// alignment places each line's nodes again: its bars pair up across their
// own line there too, whether the line was laid out anew or kept.
TEST_F(TypingRelayoutTest, BarsInAlignedLinesPairUpAcrossTheirLine) {
    const std::string kLine = "\\B{\\C(a)\\C(|)\\C(x)\\C(|)&\\C(=)\\C(|)\\C(y)\\C(|)" + LongRow(4) + "}";
    const std::string kMarked = "\\M(3,0){" + kLine + "\\B{\\C(|)\\C(b)\\C(|)&\\C(=)\\C(c)}\\B{\\C(e)&\\C(f)}}";
    const std::string kCentred = "\\M(3,1){" + kLine + "\\B{\\C(|)\\C(b)\\C(|)\\C(=)\\C(c)}\\B{\\C(e)\\C(f)}}";
    struct Edit {
        const char* name;
        Place place;
        const char* keys; // letters typed; '<' Backspace
    };
    const Edit kEdits[] = {
        {"a bar typed after the marked line's last bar", {"marked, line 1", kMarked.c_str(), "0", 9}, "|z|"},
        {"a bar typed before the mark", {"marked, line 1", kMarked.c_str(), "0", 3}, "|"},
        {"a bar typed at the start of the second line", {"marked, line 2", kMarked.c_str(), "1", 0}, "|"},
        {"a bar typed into the last line", {"marked, line 3", kMarked.c_str(), "2", 1}, "|c|"},
        {"backspace over a bar of the first line", {"marked, line 1", kMarked.c_str(), "0", 2}, "<"},
        {"backspace over a bar after the mark", {"marked, line 1", kMarked.c_str(), "0", 7}, "<<"},
        {"a bar typed into a centred line", {"centred, line 1", kCentred.c_str(), "0", 9}, "|"},
        {"backspace over a bar of a centred line", {"centred, line 2", kCentred.c_str(), "1", 1}, "<"},
    };
    for (const Edit& edit : kEdits) {
        const std::string where = edit.name;
        ASSERT_TRUE(Open(edit.place)) << where;
        ExpectWhole(where + " loaded");
        TypeKeys(edit.keys, where);
        UndoRedo(where);
    }
}

} // namespace
