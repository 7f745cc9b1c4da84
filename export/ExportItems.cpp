#include "export/ExportItems.h"

#include "drawing/CEqViewDraw.h"
#include "export/ExportAccessors.h"
#include "foundation/EquationKinds.h"
#include "model/CEq.h"
#include "model/CEqn.h"

#include <cstring>

namespace qn::exporter {

namespace {

// The tree's compare callback has no room for the equation: the gathering
// of one tree sets it for the time of its inserts (one thread).
thread_local CEqn* tCompareEqn = nullptr;
// An item's font name: the one it carries, else looked up now.
const std::string& font_name_of(CEqn* eqn, const EPSF* item, std::string& scratch) {
    if (item->fontNameKnown) return item->fontName;
    return scratch = eq_get_font_name_plug_in(eqn, item->pNode);
}

short compare_items(const void* key, const void* payload) {
    return fcmp_epsf(tCompareEqn, static_cast<const EPSF*>(key), static_cast<const EPSF*>(payload));
}

void dispose_item(void* payload) { free_epsf(static_cast<EPSF*>(payload)); }

template <class T>
short order(T a, T b) {
    return a < b ? short(-1) : (b < a ? short(1) : short(0));
}

bool inside(const HRect& a, const HRect& b) {
    return a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
}

// The deepest nesting the gathering follows; deeper parts of a tree draw nothing.
constexpr int kMaxDepth = 4096;

HRect moved(HRect r, int32_t dx, int32_t dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

} // namespace

short fcmp_epsf(CEqn* eqn, const EPSF* a, const EPSF* b) {
    if (!a || !b || !a->pNode || !b->pNode) return -1;
    const CEq* A = a->pNode;
    const CEq* B = b->pNode;
    if (short s = order(int32_t(A->m_Type), int32_t(B->m_Type))) return s;
    if (short s = order(A->m_NudgeX, B->m_NudgeX)) return s;
    if (short s = order(A->m_NudgeY, B->m_NudgeY)) return s;
    if (short s = order(int32_t(A->m_SubType), int32_t(B->m_SubType))) return s;
    if (short s = order(int32_t(A->m_Size), int32_t(B->m_Size))) return s;
    if (short s = order(uint8_t(A->m_Style), uint8_t(B->m_Style))) return s;
    if (short s = order(A->m_Relation, B->m_Relation)) return s;
    std::string sa, sb;
    const std::string& fa = font_name_of(eqn, a, sa);
    const std::string& fb = font_name_of(eqn, b, sb);
    if (int c = std::strcmp(fa.c_str(), fb.c_str())) return c < 0 ? short(-1) : short(1);
    if (short s = order(A->m_CharInfo.size, B->m_CharInfo.size)) return s;
    if (short s = order(A->m_CharInfo.face, B->m_CharInfo.face)) return s;
    if (short s = order(uint32_t(A->m_Color), uint32_t(B->m_Color))) return s;
    if (A->m_Type != EQ_BOX && A->m_Type != EQ_TEMPLATE && A->m_Type != EQ_VARIABLE) return 0;
    // An enclosing item comes before what it encloses; identical rectangles
    // are never chained (the new one goes after).
    if (inside(a->rcItem, b->rcItem)) return 1;
    if (inside(b->rcItem, a->rcItem)) return -1;
    if (short s = order(a->rcItem.left, b->rcItem.left)) return s;
    if (short s = order(a->rcItem.top, b->rcItem.top)) return s;
    if (short s = order(uint32_t(B->m_BkColor), uint32_t(A->m_BkColor))) return s;
    return 0;
}

EPSF* free_epsf(EPSF* item) {
    while (item) {
        EPSF* next = item->hNext;
        delete item;
        item = next;
    }
    return nullptr;
}

void epsf_dispose(rb_tree_t* tree) {
    if (tree) rb_dispose(tree, dispose_item);
}

ExportItems::ExportItems(CEqn* eqn) : m_Eqn(eqn), m_Tree(rb_make_node()) {}

ExportItems::~ExportItems() { epsf_dispose(m_Tree); }

bool ExportItems::gather_all() {
    if (!m_Eqn || !m_Eqn->m_Root) return false;
    return epsf_gather(m_Eqn->m_Root, m_Eqn->m_Root->m_Rect);
}

bool ExportItems::epsf_gather(CEq* node, HRect origin) {
    if (!node) return false;
    CEqn* saved = tCompareEqn;
    tCompareEqn = m_Eqn;
    bool ok = false;
    try {
        ok = gather(node, origin, 0);
    } catch (...) {
        tCompareEqn = saved;
        throw;
    }
    tCompareEqn = saved;
    return ok;
}

void ExportItems::add(CEq* node, const HRect& rect) {
    EPSF* item = new EPSF{rect, node, nullptr, nullptr, {}, false};
    // Every comparison of the insert reads the font name: it is looked up once here.
    if (m_Eqn) {
        item->fontName = eq_get_font_name_plug_in(m_Eqn, node);
        item->fontNameKnown = true;
    }
    if (rb_tree_t* found = rb_search(m_Tree, item, compare_items)) {
        EPSF* first = static_cast<EPSF*>(found->data);
        (first->hLast ? first->hLast : first)->hNext = item;
        first->hLast = item;
    } else {
        rb_insert(m_Tree, item, compare_items);
    }
    ++m_Count;
}

bool ExportItems::gather(CEq* n, HRect origin, int depth) {
    if (!n) return false;
    if (depth > kMaxDepth) return true;
    const int rate = m_Eqn ? get_cur_view_rate_plug_in(m_Eqn) : 100;
    // The node's box made absolute as the screen's drawing pass places it.
    const HRect abs =
        moved(n->m_Rect, origin.left + eq_nudge_px(n->m_NudgeX, rate), origin.top + eq_nudge_px(n->m_NudgeY, rate));
    int guard = 0;
    for (CEq* c = n->m_Child; c && guard < 1 << 20; c = c->m_Next, ++guard)
        if (!gather(c, abs, depth + 1)) return false;
    if (n->m_Child) {
        if (n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_BOX) {
            // A framed box paints its background when its frame has a colour.
            if (n->m_Child->m_Next && n->m_Child->m_Next->m_BkColor != 0) add(n, abs);
        } else if (n->m_Type == EQ_TEMPLATE && n->m_SubType == EQTEMP_MATRIX) {
            if (n->HasMatrixInfo()) {
                MATRIX_INFO* m = n->GetMatrixInfo();
                for (auto& l : m->m_RowLine)
                    if (l.m_Line) gather(l.m_Line, abs, depth + 1);
                for (auto& l : m->m_ColLine)
                    if (l.m_Line) gather(l.m_Line, abs, depth + 1);
            }
        } else if (n->m_Type == EQ_BOX || n->m_Type == EQ_MULTIBOX) {
            // Box backgrounds; a multi-line box draws its lines' underlines.
            add(n, abs);
        }
        return true;
    }
    switch (n->m_Type) {
    case EQ_BOX:
    case EQ_VARIABLE:
    case EQ_LARGE_SYMBOL:
    case EQ_WIDE_SYMBOL:
    case EQ_INTEGRAL: add(n, abs); break;
    case EQ_ACCENT:
    case EQ_CHAR:
        // A character's own accents are drawn with it, as on the screen.
        add(n, abs);
        break;
    default: break;
    }
    return true;
}

} // namespace qn::exporter
