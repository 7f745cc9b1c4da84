#include "document/EditorViewDraw.h"

#include "editor/CEqEdit.h"

#include <algorithm>
#include <cstdlib>

EditorViewDraw::~EditorViewDraw() {
    if (m_Editor) m_Editor->m_Draw = nullptr;
}

void EditorViewDraw::SetEditor(CEqEdit* editor) {
    if (m_Editor == editor) return;
    if (m_Editor) m_Editor->m_Draw = nullptr;
    selection() = EqViewSelection{};
    m_ReachX = 0;
    m_Editor = editor;
    setEquation(editor); // deletes the previous editor
    if (editor) editor->m_Draw = this;
}

CEqEdit* EditorViewDraw::ReleaseEditor() {
    CEqEdit* e = m_Editor;
    if (e) e->m_Draw = nullptr;
    m_Editor = nullptr;
    m_Eqn = nullptr;
    selection() = EqViewSelection{};
    m_ReachX = 0;
    return e;
}

void EditorViewDraw::SyncSelection() {
    EqViewSelection& s = selection();
    if (!m_Editor) {
        s.active = false;
        return;
    }
    CEqEdit& e = *m_Editor;
    s.active = e.m_Blocking != 0;
    s.currentNode = e.m_CurrentNode;
    s.currentBox = e.m_CurrentBox;
    s.startBox = e.m_BlockStartBox;
    s.endBox = e.m_BlockEndBox;
    s.startNode = e.m_BlockStartNode;
    s.endNode = e.m_BlockEndNode;
    s.startBoxIndex = e.m_BlockStartBoxIndex;
    s.endBoxIndex = e.m_BlockEndBoxIndex;
    s.startNodeIndex = e.m_BlockStartIndex;
    s.endNodeIndex = e.m_BlockEndIndex;
}

void EditorViewDraw::eq_draw_block() {
    SyncSelection();
    CEqViewDraw::eq_draw_block();
}

void EditorViewDraw::eq_adjust_scroll() {
    SyncSelection();
    const int32_t before = m_ScrollX;
    CEqViewDraw::eq_adjust_scroll();
    // A step to the right keeps its blank past the equation's end, so that
    // the letters typed next fill it without scrolling.
    if (m_ScrollX > before && m_Eqn) {
        m_ReachX = int32_t(m_ScrollX + std::labs(long(m_Eqn->m_WorkRect.right) - m_Eqn->m_WorkRect.left));
        m_ReachRate = m_Eqn->m_ViewRate;
    }
    ClampScroll();
}

bool EditorViewDraw::HasReach() const { return m_ReachX && m_Eqn && m_ReachRate == m_Eqn->m_ViewRate; }

HRect EditorViewDraw::Extent() const {
    if (!m_Eqn || !m_Eqn->m_Root) return HRect{};
    // The root's box and every nudged part's box, wherever it was moved.
    HRect r, ink;
    m_Eqn->eq_get_all_frame(r, ink);
    return r;
}

int32_t EditorViewDraw::OriginX() const { return Extent().left - kMargin; }

int32_t EditorViewDraw::OriginY() const { return Extent().top - kMargin; }

long EditorViewDraw::ExtentWidth() const {
    if (!m_Eqn || !m_Eqn->m_Root) return 0;
    const HRect r = Extent();
    return std::max(std::labs(long(r.right) - r.left) + 2 * kMargin,
                    HasReach() ? long(m_ReachX) - (long(r.left) - kMargin) : 0L);
}

long EditorViewDraw::ExtentHeight() const {
    if (!m_Eqn || !m_Eqn->m_Root) return 0;
    const HRect r = Extent();
    return std::labs(long(r.bottom) - r.top) + 2 * kMargin;
}

long EditorViewDraw::MaxScrollX() const {
    if (!m_Eqn) return 0;
    const HRect& w = m_Eqn->m_WorkRect;
    return std::max<long>(0, ExtentWidth() - std::labs(long(w.right) - w.left));
}

long EditorViewDraw::MaxScrollY() const {
    if (!m_Eqn) return 0;
    const HRect& w = m_Eqn->m_WorkRect;
    return std::max<long>(0, ExtentHeight() - std::labs(long(w.bottom) - w.top));
}

void EditorViewDraw::ClampScroll() {
    if (!m_Eqn || !m_Eqn->m_Root) return;
    // The reach was measured in the pixels of another view rate: a zoom
    // drops it, and the view then spans the equation at its new size.
    if (m_ReachX && !HasReach()) m_ReachX = 0;
    // The scroll position runs from the origin (the extent's edge kMargin
    // pixels in from the view's) to where the extent's far edge shows.
    const HRect& w = m_Eqn->m_WorkRect;
    const long ww = std::labs(long(w.right) - w.left);
    // A view moved back from its last step's reach takes the reach back
    // with it, down to the equation's own extent: it never jumps.
    if (m_ReachX && m_ScrollX + ww < m_ReachX) m_ReachX = int32_t(m_ScrollX + ww);
    const long ox = OriginX(), oy = OriginY();
    m_ScrollX = int32_t(std::clamp<long>(long(m_ScrollX) - ox, 0, MaxScrollX()) + ox);
    m_ScrollY = int32_t(std::clamp<long>(long(m_ScrollY) - oy, 0, MaxScrollY()) + oy);
}

void EditorViewDraw::eq_offset_scroll(long dx, long dy) {
    if (!m_Eqn || !m_Eqn->m_Root || (dx == 0 && dy == 0)) return;
    m_ScrollX = int32_t(long(m_ScrollX) + dx);
    m_ScrollY = int32_t(long(m_ScrollY) + dy);
    ClampScroll();
}
