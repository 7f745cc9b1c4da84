// Default sizes and styles: resetting a subtree to the look of the place
// where it sits, each template slot taking the level of its role.
#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "layout/TemplateKindLayout.h"
#include "model/CEqn.h"

using namespace qnlayout;

namespace {

// Resets a node and what hangs below it to default sizes and styles. set_default starts at any
// node and branches on its type; the box, multibox and template methods then call one another down
// the tree, and set_default_style does the resetting of each single node. The size level is passed
// down as an argument, and templates change it for their script and symbol slots.
bool isDashCode(unsigned c) { return c == 45 || c == 208 || c == 209 || c == 301 || c == 464 || c == 465; }

void resetAccents(CEqLayout& lay, EQSIZE s, CEq* c) {
    for (CEq* a = c->GetAccentInfo().m_First; a; a = a->m_NextAccent) lay.set_default_style(s, a);
}

} // namespace

void CEqLayout::set_default_template(EQSIZE s, CEq* t) {
    CEqLayout& lay = *this;
    unsigned kind = t->m_SubType;
    // Kinds past the end are left alone, since the kind indexes kTemplateKindLayout below.
    if (kind >= EQTEMP_COUNT) return;
    if (kind == EQTEMP_MATRIX) {
        for (CEq* col = t->m_Child; col; col = col->m_Next) {
            // Columns take the matrix's own level and cells take s; the callers here set the
            // matrix to s first, so the two agree.
            lay.set_default_style(t->m_Size, col);
            for (CEq* cell = col->m_Child; cell; cell = cell->m_Next) lay.set_default_style_box(s, cell);
        }
        return;
    }
    const EQSIZE script = CEqLayout::eq_size_script(s), symbol = CEqLayout::eq_size_symbol(s);
    const char* roles = kTemplateKindLayout[kind].slotRoles;
    CEq* slotNode = t->m_Child;
    for (const char* r = roles; *r && slotNode; ++r, slotNode = slotNode->m_Next) {
        switch (*r) {
        case 'B': lay.set_default_style_box(s, slotNode); break;
        case 'b': lay.set_default_style_box(script, slotNode); break;
        case 'Y': lay.set_default_style_box(symbol, slotNode); break;
        case 'N': lay.set_default_style(s, slotNode); break;
        case 'y': lay.set_default_style(symbol, slotNode); break;
        case 'I': lay.set_default_style(slotNode->m_Type == EQ_VARIABLE ? s : symbol, slotNode); break;
        default: break;
        }
    }
}

void CEqLayout::set_default_style(EQSIZE s, CEq* n) {
    if (!n) return;
    n->m_Size = s;
    n->m_Relation = 0;
    bool kept = false;
    // Dashes are tested first, so they lose even a style that has bit 0x20 set.
    if (isDashCode(n->m_Code & 0xFFFF)) {
        n->m_Style = EQSTYLE_TEXT;
        n->m_CharInfo.name = "";
        n->m_CharInfo.face = 0;
    } else if (n->m_Style & 0x20) {
        kept = true;
    } else {
        n->m_Style = 0;
        n->m_CharInfo.name = "";
        n->m_CharInfo.face = 0;
    }
    // The mask clears bits 1 to 12, 20 and 21, so the new flags must be set after it.
    n->m_Flags &= 0xFFCFE001u;
    n->m_Flags |= EQF_ADDED | EQF_RECALC;
    if (kept) n->m_Flags |= EQF_STYLE;
}

void CEqLayout::set_default_style_box(EQSIZE s, CEq* box) {
    if (!box) return;
    set_default_style(s, box);
    for (CEq* c = box->m_Child; c; c = c->m_Next) {
        set_default_style(s, c);
        switch (c->m_Type) {
        case EQ_BOX: set_default_style_box(s, c); break;
        case EQ_TEMPLATE: set_default_template(s, c); break;
        case EQ_CHAR: resetAccents(*this, s, c); break;
        case EQ_VPHANTOM:
        case EQ_HPHANTOM:
            // A phantom with EQF_SIZE set keeps its look here, whereas set_default resets it
            // regardless.
            if (c->m_Phantom && !(c->m_Phantom->m_Flags & EQF_SIZE)) {
                set_default_style(s, c->m_Phantom);
                set_default_style_box(s, c->m_Phantom);
            }
            break;
        default: break;
        }
    }
    // The check runs once the children have their new styles.
    eq_check_all_math_style(box);
}

void CEqLayout::set_default_style_multibox(EQSIZE s, CEq* node) {
    if (!node) return;
    set_default_style(s, node);
    for (CEq* c = node->m_Child; c; c = c->m_Next) set_default_style_box(s, c);
}

void CEqLayout::set_default(EQSIZE s, CEq* n) {
    if (!n) return;
    set_default_style(s, n);
    switch (n->m_Type) {
    case EQ_BOX: set_default_style_box(s, n); break;
    case EQ_MULTIBOX: set_default_style_multibox(s, n); break;
    case EQ_TEMPLATE: set_default_template(s, n); break;
    case EQ_CHAR: resetAccents(*this, s, n); break;
    case EQ_VPHANTOM:
    case EQ_HPHANTOM:
        if (n->m_Phantom) {
            set_default_style(s, n->m_Phantom);
            set_default_style_box(s, n->m_Phantom);
        }
        break;
    default: break;
    }
}
