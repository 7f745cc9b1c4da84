// Script templates: subscripts and superscripts on the right or on the left
// of a base that is a neighbour in the same row.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "layout/LayoutTables.h"
#include "model/CEqn.h"

using namespace qnlayout;

namespace {

thread_local std::uint64_t t_ScriptBaseLooks = 0;

bool skippedBeforeBase(const CEq* n) {
    ++t_ScriptBaseLooks;
    switch (n->m_Type) {
    case EQ_MATHSTRUCT:
    case EQ_ALIGN:
    case EQ_TAB:
    case EQ_SPACE:
    case EQ_HFILL:
    case EQ_MATHSTRUCT_ASCENT:
    case EQ_MATHSTRUCT_DESCENT: return true;
    default: return CEqn::is_script_template(const_cast<CEq*>(n));
    }
}

// The vertical centre of the base in its own coordinates (its top at 0).
long baseCenter(CEq* n) {
    if (n->m_Type == EQ_CHAR && ci_code(n) != 0) {
        long a = ci_ascent(n), d = ci_descent(n);
        return n->m_Baseline - a + (a + d) / 2;
    }
    return hgt(n->m_Frame) / 2;
}

long centreOf(CEq* n) { return n->eq_get_center(); }

CEq* firstOf(CEq* s) { return s->m_Child ? s->m_Child : s; }

void moveUp(CEq* n, long d) { moveY(n, -d); }

CEq* walkToBase(CEq* from, bool left) {
    CEq* n = from;
    while (n && skippedBeforeBase(n)) n = left ? n->m_Next : n->m_Prev;
    return n;
}

} // namespace

CEqLayout::RowScripts::RowScripts(CEqLayout& lay, CEq* first)
    : m_Lay(lay), m_First(first), m_SavedScript(lay.m_ScriptInHand), m_SavedBase(lay.m_ScriptBase) {}

CEqLayout::RowScripts::~RowScripts() {
    m_Lay.m_ScriptInHand = m_SavedScript;
    m_Lay.m_ScriptBase = m_SavedBase;
}

void CEqLayout::RowScripts::enter(CEq* c) {
    m_Lay.m_ScriptInHand = nullptr;
    if (!CEqn::is_script_template(c)) return;
    CEq* base;
    if (c->m_SubType >= EQTEMP_LSUB_LSUPER) {
        if (!m_AfterKnown) {
            m_After = walkToBase(c->m_Next, true);
            m_AfterKnown = true;
        }
        base = m_After;
    } else {
        // A walk that starts inside the row looks back once.
        if (!m_BeforeKnown) {
            m_Before = m_First ? walkToBase(m_First->m_Prev, false) : nullptr;
            m_BeforeKnown = true;
        }
        base = m_Before;
    }
    m_Lay.m_ScriptInHand = c;
    m_Lay.m_ScriptBase = base;
}

void CEqLayout::RowScripts::passed(const CEq* c) {
    if (skippedBeforeBase(c)) return;
    m_Before = const_cast<CEq*>(c);
    m_BeforeKnown = true;
    if (c == m_After) m_AfterKnown = false;
}

std::uint64_t CEqLayout::script_base_looks() { return t_ScriptBaseLooks; }

CEq* CEqLayout::script_base(CEq* t, bool left, bool& walked) {
    walked = t == m_ScriptInHand;
    if (walked) return m_ScriptBase;
    return walkToBase(left ? t->m_Next : t->m_Prev, left);
}

// The scripts of one script template and the measures they are set by.
struct ScriptSet {
    unsigned kind = 0;
    CEq* sub = nullptr;
    CEq* sup = nullptr;
    bool both = false;
    float size = 0;
    long raise = 0;
    long drop = 0;
    long step = 0;
};

// What the scripts are set against: the base's baseline, the top and bottom
// of its ink and its vertical centre, and the placement mode.
struct ScriptBaseFacts {
    int mode = 0;
    bool charBase = false;
    bool tmplBase = false;
    bool groupBase = false;
    long baseline = 0;
    long inkTop = 0;
    long inkBottom = 0;
    long centre = 0;
};

// The script slots of a template; false when a slot is missing.
static bool findScriptSlots(CEq* t, ScriptSet& s) {
    const unsigned kind = t->m_SubType;
    if (kind == EQTEMP_SUB_SUPER || kind == EQTEMP_LSUB_LSUPER) {
        s.sub = slot(t, 0);
        s.sup = slot(t, 1);
        return s.sub && s.sup;
    }
    if (kind == EQTEMP_SUB || kind == EQTEMP_LSUB) {
        s.sub = slot(t, 0);
        return s.sub != nullptr;
    }
    s.sup = slot(t, 0);
    return s.sup != nullptr;
}

// Scripts with no base beside them: set on the default baseline of the row.
static void placeScriptsWithoutBase(CEqLayout& lay, CEq* t, const ScriptSet& s) {
    const float ev = lay.raw(kBaselineShare);
    if (s.both) {
        moveY(s.sub, s.sup->m_Rect.top + s.sup->m_Frame.bottom + s.step);
    }
    if (s.kind == EQTEMP_SUB || s.kind == EQTEMP_LSUB) {
        // The subscript hangs from the default baseline of the row it sits in.
        CEq* parent = t->m_Parent;
        float ps = lay.level_pts(parent ? parent->m_Size : t->m_Size);
        long pbl = CEqLayout::nearest((100.0f - ev) / 100.0 * lay.px(ps));
        moveY(s.sub, pbl - s.sub->m_Baseline + s.drop);
        lay.fix_frame(t);
        long a = ci_ascent(t), d = ci_descent(t);
        t->m_Baseline = static_cast<int32_t>(hgt(t) / 2 + a - (a + d) / 2);
    } else {
        lay.fix_frame(t);
        t->m_Baseline = static_cast<int32_t>(CEqLayout::nearest((100.0f - ev) / 100.0 * lay.px(s.size)));
    }
    lay.fix_rect(t);
}

// The base's measures and the template's placement mode.  Unknown modes,
// and the automatic mode beside a base that is neither a character nor a
// template, place the scripts by the baseline rule.
static ScriptBaseFacts scriptBaseFacts(const CEq* t, CEq* base) {
    ScriptBaseFacts b;
    b.mode = static_cast<signed char>(t->m_TempAlign & 0xFF);
    b.charBase = base->m_Type == EQ_CHAR;
    b.tmplBase = base->m_Type == EQ_TEMPLATE;
    b.groupBase = b.tmplBase && base->m_SubType == EQTEMP_SLOT_FULL;
    if (b.mode < EQSCRIPT_POS_AUTO || b.mode > EQSCRIPT_POS_SHIFTED ||
        (b.mode == EQSCRIPT_POS_AUTO && !b.charBase && !b.tmplBase))
        b.mode = 1;
    b.baseline = base->m_Baseline;
    b.inkTop = base->m_Frame.top;
    b.inkBottom = base->m_Frame.bottom;
    b.centre = baseCenter(base);
    return b;
}

// Places the scripts up or down as the placement mode asks: on baselines
// raised or dropped from the base's, clear of its ink, at its edges, or
// shifted by the template's stored share.
static void placeScriptsByMode(const CEqLayout& lay, const CEq* t, const ScriptSet& s, const ScriptBaseFacts& b) {
    CEq* const sub = s.sub;
    CEq* const sup = s.sup;
    const long inkTB = b.inkTop, inkBB = b.inkBottom;
    auto putBaseline = [](CEq* n, long y) { moveY(n, y - n->m_Baseline - n->m_Rect.top); };
    const long supBL = b.baseline - s.raise;
    const long supInk = inkTB - lay.rsp(kSuperInkTop, s.size);
    const long subBL = b.baseline + s.drop;
    const long subInk = inkBB + lay.rsp(kSubInkBottom, s.size);

    switch (b.mode) {
    case EQSCRIPT_POS_AUTO:
        if (b.groupBase) {
            // A group ({AB}^{-1}, {(x+y)}^{n}) sets its scripts as its
            // characters would, and clears its ink where it rises above
            // them or hangs below them, as TeX sets a box.
            if (sup) putBaseline(sup, std::min(supBL, supInk));
            if (sub) putBaseline(sub, std::max(subBL, subInk));
        } else if (b.tmplBase) {
            long r91 = lay.rsp(kScriptRuleThreshold, s.size);
            if (sup) putBaseline(sup, std::labs(supInk - supBL) < r91 ? supBL : supInk);
            if (sub) putBaseline(sub, std::labs(subInk - subBL) < r91 ? subBL : subInk);
        } else {
            if (sup) putBaseline(sup, supBL);
            if (sub) putBaseline(sub, subBL);
        }
        break;
    case EQSCRIPT_POS_BASELINE:
        if (sup) putBaseline(sup, supBL);
        if (sub) putBaseline(sub, subBL);
        break;
    case EQSCRIPT_POS_INK:
        if (sup) putBaseline(sup, supInk);
        if (sub) putBaseline(sub, subInk);
        break;
    case EQSCRIPT_POS_EDGE:
        if (sup) {
            CEq* f = firstOf(sup);
            moveUp(sup, (sup->m_Baseline - inkTB) + (f->m_Frame.top - f->m_Baseline));
        }
        if (sub) {
            CEq* f = firstOf(sub);
            moveUp(sub, (sub->m_Baseline - inkBB) + (f->m_Frame.bottom - f->m_Baseline));
        }
        break;
    case EQSCRIPT_POS_EDGE_CENTRE:
        if (sup) {
            CEq* f = firstOf(sup);
            moveUp(sup, (f->m_Frame.bottom - f->m_Baseline) / 2 +
                            ((sup->m_Baseline - inkTB) - (f->m_Baseline - f->m_Frame.top) / 2));
        }
        if (sub) {
            CEq* f = firstOf(sub);
            moveUp(sub, (f->m_Frame.bottom - f->m_Baseline) / 2 +
                            ((sub->m_Baseline - inkBB) - (f->m_Baseline - f->m_Frame.top) / 2));
        }
        break;
    default: {
        double p = static_cast<int16_t>(t->m_TempParam);
        if (sup) moveUp(sup, static_cast<long>(p * lay.px(s.size) / 100.0 + (sup->m_Baseline - inkTB)));
        if (sub) moveUp(sub, static_cast<long>(p * lay.px(s.size) / -100.0 + (sub->m_Baseline - inkBB)));
        break;
    }
    }
}

// Keeps the scripts on their sides of the base's centre and apart from each
// other by at least a step.
static void keepScriptsApart(const ScriptSet& s, const ScriptBaseFacts& b, bool charRule) {
    CEq* const sub = s.sub;
    CEq* const sup = s.sup;
    const unsigned kind = s.kind;
    const int mode = b.mode;
    const long ctrB = b.centre;
    const bool early = mode <= EQSCRIPT_POS_INK;
    if (s.both && early) {
        if (centreOf(sup) > ctrB) moveY(sup, ctrB - centreOf(sup));
        if (centreOf(sub) < ctrB) moveY(sub, ctrB - centreOf(sub));
    }
    if (s.both) {
        long g = sub->m_Rect.top + sub->m_Frame.top - sup->m_Rect.top - sup->m_Frame.bottom;
        if (g < s.step) {
            moveY(sup, (g - s.step) / 2);
            moveY(sub, (s.step - g) / 2);
        }
    }
    if (kind == EQTEMP_SUB && early && sub->m_Rect.bottom < ctrB) moveY(sub, ctrB - sub->m_Rect.bottom);
    if ((kind == EQTEMP_SUPER || (kind == EQTEMP_LSUPER && !(mode == EQSCRIPT_POS_AUTO && b.tmplBase))) && early &&
        sup->m_Rect.top > ctrB)
        moveUp(sup, sup->m_Rect.top - ctrB);
    if (kind == EQTEMP_LSUB) {
        if ((mode == EQSCRIPT_POS_AUTO && b.tmplBase) || mode == EQSCRIPT_POS_INK) {
            long k = std::labs(sub->m_Frame.bottom - sub->m_Frame.top) / 2;
            long d = ctrB - sub->m_Rect.top - k;
            if (d > 0) moveY(sub, d);
        } else if (charRule && sub->m_Rect.bottom < ctrB) {
            moveY(sub, ctrB - sub->m_Rect.bottom);
        }
    }
    if (kind == EQTEMP_LSUPER && mode == EQSCRIPT_POS_AUTO && b.tmplBase) {
        long k = std::labs(sup->m_Frame.bottom - sup->m_Frame.top) / 2;
        long d = sup->m_Rect.top + k - ctrB;
        if (d > 0) moveUp(sup, d);
    }
}

// Both scripts set by the character rule: lined up at their right (left
// scripts) or left ends, moved by the kerning of an English character base
// and, on the right, the superscript past a slanted base's italic
// correction.
static void alignScriptPairSideways(CEqLayout& lay, const ScriptSet& s, CEq* base) {
    CEq* const sub = s.sub;
    CEq* const sup = s.sup;
    const unsigned kind = s.kind;
    if (kind == EQTEMP_LSUB_LSUPER) {
        long m = std::max(sub->m_Rect.right, sup->m_Rect.right);
        moveX(sub, m - sub->m_Rect.right);
        moveX(sup, m - sup->m_Rect.right);
    }
    if (base->m_Type == EQ_CHAR && base->m_SubType == EQCHAR_ENGLISH) {
        lay.font_name(base);
        short fs = static_cast<short>(CEqLayout::nearest(lay.font_size(base)));
        int face = static_cast<int16_t>(lay.font_face(base));
        float full = lay.full_size();
        auto kern = [&](bool supTable) -> long {
            if (full <= 0) return 0;
            float w = script_weight(supTable, base->m_Code, face, kind == EQTEMP_SUB_SUPER);
            return static_cast<long>(fs / full * w);
        };
        long ksup = kern(true), ksub = kern(false);
        if (kind == EQTEMP_SUB_SUPER) {
            moveX(sup, -ksup);
            moveX(sub, -ksub);
        } else {
            moveX(sup, ksup);
            moveX(sub, ksub);
        }
    }
    // The superscript clears a slanted base by its italic correction;
    // the subscript tucks under it.
    if (kind == EQTEMP_SUB_SUPER) moveX(sup, lay.italic_correction(base));
    long m = std::min(sub->m_Rect.left, sup->m_Rect.left);
    moveX(sub, -m);
    moveX(sup, -m);
}

static void fixScripts(CEqLayout& lay, CEqn& e, CEq* t) {
    ScriptSet s;
    s.kind = t->m_SubType;
    if (!findScriptSlots(t, s)) return;
    const unsigned kind = s.kind;
    const bool left = kind >= EQTEMP_LSUB_LSUPER;
    s.both = kind == EQTEMP_SUB_SUPER || kind == EQTEMP_LSUB_LSUPER;
    s.size = lay.level_pts(t->m_Size);
    const float sraise = lay.sp(kSuperRaise, s.size), sdrop = lay.sp(kSubDrop, s.size);
    s.raise = kind == EQTEMP_SUB_SUPER ? CEqLayout::nearest(sraise) : static_cast<long>(sraise);
    s.drop = kind == EQTEMP_SUB_SUPER ? CEqLayout::nearest(sdrop) : static_cast<long>(sdrop);
    s.step = e.m_ViewRate / 100;
    lay.eq_get_char_info(t);

    bool walked = false;
    CEq* base = lay.script_base(t, left, walked);
    // Left scripts of one base lay it out once in a row walk.
    if (base && left && !(walked && base->m_Fixed)) {
        if (lay.full_walk())
            lay.eq_calc_all_walk(base);
        else
            lay.eq_calc_walk(base);
        base->m_Fixed = 1;
    }

    if (!base) {
        placeScriptsWithoutBase(lay, t, s);
        return;
    }

    const ScriptBaseFacts b = scriptBaseFacts(t, base);
    placeScriptsByMode(lay, t, s, b);
    const int mode = b.mode;
    const bool charRule = (mode == EQSCRIPT_POS_AUTO && b.charBase) || mode == EQSCRIPT_POS_BASELINE;
    keepScriptsApart(s, b, charRule);
    if (s.both && charRule) alignScriptPairSideways(lay, s, base);

    long tshift = 0;
    bool normalise = kind != EQTEMP_LSUB && !(kind == EQTEMP_SUB && mode == EQSCRIPT_POS_AUTO);
    if (normalise) {
        tshift = (kind == EQTEMP_SUB) ? s.sub->m_Rect.top : s.sup->m_Rect.top;
        if (s.sub) moveUp(s.sub, tshift);
        if (s.sup) moveUp(s.sup, tshift);
    }
    lay.fix_frame(t);
    t->m_Baseline = static_cast<int32_t>(CEqLayout::nearest(static_cast<double>(b.baseline - tshift)));
    lay.fix_rect(t);
}

void CEqLayout::eq_fix_subscript_superscript(CEq* t) { fixScripts(*this, m_Eqn, t); }
void CEqLayout::eq_fix_subscript(CEq* t) { fixScripts(*this, m_Eqn, t); }
void CEqLayout::eq_fix_superscript(CEq* t) { fixScripts(*this, m_Eqn, t); }
void CEqLayout::eq_fix_lsubscript_lsuperscript(CEq* t) { fixScripts(*this, m_Eqn, t); }
void CEqLayout::eq_fix_lsubscript(CEq* t) { fixScripts(*this, m_Eqn, t); }
void CEqLayout::eq_fix_lsuperscript(CEq* t) { fixScripts(*this, m_Eqn, t); }
