// Backspace and Delete lay out again only the box they take nodes from (or
// give them back to on undo) and keep the list of nudged nodes unless nudged
// nodes leave or come back.  Whatever they remove, the geometry they leave
// must be the geometry a full layout of the same equation gives, and the
// nudged nodes listed must be those a walk over the whole tree finds.
#include "EditFixture.h"

#include <string>
#include <vector>

#include "layout/CEqLayout.h"
#include "model/CEqn.h"

namespace {

// Rectangles, frames, baselines and size levels of every node, in tree order.
void Geometry(CEq* n, std::vector<long>& out) {
    for (; n; n = n->m_Next) {
        for (const HRect* r : {&n->m_Rect, &n->m_Frame}) {
            out.push_back(r->left);
            out.push_back(r->top);
            out.push_back(r->right);
            out.push_back(r->bottom);
        }
        out.push_back(n->m_Baseline);
        out.push_back(long(n->m_Size));
        for (CEq* a = n->m_Type == EQ_CHAR ? n->m_AccentInfo.m_First : nullptr; a; a = a->m_NextAccent)
            Geometry(a, out);
        Geometry(n->m_Child, out);
    }
}

std::vector<CEq*> Listed(CEqn& e) {
    std::vector<CEq*> out;
    CEqNudgeList& list = e.m_NudgeList;
    for (CEqNudgeNode* it = list.Head()->m_Next; it && it != list.Tail(); it = it->m_Next) out.push_back(it->m_Node);
    return out;
}

struct Doc {
    const char* name;
    const char* content;
    int nudgedLine;  // the line of a node given a nudge (-1: none)
    int nudgedIndex; // its place in the line
};

const Doc kDocs[] = {
    {"scripts", "\\M(3,0){\\B{\\C(a)\\C(b)\\T(17){\\B{\\C(2)}}\\C(c)\\C(d)}\\B{\\C(x)\\T(15,0){\\B{\\C(i)}\\B{\\C(2)}}\\C(y)}}",
     -1, 0},
    {"centred lines", "\\M(3,1){\\B{\\C(a)\\C(w)\\C(=)\\C(m)}\\B{\\C(a)\\C(b)\\C(c)}\\B{\\C(e)}}", -1, 0},
    {"fraction", "\\M(3,0){\\B{\\C(p)\\T(6,2,9){\\B{\\C(p)\\C(r)}\\B{\\C(q)}\\V(23)}\\C(b)\\C(c)}\\B{\\C(e)}}", -1, 0},
    {"nudged", "\\M(3,0){\\B{\\C(a)\\C(b)\\C(c)\\C(d)\\C(e)}\\B{\\C(f)\\C(g)}}", 0, 2},
};

CEq* Nth(CEq* first, int i) {
    while (first && i-- > 0) first = first->m_Next;
    return first;
}

class DeleteRelayoutTest : public EditTest {
protected:
    // The geometry now, against a full layout of the same tree; the nudged
    // nodes listed, against a walk of the whole tree.
    void ExpectWhole(const std::string& where) {
        SCOPED_TRACE(where);
        std::vector<long> now, full;
        Geometry(ed->m_Root, now);
        const std::vector<CEq*> listed = Listed(*ed);
        CEqLayout::eq_set_all_flag(ed->m_Root, EQF_RECALC, 1);
        CEqLayout::eq_set_all_flag(ed->m_Root, EQF_CALCED | EQF_DRAWN, 0);
        CEqLayout(*ed).eq_calc_all(ed->m_Root);
        Geometry(ed->m_Root, full);
        EXPECT_EQ(now, full);
        ed->eq_register_all_nudge(ed->m_Root);
        EXPECT_EQ(listed, Listed(*ed));
    }
};

TEST_F(DeleteRelayoutTest, KeysUndoAndRedoLeaveTheGeometryOfAFullLayout) {
    for (const Doc& doc : kDocs) {
        for (int line = 0; line < 2; ++line) {
            for (int at = 0; at <= 5; ++at) {
                for (bool forward : {false, true}) {
                    const std::string where = std::string(doc.name) + " line " + std::to_string(line) + " at " +
                                              std::to_string(at) + (forward ? " delete" : " backspace");
                    Load(std::string("\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r") + doc.content + "\r}\r");
                    if (doc.nudgedLine >= 0) {
                        CEq* n = Nth(Nth(ed->m_Root->m_Child, doc.nudgedLine)->m_Child, doc.nudgedIndex);
                        ASSERT_NE(n, nullptr);
                        n->m_NudgeX = 64;
                        n->m_NudgeY = -32;
                        ed->eq_register_all_nudge(ed->m_Root);
                        ExpectWhole(where + " loaded");
                    }
                    CEq* box = Nth(ed->m_Root->m_Child, line);
                    ASSERT_NE(box, nullptr);
                    CEq* node = at ? Nth(box->m_Child, at - 1) : nullptr;
                    if (at && !node) continue;
                    ed->ed_clear_selection();
                    ed->m_CurrentBox = box;
                    ed->m_CurrentNode = node;
                    ed->ed_after_move();
                    for (int key = 0; key < 2; ++key) {
                        if (forward)
                            ed->EDel();
                        else
                            ed->EBackDelete();
                        ExpectWhole(where + " key " + std::to_string(key));
                    }
                    const std::string done = Content();
                    UndoAll();
                    ExpectWhole(where + " undone");
                    RedoAll();
                    ExpectWhole(where + " redone");
                    EXPECT_EQ(Content(), done) << where;
                    UndoAll();
                    ExpectWhole(where + " undone again");
                }
            }
        }
    }
}

} // namespace
