// The QNF reader's CONTENT block: boxes, templates and the other objects.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/Compiler.h"
#include "foundation/QnfNesting.h"
#include "foundation/QnfTwoByteForm.h"
#include "foundation/ThreadOwn.h"
#include "model/FunctionNames.h"
#include "model/MathLetterLook.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "model/QnfForms.h"
#include "model/QnfText.h"

#include "model/QnfReadParts.h"
#include "model/QnfReader.h"

using qn_model::hooks;
using qn_model::prefs;

namespace qnf {

// ---- CONTENT ----

CEq* Reader::eq_load_content(EQSIZE size) {
    std::string_view name;
    if (!get_command(name) || name != "\\CONTENT") return nullptr;
    if (!open_body()) return nullptr;
    skip_ws();
    if (peek() == '}') return nullptr;
    CEq* root = eq_load_objects(size);
    if (!close_body() || !root) {
        free_chain(root);
        return nullptr;
    }
    if (failed || root->m_Next || (root->m_Type != EQ_BOX && root->m_Type != EQ_MULTIBOX)) {
        free_chain(root);
        return nullptr;
    }
    if (root->m_Type == EQ_BOX && !root->m_Child) {
        CEq* mb = eq_create_node_align_box(EQALIGN_EQUAL, 0);
        mb->m_Size = size;
        eq_set_leaf(mb, root);
        eqn.eq_reset_array(mb);
        return mb;
    }
    return root;
}

CEq* Reader::eq_load_objects(EQSIZE size) {
    if (failed || !skip_ws()) return nullptr;
    return object_here(size);
}

CEq* Reader::object_here(EQSIZE size) {
    if (over_node_budget()) return nullptr;
    char c = text[pos];
    auto simple = [&](EQTYPE type) {
        CEq* n = eq_create_node();
        n->m_Type = type;
        n->m_Size = size;
        return n;
    };
    if (c == '#') {
        ++pos;
        return simple(EQ_TAB);
    }
    if (c == '&') {
        ++pos;
        return simple(EQ_ALIGN);
    }
    if (c == '|') {
        ++pos;
        return simple(EQ_MATHSTRUCT);
    }
    if (c != '\\') {
        // A character that starts no object is passed over: a group in braces
        // whole, a two-byte character with its second byte.
        if (c == '{') {
            size_t s, e;
            get_body('{', '}', s, e);
            return nullptr;
        }
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 128 && pos + 1 < end && (text[pos + 1] == '\\' || text[pos + 1] == '{' || text[pos + 1] == '}')) {
            unsigned char after = pos + 2 < text.size() ? static_cast<unsigned char>(text[pos + 2]) : 0;
            if (after >= 128 || after == 0 || after == ')') ++pos;
        }
        ++pos;
        return nullptr;
    }
    // Most objects are commands of one letter followed by their list or body
    // ("\C(", "\B[", "\T("): read as get_command reads them, without
    // scanning the name.
    if (end - pos > 2 && is_command_letter(text[pos + 1]) && !is_command_letter(text[pos + 2])) {
        const char letter = text[pos + 1];
        pos += 2;
        skip_ws();
        return one_letter_object(letter, size);
    }
    std::string_view name;
    if (!get_command(name)) {
        ++pos;
        return nullptr;
    }
    if (name.size() == 1) {
        // A backslash before a character that is no command: an escaped character.
        if (pos < end && text[pos - 1] == '\\') ++pos;
        return nullptr;
    }
    // Dispatch on the length and letters of the name (the names are short and
    // fixed; no string comparisons in the common case).
    const char c1 = name[1];
    if (name.size() == 2) {
        if (c1 == '&') {
            CEq* n = simple(EQ_ALIGN);
            n->m_SubType = 1;
            return n;
        }
        return one_letter_object(c1, size);
    } else if (name.size() == 3) {
        const char c2 = name[2];
        switch (c1) {
        case 'V':
            if (c2 == 'S') return eq_load_variable_symbol(size);
            if (c2 == 'P') return eq_load_phantom(EQ_VPHANTOM, size);
            break;
        case 'S':
            if (c2 == 'P') return eq_load_space(size);
            break;
        case 'M':
            if (c2 == 'S') return simple(EQ_MATHSTRUCT);
            break;
        case 'H':
            if (c2 == 'P') return eq_load_phantom(EQ_HPHANTOM, size);
            if (c2 == 'F') return simple(EQ_HFILL);
            break;
        case 'L':
            if (c2 == 'S') {
                // Line spacing outside a box body: read and dropped.
                int which;
                HUnit u;
                eq_load_linespace(which, u);
                return nullptr;
            }
            break;
        default: break;
        }
    } else if (name.size() == 4 && c1 == 'M' && name[2] == 'S') {
        switch (name[3]) {
        case 'A': return simple(EQ_MATHSTRUCT_ASCENT);
        case 'D': return simple(EQ_MATHSTRUCT_DESCENT);
        case 'H': return eq_load_mathstrut_h(size);
        default: break;
        }
    }
    skip_unsupport_command();
    return nullptr;
}

CEq* Reader::one_letter_object(char letter, EQSIZE size) {
    switch (letter) {
    case 'T': return eq_load_template(size);
    case 'B': return eq_load_box(EQBOX_NORMAL, size);
    case 'M': return eq_load_multibox(size);
    case 'R':
        // A column stands only in a matrix body; anywhere else it is passed over.
        skip_unsupport_command();
        return nullptr;
    case 'V': return eq_load_variable(size);
    case 'L': return eq_load_largeop(size);
    case 'I': return eq_load_integral(size);
    case 'S': return eq_load_symbol(size);
    case 'C': return eq_load_char(size);
    case 'W': return eq_load_word(size);
    case 'u': return eq_load_unicode(size);
    case 'A': return eq_load_accent_width_char(size);
    default: skip_unsupport_command(); return nullptr;
    }
}

bool Reader::eq_load_linespace(int& which, HUnit& unit) {
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage)) return false;
    long long w, k;
    double v;
    if (!param_int(p, 0, INT32_MIN, INT32_MAX, w) || !param_int(p, 1, 1, 6, k)) return false;
    if (p.size() < 3 || is_blank(p[2]) || !parse_double(p[2], v) || v < -1e6 || v > 1e6) return false;
    which = static_cast<int>(w);
    qn_model::unit_set(unit, static_cast<int8_t>(k), static_cast<float>(v));
    return true;
}

void Reader::load_children(CEq* parent, EQSIZE size) {
    DepthGuard guard(*this);
    if (failed) return;
    // The children are gathered as they are linked, on a list shared by every
    // level of the body (each level uses the part past where it began), and
    // the parent's child index is made from them when the body closes: no
    // second walk over children that have long left the cache.
    const size_t mark = children_.size();
    struct Truncate {
        std::vector<CEq*>& v;
        size_t at;
        ~Truncate() { v.resize(at); }
    } truncate{children_, mark};
    uint32_t marks = 0;
    CEq* last = nullptr;
    for (;;) {
        if (failed) return;
        if (!skip_ws()) {
            fail(); // the body has no closing brace
            return;
        }
        if (text[pos] == '}') {
            ++pos;
            skip_ws();
            const size_t n = children_.size() - mark;
#if QN_ADDRESS_SANITIZER
            // The gathered children are the chain, in order.
            size_t k = 0;
            for (CEq* c = parent->m_Child; c; c = c->m_Next, ++k)
                if (k >= n || children_[mark + k] != c) std::abort();
            if (k != n) std::abort();
#endif
            parent->m_Array.Assign(children_.data() + mark, static_cast<unsigned>(n));
            if (marks || parent->HasLineInfo()) parent->EditLineInfo().alignCount = marks;
            return;
        }
        size_t before = pos;
        // A line spacing command (\\LS) at the cursor: the line spacing of the box.
        if (parent->m_Type == EQ_BOX && text[pos] == '\\' && pos + 3 <= end && text[pos + 1] == 'L' &&
            text[pos + 2] == 'S' && (pos + 3 == end || !is_name_char(text[pos + 3]))) {
            std::string_view name;
            get_command(name);
            int which;
            HUnit u;
            if (eq_load_linespace(which, u)) {
                if (which == 1) parent->EditLineInfo().above = u;
                if (which == 2) parent->EditLineInfo().below = u;
            } else {
                content_left_out(before, std::max(pos, before + 1));
            }
            if (pos == before) ++pos;
            continue;
        }
        CEq* obj = object_here(size);
        if (!obj) content_left_out(before, std::max(pos, before + 1));
        if (obj) {
            // A loaded object is the first of its chain: it is linked after
            // the last child, and each of its chain takes the parent as it is
            // gathered.
            if (!last)
                parent->m_Child = obj;
            else {
                last->m_Next = obj;
                obj->m_Prev = last;
            }
            for (CEq* c = obj; c; c = c->m_Next) {
                c->m_Parent = parent;
                children_.push_back(c);
                marks += c->m_Type == EQ_ALIGN;
                last = c;
            }
        }
        if (pos == before) ++pos; // always make progress
    }
}

CEq* Reader::eq_load_box(EQBOX kind, EQSIZE size) {
    EQATTRIB a;
    if (peek() == '[') eq_load_attribute(a, 0x7C0082);
    CEq* box = eq_create_node_box(kind);
    box->m_Size = size;
    if (version() > 3.1) box->m_Flags &= ~(EQF_MIN_ASCENT | EQF_MIN_DESCENT);
    apply_common(box, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR);
    box->m_Flags |= a.bits & 0x7C0082;
    // The body's reading makes the child index; a box without one has none.
    if (open_body_here()) load_children(box, size);
    if (failed) {
        eq_dispose_all(box);
        return nullptr;
    }
    return box;
}

namespace {
// Lines of a multi-line box or cells of a column: \B or \M objects only.
// The opening brace is read; the body is read up to its closing brace.
bool load_lines(Reader& r, CEq* parent, EQSIZE size) {
    DepthGuard guard(r);
    if (r.failed) return false;
    CEq* last = nullptr;
    for (;;) {
        if (!r.skip_ws()) {
            r.fail();
            return false;
        }
        if (r.text[r.pos] == '}') {
            ++r.pos;
            r.skip_ws();
            return true;
        }
        std::string_view name;
        const size_t lineAt = r.pos;
        if (!r.get_command(name) || (name != "\\B" && name != "\\M")) {
            r.close_body();
            return false;
        }
        CEq* line = name == "\\B" ? r.eq_load_box(EQBOX_NORMAL, size) : r.eq_load_multibox(size);
        if (r.failed) return false;
        if (!line) {
            // The line and those after it are left out.
            r.content_left_out(lineAt, r.pos);
            return r.close_body();
        }
        if (!last)
            eq_set_leaf(parent, line);
        else
            eq_set_append(last, line);
        last = line;
    }
}
} // namespace

CEq* Reader::eq_load_multibox(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x400082);
    // The list is read to its end before the body is: the shared lists serve.
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage) || p.size() < 2) return nullptr;
    long long h = 3, v = 0;
    if (!is_blank(p[0]) && !param_int(p, 0, 0, 6, h)) return nullptr;
    if (!is_blank(p[1]) && !param_int(p, 1, 0, 255, v)) return nullptr;
    if (!open_body()) return nullptr;
    CEq* mb = eq_create_node_align_box(static_cast<uint32_t>(h), static_cast<uint32_t>(v));
    mb->m_Size = size;
    apply_common(mb, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR);
    if (!load_lines(*this, mb, size)) {
        eq_dispose_all(mb);
        return nullptr;
    }
    eqn.eq_reset_array(mb);
    return mb;
}

CEq* Reader::eq_load_rowbox(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x4000E2);
    // The list is read to its end before the body is: the shared lists serve.
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage) || p.size() < 2) return nullptr;
    long long v = 0, h = 1;
    if (!is_blank(p[0]) && !param_int(p, 0, 0, 255, v)) return nullptr;
    if (!is_blank(p[1]) && !param_int(p, 1, 0, 6, h)) return nullptr;
    if (!open_body()) return nullptr;
    CEq* row = eq_create_node();
    row->m_Type = EQ_ROWBOX;
    row->m_AlignV = static_cast<uint32_t>(v);
    row->m_AlignH = static_cast<uint32_t>(h);
    row->m_Size = size;
    apply_common(row, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR);
    if (!load_lines(*this, row, size)) {
        eq_dispose_all(row);
        return nullptr;
    }
    eqn.eq_reset_array(row);
    return row;
}

CEq* Reader::eq_load_template(EQSIZE size) {
    EQATTRIB a;
    if (peek() == '[') eq_load_attribute(a, 0x400082);
    // The list is read to its end before the body is: the shared lists serve.
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage) || p.empty()) return nullptr;
    long long kind;
    if (!param_int(p, 0, 0, EQTEMP_COUNT - 1, kind)) {
        skip_ws();
        size_t s, e;
        if (peek() == '{') get_body('{', '}', s, e);
        return nullptr;
    }
    if (!open_body_here()) return nullptr;
    skip_ws();
    if (peek() == '}') {
        close_body();
        return nullptr;
    }
    DepthGuard guard(*this);
    if (failed) return nullptr;
    CEq* t = load_template(*this, p, static_cast<EQTEMP>(kind), size);
    // Items after the last expected one are passed over.
    if (!close_body() || !t) {
        eq_dispose_all(t);
        return nullptr;
    }
    apply_common(t, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR);
    // A template of the few items of its form has its child index already.
    if (t->m_Array.Bare()) eqn.eq_reset_array(t);
    return t;
}

CEq* Reader::eq_load_plain_shape(EQSIZE size) {
    // "(k)" with k of one or two digits: the shapes that take no second number.
    const char* t = text.data();
    if (end - pos < 3 || t[pos] != '(') return nullptr;
    unsigned k = static_cast<unsigned char>(t[pos + 1]) - '0';
    if (k > 9) return nullptr;
    size_t at = pos + 2;
    if (at < end && static_cast<unsigned>(static_cast<unsigned char>(t[at]) - '0') < 10)
        k = k * 10 + static_cast<unsigned>(t[at++] - '0');
    if (at >= end || t[at] != ')' || k >= EQV_READABLE_COUNT || k == EQV_INTEGRAL || k == EQV_OINTEGRAL ||
        k == EQV_OINT_ARROWL || k == EQV_OINT_ARROWR || k == EQV_BOX)
        return nullptr;
    CEq* v = eq_create_node_variable(static_cast<EQVARIABLE>(k), 0);
    v->m_Size = size;
    pos = at + 1;
    skip_ws();
    return v;
}

CEq* Reader::eq_load_variable(EQSIZE size, bool inTemplate) {
    EQATTRIB a;
    if (peek() == '[')
        eq_load_attribute(a, 0x4000E2);
    else if (CEq* v = eq_load_plain_shape(size))
        return v;
    std::string_view one;
    std::span<const std::string_view> p;
    if (!get_list(one, p)) return nullptr;
    bool inPart = false;
    CEq* v = load_variable(p, size, inTemplate, &inPart);
    if (!v) return nullptr;
    if (inPart) value_left_out();
    apply_common(v, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR | EQF_FACE | EQF_POINT);
    apply_font_items(v, a, 0x81);
    return v;
}

CEq* Reader::eq_load_largeop(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x4000E2);
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage) || p.size() < 2) return nullptr;
    long long id, count = 1;
    if (!param_int(p, 0, 0, EQ_SYMBOL_COUNT - 1, id)) return nullptr;
    if (!is_blank(p[1]) && !param_int(p, 1, INT32_MIN, INT32_MAX, count)) return nullptr;
    int row = CEqn::eq_symbol_row(static_cast<uint32_t>(id));
    if (row < 0) return nullptr;
    CEq* n = eq_create_node();
    n->m_Type = EQ_LARGE_SYMBOL;
    n->m_SubType = static_cast<uint32_t>(row);
    n->m_Count = static_cast<int32_t>(count);
    n->m_Size = size;
    apply_common(n, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR | EQF_FACE | EQF_POINT);
    apply_font_items(n, a, 0x81);
    return n;
}

CEq* Reader::eq_load_variable_symbol(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x4000E2);
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage)) return nullptr;
    long long id;
    if (!param_int(p, 0, 0, EQ_SYMBOL_COUNT - 1, id)) return nullptr;
    int row = CEqn::eq_symbol_row(static_cast<uint32_t>(id));
    if (row < 0) return nullptr;
    CEq* n = eq_create_node();
    n->m_Type = EQ_WIDE_SYMBOL;
    n->m_Code = static_cast<uint32_t>(row);
    n->m_Size = size;
    apply_common(n, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR | EQF_FACE | EQF_POINT);
    apply_font_items(n, a, 0x81);
    return n;
}

CEq* Reader::eq_load_integral(EQSIZE size) {
    EQATTRIB a;
    skip_ws();
    if (peek() == '[') eq_load_attribute(a, 0x4000E2);
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    if (!get_parameters(p, storage) || p.empty()) return nullptr;
    long long kind, count = 1;
    // A kind or count beyond the signs drawn keeps the integral and what it
    // holds: a plain integral sign, the nearest count; a missing count is
    // one sign, as a blank one.
    if (!param_int(p, 0, 0, 3, kind)) {
        if (!param_int(p, 0, LLONG_MIN, LLONG_MAX, kind)) return nullptr;
        kind = 0;
        value_left_out();
    }
    if (p.size() >= 2 && !is_blank(p[1]) && !param_int(p, 1, 0, 3, count)) {
        if (!param_int(p, 1, LLONG_MIN, LLONG_MAX, count)) return nullptr;
        count = count < 0 ? 1 : 3;
        value_left_out();
    }
    CEq* n = eq_create_node_integral(static_cast<uint32_t>(kind), static_cast<int>(count));
    n->m_Size = size;
    apply_common(n, a, EQF_SIZE | EQF_COLOR | EQF_BKCOLOR | EQF_FACE | EQF_POINT);
    apply_font_items(n, a, 0x81);
    return n;
}

} // namespace qnf
