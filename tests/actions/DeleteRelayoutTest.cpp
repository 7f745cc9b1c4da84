// Backspace and Delete lay out again only the box they take nodes from (or
// give them back to on undo) and keep the list of nudged nodes unless nudged
// nodes leave or come back.  Whatever they remove, the geometry they leave
// must be the geometry a full layout of the same equation gives, and the
// nudged nodes listed must be those a walk over the whole tree finds.
#include "RelayoutFixture.h"

#include <string>

namespace {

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

class DeleteRelayoutTest : public RelayoutTest {};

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
