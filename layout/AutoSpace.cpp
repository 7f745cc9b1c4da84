// Automatic spacing between neighbours of a row: neighbour classes, the gap
// table, glyph side bearings, accents, script kerning and the typographic
// exceptions.  Each function answers the advance from the left node's left
// edge to the left edge of the right node.
#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "layout/LayoutTables.h"
#include "model/CEqn.h"

using namespace qnlayout;

namespace {

constexpr unsigned kMinusSignRow = 373;
constexpr unsigned kPlusSignRow = 502;

bool isChar(const CEq* n, unsigned sub) { return n && n->m_Type == EQ_CHAR && n->m_SubType == sub; }
bool isLatin(const CEq* n) { return isChar(n, EQCHAR_ENGLISH); }
bool isTwoByte(const CEq* n) { return isChar(n, EQCHAR_TWOBYTE); }
bool isSymbol(const CEq* n) { return isChar(n, EQCHAR_SYMBOL); }
bool hasRelation(const CEq* n) { return (n->m_Flags & EQF_RELATION) != 0; }
// A character's class: the relation set on it, else the fallback.
int relationOr(const CEq* n, int fallback) { return hasRelation(n) ? n->m_Relation : fallback; }
bool isFunc(const CEq* n) { return n->m_Style == EQSTYLE_FUNCTION; }
bool ordinaryLike(int c) { return c == 0 || c == 9 || c == 10; }
int tmpl(const CEq* n) { return static_cast<int>(n->m_SubType); }

bool isPlainBar(const CEq* n) { return CEqLayout::is_plain_bar(n); }

// Vertical bars that pair up in their row (|x| + |y|, ||x| - |y||) are the
// delimiters of absolute values and norms.  A bar where an operand is due
// (at the start of the row, after an operator, a relation, an opening or
// punctuation) opens; any other bar closes the innermost bar still open, or
// opens when none is.  A bar left without a partner keeps its table class
// (a lone divides or "given" bar).
short ownClass(const CEq* n);

bool operandDue(short before) {
    return before == kClassLargeOp || before == kClassUnary || before == kClassBinary || before == kClassRelation ||
           before == kClassOpening || before == kClassPunct;
}

// The class a bar looks back on: of a character its own, of a template its
// right-hand class.
short classBefore(const CEq* n) {
    if (n->m_Type == EQ_CHAR) return hasRelation(n) ? static_cast<short>(n->m_Relation) : ownClass(n);
    if (n->m_Type == EQ_TEMPLATE) return temp_right_class(n->m_SubType);
    return kClassOrdinary;
}

} // namespace

short BarWalk::before() const { return last ? classBefore(last) : barBefore; }

bool BarWalk::opens() const {
    if (open == 0) return true;
    const short b = before();
    return b < 0 || operandDue(b);
}

void BarWalk::passBar(const CEq* c) {
    if (isZeroWidthKind(c)) return;
    if (!isPlainBar(c)) {
        last = c;
        return;
    }
    if (opens()) {
        ++open;
        barBefore = kClassOpening;
    } else {
        --open;
        barBefore = kClassClosing;
    }
    last = nullptr;
}

BarWalk qnlayout::bar_walk_after_run(const CEq* row, unsigned k) {
    return bar_walk_at(row, k << CEqArray::kRunShift, row->m_Array.Runs()[k - 1]);
}

BarWalk qnlayout::bar_walk_at(const CEq* row, unsigned entry, const CEqRunExtent& r) {
    BarWalk walk;
    walk.open = r.plainBars;
    if (r.barBefore != BarWalk::kBarBeforeChild) {
        walk.barBefore = static_cast<short>(r.barBefore);
        return walk;
    }
    // The entry's child before, or the last one with width before it.
    const CEq* prev = row->m_Array.At(entry - 1);
    while (prev && isZeroWidthKind(prev)) prev = prev->m_Prev;
    walk.last = prev;
    return walk;
}

void qnlayout::settle_bar_lone(CEq* row, unsigned k, uint32_t lone) {
    // Mostly run k - 1 keeps what it kept: the runs are not opened for writing.
    if (k == 0) return;
    const CEqRunExtent& last = row->m_Array.Runs()[k - 1];
    if (last.barLone == std::min(last.plainBars, lone)) return;
    CEqRunExtent* runs = row->m_Array.EditRuns(row->m_Array.RunsKept());
    if (!runs) return;
    for (unsigned r = k; r-- > 0;) {
        const uint32_t v = std::min(runs[r].plainBars, lone);
        if (runs[r].barLone == v) return;
        runs[r].barLone = v;
        lone = std::min(runs[r].barLow, v);
    }
}

CEq* qnlayout::open_bar_at_level(const CEq* row, unsigned k, uint32_t level) {
    // Fewer than `level` bars were open last in run r - 1 (the row's start
    // when r is 0): the bar that opened at `level` after that is in run
    // r - 1 or is the first child of run r, and it stays open to entry k.
    const CEqRunExtent* runs = row->m_Array.Runs();
    unsigned r = k;
    while (r > 0 && runs[r - 1].barLow >= level) --r;
    const unsigned run = r > 0 ? r - 1 : 0;
    BarWalk walk = run > 0 ? bar_walk_after_run(row, run) : BarWalk{};
    CEq* const end = row->m_Array.At(k << CEqArray::kRunShift);
    const unsigned runEnd = (run + 1) << CEqArray::kRunShift;
    CEq* found = nullptr;
    unsigned i = run << CEqArray::kRunShift;
    for (CEq* c = run > 0 ? row->m_Array.At(i) : row->m_Child; c && c != end; c = c->m_Next, ++i) {
        if (found && i >= runEnd) break;
        if (c->m_Code == '|' && isPlainBar(c) && walk.opens() && walk.open + 1 == level) found = c;
        walk.pass(c);
        if (walk.open < level) found = nullptr;
    }
    return found;
}

namespace {

// Pairs the plain bars from `first` on, which a pairing walk reaches in the
// state `walk` (bars open there that close after it are not heard of):
// `take` hears the class of each.
template <class Take>
void pairBars(const CEq* first, BarWalk walk, Take take) {
    std::vector<const CEq*> open;
    for (const CEq* c = first; c; c = c->m_Next) {
        if (isPlainBar(c)) {
            if (walk.opens()) {
                open.push_back(c);
            } else if (!open.empty()) {
                take(open.back(), kClassOpening);
                take(c, kClassClosing);
                open.pop_back();
            } else {
                take(c, kClassClosing);
            }
        }
        walk.pass(c);
    }
    for (const CEq* c : open) take(c, eqn_get_part_relation_tbl('|'));
}

// A bar's layout state: whether the pairing left it without a partner.
void noteLone(const CEq* bar, short cls) {
    CEq* b = const_cast<CEq*>(bar);
    if (cls == kClassOpening || cls == kClassClosing)
        b->m_Flags &= ~uint32_t(EQF_BAR_LONE);
    else
        b->m_Flags |= EQF_BAR_LONE;
}

// The row whose bars are being paired (RowBarPairs), its first child changed
// since its last layout, and its bars' classes once a bar of it was asked
// about: those of the bars from where the walk started.
// (Plain thread-local words, read on every row without a guard; the table
// only when a bar is asked about.)
thread_local const CEq* tBarRow = nullptr;
thread_local const CEq* tBarFrom = nullptr;
thread_local bool tBarsBuilt = false;
std::unordered_map<const CEq*, short>& barTable() {
    thread_local std::unordered_map<const CEq*, short> table;
    return table;
}

short barClass(const CEq* n) {
    const CEq* row = n->m_Parent;
    if (row && row == tBarRow) {
        auto& table = barTable();
        if (!tBarsBuilt) {
            table.clear();
            // The walk starts at the end of the last run the row keeps
            // before both the change and this bar (the first one asked
            // about as the row is placed from the left), in the state kept
            // there.
            const CEq* first = row->m_Child;
            BarWalk walk;
            const CEqArray& a = row->m_Array;
            if (tBarFrom && tBarFrom->m_Parent == row && a.RunsKept() > 0 && a.At(0) == row->m_Child) {
                const int from = a.Find(tBarFrom);
                const int here = a.Find(n);
                if (from >= 0 && here >= 0) {
                    const unsigned k = std::min(a.RunsKept(), unsigned(std::min(from, here)) >> CEqArray::kRunShift);
                    if (k > 0) {
                        walk = bar_walk_after_run(row, k);
                        first = a.At(k << CEqArray::kRunShift);
                    }
                }
            }
            pairBars(first, walk, [&](const CEq* bar, short cls) {
                table[bar] = cls;
                noteLone(bar, cls);
            });
            tBarsBuilt = true;
        }
        auto it = table.find(n);
        if (it != table.end()) return it->second;
    }
    const CEq* first = n;
    while (first->m_Prev) first = first->m_Prev;
    short mine = eqn_get_part_relation_tbl('|');
    pairBars(first, BarWalk{}, [&](const CEq* bar, short cls) {
        if (bar == n) mine = cls;
    });
    return mine;
}

// A colon between two items (set-builder {x : x > 0}, a ratio a : b) relates
// them as TeX's colon does; at either end of a row, or in text, it is
// punctuation.
short colonClass(const CEq* c) {
    CEq* n = const_cast<CEq*>(c);
    if (n->m_Style != EQSTYLE_TEXT && n->GetPrevWithWidth() && n->GetNextWithWidth()) return kClassRelation;
    return eqn_get_part_relation_tbl(':');
}

short latinClass(const CEq* n) {
    if (n->m_Code == '|' && isPlainBar(n)) return barClass(n);
    if (n->m_Code == ':' && !(n->m_Flags & EQF_RELATION)) return colonClass(n);
    return eqn_get_part_relation_tbl(n->m_Code);
}
short symbolClass(const CEq* n) { return CEqLayout::eqn_get_part_symbol_tbl(n->m_Code); }

// The looked-up class of a character (no override).
short ownClass(const CEq* n) {
    if (isLatin(n)) return latinClass(n);
    if (isSymbol(n)) return symbolClass(n);
    return 0;
}

short latinLeftClass(CEq* L) {
    if (hasRelation(L)) return static_cast<short>(L->m_Relation);
    short c = latinClass(L);
    if (c == kClassBinary && !L->GetPrevWithWidth()) c = kClassUnary;
    return c;
}

short symbolLeftClass(CEq* L) {
    if (hasRelation(L)) return static_cast<short>(L->m_Relation);
    short c = symbolClass(L);
    if (c != kClassBinary) return c;
    if (!L->GetPrevWithWidth()) return kClassUnary;
    CEq* P = L->m_Prev;
    if (P && P->m_Type == EQ_CHAR) {
        short pc = ownClass(P);
        if ((isSymbol(P) || isLatin(P)) && (pc == 3 || pc == 4 || pc == 5)) return kClassUnary;
    }
    return c;
}

short rightClassAfter(CEq* L, CEq* R, short rclass) {
    if (hasRelation(R)) return static_cast<short>(R->m_Relation);
    short lc = ownClass(L);
    if (rclass == kClassBinary && (lc == 3 || lc == 4 || lc == 5)) return kClassUnary;
    return rclass;
}

bool isChargeSign(const CEq* n) {
    return isSymbol(n) && (n->m_Code == kMinusSignRow || n->m_Code == kPlusSignRow) && isScriptSize(n->m_Size);
}

CEq* firstAccentOrNull(CEq* n) { return n->m_Type == EQ_CHAR ? n->GetAccentInfo().m_First : nullptr; }
bool hasLeftAccent(CEq* n) { return n->m_Type == EQ_CHAR && n->GetAccentInfo().m_Left; }
bool hasRightAccent(CEq* n) { return n->m_Type == EQ_CHAR && n->GetAccentInfo().m_Right; }

// Horizontal offset of a node inside an ancestor template.
long offsetInside(CEq* n, CEq* t) {
    long o = 0;
    for (CEq* p = n; p && p != t; p = p->m_Parent) o += p->m_Rect.left;
    return o;
}

CEq* firstWithWidth(CEq* box) {
    for (CEq* c = box->m_Child; c; c = c->m_Next)
        if (!isZeroWidthKind(c)) return c;
    return nullptr;
}
CEq* lastWithWidth(CEq* box) {
    CEq* last = box->m_Child;
    if (!last) return nullptr;
    while (last->m_Next) last = last->m_Next;
    for (CEq* c = last; c; c = c->m_Prev)
        if (!isZeroWidthKind(c)) return c;
    return nullptr;
}

// Classes before which a slanted letter keeps its italic correction: upright
// operators, relations, delimiters, punctuation and inner templates.
bool takesItalicCorrection(int rightClass) { return rightClass >= kClassUnary && rightClass <= kClassInner; }

} // namespace

namespace {

// The shared state of one character pair.
struct Pair {
    CEqLayout& lay;
    CEq* L;
    CEq* R;
    float v;    // points of the row's level
    EQSIZE row; // the row's level
    bool noSpace;
    int F; // space kind of gap byte 121 (0 when spacing is off)
    bool opt4, opt8;

    Pair(CEqLayout& l, CEq* left, CEq* right) : lay(l), L(left), R(right) {
        row = L->m_Parent ? L->m_Parent->m_Size : 0;
        v = lay.level_pts(row);
        noSpace = L->m_Size <= EQGAP_LAST_FLAGGED_LEVEL &&
                  lay.gap_byte(EQGAP_NO_SPACE_LEVEL0 + static_cast<int>(L->m_Size)) == 1;
        F = noSpace ? 0 : lay.gap_byte(EQGAP_FUNCTION_SPACE);
        opt4 = (lay.gap_byte(EQGAP_OPTIONS) & EQGAP_OPT_SCRIPT_FUNCTIONS) != 0;
        opt8 = (lay.gap_byte(EQGAP_OPTIONS) & EQGAP_OPT_DIGIT_COMMA) != 0;
    }
    bool scriptOpt4() const { return isScriptSize(L->m_Size) && opt4; }
    float spaceW(int k) const { return lay.space_width(k, lay.px(v)); }
    int gap(int a, int b) const {
        if (noSpace) return 0;
        if (a < 0 || a > 8) a = 0;
        if (b < 0 || b > 8) b = 0;
        return lay.gap_byte(EQ_GAP_COLUMNS * a + b);
    }
    void takeLarger(int& k) const {
        if (spaceW(F) > spaceW(k)) k = F;
    }
    // Step 5 of the character pairs: ink gap and the table space.
    void inkAndSpace(int k, long& h, long& r) const {
        h = R->m_Frame.left + (wid(L) - L->m_Frame.right);
        double w = spaceW(k);
        if (row != 0 && row != 3) w = w * v / lay.full_size();
        r = CEqLayout::nearest(w);
        if (r < 0)
            h += r;
        else
            h = std::max(h, r);
    }
    // The advance for gap k by rule A or rule B.
    long spaceA(int k) const {
        long h, r;
        inkAndSpace(k, h, r);
        return ruleA(h, r);
    }
    long spaceB(int k) const {
        long h, r;
        inkAndSpace(k, h, r);
        return ruleB(h, r);
    }
    // The advance grown by L's italic correction when L is an unaccented
    // ordinary character and R an upright operator, relation or delimiter.
    long withItalic(long adv, int a, int b) const {
        if (!ordinaryLike(a) || !takesItalicCorrection(b) || firstAccentOrNull(L) || hasLeftAccent(R)) return adv;
        return adv + lay.italic_correction(L);
    }
    long ruleA(long h, long r) const {
        if (firstAccentOrNull(L)) {
            long t = hasRightAccent(L) ? lay.rsp(kAfterRightAccentGap, v) : 0;
            if (!hasLeftAccent(R)) {
                if (wid(L) != wid(L->m_Frame) || R->m_Frame.left != 0) return r + t + ci_lsb(R) + wid(L);
                return h + t + ci_width(L) - ci_lsb(L) + ci_lsb(R);
            }
        } else if (!hasLeftAccent(R)) {
            return h + ci_width(L) - ci_lsb(L) + ci_lsb(R);
        }
        return wid(L) + lay.rsp(kAfterRightAccentGap, v);
    }
    long ruleB(long h, long r) const {
        if (firstAccentOrNull(L)) {
            long t = hasRightAccent(L) ? lay.rsp(kAfterRightAccentGap, v) : 0;
            if (wid(L->m_Frame) != wid(L) || R->m_Frame.left != 0)
                return firstAccentOrNull(R) ? t + wid(L) : r + t + wid(L) + ci_lsb(R);
            h += t;
        }
        return h + ci_width(L) - ci_lsb(L) + ci_lsb(R);
    }
};

// The advance of a character that follows a horizontal strut is the strut's.
bool strutAdvance(CEq* L, long& adv) {
    if (L->m_Prev && L->m_Prev->m_Type == EQ_MATHSTRUCT_H) {
        adv = wid(L->m_Prev->m_Frame);
        return true;
    }
    return false;
}

} // namespace

namespace {
thread_local uint64_t tSpacingSteps = 0;
} // namespace

uint64_t CEqLayout::spacing_steps() { return tSpacingSteps; }

long CEqLayout::eq_fix_auto_space(CEq* node) {
    ++tSpacingSteps;
    if (!node || isZeroWidthKind(node)) return 0;
    return eq_fix_auto_space_pair(node, node->GetNextWithWidth());
}

long CEqLayout::eq_fix_auto_space_pair(CEq* L, CEq* R) {
    if (!L || !L->m_Parent) return 0;
    if (!R) {
        if (L->m_Type == EQ_CHAR && raw(kRowSideBearings) == 1.0f) {
            long whole = ci_width(L) - ci_lsb(L);
            // A slanted letter that ends a row keeps its italic correction,
            // so that a closing delimiter or the next item keeps clear of it.
            if (!firstAccentOrNull(L) && ordinaryLike(ownClass(L))) whole += italic_correction(L);
            return std::max<long>(wid(L), whole);
        }
        return wid(L);
    }
    if (L->m_Type == EQ_TEMPLATE) {
        if (R->m_Type == EQ_TEMPLATE) return eq_fix_template_template(L, R);
        if (isLatin(R)) return eq_fix_template_english(L, R);
        if (isTwoByte(R)) return eq_fix_template_twobyte(L, R);
        if (isSymbol(R)) return eq_fix_template_symbol(L, R);
        if (R->m_Type == EQ_SPACE) {
            int k = static_cast<signed char>(R->m_SubType);
            if (k >= EQSPACE_NEG_HALF_PT && k <= EQSPACE_NEG_2Q)
                return wid(L) + static_cast<long>(space_width(k, px(level_pts(L->m_Parent->m_Size))));
            if (k != EQSPACE_ZERO) return wid(L);
            return static_cast<long>(wid(L) - view_rate() / 100.0f);
        }
        return wid(L);
    }
    if (L->m_Type == EQ_CHAR && L->m_SubType <= EQCHAR_SYMBOL) {
        bool known = R->m_Type == EQ_TEMPLATE || (R->m_Type == EQ_CHAR && R->m_SubType <= EQCHAR_SYMBOL);
        if (known) {
            if (isLatin(L)) {
                if (R->m_Type == EQ_TEMPLATE) return eq_fix_english_template(L, R);
                if (isLatin(R)) return eq_fix_english_english(L, R);
                if (isTwoByte(R)) return eq_fix_english_twobyte(L, R);
                return eq_fix_english_symbol(L, R);
            }
            if (isTwoByte(L)) {
                if (R->m_Type == EQ_TEMPLATE) return eq_fix_twobyte_template(L, R);
                if (isLatin(R)) return eq_fix_twobyte_english(L, R);
                if (isTwoByte(R)) return eq_fix_twobyte_twobyte(L, R);
                return eq_fix_twobyte_symbol(L, R);
            }
            if (R->m_Type == EQ_TEMPLATE) return eq_fix_symbol_template(L, R);
            if (isLatin(R)) return eq_fix_symbol_english(L, R);
            if (isTwoByte(R)) return eq_fix_symbol_twobyte(L, R);
            return eq_fix_symbol_symbol(L, R);
        }
        if (R->m_Type == EQ_SPACE) {
            if (static_cast<signed char>(R->m_SubType) == 0) return static_cast<long>(wid(L) - view_rate() / 100.0f);
            return wid(L);
        }
        return wid(L);
    }
    if (L->m_Type == EQ_SPACE) return L->m_Rect.right - L->m_Rect.left;
    if (L->m_Type == EQ_MATHSTRUCT_H && R->m_Type != EQ_CHAR) return wid(L->m_Frame);
    return wid(L);
}

// ---- character followed by character ----

long CEqLayout::eq_fix_english_english(CEq* L, CEq* R) {
    if (!isLatin(L) || !isLatin(R)) return 0;
    long adv;
    if (strutAdvance(L, adv)) return adv;
    Pair p(*this, L, R);
    int a = latinLeftClass(L);
    int b = rightClassAfter(L, R, latinClass(R));
    if (p.opt8) {
        if (!hasRelation(R) && latinClass(L) == kClassDigit && R->m_Code == ',') b = 0;
        if (!hasRelation(L) && L->m_Code == ',' && latinClass(R) == kClassDigit) a = 0;
    }
    int k = p.gap(a, b);
    if (ordinaryLike(a) && ordinaryLike(b)) {
        bool fl = isFunc(L), fr = isFunc(R);
        if (fl && fr) {
            if (!p.scriptOpt4()) k = p.noSpace ? 0 : gap_byte(EQGAP_FUNCTION_LETTERS);
        } else if (fl != fr) {
            if (!p.scriptOpt4()) p.takeLarger(k);
        }
    }
    return p.withItalic(p.spaceA(k), a, b);
}

long CEqLayout::eq_fix_english_twobyte(CEq* L, CEq* R) {
    if (!isLatin(L) || !isTwoByte(R)) return 0;
    long adv;
    if (strutAdvance(L, adv)) return adv;
    Pair p(*this, L, R);
    int a = latinLeftClass(L);
    int b = relationOr(R, 0);
    int k = p.gap(a, b);
    if (isFunc(L) && !p.scriptOpt4()) p.takeLarger(k);
    return p.spaceA(k);
}

long CEqLayout::eq_fix_english_symbol(CEq* L, CEq* R) {
    if (!isLatin(L) || !isSymbol(R)) return 0;
    long adv;
    if (strutAdvance(L, adv)) return adv;
    Pair p(*this, L, R);
    int a = latinLeftClass(L);
    int b;
    if (!hasRelation(R) && isChargeSign(R) && !R->GetNextWithWidth())
        b = 0;
    else
        b = rightClassAfter(L, R, symbolClass(R));
    int k = p.gap(a, b);
    if (ordinaryLike(b) && isFunc(L) && !p.scriptOpt4()) p.takeLarger(k);
    return p.withItalic(p.spaceA(k), a, b);
}

long CEqLayout::eq_fix_twobyte_english(CEq* L, CEq* R) {
    if (!isTwoByte(L) || !isLatin(R)) return 0;
    long adv;
    if (strutAdvance(L, adv)) return adv;
    Pair p(*this, L, R);
    int a = relationOr(L, 0);
    int b = relationOr(R, latinClass(R));
    int k = p.gap(a, b);
    if (isFunc(R) && !p.scriptOpt4()) p.takeLarger(k);
    return p.spaceB(k);
}

long CEqLayout::eq_fix_twobyte_twobyte(CEq* L, CEq* R) {
    if (!isTwoByte(L) || !isTwoByte(R)) return 0;
    long adv;
    if (strutAdvance(L, adv)) return adv;
    Pair p(*this, L, R);
    int a = relationOr(L, 0);
    int b = relationOr(R, 0);
    int k = p.gap(a, b);
    return p.spaceB(k);
}

long CEqLayout::eq_fix_twobyte_symbol(CEq* L, CEq* R) {
    if (!isTwoByte(L) || !isSymbol(R)) return 0;
    long adv;
    if (strutAdvance(L, adv)) return adv;
    Pair p(*this, L, R);
    int a = relationOr(L, 0);
    int b = relationOr(R, symbolClass(R));
    int k = p.gap(a, b);
    if (k == 0 && isFunc(L) && !p.scriptOpt4() && p.spaceW(p.F) > 0) k = p.F;
    return p.spaceB(k);
}

long CEqLayout::eq_fix_symbol_english(CEq* L, CEq* R) {
    if (!isSymbol(L) || !isLatin(R)) return 0;
    long adv;
    if (strutAdvance(L, adv)) return adv;
    Pair p(*this, L, R);
    int a;
    if (!hasRelation(L) && isChargeSign(L) && !L->GetPrevWithWidth())
        a = 0;
    else
        a = symbolLeftClass(L);
    int b = rightClassAfter(L, R, latinClass(R));
    int k = p.gap(a, b);
    if (ordinaryLike(a) && isFunc(R) && !p.scriptOpt4()) p.takeLarger(k);
    return p.withItalic(p.spaceB(k), a, b);
}

long CEqLayout::eq_fix_symbol_twobyte(CEq* L, CEq* R) {
    if (!isSymbol(L) || !isTwoByte(R)) return 0;
    long adv;
    if (strutAdvance(L, adv)) return adv;
    Pair p(*this, L, R);
    int a = symbolLeftClass(L);
    int b = relationOr(R, 0);
    int k = p.gap(a, b);
    if (k == 0 && isFunc(L) && !p.scriptOpt4() && p.spaceW(p.F) > 0) k = p.F;
    return p.spaceB(k);
}

long CEqLayout::eq_fix_symbol_symbol(CEq* L, CEq* R) {
    if (!isSymbol(L) || !isSymbol(R)) return 0;
    long adv;
    if (strutAdvance(L, adv)) return adv;
    Pair p(*this, L, R);
    int a = symbolLeftClass(L);
    int b = rightClassAfter(L, R, symbolClass(R));
    int k = p.gap(a, b);
    return p.withItalic(p.spaceB(k), a, b);
}

// ---- character followed by a template ----

namespace {

bool baseFirstKind(CEqLayout& lay, int k) {
    if ((k >= EQTEMP_UNDER_OVER_SCRIPT && k <= EQTEMP_OVER_SCRIPT) ||
        (k >= EQTEMP_LEFT_ACCENT && k <= EQTEMP_RIGHT_ACCENT))
        return true;
    return ((k >= EQTEMP_UNDERARROW && k <= EQTEMP_OVER) || k == EQTEMP_CENTERARROW) &&
           lay.raw(kSpacingFromEnds) == 1.0f;
}
bool baseLastKind(CEqLayout& lay, int k) {
    if ((k >= EQTEMP_UNDER_OVER_SCRIPT && k <= EQTEMP_OVER_SCRIPT) ||
        (k >= EQTEMP_INT_BOX && k <= EQTEMP_OP_UNDER_OVER_BOX) || (k >= EQTEMP_LEFT_ACCENT && k <= EQTEMP_RIGHT_ACCENT))
        return true;
    return ((k >= EQTEMP_UNDERARROW && k <= EQTEMP_OVER) || k == EQTEMP_CENTERARROW) &&
           lay.raw(kSpacingFromEnds) == 1.0f;
}

// A full-size slot that carries scripts: a group of several units kept as
// the base of its scripts ("{AB}^{-1}" pasted).  It is spaced from the units
// inside it, as they were spaced before they became one base.
bool scriptedSlot(CEq* t) {
    if (t->m_Type != EQ_TEMPLATE || t->m_SubType != EQTEMP_SLOT_FULL) return false;
    const CEq* next = t->GetNextWithWidth();
    const CEq* prev = t->GetPrevWithWidth();
    const auto kindOf = [](const CEq* n) {
        return n && n->m_Type == EQ_TEMPLATE ? static_cast<int>(n->m_SubType) : -1;
    };
    const int after = kindOf(next), before = kindOf(prev);
    return (after >= EQTEMP_SUB_SUPER && after <= EQTEMP_SUPER) ||
           (before >= EQTEMP_LSUB_LSUPER && before <= EQTEMP_LSUPER);
}

// The first box of a template's first slot; null when missing.  usable is
// false when that box is a line of a multi-line box or a matrix cell.
CEq* templateFirstBox(CEqn& eqn, CEq* t, bool& usable) {
    usable = false;
    CEq* fb = t->m_Child ? eqn.eq_get_first_box(t->m_Child) : nullptr;
    if (!fb) return nullptr;
    usable = !(fb->m_Parent && (fb->m_Parent->m_Type == EQ_MULTIBOX || fb->m_Parent->m_Type == EQ_ROWBOX));
    return fb;
}

} // namespace

static long charTemplate(CEqLayout& lay, CEq* L, CEq* T) {
    long adv;
    if (strutAdvance(L, adv)) return adv;
    Pair p(lay, L, T);
    const float v = p.v;
    const int kind = tmpl(T);

    if (baseFirstKind(lay, kind) || scriptedSlot(T)) {
        bool usable;
        CEq* fb = templateFirstBox(lay.eqn(), T, usable);
        if (fb && usable && fb->m_Child) {
            CEq* I = firstWithWidth(fb);
            if (I && I != T) {
                long a = lay.eq_fix_auto_space_pair(L, I);
                long o = offsetInside(I, T);
                return static_cast<uint32_t>(o) < static_cast<uint32_t>(a) ? a : wid(L);
            }
        }
    }

    int lclass;
    if (isLatin(L))
        lclass = latinLeftClass(L);
    else if (isSymbol(L))
        lclass = symbolLeftClass(L);
    else
        lclass = relationOr(L, 0);

    long h = 0;
    bool scripted = false;
    if (kind >= EQTEMP_SUB_SUPER && kind <= EQTEMP_LSUPER) {
        // The gaps before scripts, asked for only here.
        const long p15 = lay.rsp(kCharSuperGap, v), p62 = lay.rsp(kCharSubGap, v);
        if (isLatin(L) && ordinaryLike(lclass)) {
            short face = lay.font_face(L);
            short fs = static_cast<short>(CEqLayout::nearest(lay.font_view_size(L)));
            auto wt = [&](bool sup) {
                float e = script_weight(sup, L->m_Code, face, true);
                return static_cast<long>(CEqLayout::nearest(lay.fix_get_script_weight(fs, e)));
            };
            long wsup = wt(true), wsub = wt(false);
            switch (kind) {
            case EQTEMP_SUB_SUPER: h = std::max(p15, p62) - std::min(wsup, wsub); break;
            case EQTEMP_SUB: h = p62 - wsub; break;
            case EQTEMP_SUPER: h = p15 - wsup + lay.italic_correction(L); break;
            case EQTEMP_LSUB_LSUPER: h = std::max(p15, p62); break;
            case EQTEMP_LSUB: h = p62; break;
            default: h = p15; break;
            }
            scripted = true;
        } else if (isTwoByte(L) || (isSymbol(L) && ordinaryLike(lclass))) {
            switch (kind) {
            case EQTEMP_SUB_SUPER:
            case EQTEMP_LSUB_LSUPER: h = std::max(p15, p62); break;
            case EQTEMP_SUB:
            case EQTEMP_LSUB: h = p62; break;
            case EQTEMP_SUPER: h = p15 + lay.italic_correction(L); break;
            default: h = p15; break;
            }
            scripted = true;
        }
    }
    if (!scripted) {
        const int tclass = temp_left_class(static_cast<unsigned>(kind));
        int k = p.gap(lclass, tclass);
        if (isLatin(L) && isFunc(L) && !p.scriptOpt4()) p.takeLarger(k);
        double w = p.spaceW(k);
        if (p.row != 0 && p.row != 3) w = w * v / lay.full_size();
        h = CEqLayout::nearest(w);
        if (ordinaryLike(lclass) && takesItalicCorrection(tclass) && !firstAccentOrNull(L))
            h += lay.italic_correction(L);
    }

    if (firstAccentOrNull(L)) {
        long t = hasRightAccent(L) ? lay.rsp(kAfterRightAccentGap, v) : 0;
        if (kind != EQTEMP_SUB) {
            h += t;
            if (wid(L) != wid(L->m_Frame)) return h + wid(L);
        } else if (hasLeftAccent(L)) {
            h += lay.rsp(kLeftAccentGap, v) + L->GetAccentInfo().m_Left->m_Rect.right;
        }
    }
    return h + ci_width(L) - ci_lsb(L);
}

long CEqLayout::eq_fix_english_template(CEq* L, CEq* R) {
    if (!isLatin(L) || !R || R->m_Type != EQ_TEMPLATE) return 0;
    return charTemplate(*this, L, R);
}
long CEqLayout::eq_fix_twobyte_template(CEq* L, CEq* R) {
    if (!isTwoByte(L) || !R || R->m_Type != EQ_TEMPLATE) return 0;
    return charTemplate(*this, L, R);
}
long CEqLayout::eq_fix_symbol_template(CEq* L, CEq* R) {
    if (!isSymbol(L) || !R || R->m_Type != EQ_TEMPLATE) return 0;
    return charTemplate(*this, L, R);
}

// ---- template followed by a character ----

static long subscriptAfterAccent(CEqLayout& lay, CEq* T) {
    CEq* pc = T->m_Prev;
    if (!pc || pc->m_Type != EQ_CHAR || !pc->GetAccentInfo().m_Right) return 0;
    long et = isLatin(pc) ? lay.eq_fix_english_template(pc, T) : 0;
    long D = wid(pc) - et - wid(T);
    return D > 0 ? D : 0;
}

// The base of a right script template is the last letter of a function name.
static bool functionNameBase(CEq* T) {
    CEq* b = T->m_Prev;
    while (b && (isZeroWidthKind(b) || CEqn::is_script_template(b))) b = b->m_Prev;
    return b && isLatin(b) && isFunc(b);
}

static long templateChar(CEqLayout& lay, CEq* T, CEq* R) {
    const float v = lay.level_pts(T->m_Parent ? T->m_Parent->m_Size : 0);
    const EQSIZE row = T->m_Parent ? T->m_Parent->m_Size : 0;
    const int kind = tmpl(T);

    if (baseLastKind(lay, kind) || scriptedSlot(T)) {
        bool usable;
        CEq* fb = templateFirstBox(lay.eqn(), T, usable);
        if (fb && usable && fb->m_Child) {
            CEq* I = lastWithWidth(fb);
            if (I && I != T) {
                long a = lay.eq_fix_auto_space_pair(I, R);
                long o = offsetInside(I, T);
                long u = kind == EQTEMP_RIGHT_ACCENT ? lay.rsp(kAfterRightAccentGap, v) + ci_lsb(R) : 0;
                long W = wid(T);
                return static_cast<uint32_t>(W - o) < static_cast<uint32_t>(a) ? u + o + a : u + W;
            }
        }
    }

    long g = 0;
    bool scripted = false;
    if (kind >= EQTEMP_SUB_SUPER && kind <= EQTEMP_LSUPER && !isSymbol(R)) {
        // The gaps after scripts, asked for only here.
        const long p16 = lay.rsp(kAfterSuperGap, v), p63 = lay.rsp(kAfterSubGap, v), p103 = lay.rsp(kAfterLSuperGap, v),
                   p104 = lay.rsp(kAfterLSubGap, v);
        if (isLatin(R)) {
            int c = relationOr(R, latinClass(R));
            if (ordinaryLike(c) && !isFunc(R)) {
                short face = lay.font_face(R);
                short fs = static_cast<short>(CEqLayout::nearest(lay.font_view_size(R)));
                auto wt = [&](bool sup) {
                    float e = script_weight(sup, R->m_Code, face, false);
                    return static_cast<long>(CEqLayout::nearest(lay.fix_get_script_weight(fs, e)));
                };
                long wsup = wt(true), wsub = wt(false);
                switch (kind) {
                case EQTEMP_SUB_SUPER: g = std::max(p16, p63); break;
                case EQTEMP_SUB: g = p63; break;
                case EQTEMP_SUPER: g = p16; break;
                case EQTEMP_LSUB_LSUPER: g = std::max(p103, p104) - std::min(wsup, wsub); break;
                case EQTEMP_LSUB: g = p104 - wsub; break;
                default: g = p103 - wsup; break;
                }
                scripted = true;
            }
        } else {
            switch (kind) {
            case EQTEMP_SUB_SUPER: g = std::max(p16, p63); break;
            case EQTEMP_SUB: g = p63; break;
            case EQTEMP_SUPER: g = p16; break;
            case EQTEMP_LSUB_LSUPER: g = std::max(p103, p104); break;
            case EQTEMP_LSUB: g = p104; break;
            default: g = p103; break;
            }
            scripted = true;
        }
    }
    const bool noSpaceT =
        T->m_Size <= EQGAP_LAST_FLAGGED_LEVEL && lay.gap_byte(EQGAP_NO_SPACE_LEVEL0 + static_cast<int>(T->m_Size)) == 1;
    // A function name with scripts (log_2 x, sin^2 x) keeps the function
    // space before its argument, as the name alone would: after the gap
    // that ends the script.
    const bool functionBase = kind >= EQTEMP_SUB_SUPER && kind <= EQTEMP_SUPER && functionNameBase(T) && !noSpaceT &&
                              !(isLatin(R) && isFunc(R)) && !hasRelation(R);
    if (scripted && functionBase) {
        double w = lay.space_width(lay.gap_byte(EQGAP_FUNCTION_SPACE), lay.px(v));
        if (row != 0 && row != 3) w = w * v / lay.full_size();
        g += std::max(0L, CEqLayout::nearest(w));
    }
    if (!scripted) {
        bool noSpace = noSpaceT;
        int rc = relationOr(R, isLatin(R) ? latinClass(R) : isTwoByte(R) ? 0 : symbolClass(R));
        int a = temp_right_class(static_cast<unsigned>(kind));
        if (rc < 0 || rc > 8) rc = 0;
        if (a < 0 || a > 8) a = 0;
        int k = noSpace ? 0 : lay.gap_byte(EQ_GAP_COLUMNS * a + rc);
        if (functionBase && ordinaryLike(rc)) {
            int F = lay.gap_byte(EQGAP_FUNCTION_SPACE);
            if (lay.space_width(F, lay.px(v)) > lay.space_width(k, lay.px(v))) k = F;
        }
        if (isLatin(R) && isFunc(R) &&
            !(isScriptSize(T->m_Size) && (lay.gap_byte(EQGAP_OPTIONS) & EQGAP_OPT_SCRIPT_FUNCTIONS))) {
            int F = noSpace ? 0 : lay.gap_byte(EQGAP_FUNCTION_SPACE);
            if (lay.space_width(F, lay.px(v)) > lay.space_width(k, lay.px(v))) k = F;
        }
        double w = lay.space_width(k, lay.px(v));
        if (row != 0 && row != 3) w = w * v / lay.full_size();
        long r = CEqLayout::nearest(w);
        g = R->m_Frame.left;
        if (r < 0)
            g += r;
        else
            g = std::max(g, r);
        if (kind == EQTEMP_RIGHT_ACCENT) g += lay.rsp(kAfterRightAccentGap, v);
    }
    if (kind == EQTEMP_SUB) g += subscriptAfterAccent(lay, T);
    return wid(T) + g + ci_lsb(R);
}

long CEqLayout::eq_fix_template_english(CEq* L, CEq* R) {
    if (!L || L->m_Type != EQ_TEMPLATE || !isLatin(R)) return 0;
    return templateChar(*this, L, R);
}
long CEqLayout::eq_fix_template_twobyte(CEq* L, CEq* R) {
    if (!L || L->m_Type != EQ_TEMPLATE || !isTwoByte(R)) return 0;
    return templateChar(*this, L, R);
}
long CEqLayout::eq_fix_template_symbol(CEq* L, CEq* R) {
    if (!L || L->m_Type != EQ_TEMPLATE || !isSymbol(R)) return 0;
    return templateChar(*this, L, R);
}

// ---- template followed by a template ----

long CEqLayout::eq_fix_template_template(CEq* L, CEq* R) {
    if (!L || !R || L->m_Type != EQ_TEMPLATE || R->m_Type != EQ_TEMPLATE) return 0;
    const EQSIZE row = L->m_Parent ? L->m_Parent->m_Size : 0;
    const float v = level_pts(row);
    const int lk = tmpl(L), rk = tmpl(R);

    if (lk == EQTEMP_BOX && rk == EQTEMP_BOX) {
        CEq* lf = slot(L, 1);
        CEq* rf = slot(R, 1);
        if (lf && rf && lf->m_ShapeStyle <= BOXSTYLE_LEFT_RIGHT && rf->m_ShapeStyle <= BOXSTYLE_LEFT_RIGHT)
            return wid(L);
    }

    CEq* li = nullptr;
    CEq* ri = nullptr;
    bool haveItems = false;
    auto itemOf = [&](CEq* t, bool last, CEq*& item) -> bool {
        bool usable;
        CEq* fb = templateFirstBox(m_Eqn, t, usable);
        if (!fb || !usable) {
            item = t;
            return true;
        }
        item = last ? lastWithWidth(fb) : firstWithWidth(fb);
        return item != nullptr;
    };
    if (baseLastKind(*this, lk) || scriptedSlot(L)) {
        haveItems = itemOf(L, true, li);
        ri = R;
    } else if (baseFirstKind(*this, rk) || scriptedSlot(R)) {
        li = L;
        haveItems = itemOf(R, false, ri);
    }
    if (haveItems && li && ri && !(li == L && ri == R)) {
        long a = eq_fix_auto_space_pair(li, ri);
        long o = li == L ? 0 : offsetInside(li, L);
        long u = (lk == EQTEMP_RIGHT_ACCENT && rk != EQTEMP_SUB) ? rsp(kAfterRightAccentGap, v) : 0;
        long W = wid(L);
        return u + (static_cast<uint32_t>(W - o) < static_cast<uint32_t>(a) ? o + a : W);
    }

    if (lk == EQTEMP_SUB && rk == EQTEMP_SUPER) return std::max<long>(0, wid(L) + rsp(kSubSuperOffset, v));

    bool noSpace =
        L->m_Size <= EQGAP_LAST_FLAGGED_LEVEL && gap_byte(EQGAP_NO_SPACE_LEVEL0 + static_cast<int>(L->m_Size)) == 1;
    int a = temp_right_class(static_cast<unsigned>(lk));
    int b = temp_left_class(static_cast<unsigned>(rk));
    int k = noSpace ? 0 : gap_byte(EQ_GAP_COLUMNS * std::clamp(a, 0, 8) + std::clamp(b, 0, 8));
    // The gaps after and before scripts are asked for only where they count.
    auto gapOf = [&](int entry) { return rsp(entry, v); };
    long g = nearest(space_width(k, px(v)));
    if (lk == EQTEMP_SUB_SUPER)
        g += std::max(gapOf(kAfterSubGap), gapOf(kAfterSuperGap));
    else if (lk == EQTEMP_SUB)
        g += gapOf(kAfterSubGap);
    else if (lk == EQTEMP_SUPER)
        g += gapOf(kAfterSuperGap);

    const bool scriptAfter = rk == EQTEMP_SUB_SUPER || rk == EQTEMP_LSUB_LSUPER || rk == EQTEMP_SUB ||
                             rk == EQTEMP_LSUB || rk == EQTEMP_SUPER || rk == EQTEMP_LSUPER;
    if (scriptAfter) {
        const bool curved = isRightSideCurvedFence(L);
        const int sub = curved ? kFenceSubGap : kTemplateSubGap, super = curved ? kFenceSuperGap : kTemplateSuperGap;
        if (rk == EQTEMP_SUB_SUPER || rk == EQTEMP_LSUB_LSUPER)
            g = std::max(gapOf(sub), gapOf(super));
        else if (rk == EQTEMP_SUB || rk == EQTEMP_LSUB)
            g = gapOf(sub);
        else
            g = gapOf(super);
    }

    if (lk == EQTEMP_RIGHT_ACCENT && rk != EQTEMP_SUB) g += rsp(kAfterRightAccentGap, v);
    if (lk == EQTEMP_SUB) g += subscriptAfterAccent(*this, L);

    if (temp_right_class(static_cast<unsigned>(lk)) != 0 && row != 0 && row != 3)
        return static_cast<long>(g * v / full_size() + wid(L));
    return g + wid(L);
}

bool CEqLayout::isRightSideCurvedFence(CEq* n) {
    if (!n || n->m_Type != EQ_TEMPLATE) return false;
    CEq* d = nullptr;
    if (n->m_SubType == EQTEMP_RIGHT)
        d = slot(n, 1);
    else if (n->m_SubType == EQTEMP_LEFT_RIGHT)
        d = slot(n, 2);
    return d && d->m_Type == EQ_VARIABLE &&
           (d->m_SubType == EQV_RPAREN || d->m_SubType == EQV_RBRACE || d->m_SubType == EQV_RANGLE);
}

namespace qnlayout {
RowBarPairs::RowBarPairs(const CEq* row, const CEq* from) : m_Saved(tBarRow), m_SavedFrom(tBarFrom) {
    tBarRow = row;
    tBarFrom = from;
    tBarsBuilt = false;
}
RowBarPairs::~RowBarPairs() {
    tBarRow = m_Saved;
    tBarFrom = m_SavedFrom;
    tBarsBuilt = false;
}
} // namespace qnlayout
