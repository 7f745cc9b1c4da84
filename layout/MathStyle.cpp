// Automatic math style: letters become variables, known function names the
// function style, digits numbers, Greek symbols the Greek styles and capitals
// under an over arrow the vector style.
#include <algorithm>
#include <set>
#include <vector>

#include "layout/CEqLayout.h"
#include "layout/LayoutNode.h"
#include "layout/LayoutTables.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"

using namespace qnlayout;

namespace {

constexpr uint32_t kExplicit = EQF_SIZE | EQF_STYLE | EQF_RELATION | EQF_FONT | EQF_POINT | EQF_FACE | EQF_ATTR12 |
                               EQF_UNDERLINE_LINE | EQF_UNDERLINE_FULL;

bool isUpperCode(unsigned c) {
    if (c >= 'A' && c <= 'Z') return true;
    switch (c) {
    case 128:
    case 129:
    case 130:
    case 131:
    case 132:
    case 133:
    case 134:
    case 174:
    case 175:
    case 203:
    case 204:
    case 205:
    case 206:
    case 217:
    case 229:
    case 230:
    case 231:
    case 232:
    case 233:
    case 234:
    case 235:
    case 236:
    case 237:
    case 238:
    case 239:
    case 241:
    case 242:
    case 243:
    case 244: return true;
    default: return false;
    }
}

bool isLowerCode(unsigned c) {
    if (c >= 'a' && c <= 'z') return true;
    return (c >= 135 && c <= 159) || c == 167 || c == 190 || c == 191 || c == 207 || c == 216;
}

bool isLetterCode(unsigned c) { return isUpperCode(c) || isLowerCode(c); }
bool isDigitCode(unsigned c) { return c >= '0' && c <= '9'; }

bool isLetter(const CEq* n) {
    return n && n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_ENGLISH && isLetterCode(n->m_Code);
}
bool isDigit(const CEq* n) {
    return n && n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_ENGLISH && isDigitCode(n->m_Code);
}
bool hasExplicit(const CEq* n) { return (n->m_Flags & kExplicit) != 0; }
bool isPlainLetter(const CEq* n) { return isLetter(n) && !hasExplicit(n); }

void markRelayout(CEq* n) {
    n->m_Flags |= EQF_RECALC;
    n->m_Flags &= ~EQF_DRAWN;
}

// A letter the style check looked at while it was laid out and unchanged,
// as it was then.  The check marks every letter of the word it looks at; a
// letter whose style came out the same gets its state back, so that the
// incremental layout neither measures nor places it again.
struct Looked {
    CEq* node;
    uint32_t flags;
    EQSTYLE style;
    int32_t funcIdx;
};
constexpr uint32_t kLayoutState = EQF_ADDED | EQF_CALCED | EQF_RECALC;
thread_local std::vector<Looked>* g_looked = nullptr;
thread_local std::vector<CEqLayout::StyleNote>* g_notes = nullptr;

// Gives a letter its automatic style and function name, noting first what
// it had when they change and notes are being taken.
void setStyle(CEq* n, EQSTYLE style, int32_t funcIdx) {
    if (g_notes && (n->m_Style != style || n->m_FuncIdx != funcIdx))
        g_notes->push_back({n, n->m_Style, n->m_FuncIdx, n->m_Flags & EQF_STYLE});
    n->m_Style = style;
    n->m_FuncIdx = funcIdx;
}
void setStyle(CEq* n, EQSTYLE style) { setStyle(n, style, n->m_FuncIdx); }

// Notes a letter before the check changes its style or marks it.  A letter
// noted once is marked at once, so it is never noted twice.
void noteLooked(CEq* n) {
    if (g_looked && (n->m_Flags & kLayoutState) == EQF_CALCED)
        g_looked->push_back({n, n->m_Flags, n->m_Style, n->m_FuncIdx});
}

uint16_t autoApply() { return qn_model::prefs().autoApplyStyle; }

bool levelAllows(const CEq* n) {
    switch (n->m_Size) {
    case EQSIZE_SUB: return (autoApply() & 0x08) != 0;
    case EQSIZE_SUBSUB: return (autoApply() & 0x10) != 0;
    case EQSIZE_SYMBOL: return (autoApply() & 0x20) != 0;
    default: return true;
    }
}

bool overArrowCapital(CEq* n) {
    CEq* g = n->m_Parent ? n->m_Parent->m_Parent : nullptr;
    if (!g || g->m_Type != EQ_TEMPLATE || g->m_SubType != EQTEMP_OVERARROW || !isUpperCode(n->m_Code)) return false;
    if (g_notes && !(n->m_Flags & EQF_STYLE))
        g_notes->push_back({n, n->m_Style, n->m_FuncIdx, n->m_Flags & EQF_STYLE});
    setStyle(n, EQSTYLE_VECTOR);
    n->m_Flags |= EQF_STYLE;
    return true;
}

const std::set<unsigned>& greekRows(CEqLayout& lay, bool upper) {
    static std::set<unsigned> lc, uc;
    static bool ready = false;
    if (!ready) {
        for (const char* nm : LC_GREEK_NAMES) {
            unsigned r = lay.sym_row(nm);
            if (r < EQ_SYMBOL_COUNT) lc.insert(r);
        }
        for (const char* nm : UC_GREEK_NAMES) {
            unsigned r = lay.sym_row(nm);
            if (r < EQ_SYMBOL_COUNT) uc.insert(r);
        }
        ready = true;
    }
    return upper ? uc : lc;
}

} // namespace

static void letterRule(CEqn& e, CEq* n) {
    noteLooked(n);
    uint16_t pref = autoApply();
    EQSTYLE style = 0;
    if ((pref & 0x02) && isLetter(n)) {
        if (!levelAllows(n))
            style = 0;
        else if (e.m_noUCVariableForWord && CEqLayout::isFirstCharUpperForWord(n))
            style = 0;
        else
            style = EQSTYLE_VARIABLE;
    } else if ((pref & 0x04) && isDigit(n) && levelAllows(n)) {
        style = EQSTYLE_NUMBER;
    }
    markRelayout(n);
    setStyle(n, style, -1);
}

// Styles the k nodes of a function name; returns the node after them.
static CEq* styleName(CEq* n, long pos, long len) {
    for (long i = 0; i < len && n; ++i, n = n->m_Next) {
        noteLooked(n);
        if (levelAllows(n))
            setStyle(n, EQSTYLE_FUNCTION, static_cast<int32_t>(pos));
        else
            setStyle(n, 0, -1);
        markRelayout(n);
    }
    return n;
}

bool CEqLayout::eq_is_function(CEq* node, long& pos, long& len) {
    pos = len = 0;
    // No name begins with the first letter: the word is not read.
    const FunctionList& names = function_list();
    if (!isPlainLetter(node) || node->m_Code >= 128 ||
        names.names[names.firstIndex[node->m_Code]][0] != static_cast<char>(node->m_Code))
        return false;
    char text[32];
    int k = 0;
    int maxLen = std::min(names.maxLen, 30);
    for (CEq* n = node; n && k < maxLen; n = n->m_Next) {
        if (!isPlainLetter(n)) break;
        text[k++] = static_cast<char>(n->m_Code);
        if (n->GetAccentInfo().m_First) break;
    }
    text[k] = 0;
    if (k == 0) return false;
    return eq_is_function_str(text, pos, len);
}

std::vector<CEqLayout::StyleNote>* CEqLayout::note_styles(std::vector<StyleNote>* notes) {
    std::vector<StyleNote>* before = g_notes;
    g_notes = notes;
    return before;
}

bool CEqLayout::isFirstCharUpperForWord(CEq* node) {
    if (!node) return false;
    CEq* first = node;
    while (first->m_Prev && isLetter(first->m_Prev)) first = first->m_Prev;
    return first->m_Type == EQ_CHAR && isUpperCode(first->m_Code);
}

void CEqLayout::eq_check_all_math_style(CEq* box) {
    if (!box) return;
    const uint16_t pref = autoApply();
    for (CEq* n = box->m_Child; n;) {
        if (hasExplicit(n)) {
            n = n->m_Next;
            continue;
        }
        if (n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_ENGLISH && (isLetter(n) || isDigit(n))) {
            if (n->m_Style & 0x20) {
                n = n->m_Next;
                continue;
            }
            long pos, len;
            if ((pref & 0x01) && isLetter(n) && eq_is_function(n, pos, len)) {
                n = styleName(n, pos, len);
                continue;
            }
            if (!(isLetter(n) && overArrowCapital(n))) letterRule(m_Eqn, n);
        } else if (n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_SYMBOL) {
            unsigned r = n->m_Code;
            if (r == 233 || r == 373 || r == 502)
                setStyle(n, EQSTYLE_OPERATOR);
            else if (greekRows(*this, false).count(r))
                setStyle(n, EQSTYLE_LGREEK);
            else if (greekRows(*this, true).count(r))
                setStyle(n, EQSTYLE_UGREEK);
            else
                setStyle(n, 0);
        } else if (n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_TWOBYTE) {
            setStyle(n, EQSTYLE_TEXT);
        } else if (n->m_Type == EQ_CHAR && n->m_SubType == EQCHAR_ENGLISH) {
            unsigned c = n->m_Code;
            if (c == 45 || c == 208 || c == 209 || c == 301 || c == 464 || c == 465)
                setStyle(n, EQSTYLE_TEXT);
            else if (c == '<' || c == '>')
                setStyle(n, EQSTYLE_OPERATOR);
            else if (!(n->m_Style & 0x20))
                setStyle(n, 0);
        } else if (!(n->m_Style & 0x20)) {
            setStyle(n, 0);
        }
        n = n->m_Next;
    }
}

// The check around `start`: the word it is in or ends, and the word after it.
static CEq* checkAround(CEqLayout& lay, CEq* box, CEq* start) {
    if (isPlainLetter(start)) return lay.check_math_style_walk(box, start);
    CEq* answer = start;
    if (start->m_Prev && isPlainLetter(start->m_Prev)) {
        CEq* r = lay.check_math_style_walk(box, start->m_Prev);
        if (r) answer = r;
    }
    if (start->m_Next) lay.check_math_style_walk(box, start->m_Next);
    return answer;
}

CEq* CEqLayout::eq_check_math_style(CEq* box, CEq* node) {
    if (!box || !box->m_Child) return nullptr;
    CEq* start = node ? node : box->m_Child;
    static thread_local std::vector<Looked> looked;
    looked.clear();
    g_looked = &looked;
    CEq* answer = checkAround(*this, box, start);
    g_looked = nullptr;
    // Letters that kept their style, their function name and every other
    // attribute get back the layout state they had: nothing of theirs
    // changed.  They are still drawn again, as the whole word always was
    // (the new letter's ink may reach into theirs).
    constexpr uint32_t kMarks = kLayoutState | EQF_DRAWN;
    for (const Looked& l : looked) {
        CEq* n = l.node;
        if (n->m_Style == l.style && n->m_FuncIdx == l.funcIdx && (n->m_Flags & ~kMarks) == (l.flags & ~kMarks))
            n->m_Flags = (n->m_Flags & ~kLayoutState) | (l.flags & kLayoutState);
    }
    // The row restarts at the first node up to `start` that is still to be
    // laid out again.
    if (!answer || looked.empty()) return answer;
    while (answer != start && (answer->m_Flags & kLayoutState) == EQF_CALCED && answer->m_Next) answer = answer->m_Next;
    return answer;
}

CEq* CEqLayout::check_math_style_walk(CEq* box, CEq* n) {
    if (!box || !n || n->m_Type != EQ_CHAR) return nullptr;
    const uint16_t pref = autoApply();
    const int maxLen = function_list().maxLen;
    CEq* first = n;
    auto walkForward = [&](CEq* from) {
        for (CEq* w = from; w && isPlainLetter(w);) {
            long pos, len;
            if ((pref & 0x01) && eq_is_function(w, pos, len)) {
                if (w->m_FuncIdx == pos && !(w->m_Flags & EQF_RECALC)) return;
                w = styleName(w, pos, len);
                continue;
            }
            if (!overArrowCapital(w)) letterRule(m_Eqn, w);
            w = w->m_Next;
        }
    };
    if (n->m_Flags & EQF_ADDED) {
        while (first->m_Prev && isPlainLetter(first->m_Prev) && (first->m_Prev->m_Flags & EQF_ADDED)) {
            first = first->m_Prev;
            noteLooked(first);
            markRelayout(first);
        }
    } else if (n->m_FuncIdx != -1 && hasExplicit(n)) {
        walkForward(n->m_Next);
    }
    if (hasExplicit(n) || n->m_Style != EQSTYLE_FUNCTION) {
        int count = 0;
        while (count < maxLen && first->m_Prev && isPlainLetter(first->m_Prev) &&
               first->m_Prev->m_Style != EQSTYLE_FUNCTION) {
            first = first->m_Prev;
            noteLooked(first);
            markRelayout(first);
            ++count;
        }
        CEq* p = first->m_Prev;
        if (p && isPlainLetter(p) && p->m_Style == EQSTYLE_FUNCTION) {
            int32_t c = p->m_FuncIdx;
            while (first->m_Prev && isPlainLetter(first->m_Prev) && first->m_Prev->m_Style == EQSTYLE_FUNCTION &&
                   first->m_Prev->m_FuncIdx == c) {
                first = first->m_Prev;
                noteLooked(first);
                markRelayout(first);
            }
        }
    } else {
        int32_t c = n->m_FuncIdx;
        while (first->m_Prev && isPlainLetter(first->m_Prev) && first->m_Prev->m_Style == EQSTYLE_FUNCTION &&
               first->m_Prev->m_FuncIdx == c) {
            first = first->m_Prev;
            noteLooked(first);
            markRelayout(first);
        }
    }
    walkForward(first);
    return first;
}
