/*
 * Builds editors from QNF text, drives them with keys, palette items, selections and caret moves,
 * and reads the result back as text or as child-index paths. An EditorFixture swaps in its own
 * metrics, preferences and alert service while it lives, so it is created before the editor.
 */
#include "tests/editor/EditorTestSupport.h"

#include "editor/EditorTree.h"
#include "layout/CEqLayout.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"

namespace et {

// The preferences are copied in the initializer list, before the body resets them, so the
// destructor can put them back.
EditorFixture::EditorFixture()
    : m_Scope(&m_Metrics), m_SavedPrefs(qn_editor::prefs()), m_PrevAlerts(qn::setAlertService(&alerts)) {
    qn_editor::prefs() = qn_editor::EditorPrefs{};
    qn_model::prefs().cursorMove = 0;
}

EditorFixture::~EditorFixture() {
    qn_editor::prefs() = m_SavedPrefs;
    qn::setAlertService(m_PrevAlerts);
}

std::string qnf(const std::string& body) {
    return "\\INFORMATION\r{\r\\VERSION(2.0)\r}\r\\CONTENT\r{\r" + body + "\r}\r";
}

std::unique_ptr<CEqEdit> editor(const std::string& c) {
    auto e = std::make_unique<CEqEdit>();
    if (!c.empty()) {
        std::string text = c.find("\\CONTENT") == std::string::npos ? qnf(c) : c;
        CEq* root = e->eq_load(text.c_str(), 0);
        if (root) e->SetContent(root, 1);
    } else {
        e->ed_calc();
    }
    e->ed_after_move();
    return e;
}

std::string content(CEqEdit& e) {
    HString out;
    e.eq_save_content(out);
    return std::string(out.c_str(), size_t(out.length()));
}

void relayout(CEqEdit& e) {
    CEqLayout(e).eq_calc_all(e.m_Root);
    e.ed_after_move();
}

// Climbs from the node to the root, putting each sibling index in front, so the outermost index
// comes first.
std::string path(CEq* node) {
    std::string p;
    while (node && node->m_Parent) {
        int i = 0;
        for (CEq* c = node->m_Parent->m_Child; c && c != node; c = c->m_Next) ++i;
        p = std::to_string(i) + (p.empty() ? "" : "/" + p);
        node = node->m_Parent;
    }
    return p;
}

CEq* at(CEqEdit& e, const std::string& p) {
    CEq* n = e.m_Root;
    size_t i = 0;
    // For "0/1" the first pass takes child 0 and moves i to 2; the second takes child 1 and ends
    // the loop. A missing child ends it early with null.
    while (n && i < p.size()) {
        size_t j = p.find('/', i);
        int k = std::stoi(p.substr(i, j == std::string::npos ? std::string::npos : j - i));
        n = qn_editor::ed_child_at(n, unsigned(k));
        i = j == std::string::npos ? p.size() : j + 1;
    }
    return n;
}

void key(CEqEdit& e, unsigned keyCode, unsigned char ch, uint16_t mods) {
    EventRecord ev = ed_key_event(keyCode, ch, mods);
    if (e.do_default_hotkey(&ev)) {
        e.ed_after_move();
        return;
    }
    e.ed_do_key(&ev);
}

void type(CEqEdit& e, const std::string& text) {
    for (unsigned char c : text) key(e, 0, c, 0);
}

int item(CEqEdit& e, int p, int i) {
    do_info_t info;
    int r = CEqEdit::Do(&e, short(p), short(i), &info);
    // Only a nonzero low byte of the result counts as a change that needs a new layout.
    if ((r & 0xFF) != 0) {
        CEqLayout(e).eq_calc_all(e.m_Root);
        e.ed_set_current_index();
        e.m_EdFlags |= ED_FLAG_EDITED | ED_FLAG_STYLE_STALE;
    }
    release(info);
    return r;
}

void release(do_info_t& info) {
    CEqEdit::ed_delete_action(info.deleteAction);
    info.deleteAction = nullptr;
    if (info.kind == DO_INFO_ACCENT_REMOVED) {
        for (CEq* a = info.node[5]; a;) {
            // The link is read before the accent is disposed of.
            CEq* next = a->m_NextAccent;
            a->m_Next = a->m_Prev = a->m_Parent = nullptr;
            eq_dispose_all(a);
            a = next;
        }
        info.node[5] = nullptr;
    }
}

// The start node is the one before the selection and the end node the last one in it: from 1 to 2
// gives children 0 and 1. Null stands for the box's start.
void select(CEqEdit& e, CEq* box, int from, int to) {
    e.m_BlockStartBox = e.m_BlockEndBox = box;
    e.m_BlockStartNode = from > 0 ? qn_editor::ed_child_at(box, unsigned(from - 1)) : nullptr;
    e.m_BlockEndNode = to > 0 ? qn_editor::ed_child_at(box, unsigned(to - 1)) : nullptr;
    e.m_CurrentBox = box;
    e.m_CurrentNode = nullptr;
    e.m_Blocking = 1;
    e.ed_after_move();
}

void caret(CEqEdit& e, CEq* box, int index) {
    e.ed_clear_selection();
    e.m_CurrentBox = box;
    e.m_CurrentNode = index >= 0 ? qn_editor::ed_child_at(box, unsigned(index)) : nullptr;
    e.ed_after_move();
}

} // namespace et
