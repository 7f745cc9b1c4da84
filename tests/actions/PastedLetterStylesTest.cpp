// Letters pasted into the row holding the caret are styled as typed letters
// are (a function's name among them set upright), unless their record gives
// them a style of their own: letters set italic as variables ("\mathit{cost}"
// as the LaTeX reader reads it, <mi mathvariant="italic">) stay variables,
// pasted, saved and opened again.
#include "EditFixture.h"
#include "actions/PasteSource.h"
#include "foundation/Clipboard.h"

namespace {

class PastedLetterStyles : public EditTest {};

std::string Document(const std::string& body) {
    return "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r\\B{" + body + "}\r}\r";
}

// Each letter of the caret's row: "f" set as a function's letter, "v" a
// variable, "." anything else.
std::string Styles(CEqEdit& ed) {
    std::string out;
    CEq* row = ed.m_Root;
    while (row && row->m_Type != EQ_BOX) row = row->m_Child;
    for (CEq* n = row ? row->m_Child : nullptr; n; n = n->m_Next)
        out += n->m_Style == EQSTYLE_FUNCTION && n->m_FuncIdx >= 0 ? 'f' : n->m_Style == EQSTYLE_VARIABLE ? 'v' : '.';
    return out;
}

TEST_F(PastedLetterStyles, OnlyLettersWithoutAStyleOfTheirOwnBecomeAFunctionName) {
    const struct {
        const char* what;
        const char* body; // the pasted equation's row, "" for typed letters
        const char* styles;
    } cases[] = {
        {"typed", "", "fffv"},
        {"pasted plain letters", "\\C(c)\\C(o)\\C(s)\\C(t)", "fffv"},
        {"pasted as one plain run", "\\C(cost)", "fffv"},
        {"pasted italic variables", "\\C[,,,2,,,,,,1](c)\\C[,,,2,,,,,,1](o)\\C[,,,2,,,,,,1](s)\\C[,,,2,,,,,,1](t)",
         "vvvv"},
        {"pasted as one italic run", "\\C[,,,2,,,,,,1](cost)", "vvvv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(Document(""));
        if (*c.body) {
            qn::defaultClipboard().clear();
            qn::defaultClipboard().putFlavor(qn_actions::kFlavorQNF, Document(c.body));
            ASSERT_TRUE(ed->EPaste());
        } else {
            Type("cost");
        }
        EXPECT_EQ(Styles(*ed), c.styles);
        // Saved and opened again, the letters keep their styles.
        const std::string saved = Qnf();
        Load(saved);
        EXPECT_EQ(Styles(*ed), c.styles) << saved;
        // Undone, the paste leaves nothing behind; redone, the styles come back.
        if (*c.body) {
            Load(Document(""));
            ASSERT_TRUE(ed->EPaste());
            UndoAll();
            EXPECT_EQ(Styles(*ed), "");
            RedoAll();
            EXPECT_EQ(Styles(*ed), c.styles);
        }
    }
}

} // namespace
