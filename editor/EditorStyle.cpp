// Style, font, size and colour of the selected nodes: the setters change the
// live tree and mark it for layout; the getters tell whether an attribute is
// common to the selection.  Also inserting a ready node at the caret and
// filling a template slot from a selection snapshot.
#include <cctype>
#include <cmath>
#include <functional>

#include "editor/CEqEdit.h"
#include "editor/EditorTree.h"
#include "layout/CEqLayout.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"

using qn_editor::ed_last_child;

namespace {

// Changes attributes of the selected part of the equation tree, reads back what the selection has
// in common, and links ready nodes into the tree. Apart from the reset to defaults, the block
// setters share one frame, which sorts out the form of the selection and runs a recursive node
// setter on its pieces; the getters compare the pieces the same walk supplies. Changed nodes lose
// EQF_CALCED and EQF_DRAWN and gain EQF_RECALC, which leaves the new measures to layout. A
// selection's end nodes act as carets: each names the node before it, null meaning the start of
// the line.
void mark(CEqEdit& e, CEq* n) {
    if (!n) return;
    n->m_Flags = (n->m_Flags & ~uint32_t(EQF_CALCED | EQF_DRAWN)) | EQF_RECALC;
}

// A range test, so it depends on the order of the type constants: a type added between EQ_CHAR and
// EQ_INTEGRAL becomes a leaf for the font setters and getters too.
bool is_leafish(const CEq* n) { return n && n->m_Type >= EQ_CHAR && n->m_Type <= EQ_INTEGRAL; }

} // namespace

// ---- node operations ----

void CEqEdit::ed_set_size(CEq* node, EQSIZE size) {
    if (!node) return;
    for (CEq* c = node->m_Child; c; c = c->m_Next) ed_set_size(c, size);
    node->m_Size = size;
    // EQF_SIZE and EQF_POINT exclude each other: a size level set here switches off an explicit
    // point size, and ed_set_style_font_size does the reverse.
    node->m_Flags = (node->m_Flags | EQF_SIZE) & ~uint32_t(EQF_POINT);
    mark(*this, node);
}

void CEqEdit::ed_set_style(CEq* node, EQSTYLE style) {
    if (!node) return;
    for (CEq* c = node->m_Child; c; c = c->m_Next) ed_set_style(c, style);
    if (node->m_Type == EQ_CHAR && node->m_SubType == EQCHAR_ENGLISH) {
        int ch = int(node->m_Code & 0xFF);
        bool upper = std::isupper(ch) != 0;
        bool alpha = std::isalpha(ch) != 0;
        // A letter the style does not cover stays wholly as it was, unmarked too: 'a' refuses
        // calligraphic but takes blackboard, and '3' refuses both.
        if ((style == EQSTYLE_CALLIGRAPHIC && !upper) || (style == EQSTYLE_BLACKBOARD && !alpha)) return;
        node->m_Style = style;
        // A style replaces an explicit font and face, so their flags go; ed_set_style_font_name
        // clears EQF_STYLE in turn.
        node->m_Flags = (node->m_Flags | EQF_STYLE) & ~uint32_t(EQF_FONT | EQF_FACE);
        node->m_CharInfo.name.empty();
        node->m_CharInfo.face = 0;
    }
    mark(*this, node);
}

void CEqEdit::ed_set_style_font_name(CEq* node, HString& name) {
    if (!node || name.is_empty()) return;
    for (CEq* c = node->m_Child; c; c = c->m_Next) ed_set_style_font_name(c, name);
    if (node->m_Type == EQ_CHAR) {
        if (node->m_SubType == EQCHAR_ENGLISH) {
            node->m_Style = 0;
            node->m_Flags &= ~uint32_t(EQF_STYLE);
            node->m_CharInfo.name = name;
            node->m_Flags |= EQF_FONT;
        } else if (node->m_SubType == EQCHAR_TWOBYTE) {
            // Unlike an English character, a two-byte one keeps its style beside the font name.
            node->m_CharInfo.name = name;
            node->m_Flags |= EQF_FONT;
        } else if (node->m_SubType == EQCHAR_SYMBOL) {
            // Only symbols whose table glyph is one of these three numbers follow the text font. A
            // code beyond the table counts as glyph 0 and is left alone.
            unsigned g = node->m_Code < EQ_SYMBOL_COUNT ? m_EqSymbolTbl[node->m_Code].glyph : 0;
            if (g == 43 || g == 45 || g == 61) {
                node->m_CharInfo.name = name;
                node->m_Style = 0;
                node->m_Flags = (node->m_Flags & ~uint32_t(EQF_STYLE)) | EQF_FONT;
            }
        }
    }
    mark(*this, node);
}

void CEqEdit::ed_set_style_font_size(CEq* node, float size, bool add) {
    if (!node || size == 0) return;
    for (CEq* c = node->m_Child; c; c = c->m_Next) ed_set_style_font_size(c, size, add);
    if (is_leafish(node)) {
        float previous = node->m_CharInfo.size;
        float next;
        if (add) {
            // A relative change starts from the size layout works out for the node, because the
            // stored size may not be the one in force; the stored size serves only when layout
            // gives nothing positive.
            float base = CEqLayout(*this).font_size(node);
            if (!(base > 0)) base = node->m_CharInfo.size;
            node->m_CharInfo.size = base;
            previous = base;
            next = base + size;
        } else {
            next = size;
        }
        // A result that is not above zero is dropped for the previous size: 12 changed by -12
        // would give 0, so the node stays at 12, now as an explicit point size.
        if (!(next > 0)) next = previous;
        node->m_CharInfo.size = next;
        node->m_Flags = (node->m_Flags | EQF_POINT) & ~uint32_t(EQF_SIZE);
    }
    mark(*this, node);
}

void CEqEdit::ed_set_style_font_face(CEq* node, short face, short set) {
    if (!node) return;
    for (CEq* c = node->m_Child; c; c = c->m_Next) ed_set_style_font_face(c, face, set);
    if (is_leafish(node)) {
        // Leaves other than characters and accents take only bit 1 of the face. For them face 2
        // gives no bits, and the face from layout is stored unchanged.
        short bits = (node->m_Type == EQ_CHAR || node->m_Type == EQ_ACCENT) ? face : short(face & 1);
        short result;
        // Face 0 means plain and clears everything, whatever `set` says.
        if (bits == 0 && face == 0) {
            result = 0;
        } else {
            short cur = CEqLayout(*this).font_face(node);
            result = set ? short(cur | bits) : short(cur & ~bits);
            // Bit 0x80 brings bit 1 with it: adding 0x80 to face 0 stores 0x81, and taking 1 away
            // from 0x81 gives 0x81 again.
            if (result & 0x80) result |= 1;
        }
        node->m_CharInfo.face = result;
        node->m_Flags |= EQF_FACE;
    }
    mark(*this, node);
}

// Nodes that only space, align or structure the line keep their colour fields untouched, though
// ed_set_color still marks them for layout.
static bool takes_colour(const CEq* n) {
    switch (n->m_Type) {
    case EQ_MATHSTRUCT:
    case EQ_ALIGN:
    case EQ_SPACE:
    case EQ_MATHSTRUCT_ASCENT:
    case EQ_MATHSTRUCT_DESCENT:
    case EQ_MATHSTRUCT_H: return false;
    default: return true;
    }
}

void CEqEdit::ed_set_color(CEq* node, unsigned int color) {
    if (!node) return;
    for (CEq* c = node->m_Child; c; c = c->m_Next) ed_set_color(c, color);
    if (takes_colour(node)) {
        node->m_Color = color;
        node->m_Flags |= EQF_COLOR;
    }
    // Accents hang on their own chain, not among the children, so the recursion above does not
    // reach them.
    if (node->m_Type == EQ_CHAR)
        for (CEq* a = node->GetAccentInfo().m_First; a; a = a->m_NextAccent) {
            a->m_Color = color;
            a->m_Flags |= EQF_COLOR;
        }
    // Matrix rules live in the matrix info, outside the child list. Entries without a line are
    // null, hence the scan of the whole table.
    if (node->m_Type == EQ_TEMPLATE && node->m_SubType == EQTEMP_MATRIX && node->HasMatrixInfo()) {
        MATRIX_INFO* mi = node->GetMatrixInfo();
        for (int i = 0; i < EQ_MATRIX_MAX; ++i) {
            if (CEq* l = mi->m_RowLine[i].m_Line) {
                l->m_Color = color;
                l->m_Flags |= EQF_COLOR;
            }
            if (CEq* l = mi->m_ColLine[i].m_Line) {
                l->m_Color = color;
                l->m_Flags |= EQF_COLOR;
            }
        }
    }
    mark(*this, node);
}

// ---- the block setter frame ----

enum class Member { Size, Style, FontName, FontSize, Face, Colour };

// The frame around the setters: `op` changes a node and its subtree, while the frame picks the
// pieces and marks the surroundings for layout. `m` selects the few differences between
// attributes; `colour` matters only for Member::Colour.
template <class Op>
static void block_set(CEqEdit& e, Member m, Op op, unsigned colour = 0) {
    if (!e.m_Blocking) return;
    CEqLayout lay(e);
    if (e.ed_is_unit_selection()) {
        lay.set_recalc_flag(e.m_CurrentNode->m_Parent);
        op(e.m_CurrentNode);
        return;
    }
    bool startOnly = m == Member::FontName || m == Member::FontSize || m == Member::Face;
    if (!e.m_BlockStartBox || (!startOnly && !e.m_BlockEndBox)) return;
    CEq* sb = e.m_BlockStartBox;
    CEq* eb = e.m_BlockEndBox ? e.m_BlockEndBox : sb;
    // A multi-line box, or a line without end nodes, is taken whole: `op` gets the box once and
    // reaches the contents by its own recursion.
    if (sb->m_Type == EQ_MULTIBOX || (sb == eb && !e.m_BlockStartNode && !e.m_BlockEndNode)) {
        if (m == Member::FontSize && sb->m_Child)
            lay.set_recalc_flag(sb->m_Child);
        else
            lay.set_recalc_flag(sb);
        op(sb);
        return;
    }
    // The smallest box that holds the selection: the line itself, or the parent of the lines when
    // it spans several.
    CEq* area = sb == eb ? sb : sb->m_Parent;
    // The walk passes the first line's nodes but not its box, so that box is coloured here. The
    // ends may lie in either order, so the indexes decide which line comes first.
    if (sb != eb && m == Member::Colour) {
        int ia = CEqEdit::ed_get_node_index(area, sb);
        int ib = CEqEdit::ed_get_node_index(area, eb);
        CEq* fb = ia <= ib ? sb : eb;
        fb->m_Color = colour;
        fb->m_Flags |= EQF_COLOR;
    }
    e.ed_walk_selection(false, [&](CEq* n) {
        op(n);
        return true;
    });
    // The last line's box is not visited either, only its nodes up to the end, so it is marked for
    // layout by hand.
    if (sb != eb && (m == Member::FontName || m == Member::FontSize || m == Member::Face)) {
        int ia = CEqEdit::ed_get_node_index(area, sb);
        int ib = CEqEdit::ed_get_node_index(area, eb);
        CEq* lb = ia <= ib ? eb : sb;
        lb->m_Flags = (lb->m_Flags | EQF_RECALC) & ~uint32_t(EQF_DRAWN);
    }
    // Done after the walk, so that the flags and the math style check see the new attributes.
    CEqLayout::eq_set_all_flag(area, EQF_CALCED | EQF_DRAWN, 0);
    if (m == Member::FontSize) CEqLayout::eq_set_all_flag(area, EQF_RECALC, 1);
    lay.eq_check_all_math_style(area);
    lay.set_recalc_flag(area);
}

void CEqEdit::ed_block_set_size(EQSIZE size) {
    block_set(*this, Member::Size, [&](CEq* n) { ed_set_size(n, size); });
}

void CEqEdit::ed_block_set_style(EQSTYLE style) {
    block_set(*this, Member::Style, [&](CEq* n) { ed_set_style(n, style); });
}

void CEqEdit::ed_block_set_style_font_name(HString& name) {
    // Checked here as well as in the node setter, because the frame would otherwise mark the tree
    // for layout with nothing changed.
    if (name.is_empty()) return;
    block_set(*this, Member::FontName, [&](CEq* n) { ed_set_style_font_name(n, name); });
}

void CEqEdit::ed_block_set_style_font_size(float size, bool add) {
    if (size == 0) return;
    block_set(*this, Member::FontSize, [&](CEq* n) { ed_set_style_font_size(n, size, add); });
}

void CEqEdit::ed_block_set_style_font_face(short face, short set) {
    block_set(*this, Member::Face, [&](CEq* n) { ed_set_style_font_face(n, face, set); });
}

void CEqEdit::ed_block_set_color(unsigned int color) {
    // The colour goes in twice: the lambda colours the visited nodes, the last argument the first
    // line's box.
    block_set(
        *this, Member::Colour, [&](CEq* n) { ed_set_color(n, color); }, color);
}

// Has its own frame because defaults depend on a size level, which comes from a different ancestor
// for each form of selection.
void CEqEdit::ed_block_set_default_style() {
    if (!m_Blocking) return;
    CEqLayout lay(*this);
    if (ed_is_unit_selection()) {
        CEq* holder = m_CurrentNode->m_Parent;
        // The level is that of the node owning the surrounding box; a box without a parent is at
        // level 0.
        EQSIZE level = holder->m_Parent ? holder->m_Parent->m_Size : 0;
        lay.set_recalc_flag(holder);
        lay.set_default(level, m_CurrentNode);
        return;
    }
    CEq* sb = m_BlockStartBox;
    CEq* eb = m_BlockEndBox;
    if (!sb || !eb) return;
    if (sb->m_Type == EQ_MULTIBOX || (sb == eb && !m_BlockStartNode && !m_BlockEndNode)) {
        EQSIZE level = sb->m_Parent ? sb->m_Parent->m_Size : 0;
        lay.set_recalc_flag(sb);
        lay.set_default(level, sb);
        return;
    }
    CEq* area = sb == eb ? sb : sb->m_Parent;
    // For part of a line or several lines, the level is the containing box's own.
    EQSIZE level = area->m_Size;
    bool firstMarked = false;
    ed_walk_selection(false, [&](CEq* n) {
        if (!firstMarked) {
            lay.set_recalc_flag(n);
            firstMarked = true;
        }
        lay.set_default(level, n);
        return true;
    });
    CEqLayout::eq_set_all_flag(area, EQF_CALCED | EQF_DRAWN, 0);
    if (sb != eb) {
        // With several lines the area is the box of lines, so the math style is checked line by
        // line.
        for (CEq* line = area->m_Child; line; line = line->m_Next) lay.eq_check_all_math_style(line);
    } else {
        lay.eq_check_all_math_style(area);
    }
    lay.set_recalc_flag(area);
}

// ---- getters ----

template <class T, class Get, class Eq>
static bool block_get(CEqEdit& e, bool leafOnly, bool needEnd, T& out, Get get, Eq equal, bool writeCandidate) {
    // Gives true only when at least one piece was seen and all agree; a unit selection answers
    // straight from its node. With `leafOnly`, a piece that is not a leaf, such as a template,
    // ends the search as a mismatch.
    if (!e.m_Blocking) return false;
    if (e.ed_is_unit_selection()) {
        out = get(e.m_CurrentNode);
        return true;
    }
    if (!e.m_BlockStartBox || (needEnd && !e.m_BlockEndBox)) return false;
    bool seen = false;
    bool mismatch = false;
    T value{};
    e.ed_walk_selection(true, [&](CEq* n) {
        if (leafOnly && !is_leafish(n)) {
            mismatch = true;
            return false;
        }
        T v = get(n);
        if (!seen) {
            value = v;
            seen = true;
            return true;
        }
        if (!equal(value, v)) {
            mismatch = true;
            return false;
        }
        return true;
    });
    if (!mismatch && seen) {
        out = value;
        return true;
    }
    // The caller may want a starting value even without agreement: sizes 12, 12, 18 return false
    // but leave 12 in `out`.
    if (writeCandidate && seen) out = value;
    return false;
}

bool CEqEdit::ed_block_get_style_font_name(HString& name) {
    CEqLayout lay(*this);
    std::string found;
    // Collected in a separate string, so `name` stays untouched when the fonts differ.
    bool ok = block_get<std::string>(
        *this, true, false, found, [&](CEq* n) { return lay.font_name(n); },
        [](const std::string& a, const std::string& b) { return a == b; }, false);
    if (ok) name = HString(found.c_str());
    return ok;
}

bool CEqEdit::ed_block_get_style_font_size(float& size) {
    CEqLayout lay(*this);
    // The one getter that passes true for the candidate: on a mismatch `size` holds the first size
    // met, so callers must go by the result.
    return block_get<float>(
        *this, true, false, size, [&](CEq* n) { return lay.font_size(n); }, [](float a, float b) { return a == b; },
        true);
}

bool CEqEdit::ed_block_get_style_font_face(short& face) {
    CEqLayout lay(*this);
    return block_get<short>(
        *this, true, false, face, [&](CEq* n) { return lay.font_face(n); }, [](short a, short b) { return a == b; },
        false);
}

bool CEqEdit::ed_block_get_style(EQSTYLE& style) {
    return block_get<EQSTYLE>(
        *this, true, false, style, [](CEq* n) { return n->m_Style; }, [](EQSTYLE a, EQSTYLE b) { return a == b; },
        false);
}

bool CEqEdit::ed_block_get_size(EQSIZE& size) {
    // Size and colour are read from boxes and templates as well as leaves, so `leafOnly` is off.
    return block_get<EQSIZE>(
        *this, false, true, size, [](CEq* n) { return n->m_Size; }, [](EQSIZE a, EQSIZE b) { return a == b; }, false);
}

bool CEqEdit::ed_block_get_color(unsigned int& color) {
    return block_get<unsigned int>(
        *this, false, true, color, [](CEq* n) { return unsigned(n->m_Color); },
        [](unsigned a, unsigned b) { return a == b; }, false);
}

// ---- the selection walk ----

bool CEqEdit::ed_walk_selection(bool forGetter, const std::function<bool(CEq*)>& visit) {
    // Visits the selected pieces until `visit` returns false, and passes that false on; an empty
    // or incomplete selection gives true. The next link is read after the visit, so `visit` must
    // not unlink or free its node.
    CEqEdit& e = *this;
    if (e.ed_is_unit_selection()) return visit(e.m_CurrentNode);
    CEq* sb = e.m_BlockStartBox;
    CEq* eb = e.m_BlockEndBox;
    if (!sb || !eb) return true;
    auto whole = [&](CEq* box) -> bool {
        // Setters get the box itself, since they recurse and must mark it too; getters get the
        // nodes inside, because the box's own attributes say nothing about its text.
        if (!forGetter) return visit(box);
        if (box->m_Type == EQ_MULTIBOX) {
            for (CEq* line = box->m_Child; line; line = line->m_Next)
                for (CEq* c = line->m_Child; c; c = c->m_Next)
                    if (!visit(c)) return false;
            return true;
        }
        for (CEq* c = box->m_Child; c; c = c->m_Next)
            if (!visit(c)) return false;
        return true;
    };
    if (sb->m_Type == EQ_MULTIBOX || (sb == eb && !e.m_BlockStartNode && !e.m_BlockEndNode)) return whole(sb);
    if (sb == eb) {
        CEq *first, *last;
        if (e.m_BlockStartNode && e.m_BlockEndNode) {
            // The selection may have been dragged backwards, so the indexes put the ends in order.
            // The earlier node lies outside: in A B C D with ends D and B, C and D are visited.
            // Equal ends select nothing.
            int a = CEqEdit::ed_get_node_index(sb, e.m_BlockStartNode);
            int b = CEqEdit::ed_get_node_index(sb, e.m_BlockEndNode);
            CEq* early = a <= b ? e.m_BlockStartNode : e.m_BlockEndNode;
            last = a <= b ? e.m_BlockEndNode : e.m_BlockStartNode;
            first = early->m_Next;
            if (early == last) return true;
        } else {
            // One end is null and stands at the line's start, so the run goes from the first child
            // through the other node.
            first = sb->m_Child;
            last = e.m_BlockStartNode ? e.m_BlockStartNode : e.m_BlockEndNode;
        }
        for (CEq* n = first; n; n = n->m_Next) {
            if (!visit(n)) return false;
            if (n == last) break;
        }
        return true;
    }
    CEq* mb = sb->m_Parent;
    int ia = CEqEdit::ed_get_node_index(mb, sb);
    int ib = CEqEdit::ed_get_node_index(mb, eb);
    // From here the selection spans several lines; each end node is swapped along with its line,
    // since it belongs to that line only.
    CEq* fb = ia <= ib ? sb : eb;
    CEq* lb = ia <= ib ? eb : sb;
    CEq* fn = ia <= ib ? e.m_BlockStartNode : e.m_BlockEndNode;
    CEq* ln = ia <= ib ? e.m_BlockEndNode : e.m_BlockStartNode;
    for (CEq* n = fn ? fn->m_Next : fb->m_Child; n; n = n->m_Next)
        if (!visit(n)) return false;
    // Lines strictly between the two ends are selected in full.
    for (CEq* line = fb->m_Next; line && line != lb; line = line->m_Next)
        if (!whole(line)) return false;
    // Runs backwards from the end node to the line's start, so a null end node takes nothing from
    // the last line.
    for (CEq* n = ln; n; n = n->m_Prev)
        if (!visit(n)) return false;
    return true;
}

// ---- tree operations ----

static void take_current(CEqEdit& e, CEq* n) {
    n->m_Size = e.m_CurrentSize;
    n->m_CharInfo = e.m_CurrentFont;
    // Only the attribute bits come from the caret's settings; the node's other flags survive.
    n->m_Flags = (n->m_Flags & ~kEdAttributeMask) | (e.m_CurrentFlags & kEdAttributeMask);
}

CEq* CEqEdit::ed_insert_eq(CEq* node) {
    // A selection must be dealt with before the call, since inserting has only the caret to go by.
    if (m_Blocking) throw kEqAssertException;
    if (!node || !m_CurrentBox) return node;
    // The caret's attributes reach just two levels, for a template its slots and their direct
    // contents; the node itself and anything deeper keep their own.
    for (CEq* c = node->m_Child; c; c = c->m_Next) {
        take_current(*this, c);
        for (CEq* g = c->m_Child; g; g = g->m_Next) take_current(*this, g);
    }
    ed_link_at_caret(node);
    return node;
}

void CEqEdit::ed_link_at_caret(CEq* node) {
    if (!m_CurrentBox || !node) return;
    // `node` may be any member of a chain. Both ends are found before linking, because afterwards
    // the same loops would run on into the line's old nodes.
    CEq* first = node;
    while (first->m_Prev) first = first->m_Prev;
    CEq* last = node;
    while (last->m_Next) last = last->m_Next;
    // Without a current node the caret is at the line's start: the chain goes before the first
    // child, or becomes the content of an empty line.
    if (m_CurrentNode) {
        eq_set_insert_next(m_CurrentNode, node);
    } else if (m_CurrentBox->m_Child) {
        eq_set_insert_prev(m_CurrentBox->m_Child, node);
    } else {
        eq_set_leaf(m_CurrentBox, node);
    }
    eq_array_linked(m_CurrentBox, first, last);
}

CEq* CEqEdit::set_box_block(CEq* slot, ed_block_copy_t* bc) {
    // Moves a snapshot's nodes into `slot` and uses the snapshot up. The slot must come without
    // children, as m_Child is overwritten and not released. Each path returns null, so the result
    // does not tell success.
    if (!slot || !bc || bc->kind < ED_BLOCK_MULTILINE || bc->kind > ED_BLOCK_UNIT) return nullptr;
    auto adopt_children = [&](CEq* from) {
        CEq* chain = from->m_Child;
        // Detached first, so that disposing of the emptied box cannot take the moved nodes along.
        from->m_Child = nullptr;
        for (CEq* c = chain; c; c = c->m_Next) c->m_Parent = slot;
        slot->m_Child = chain;
    };
    switch (bc->kind) {
    case ED_BLOCK_MULTILINE:
        if (!bc->copyStartBox) return nullptr;
        slot->m_Type = EQ_MULTIBOX;
        slot->m_AlignH = bc->copyStartBox->m_AlignH;
        slot->m_AlignV = bc->copyStartBox->m_AlignV;
        adopt_children(bc->copyStartBox);
        eq_dispose_all(bc->copyStartBox);
        // The box is gone, so the snapshot must not keep pointing at it.
        bc->copyStartBox = bc->copyEndBox = nullptr;
        return nullptr;
    case ED_BLOCK_BOX:
        if (!bc->copyStartBox) return nullptr;
        // The slot keeps its own type and alignment here; only the contents move.
        adopt_children(bc->copyStartBox);
        eq_dispose_all(bc->copyStartBox);
        bc->copyStartBox = bc->copyEndBox = nullptr;
        return nullptr;
    case ED_BLOCK_LINES: {
        slot->m_Type = EQ_MULTIBOX;
        slot->m_AlignH = EQALIGN_EQUAL;
        slot->m_AlignV = 0;
        // The copied lines themselves become the slot's children, so no box is left over to
        // dispose of.
        CEq* chain = bc->copyStartBox;
        for (CEq* c = chain; c; c = c->m_Next) {
            c->m_Type = EQ_BOX;
            c->m_Parent = slot;
        }
        slot->m_Child = chain;
        bc->copyStartBox = bc->copyEndBox = bc->copyFirst = bc->copyLast = nullptr;
        return nullptr;
    }
    default: {
        CEq* chain = bc->copyFirst;
        if (bc->copyStartBox) {
            // The box may still point at the chain, which has to outlive it.
            bc->copyStartBox->m_Child = nullptr;
            eq_dispose_all(bc->copyStartBox);
        }
        for (CEq* c = chain; c; c = c->m_Next) c->m_Parent = slot;
        // The chain now starts the slot's list, so its first node may have no predecessor. An
        // empty chain leaves the slot empty.
        if (chain) chain->m_Prev = nullptr;
        slot->m_Child = chain;
        bc->copyStartBox = bc->copyEndBox = bc->copyFirst = bc->copyLast = nullptr;
        return nullptr;
    }
    }
}
