// The tree builders of the TeX reader: boxes, the multi-line template, matrices
// from rows with alignment marks, the binders that fill infix templates and
// large operators from the nodes around them, and the size, style, class and
// font of subtrees.
#include <algorithm>
#include <vector>

#include "layout/LayoutTables.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "model/TemplateBuilders.h"
#include "tex/TexNodes.h"
#include "tex/TexReader.h"
#include "tex/TexTables.h"
#include "tex/TexWriter.h"

using namespace qntex;

namespace {

bool is_box(CEq* n) { return n && n->m_Type == EQ_BOX; }
bool is_mark(CEq* n) { return n && n->m_Type == EQ_ALIGN; }

// Unlinks the nodes from..to (siblings, in order) and returns them as a chain
// without a parent.
CEq* cut(CEq* from, CEq* to) {
    CEq* before = from->m_Prev;
    CEq* after = to->m_Next;
    CEq* parent = from->m_Parent;
    if (before)
        before->m_Next = after;
    else if (parent && parent->m_Child == from)
        parent->m_Child = after;
    if (after) after->m_Prev = before;
    from->m_Prev = nullptr;
    to->m_Next = nullptr;
    for (CEq* p = from; p; p = p->m_Next) p->m_Parent = nullptr;
    return from;
}

// Removes a box from its list and returns its children as a free chain.
CEq* take_children(CEq* box) {
    cut(box, box);
    CEq* children = box->m_Child;
    box->m_Child = nullptr;
    for (CEq* c = children; c; c = c->m_Next) c->m_Parent = nullptr;
    eq_dispose_all(box);
    return children;
}

// Links the chain after node (which keeps its parent for the new nodes).
void link_after(CEq* node, CEq* chain) {
    if (!chain) return;
    CEq* last = last_of(chain);
    CEq* after = node->m_Next;
    node->m_Next = chain;
    chain->m_Prev = node;
    last->m_Next = after;
    if (after) after->m_Prev = last;
    for (CEq* p = chain; p != after; p = p->m_Next) p->m_Parent = node->m_Parent;
}

} // namespace

CEq* TexReader::slot(CEq* t, int i) {
    CEq* c = t ? t->m_Child : nullptr;
    while (c && i-- > 0) c = c->m_Next;
    return c;
}

// Puts the content into an (empty) slot box: a box's children, or the nodes.
void TexReader::fillSlot(CEq* slotBox, CEq* content) {
    if (!slotBox || !content) {
        dispose(content);
        return;
    }
    content = first_of(content);
    if (content->m_Type == EQ_BOX && !content->m_Next) {
        // The box's explicit attributes go with it onto the slot.
        slotBox->m_Flags |= content->m_Flags & (kExplicitSet | kExplicitMathType);
        if (content->m_Flags & kExplicitSize) slotBox->m_Size = content->m_Size;
        if (content->m_Flags & kExplicitClass) slotBox->m_Relation = content->m_Relation;
        if (content->m_Flags & kExplicitStyle) slotBox->m_Style = content->m_Style;
        if (content->m_Flags & (kExplicitFont | kExplicitPoint | kExplicitFace))
            static_cast<HFontInfo&>(slotBox->m_CharInfo) = static_cast<HFontInfo&>(content->m_CharInfo);
        CEq* children = content->m_Child;
        content->m_Child = nullptr;
        for (CEq* c = children; c; c = c->m_Next) c->m_Parent = nullptr;
        eq_dispose_all(content);
        content = children;
    }
    if (!content) return;
    // Lines alone in a slot are held by a multi-line template, as in a row: a
    // slot box holds a row.
    content = makeEqn(content);
    CEq* old = slotBox->m_Child;
    slotBox->m_Child = nullptr;
    eq_delete_list(old);
    eq_set_leaf(slotBox, content);
}

CEq* TexReader::emptyBox() { return eq_create_node_box(EQBOX_NORMAL); }

CEq* TexReader::makeBox(CEq* node) {
    if (node && !node->m_Next && !node->m_Prev && (node->m_Type == EQ_BOX || node->m_Type == EQ_MULTIBOX)) return node;
    CEq* box = eq_create_node_box(EQBOX_NORMAL);
    if (node) eq_set_leaf(box, first_of(node));
    return box;
}

// Replaces every box among the holder's children by its children, repeatedly.
void TexReader::eliminateBoxes(CEq* holder) {
    CEq* n = holder->m_Child;
    while (n) {
        if (!is_box(n)) {
            n = n->m_Next;
            continue;
        }
        CEq* prev = n->m_Prev;
        CEq* next = n->m_Next;
        CEq* children = take_children(n);
        if (children) {
            if (prev) {
                link_after(prev, children);
            } else {
                CEq* last = last_of(children);
                last->m_Next = next;
                if (next) next->m_Prev = last;
                for (CEq* p = children; p != next; p = p->m_Next) p->m_Parent = holder;
                holder->m_Child = children;
            }
            n = children; // boxes among the children are replaced too
        } else {
            n = next;
        }
    }
}

namespace {
// A free chain held by a temporary box while the binders work on it.
CEq* hold(CEq* chain) {
    CEq* holder = eq_create_node_box(EQBOX_NORMAL);
    if (chain) eq_set_leaf(holder, first_of(chain));
    return holder;
}
CEq* release(CEq* holder) {
    CEq* chain = holder->m_Child;
    holder->m_Child = nullptr;
    for (CEq* c = chain; c; c = c->m_Next) c->m_Parent = nullptr;
    eq_dispose_all(holder);
    return chain;
}
} // namespace

CEq* TexReader::makeEqn(CEq* x) {
    if (!x) return nullptr;
    if (x->m_Type == EQ_MULTIBOX && !x->m_Next) {
        CEq* t = eq_create_node_template(EQTEMP_MULTILINE, false);
        eq_set_leaf(t, x);
        return t;
    }
    if (x->m_Type == EQ_BOX && !x->m_Next) return take_children(x);
    return x;
}

// Large operators and integrals take the rest of their row, up to the next
// alignment mark (or only the box that follows them) as their body.  The
// body holds the next operator of the row a level deeper; past the depth a
// saved document holds, the rest is left unbound (the import refuses such a
// text all the same), so that a long row of operators is not cut once per
// operator.
void TexReader::bindLargeOps(CEq* holder, int depth) {
    const bool bind = depth <= qn::kMaxQnfBraceDepth;
    for (CEq* n = holder->m_Child; n; n = n->m_Next) {
        if (bind && (n->m_Flags & kTakesRest) && n->m_Next && !is_mark(n->m_Next)) {
            CEq* m = n->m_Next;
            CEq* operand;
            if (is_box(m)) {
                operand = take_children(m);
            } else {
                CEq* end = m;
                while (end->m_Next && !is_mark(end->m_Next)) end = end->m_Next;
                operand = cut(m, end);
            }
            CEq* inner = hold(operand);
            bindLargeOps(inner, depth + 1);
            fillSlot(slot(n, 0), release(inner));
        }
        n->m_Flags &= ~kTakesRest;
    }
    eliminateBoxes(holder);
}

// Infix templates take the nodes before them (back to an alignment mark) and
// after them (up to an alignment mark or the next infix template).
void TexReader::bindInfix(CEq* holder) {
    for (CEq* n = holder->m_Child; n; n = n->m_Next) {
        if (is_box(n) && n->m_Child) {
            bindInfix(n);
            bindLargeOps(n);
        }
        if (n->m_Flags & (kTakesLeft | kTakesRight)) {
            CEq *left, *right;
            const uint32_t kind = n->m_SubType;
            // The fractions and the built relation keep their lower part first.
            if (kind == EQTEMP_VERTICAL_FRACTION || kind == EQTEMP_SCRIPT_VERTICAL_FRACTION ||
                kind == EQTEMP_BUILDREL) {
                left = slot(n, 1);
                right = slot(n, 0);
            } else if (kind == EQTEMP_MULTILINE || kind == EQTEMP_LEFT_RIGHT) {
                CEq* lines = slot(n, 0);
                left = lines ? lines->m_Child : nullptr;
                right = left ? left->m_Next : nullptr;
            } else {
                left = slot(n, 0);
                right = slot(n, 1);
            }
            if ((n->m_Flags & kTakesLeft) && n->m_Prev && !is_mark(n->m_Prev)) {
                CEq* p = n->m_Prev;
                CEq* operand;
                if (is_box(p)) {
                    operand = take_children(p);
                } else {
                    // The nodes cut off are bound as the right operand is: a
                    // box among them dissolves (the writer knows no box inside
                    // a row) and a large operator takes the rest of them.
                    CEq* start = p;
                    while (start->m_Prev && !is_mark(start->m_Prev)) start = start->m_Prev;
                    CEq* inner = hold(cut(start, p));
                    bindLargeOps(inner);
                    operand = release(inner);
                }
                fillSlot(left, operand);
            }
            if ((n->m_Flags & kTakesRight) && n->m_Next && !is_mark(n->m_Next)) {
                CEq* m = n->m_Next;
                CEq* inner;
                if (is_box(m)) {
                    inner = hold(take_children(m));
                    bindInfix(inner);
                } else {
                    CEq* end = m;
                    while (end->m_Next && !is_mark(end->m_Next) && !(end->m_Next->m_Flags & kTakesLeft))
                        end = end->m_Next;
                    inner = hold(cut(m, end));
                }
                bindLargeOps(inner);
                fillSlot(right, release(inner));
            }
        }
        n->m_Flags &= ~(kTakesLeft | kTakesRight);
    }
    bindLargeOps(holder);
}

CEq* TexReader::binding(CEq* row) {
    if (!row) return nullptr;
    // Most rows hold nothing to bind: no infix template, no large operator,
    // no box to dissolve.  Such a row is found in one walk and given back as
    // it is, instead of walking a long row five times more (holding it,
    // binding, dissolving boxes, releasing it).
    if (!row->m_Next) {
        CEq* first = row;
        for (CEq* n = row; n; n = n->m_Prev) {
            if (is_box(n) || n->m_Parent || (n->m_Flags & (kTakesLeft | kTakesRight | kTakesRest))) {
                first = nullptr;
                break;
            }
            first = n;
        }
        if (first) return first;
    }
    CEq* holder = hold(row);
    bindInfix(holder);
    return release(holder);
}

// ---- matrices ----

CEq* TexReader::buildMatrix(CEq* group, bool singleCellAllowed) {
    if (!group) return nullptr;
    std::vector<std::vector<CEq*>> rows; // each cell: a free chain, or null
    EQALIGN_H h = EQALIGN_CENTER;
    EQALIGN_V v = 0;
    auto split = [&](CEq* line) {
        std::vector<CEq*> cells(1, nullptr);
        CEq* c = line ? line->m_Child : nullptr;
        if (line) line->m_Child = nullptr;
        while (c) {
            CEq* next = c->m_Next;
            c->m_Prev = c->m_Next = nullptr;
            c->m_Parent = nullptr;
            if (is_mark(c)) {
                eq_dispose_all(c);
                cells.push_back(nullptr);
            } else if (!cells.back()) {
                cells.back() = c;
            } else {
                CEq* last = last_of(cells.back());
                last->m_Next = c;
                c->m_Prev = last;
            }
            c = next;
        }
        rows.push_back(std::move(cells));
    };
    bool ok = true;
    if (group->m_Type == EQ_MULTIBOX) {
        if (group->m_Flags & 0x2000) {
            h = group->m_AlignH;
            v = group->m_AlignV;
        }
        for (CEq* line = group->m_Child; line; line = line->m_Next) split(line);
    } else if (group->m_Type == EQ_BOX) {
        split(group);
        if (rows[0].size() < 2 && !singleCellAllowed) ok = false;
    } else {
        ok = false;
    }
    size_t columns = 0;
    for (auto& r : rows) columns = std::max(columns, r.size());
    if (rows.empty() || rows.size() > EQ_MATRIX_MAX - 1 || columns > EQ_MATRIX_MAX - 1) ok = false;
    CEq* t = ok ? eq_make_matrix(static_cast<int>(columns), static_cast<int>(rows.size()), h, v) : nullptr;
    if (t) {
        int c = 0;
        for (CEq* col = t->m_Child; col; col = col->m_Next, ++c) {
            int r = 0;
            for (CEq* cell = col->m_Child; cell; cell = cell->m_Next, ++r) {
                CEq* content = static_cast<size_t>(c) < rows[r].size() ? rows[r][c] : nullptr;
                if (content) {
                    fillSlot(cell, content);
                    rows[r][c] = nullptr;
                }
            }
        }
    }
    for (auto& r : rows)
        for (CEq* cell : r) eq_delete_list(cell);
    dispose(group);
    return t;
}

CEq* TexReader::matrix(CEq* group, bool singleCellAllowed) { return buildMatrix(group, singleCellAllowed); }

CEq* TexReader::noAlign(CEq* group) {
    if (group && group->m_Type == EQ_MULTIBOX) {
        group->m_AlignH = 0;
        group->m_AlignV = 0;
        for (CEq* line = group->m_Child; line; line = line->m_Next) {
            CEq* c = line->m_Child;
            while (c) {
                CEq* next = c->m_Next;
                if (is_mark(c)) eq_delete_all(c);
                c = next;
            }
        }
    }
    return group;
}

CEq* TexReader::alignLines(CEq* group, int horizontal, int vertical) {
    if (group && group->m_Type == EQ_MULTIBOX) {
        if (horizontal >= 0) group->m_AlignH = static_cast<uint32_t>(horizontal);
        if (vertical >= 0) group->m_AlignV = static_cast<uint32_t>(vertical);
        group->m_Flags |= 0x2000;
    }
    return group;
}

// ---- size, style, class and font of subtrees ----

namespace {
template <typename F>
void for_subtree(CEq* n, F&& f) {
    for (CEq* c = n->m_Child; c; c = c->m_Next) f(c);
}
} // namespace

void TexReader::setMathType(CEq* node) {
    if (!node) return;
    node->m_Flags |= kExplicitMathType;
    for_subtree(node, [this](CEq* c) { setMathType(c); });
}

void TexReader::setBoxStyle(CEq* node, EQSIZE size) {
    if (!node || (node->m_Flags & kExplicitSize)) return;
    if (node->m_Flags & kExplicitMathType) {
        setDefault(size, node);
    } else {
        node->m_Size = size;
        for_subtree(node, [this, size](CEq* c) { setBoxStyle(c, size); });
    }
    node->m_Flags |= kExplicitSize;
}

void TexReader::setMathStyle(CEq* node, EQSTYLE style) {
    if (!node || (node->m_Flags & (kExplicitMathType | kExplicitStyle))) return;
    node->m_Style = style;
    for_subtree(node, [this, style](CEq* c) { setMathStyle(c, style); });
    qn_model::set_font_face(node->m_CharInfo, 0);
    node->m_Flags |= kExplicitStyle;
}

CEq* TexReader::setCharStyle(CEq* node, uint32_t cls) {
    for (CEq* n = node; n; n = n->m_Next) {
        if (n->m_Flags & (kExplicitMathType | kExplicitClass)) continue;
        n->m_Relation = static_cast<uint16_t>(cls);
        for (CEq* c = n->m_Child; c; c = c->m_Next) setCharStyle(c, cls), c = last_of(c);
        n->m_Flags |= kExplicitClass;
    }
    return node;
}

CEq* TexReader::fixMathStyle(CEq* node) {
    if (!node || node->m_Type != EQ_BOX) return node;
    CEq* c = node->m_Child;
    while (c) {
        if (c->m_Type == EQ_CHAR && c->m_SubType == EQCHAR_ENGLISH && c->m_Style == EQSTYLE_VARIABLE) {
            std::string letters;
            // Letters with accents are no part of a function name.
            for (CEq* p = c; p && p->m_Type == EQ_CHAR && p->m_SubType == EQCHAR_ENGLISH && !p->GetAccentInfo().m_First &&
                             letters.size() < 64;
                 p = p->m_Next)
                letters += static_cast<char>(p->m_Code);
            long pos = 0, len = 0;
            if (qnlayout::eq_is_function_str(letters.c_str(), pos, len) && len > 0) {
                for (long i = 0; i < len && c; ++i, c = c->m_Next) c->m_Flags |= kExplicitStyle;
                continue;
            }
        }
        c = c->m_Next;
    }
    return node;
}

void TexReader::applyFont(CEq* node) {
    if (!node || envs_.empty()) return;
    const Environment& env = envs_.back();
    if (env.fontName.empty() && env.size <= 0 && env.face == 0) return;
    for (CEq* n = first_of(node); n; n = n->m_Next) {
        if (!env.fontName.empty()) {
            qn_model::set_font_name(n->m_CharInfo, env.fontName);
            n->m_Flags |= kExplicitFont;
        }
        if (env.size > 0) {
            qn_model::set_font_size(n->m_CharInfo, env.size);
            n->m_Flags |= kExplicitPoint;
        }
        if (env.face != 0) {
            qn_model::set_font_face(n->m_CharInfo, env.face);
            n->m_Flags |= kExplicitFace;
        }
    }
}

CEq* TexReader::withFont(CEq* node) {
    applyFont(node);
    return node;
}

// ---- default sizes of templates the reader made ----

void TexReader::setDefault(EQSIZE s, CEq* node) {
    if (!node || (node->m_Flags & kExplicitSize)) return;
    node->m_Size = s;
    switch (node->m_Type) {
    case EQ_BOX: setDefaultBox(s, node); break;
    case EQ_MULTIBOX:
        for (CEq* line = node->m_Child; line; line = line->m_Next) setDefaultBox(s, line);
        break;
    case EQ_TEMPLATE: setDefaultTemplate(s, node); break;
    case EQ_CHAR:
        for (CEq* a = node->GetAccentInfo().m_First; a; a = a->m_NextAccent) a->m_Size = s;
        break;
    case EQ_VPHANTOM:
        if (node->m_Phantom && !(node->m_Phantom->m_Flags & kExplicitSize)) setDefaultBox(s, node->m_Phantom);
        break;
    default: break;
    }
}

void TexReader::setDefaultBox(EQSIZE s, CEq* box) {
    if (!box || (box->m_Flags & kExplicitSize)) return;
    box->m_Size = s;
    for (CEq* c = box->m_Child; c; c = c->m_Next) {
        if (c->m_Flags & kExplicitSize) continue;
        c->m_Size = s;
        if (c->m_Type == EQ_BOX)
            setDefaultBox(s, c);
        else if (c->m_Type == EQ_TEMPLATE)
            setDefaultTemplate(s, c);
        else if (c->m_Type == EQ_CHAR)
            for (CEq* a = c->GetAccentInfo().m_First; a; a = a->m_NextAccent) a->m_Size = s;
        else if ((c->m_Type == EQ_VPHANTOM || c->m_Type == EQ_HPHANTOM) && c->m_Phantom)
            setDefaultBox(s, c->m_Phantom);
    }
}

// The slots of a template take sizes by their roles, as the editor gives them:
// the main slots the template's size, scripts and limits the script size, the
// operand of an operator template and large signs the symbol size.
void TexReader::setDefaultTemplate(EQSIZE s, CEq* t) {
    const EQSIZE script = CEqn::eq_size_script(s);
    const EQSIZE symbol = CEqn::eq_size_symbol(s);
    const uint32_t kind = t->m_SubType;
    int index = 0;
    for (CEq* c = t->m_Child; c; c = c->m_Next, ++index) {
        const bool part = c->m_Type != EQ_BOX && c->m_Type != EQ_MULTIBOX && c->m_Type != EQ_ROWBOX;
        EQSIZE size = s;
        switch (kind) {
        case EQTEMP_UPPER_HORIZONTAL:
        case EQTEMP_LOWER_HORIZONTAL: size = index == 1 ? script : s; break;
        case EQTEMP_SCRIPT_VERTICAL_FRACTION:
        case EQTEMP_SCRIPT_DIAGONAL_FRACTION: size = part ? s : script; break;
        case EQTEMP_ROOT_OF:
        case EQTEMP_RROOT_OF: size = index == 1 ? script : s; break;
        case EQTEMP_SUB_SUPER:
        case EQTEMP_SUB:
        case EQTEMP_SUPER:
        case EQTEMP_LSUB_LSUPER:
        case EQTEMP_LSUB:
        case EQTEMP_LSUPER: size = script; break;
        case EQTEMP_UNDER_OVER_SCRIPT:
        case EQTEMP_UNDER_SCRIPT:
        case EQTEMP_OVER_SCRIPT: size = index == 0 ? s : script; break;
        case EQTEMP_OP_SUB_SUPER:
        case EQTEMP_OP_SUB:
        case EQTEMP_OP_SUPER:
        case EQTEMP_OP_UNDER_OVER:
        case EQTEMP_OP_UNDER:
        case EQTEMP_OP_OVER: size = index == 0 ? symbol : script; break;
        case EQTEMP_INT_BOX:
        case EQTEMP_INT_SUB_BOX:
        case EQTEMP_INT_SUB_SUPER_BOX:
        case EQTEMP_INT_UNDER_BOX:
        case EQTEMP_INT_UNDER_OVER_BOX:
            size = part ? (c->m_Type == EQ_VARIABLE ? s : symbol) : index == 0 ? s : script;
            break;
        case EQTEMP_OP_BOX:
        case EQTEMP_OP_SUB_BOX:
        case EQTEMP_OP_SUB_SUPER_BOX:
        case EQTEMP_OP_UNDER_BOX:
        case EQTEMP_OP_UNDER_OVER_BOX: size = part ? symbol : index == 0 ? s : script; break;
        case EQTEMP_LONGARROW_UNDER_OVER:
        case EQTEMP_LONGARROW_UNDER:
        case EQTEMP_LONGARROW_OVER: size = part ? s : script; break;
        case EQTEMP_MATRIX:
            if (!(c->m_Flags & kExplicitSize)) c->m_Size = t->m_Size;
            for (CEq* cell = c->m_Child; cell; cell = cell->m_Next) setDefaultBox(s, cell);
            continue;
        default: break;
        }
        if (part) {
            if (!(c->m_Flags & kExplicitSize) || kind >= EQTEMP_NEGATE) c->m_Size = size;
        } else if (c->m_Type == EQ_MULTIBOX) {
            setDefault(size, c);
        } else {
            setDefaultBox(size, c);
        }
    }
}
