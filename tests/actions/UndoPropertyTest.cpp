// The strongest test of the undo machinery: random scripts of editing
// commands on random equations.  After every step the QNF text is noted
// against the undo count; every undo and redo (interleaved with the edits)
// must give back exactly the text noted for the count it reaches, and at the
// end undo-all gives the starting text and redo the final text, byte for
// byte.  Run under the address checker, it also catches leaks and double
// frees of the nodes the actions keep.
#include <random>
#include <vector>

#include "EditFixture.h"
#include "TreeLinks.h"
#include "actions/CAction.h"
#include "editor/EditorTypes.h"
#include "foundation/Keys.h"

namespace {

// The content block of a QNF text, for readable failure messages.
std::string ContentOf(const std::string& qnf) {
    const size_t at = qnf.find("\\CONTENT");
    return at == std::string::npos ? qnf : qnf.substr(at);
}

#define EXPECT_SAME_QNF(actual, expected, log)                                                                         \
    do {                                                                                                               \
        const std::string a_ = (actual), e_ = (expected);                                                              \
        ASSERT_TRUE(a_ == e_) << (log) << "\n got:  " << ContentOf(a_) << "\n want: " << ContentOf(e_)                 \
                              << (ContentOf(a_) == ContentOf(e_) ? " (settings differ)" : "");                         \
    } while (0)

long NodeCount(CEq* n) {
    long count = 0;
    for (; n; n = n->m_Next) count += 1 + NodeCount(n->m_Child);
    return count;
}

// Whether `node` hangs in the tree under `root`.
bool InTree(CEq* root, CEq* node) {
    for (CEq* n = node; n; n = n->m_Parent) {
        if (n == root) return true;
        CEq* head = n->m_Parent ? n->m_Parent->m_Child : root;
        bool linked = false;
        for (CEq* s = head; s && !linked; s = s->m_Next) linked = s == n;
        if (!linked) return false;
    }
    return false;
}

// The tree's links and the editor's caret and selection, which must name
// nodes in the tree (a box, and a node of that box or none).
std::string EditorFault(CEqEdit& e) {
    if (const char* links = qntest::TreeLinkFault(e.m_Root)) return links;
    std::string fault;
    auto end = [&](CEq* box, CEq* node, const char* what) {
        if (!box) return;
        if (!InTree(e.m_Root, box))
            fault = std::string(what) + " box is not in the tree";
        else if (node && node->m_Parent != box)
            fault = std::string(what) + " node is not in its box";
    };
    end(e.m_CurrentBox, e.m_CurrentNode, "caret");
    if (fault.empty() && e.m_CurrentBox && e.m_CurrentBox->m_Type == EQ_MULTIBOX)
        fault = "the caret stands in a multi-line box";
    if (e.m_Blocking) {
        end(e.m_BlockStartBox, e.m_BlockStartNode, "selection start");
        end(e.m_BlockEndBox, e.m_BlockEndNode, "selection end");
        // Both ends in one box, or in lines of one multi-line box.
        CEq* sb = e.m_BlockStartBox;
        CEq* eb = e.m_BlockEndBox;
        if (fault.empty() && !e.ed_is_unit_selection() && sb != eb &&
            !(sb && eb && sb->m_Parent == eb->m_Parent && sb->m_Parent && sb->m_Parent->m_Type == EQ_MULTIBOX))
            fault = "the selection's ends lie in unrelated boxes";
    }
    return fault;
}

#define EXPECT_SOUND_TREE(root, log)                                                                                   \
    do {                                                                                                               \
        const std::string f_ = EditorFault(*ed);                                                                       \
        ASSERT_TRUE(f_.empty()) << f_ << " after " << (log);                                                           \
    } while (0)

class UndoProperty : public EditTest, public ::testing::WithParamInterface<unsigned> {
protected:
    std::mt19937 rng;
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void Key(unsigned code, bool shift) {
        EventRecord ev = ed_key_event(code, 0, shift ? kShiftKeyBit : 0);
        ed->ed_do_key(&ev);
    }

    void PaletteItem(bool symbol) {
        const int palette = symbol ? 18 + Pick(18) : Pick(18);
        const int count = CEqEdit::ed_palette_item_count(palette);
        if (count <= 0) return;
        const int item = Pick(count);
        if (symbol)
            ed->ESymbol(short(palette), short(item));
        else
            ed->ETemplate(short(palette), short(item));
    }

    // One random command; false for undo/redo (checked by the caller).
    void Step(std::string& log) {
        static const char kTyped[] = "abcxyz0123+-= ";
        // The equation is kept small: past a size the step empties it.
        if (NodeCount(ed->m_Root) > 800) {
            log += "trim ";
            ed->ESelect_All();
            ed->EBlockDelete();
            return;
        }
        const int op = Pick(30);
        log += std::to_string(op) + ' ';
        switch (op) {
        case 0:
        case 1:
        case 2:
        case 3: ed->EChar(static_cast<unsigned char>(kTyped[Pick(sizeof kTyped - 1)])); break;
        case 4: PaletteItem(false); break;
        case 5: PaletteItem(true); break;
        case 6: ed->EDel(); break;
        case 7: ed->EBackDelete(); break;
        case 8: ed->EReturn(); break;
        case 9: Key(123, Pick(2)); break;
        case 10: Key(124, Pick(2)); break;
        case 11: Key(125 + Pick(2), false); break;
        case 12: ed->ETab(); break;
        case 13: ed->EHome(); break;
        case 14: ed->ESelect_All(); break;
        case 15: ed->EBlockDelete(); break;
        case 16: ed->ECopy(); break;
        case 17:
            // Pasting the whole equation into itself doubles it: kept bounded.
            if (NodeCount(ed->m_Root) < 600) ed->EPaste();
            break;
        case 18: ed->ECut(); break;
        case 19: ed->EEq_Size(EQSIZE(Pick(5))); break;
        case 20: ed->EEq_Style(EQSTYLE(Pick(11))); break;
        case 21: ed->EEq_Color(unsigned(Pick(4))); break;
        case 22: ed->EFont_Face(short(1 << Pick(2)), short(Pick(2)), Pick(2)); break;
        case 23: ed->EFont_Size(float(8 + Pick(10)), Pick(2)); break;
        case 24:
            switch (Pick(5)) {
            case 0: ed->ENudge_Left(); break;
            case 1: ed->ENudge_Right(); break;
            case 2: ed->ENudge_Up(); break;
            case 3: ed->ENudge_Down(); break;
            default: ed->ENudge_Set(Pick(700) - 350, Pick(700) - 350); break;
            }
            break;
        case 25:
            if (Pick(2))
                ed->EMatrix_Add(Pick(2) ? EQMATRIX_COL : EQMATRIX_ROW, static_cast<unsigned char>(Pick(2)));
            else
                ed->EMatrix_Del(Pick(2) ? EQMATRIX_COL : EQMATRIX_ROW);
            break;
        case 26: ed->EDefault_Style(); break;
        case 27: ed->EBoxHeight(char(Pick(4))); break;
        case 28: ed->ELimit_Position(); break;
        default: ed->EChange_Variable_Integral(); break;
        }
    }
};

TEST_P(UndoProperty, UndoAllAndRedoAllGiveBackEveryTextExactly) {
    rng.seed(GetParam());
    // A random starting equation, built by the same commands and then made
    // the start of the history.
    std::string setup;
    for (int i = 0; i < 25; ++i) {
        Step(setup);
        EXPECT_SOUND_TREE(ed->m_Root, "setup " + setup);
    }
    Mgr().Clear();
    ed->m_Blocking = 0;
    const std::string start = Qnf();
    std::vector<std::string> states{start}; // states[k]: the text at undo count k
    std::string log;
    for (int i = 0; i < 120; ++i) {
        const int kind = Pick(10);
        if (kind == 0 && Mgr().GetUndoCount()) {
            log += "U" + std::to_string(Mgr().GetLastUndoAction()->GetType()) + " ";
            ASSERT_TRUE(Mgr().Undo()) << log;
            EXPECT_SOUND_TREE(ed->m_Root, log);
            EXPECT_SAME_QNF(Qnf(), states.at(Mgr().GetUndoCount()), log);
            continue;
        }
        if (kind == 1 && Mgr().GetRedoCount()) {
            log += "R" + std::to_string(Mgr().GetRedoAction(Mgr().GetRedoCount() - 1)->GetType()) + " ";
            ASSERT_TRUE(Mgr().Redo()) << log;
            EXPECT_SOUND_TREE(ed->m_Root, log);
            EXPECT_SAME_QNF(Qnf(), states.at(Mgr().GetUndoCount()), log);
            continue;
        }
        const unsigned before = Mgr().GetUndoCount();
        const unsigned redoBefore = Mgr().GetRedoCount();
        Step(log);
        EXPECT_SOUND_TREE(ed->m_Root, log);
        const unsigned u = Mgr().GetUndoCount();
        if (u == before && Mgr().GetRedoCount() == redoBefore && u + 1 < states.size()) {
            // Nothing recorded: the redo states stay; the text may only have
            // changed through a merged keystroke on the top step.
            states[u] = Qnf();
        } else {
            states.resize(u + 1);
            states[u] = Qnf();
        }
    }
    const std::string final = Qnf();
    const unsigned done = Mgr().GetUndoCount();
    while (Mgr().GetUndoCount()) {
        const ACTION_TYPE type = Mgr().GetLastUndoAction()->GetType();
        ASSERT_TRUE(Mgr().Undo()) << log << " final undo of kind " << type;
        EXPECT_SOUND_TREE(ed->m_Root, log + " final undo of kind " + std::to_string(type));
        EXPECT_SAME_QNF(Qnf(), states.at(Mgr().GetUndoCount()), log + " final undo of kind " + std::to_string(type));
    }
    EXPECT_SAME_QNF(Qnf(), start, log);
    for (unsigned i = 0; i < done; ++i) ASSERT_TRUE(Mgr().Redo()) << log;
    EXPECT_SAME_QNF(Qnf(), final, log);
}

// Seeds 1-100 run with every build (seeds 21 and 28 found a Shift-arrow
// extending from an anchor that had left the tree).  Seeds 291 (a script
// item over whole lines left the caret in the removed line) and 882 (undoing
// a line break left the automatic styles it had changed) also run.
INSTANTIATE_TEST_SUITE_P(Seeds, UndoProperty, ::testing::Range(1u, 101u));
INSTANTIATE_TEST_SUITE_P(Found, UndoProperty, ::testing::Values(291u, 882u));

} // namespace
