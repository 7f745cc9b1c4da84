// Fuzz target: the input is a script of editing commands (typing, palette
// items, deletes, Return, caret and selection keys, copy, cut, paste, styles,
// sizes, colours, fonts, nudges, matrix rows and columns) with undo and redo
// among them, run on a starting equation that the first commands build.
// Every undo and redo must give back exactly the QNF text noted for the undo
// count it reaches, the tree's links must stay sound after every command,
// and at the end undo-all gives the starting text and redo-all the text at
// the top of the history; the equation at the top, saved and opened again,
// holds the same objects.  Any difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "actions/CAction.h"
#include "actions/CActionMgr.h"
#include "editor/CEqEdit.h"
#include "editor/EditorTypes.h"
#include "foundation/Alerts.h"
#include "foundation/Clipboard.h"
#include "foundation/Keys.h"
#include "fuzz/FuzzObjects.h"
#include "layout/LayoutHooks.h"
#include "layout/LayoutMetrics.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "tests/actions/TreeLinks.h"

namespace {

// The script reads its bytes one by one; past the end every read is 0.
class Script {
public:
    Script(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool AtEnd() const { return m_At >= m_Size; }
    unsigned Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    int Pick(int n) { return n > 0 ? int(Byte() % unsigned(n)) : 0; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

class SilentAlerts : public qn::AlertService {
public:
    short showAlert(const qn::AlertRequest&) override { return 1; }
};

// Steps of one script at most (well under the undo depth, so that undo-all
// reaches the start).
constexpr int kMaxSteps = 300;
constexpr int kMaxSetupSteps = 16;
// Past this size the step empties the equation; pasting is refused earlier
// (a paste of everything doubles it).
constexpr long kTrimNodes = 600;
constexpr long kPasteNodes = 400;

long NodeCount(CEq* n) {
    long count = 0;
    for (; n; n = n->m_Next) count += 1 + NodeCount(n->m_Child);
    return count;
}

[[noreturn]] void Fail(const char* what, const std::string& got, const std::string& want) {
    std::fprintf(stderr, "%s\n got:  %s\n want: %s\n", what, got.c_str(), want.c_str());
    std::abort();
}

void CheckTree(CEqEdit& e) {
    if (const char* fault = qntest::TreeLinkFault(e.m_Root)) Fail(fault, "", "");
}

void Key(CEqEdit& e, unsigned code, bool shift) {
    EventRecord ev = ed_key_event(code, 0, shift ? kShiftKeyBit : 0);
    e.ed_do_key(&ev);
}

void PaletteItem(CEqEdit& e, Script& s, bool symbol) {
    const int palette = symbol ? 18 + s.Pick(18) : s.Pick(18);
    const int count = CEqEdit::ed_palette_item_count(palette);
    if (count <= 0) return;
    const short item = short(s.Pick(count));
    if (symbol)
        e.ESymbol(short(palette), item);
    else
        e.ETemplate(short(palette), item);
}

// One editing command read from the script.
void Step(CEqEdit& e, Script& s) {
    static const char kTyped[] = "abcxyz0123+-= ()";
    if (NodeCount(e.m_Root) > kTrimNodes) {
        e.ESelect_All();
        e.EBlockDelete();
        return;
    }
    switch (s.Pick(30)) {
    case 0:
    case 1:
    case 2: e.EChar(static_cast<unsigned char>(kTyped[s.Pick(sizeof kTyped - 1)])); break;
    case 3: PaletteItem(e, s, false); break;
    case 4: PaletteItem(e, s, true); break;
    case 5: e.EDel(); break;
    case 6: e.EBackDelete(); break;
    case 7: e.EReturn(); break;
    case 8: Key(e, 123, s.Pick(2)); break;
    case 9: Key(e, 124, s.Pick(2)); break;
    case 10: Key(e, 125 + unsigned(s.Pick(2)), s.Pick(2)); break;
    case 11: Key(e, s.Pick(2) ? 115 : 119, s.Pick(2)); break;
    case 12: s.Pick(2) ? e.ETab() : e.EBackTab(); break;
    case 13: e.ESelect_All(); break;
    case 14: e.EBlockDelete(); break;
    case 15: e.ECopy(); break;
    case 16:
        if (NodeCount(e.m_Root) < kPasteNodes) e.EPaste();
        break;
    case 17: e.ECut(); break;
    case 18: e.EEq_Size(EQSIZE(s.Pick(5))); break;
    case 19: e.EEq_Style(EQSTYLE(s.Pick(11))); break;
    case 20: e.EEq_Color(unsigned(s.Pick(4))); break;
    case 21: e.EFont_Face(short(1 << s.Pick(2)), short(s.Pick(2)), s.Pick(2)); break;
    case 22: e.EFont_Size(float(8 + s.Pick(10)), s.Pick(2)); break;
    case 23:
        switch (s.Pick(5)) {
        case 0: e.ENudge_Left(); break;
        case 1: e.ENudge_Right(); break;
        case 2: e.ENudge_Up(); break;
        case 3: e.ENudge_Down(); break;
        default: e.ENudge_Set(s.Pick(700) - 350, s.Pick(700) - 350); break;
        }
        break;
    case 24:
        if (s.Pick(2))
            e.EMatrix_Add(s.Pick(2) ? EQMATRIX_COL : EQMATRIX_ROW, static_cast<unsigned char>(s.Pick(2)));
        else
            e.EMatrix_Del(s.Pick(2) ? EQMATRIX_COL : EQMATRIX_ROW);
        break;
    case 25: e.EDefault_Style(); break;
    case 26: e.EBoxHeight(char(s.Pick(4))); break;
    case 27: e.ELimit_Position(); break;
    case 28: e.EChange_Variable_Integral(); break;
    default: e.EHome(); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qnlayout::FakeMetrics metrics;
    static qnlayout::ScopedMetrics scope(&metrics);
    static SilentAlerts alerts;
    static bool once = [] {
        qn::setAlertService(&alerts);
        qn_layout::install_layout_hooks();
        // A fixed clock: the QNF texts carry the date.
        qn_model::hooks().localTime = [](int& mo, int& d, int& y, int& h, int& mi, int& sec) {
            mo = 1, d = 2, y = 2026, h = 3, mi = 4, sec = 5;
        };
        return true;
    }();
    (void)once;
    if (size < 1) return 0;
    qn::defaultClipboard().clear();
    Script s(data, size);
    CEqEdit e;
    CActionMgr& mgr = *e.m_ActionMgr;
    mgr.SetLimits(CActionMgr::kMaxDepth);
    // The starting equation: the first commands, then a fresh history.
    const int setup = s.Pick(kMaxSetupSteps + 1);
    for (int i = 0; i < setup && !s.AtEnd(); ++i) {
        Step(e, s);
        CheckTree(e);
    }
    mgr.Clear();
    e.m_Blocking = 0;
    const std::string start = e.eq_save_all_text();
    std::vector<std::string> states{start}; // states[k]: the text at undo count k
    for (int i = 0; i < kMaxSteps && !s.AtEnd(); ++i) {
        const unsigned kind = s.Byte() % 8;
        if (kind == 0 && mgr.GetUndoCount()) {
            if (!mgr.Undo()) Fail("undo failed", "", "");
            CheckTree(e);
            const std::string now = e.eq_save_all_text();
            if (now != states.at(mgr.GetUndoCount())) Fail("undo", now, states.at(mgr.GetUndoCount()));
            continue;
        }
        if (kind == 1 && mgr.GetRedoCount()) {
            if (!mgr.Redo()) Fail("redo failed", "", "");
            CheckTree(e);
            const std::string now = e.eq_save_all_text();
            if (now != states.at(mgr.GetUndoCount())) Fail("redo", now, states.at(mgr.GetUndoCount()));
            continue;
        }
        const unsigned before = mgr.GetUndoCount();
        const unsigned redoBefore = mgr.GetRedoCount();
        Step(e, s);
        CheckTree(e);
        const unsigned u = mgr.GetUndoCount();
        if (u == before && mgr.GetRedoCount() == redoBefore && u + 1 < states.size()) {
            // Nothing recorded: the redo states stay; the text may only have
            // changed through a merged keystroke on the top step.
            states[u] = e.eq_save_all_text();
        } else {
            // A command may record more than one step (removing an accent
            // template records its Backspace and then the palette item,
            // which changes nothing more): the steps it passed over are
            // taken to give the text it left, and an undo that does not
            // is caught there.
            const std::string now = e.eq_save_all_text();
            states.resize(u + 1, now);
            states[u] = now;
        }
    }
    while (mgr.GetRedoCount())
        if (!mgr.Redo()) Fail("redo to the top failed", "", "");
    const std::string top = e.eq_save_all_text();
    const unsigned done = mgr.GetUndoCount();
    while (mgr.GetUndoCount())
        if (!mgr.Undo()) Fail("undo-all failed", "", "");
    CheckTree(e);
    const std::string back = e.eq_save_all_text();
    if (back != start) Fail("undo-all", back, start);
    for (unsigned i = 0; i < done; ++i)
        if (!mgr.Redo()) Fail("redo-all failed", "", "");
    const std::string again = e.eq_save_all_text();
    if (again != top) Fail("redo-all", again, top);
    // What the editing made, saved and opened again, holds the same objects
    // (an empty equation opens as a pile of its one empty line).
    CEqn reopened;
    CEq* root = reopened.eq_load(top, 0);
    if (!root) Fail("the saved text does not open", "", top);
    const CEq* opened = root->m_Type == EQ_MULTIBOX && e.m_Root && e.m_Root->m_Type == EQ_BOX && !e.m_Root->m_Child
                            ? root->m_Child
                            : root;
    const std::string d = qnfuzz::first_difference(e.m_Root, opened, "root");
    eq_dispose_all(root);
    if (!d.empty()) Fail("saved and opened again", d, top);
    return 0;
}
