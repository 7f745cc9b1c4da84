// The QNF writer: an equation, or the selected part of it, as QNF text.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "foundation/QnfTwoByteForm.h"
#include "foundation/TextConvert.h"
#include "foundation/ThreadOwn.h"
#include "model/CEqn.h"
#include "model/FunctionNames.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "model/QnfForms.h"
#include "model/QnfOut.h"
#include "model/QnfText.h"
#include "model/TemplateBuilders.h"

using qn_model::hooks;
using qn_model::prefs;
using qnf::Out;
using qnf::OutBlock;
using qnf::put_int;

thread_local bool CEqn::gUseQNFannoCompact = false;

namespace {

// Font numbers of the attribute lists: numbered in the order the writer first
// meets each font name, listed by name in the SETTING block.
struct FontTree {
    std::map<std::string, int, std::less<>> byName;
    int next = 0;
    // The last name asked for (a view of its key) and its number: runs of
    // nodes mostly share one font.
    std::string_view lastName;
    int lastNumber = -1;
    void clear() {
        byName.clear();
        next = 0;
        lastName = {};
        lastNumber = -1;
    }
    int number(std::string_view name) {
        if (lastNumber >= 0 && name == lastName) return lastNumber;
        auto it = byName.find(name);
        if (it == byName.end()) it = byName.emplace(std::string(name), next++).first;
        lastName = it->first;
        lastNumber = it->second;
        return lastNumber;
    }
};

// The explicit font name of a node, without copying it.
std::string_view font_name_view(const CEq* n) { return n->m_CharInfo.name.view(); }

// The font numbering of the text being written or read: one per thread, so
// that two documents written on two threads number their fonts apart.
FontTree& font_tree() {
    thread_local FontTree t;
    return t;
}

constexpr uint32_t kMaskBox = 0x7C0082;
constexpr uint32_t kMaskMulti = 0x2;
constexpr uint32_t kMaskRow = 0x4000E2;
constexpr uint32_t kMaskTemplate = 0x400082;
constexpr uint32_t kMaskChar = 0x7010FE;
constexpr uint32_t kMaskSymbol = 0x4000FA;
constexpr uint32_t kMaskAccent = 0x4000E2;
constexpr uint32_t kMaskVariable = 0x4000E2;
constexpr uint32_t kMaskLargeOp = 0x4000E2;
constexpr uint32_t kMaskWide = 0x4000E2;
constexpr uint32_t kMaskSpace = 0x2;
// The attribute flags that carry a value in the list.
constexpr uint32_t kValueFlags = EQF_SIZE | EQF_STYLE | EQF_RELATION | EQF_FONT | EQF_POINT | EQF_FACE;

int face_code(int16_t face) {
    int code = 0;
    if (face & 0x01) code += 2;
    if (face & 0x02) code += 4;
    if (face & 0x04) code += 8;
    if (face & 0x08) code += 16;
    if (face & 0x10) code += 32;
    if (face & 0x80) code += 64;
    return code ? code : 1;
}

// Asks for the parts of a node that the writer reads: the links and kind,
// the accents and the font.
inline void prefetch_node(const CEq* n) {
    __builtin_prefetch(n);
    __builtin_prefetch(n->AccentSlot());
    __builtin_prefetch(&n->m_CharInfo.name);
    __builtin_prefetch(&n->m_CharInfo.size);
}

// The node pool lays a tree out in the order it was made, which is the order
// the writer walks it: the nodes a few places further on in memory are the
// ones written soon.  (Asking for memory that holds no node does no harm.)
constexpr size_t kNodesAhead = 6;
inline void prefetch_ahead(const CEq* n, size_t stride) {
    // Addresses, not pointers: the place may hold no object at all.
    const uintptr_t at = reinterpret_cast<uintptr_t>(n);
    const uintptr_t p = at + kNodesAhead * stride;
    const uintptr_t accent = reinterpret_cast<uintptr_t>(n->AccentSlot()) - at;
    const uintptr_t font = reinterpret_cast<uintptr_t>(&n->m_CharInfo.name) - at;
    __builtin_prefetch(reinterpret_cast<const void*>(p));
    __builtin_prefetch(reinterpret_cast<const void*>(p + accent));
    __builtin_prefetch(reinterpret_cast<const void*>(p + font));
}

class Writer {
public:
    // Writes at the end of `out`; the text is complete when the writer goes.
    explicit Writer(OutBlock& out) : o_(out) {}

    // For the writer's callers: text between the objects.
    void put(char c) { o_ += c; }
    void put(const char* text) { o_ += text; }

    // The attribute list of a node, when it has one (most nodes have none:
    // that is asked here, the list written apart).
    [[gnu::always_inline]] void attribute(CEq* n, uint32_t mask) {
        const uint32_t bk = (mask & EQF_BKCOLOR) ? n->m_BkColor : 0;
        if ((mask & n->m_Flags & ~EQF_BKCOLOR) || n->m_NudgeX || n->m_NudgeY || n->m_Color || bk)
            attribute_list(n, mask, bk);
    }
    // The nine fields before the flags, some of them with values.
    [[gnu::noinline]] char* value_fields(char* w, CEq* n, uint32_t f) {
        *w++ = '[';
        if (n->m_NudgeX) w = Out::write_int(w, n->m_NudgeX);
        *w++ = ',';
        if (n->m_NudgeY) w = Out::write_int(w, n->m_NudgeY);
        *w++ = ',';
        if (f & EQF_SIZE) w = Out::write_int(w, n->m_Size);
        *w++ = ',';
        if (f & EQF_STYLE) w = Out::write_int(w, n->m_Style);
        *w++ = ',';
        if (f & EQF_RELATION) w = Out::write_int(w, n->m_Relation);
        *w++ = ',';
        if (f & EQF_FONT) w = Out::write_int(w, font_tree().number(font_name_view(n)));
        *w++ = ',';
        if (f & EQF_POINT) w = Out::write_float4(w, qn_model::font_size(n->m_CharInfo), o_.scratch_text());
        *w++ = ',';
        if (f & EQF_FACE) w = Out::write_int(w, face_code(qn_model::font_face(n->m_CharInfo)));
        *w++ = ',';
        if (n->m_Color) w = Out::write_int(w, n->m_Color);
        *w++ = ',';
        return w;
    }
    [[gnu::noinline]] void attribute_list(CEq* n, uint32_t mask, uint32_t bk) {
        // Ten numbers of at most 11 characters, a point size, brackets and commas.
        char* w = o_.begin_write(10 * 12 + Out::kMaxFloat4 + 16);
        const uint32_t f = mask & n->m_Flags;
        if (!(f & kValueFlags) && !n->m_NudgeX && !n->m_NudgeY && !n->m_Color) {
            // Flags alone (a box's options, most often): the nine fields
            // before them are empty.
            static constexpr std::string_view kNineEmpty = "[,,,,,,,,,";
            std::memcpy(w, kNineEmpty.data(), kNineEmpty.size());
            w += kNineEmpty.size();
        } else {
            w = value_fields(w, n, f);
        }
        if (n->m_Type == EQ_BOX) {
            int opts = 0;
            if (n->m_Flags & EQF_MIN_ASCENT) opts += 1;
            if (n->m_Flags & EQF_MIN_DESCENT) opts += 2;
            if (n->m_Flags & EQF_UNDERLINE_LINE)
                opts += 4;
            else if (n->m_Flags & EQF_UNDERLINE_FULL)
                opts += 8;
            if (opts) w = Out::write_int(w, opts);
            *w++ = ',';
            if (bk) w = Out::write_int(w, bk);
        } else if (bk) {
            *w++ = ',';
            w = Out::write_int(w, bk);
        }
        *w++ = ']';
        o_.end_write(w);
    }

    // A parameter list "(a,b,...)".
    void params(const qnf::ParamList& l) {
        char* w = o_.begin_write(qnf::ParamList::kMax * (Out::kMaxInt + 1) + 2);
        *w++ = '(';
        for (size_t i = 0; i < l.count; ++i) {
            if (i) *w++ = ',';
            w = Out::write_int(w, l.value[i]);
        }
        *w++ = ')';
        o_.end_write(w);
    }

    // Writes the nodes from first to end (inclusive; null: to the last sibling).
    void objects(CEq* first, CEq* end) {
        for (CEq* n = first; n;) n = object(n, end);
    }

    void box_root(CEq* n) {
        if (!n) return;
        if (n->m_Type == EQ_MULTIBOX || n->m_Type == EQ_ROWBOX)
            multibox(n);
        else if (n->m_Type == EQ_BOX)
            box(n);
    }

    // A node of the other kinds (not a box, template or run): false for a kind
    // the format has no form for.
    [[gnu::noinline]] bool leaf(CEq* n) {
        switch (n->m_Type) {
        case EQ_ACCENT:
            o_ += "\\A";
            attribute(n, kMaskAccent);
            o_ += '(';
            o_.num(n->m_SubType);
            o_ += ',';
            o_.num(n->m_Accent);
            o_ += ')';
            break;
        case EQ_VARIABLE:
            o_ += "\\V";
            attribute(n, kMaskVariable);
            params(qnf::variable_params(n));
            break;
        case EQ_LARGE_SYMBOL:
            o_ += "\\L";
            attribute(n, kMaskLargeOp);
            o_ += '(';
            o_.num(CEqn::eq_symbol_id(n->m_SubType));
            o_ += ',';
            o_.num(n->m_Count);
            o_ += ')';
            break;
        case EQ_WIDE_SYMBOL:
            o_ += "\\VS";
            attribute(n, kMaskWide);
            o_ += '(';
            o_.num(CEqn::eq_symbol_id(n->m_Code));
            o_ += ')';
            break;
        case EQ_INTEGRAL:
            o_ += "\\I";
            attribute(n, kMaskLargeOp);
            o_ += '(';
            o_.num(n->m_SubType);
            o_ += ',';
            o_.num(n->m_IntCount);
            o_ += ')';
            break;
        case EQ_MATHSTRUCT: o_ += "\\MS"; break;
        case EQ_VPHANTOM:
        case EQ_HPHANTOM:
            o_ += n->m_Type == EQ_VPHANTOM ? "\\VP{" : "\\HP{";
            if (n->m_Phantom) objects(n->m_Phantom->m_Child, nullptr);
            o_ += '}';
            break;
        case EQ_ALIGN: o_ += n->m_SubType == 1 ? "\\&" : "&"; break;
        case EQ_TAB: o_ += '#'; break;
        case EQ_SPACE: {
            int kind = static_cast<signed char>(n->m_SubType);
            o_ += "\\SP";
            attribute(n, kMaskSpace);
            o_ += '(';
            o_.num(kind);
            // A user-defined space carries its amount.
            if (kind == EQSPACE_USER) {
                o_ += ',';
                o_.num(static_cast<int32_t>(n->m_Code));
            }
            o_ += ')';
            break;
        }
        case EQ_HFILL: o_ += "\\HF"; break;
        case EQ_MATHSTRUCT_ASCENT: o_ += "\\MSA"; break;
        case EQ_MATHSTRUCT_DESCENT: o_ += "\\MSD"; break;
        case EQ_MATHSTRUCT_H:
            o_ += "\\MSH(";
            o_.num(static_cast<int32_t>(n->m_Code));
            o_ += ')';
            break;
        default: return false;
        }
        return true;
    }

    // The walk of a large tree is bound by memory latency: past its first
    // nodes (those of a small tree are in the cache already) the nodes that
    // come next are asked for early.
    static constexpr size_t kFetchAheadAfter = 256;
    [[gnu::always_inline]] bool far() { return ++walked_ > kFetchAheadAfter; }

    CEq* object(CEq* n, CEq* end) {
        if (!n) return nullptr;
        CEq* next = n->m_Next;
        if (far()) {
            if (next) prefetch_node(next);
            if (n->m_Child) prefetch_node(n->m_Child);
            prefetch_ahead(n, stride_);
        }
        switch (n->m_Type) {
        case EQ_BOX: box(n); break;
        case EQ_MULTIBOX: multibox(n); break;
        case EQ_ROWBOX: rowbox(n); break;
        case EQ_TEMPLATE: templ(n); break;
        case EQ_CHAR: {
            next = character(n, end);
            if (!next) return nullptr;
            break;
        }
        default:
            if (!leaf(n)) return nullptr;
            break;
        }
        if (end && next == end->m_Next) return nullptr;
        return next;
    }

    [[gnu::always_inline]] void box_open(CEq* n) {
        o_ += "\\B";
        attribute(n, kMaskBox);
        o_ += '{';
        if (qn_model::unit_value(n->LineSpaceAbove()) != 0) linespace(1, n->LineSpaceAbove());
        if (qn_model::unit_value(n->LineSpaceBelow()) != 0) linespace(2, n->LineSpaceBelow());
    }

    void box(CEq* n) {
        box_open(n);
        objects(n->m_Child, nullptr);
        o_ += '}';
    }

    void linespace(int which, const HUnit& u) {
        o_ += "\\LS(";
        o_.num(which);
        o_ += ',';
        o_.num(qn_model::unit_kind(u));
        o_ += ',';
        o_.g(qn_model::unit_value(u));
        o_ += ')';
    }

    void multibox_open(CEq* n) {
        o_ += "\\M";
        attribute(n, kMaskMulti);
        o_ += '(';
        o_.num(n->m_AlignH);
        o_ += ',';
        o_.num(n->m_AlignV);
        o_ += "){";
    }

    void multibox(CEq* n) {
        multibox_open(n);
        objects(n->m_Child, nullptr);
        o_ += '}';
    }

    void rowbox(CEq* n) {
        CEq* m = n->m_Parent;
        if (!m || m->m_Type != EQ_TEMPLATE || m->m_SubType != EQTEMP_MATRIX) throw kEqAssertException;
        MATRIX_INFO* mi = m->GetMatrixInfo();
        o_ += "\\R";
        attribute(n, kMaskRow);
        o_ += '(';
        o_.num(mi->m_AlignV);
        o_ += ',';
        // The column's own alignment: the columns of one matrix may differ.
        o_.num(n->m_AlignH);
        o_ += "){";
        objects(n->m_Child, nullptr);
        o_ += '}';
    }

    void matrix_line(const char* cmd, int i, const MATRIX_LINE& l) {
        if (!l.m_Line) return;
        if (l.m_Line->m_Type != EQ_VARIABLE) throw kEqAssertException;
        o_ += cmd;
        o_.num(l.m_Line->m_SubType);
        o_ += ',';
        o_.num(i);
        o_ += ',';
        o_.num(l.m_From);
        o_ += ',';
        o_.num(l.m_To);
        if (l.m_Line->m_Color) {
            o_ += ',';
            o_.num(l.m_Line->m_Color);
        }
        o_ += ')';
    }

    void templ(CEq* n) {
        o_ += "\\T";
        attribute(n, kMaskTemplate);
        params(qnf::template_params(n));
        o_ += '{';
        if (n->m_SubType == EQTEMP_MATRIX) {
            MATRIX_INFO* mi = n->GetMatrixInfo();
            for (int i = 0; i < mi->m_Rows && i < EQ_MATRIX_MAX; ++i) matrix_line("\\HL(", i, mi->m_RowLine[i]);
            for (int i = 0; i < mi->m_Columns && i < EQ_MATRIX_MAX; ++i) matrix_line("\\VL(", i, mi->m_ColLine[i]);
        }
        objects(n->m_Child, nullptr);
        o_ += '}';
    }

    // ---- characters ----

    // Whether the byte after a two-byte character (the next character of the
    // run, or the closing parenthesis) is 128 or more or ends the run.
    bool next_keeps_pair(CEq* q) {
        CEq* n = q->m_Next;
        if (!n || !run_first_ || !joins(run_first_, n, false) || n == run_stop_) return true;
        return ((n->m_Code >> 8) & 0xFF) >= 128;
    }

    static bool same_font(CEq* a, CEq* b) {
        uint32_t f = a->m_Flags;
        if ((f & EQF_FONT) && font_name_view(a) != font_name_view(b)) return false;
        if ((f & EQF_POINT) && qn_model::font_size(a->m_CharInfo) != qn_model::font_size(b->m_CharInfo)) return false;
        if ((f & EQF_FACE) && qn_model::font_face(a->m_CharInfo) != qn_model::font_face(b->m_CharInfo)) return false;
        return true;
    }

    // Whether q may continue the run that first starts.  Every attribute that
    // the run's list gives must hold for q exactly.
    [[gnu::always_inline]] static bool joins(CEq* first, CEq* q, bool unicode) {
        if (q->m_Type != EQ_CHAR || q->m_SubType != first->m_SubType) return false;
        if ((q->m_Flags & EQF_ATTRIBUTE_MASK) != (first->m_Flags & EQF_ATTRIBUTE_MASK)) return false;
        if (q->m_NudgeX != first->m_NudgeX || q->m_NudgeY != first->m_NudgeY) return false;
        if (q->m_Size != first->m_Size || q->m_Style != first->m_Style || q->m_Relation != first->m_Relation)
            return false;
        if (!same_font(first, q)) return false;
        if (q->m_Color != first->m_Color || q->m_BkColor != first->m_BkColor) return false;
        if (q->GetAccentInfo().m_First) return false;
        if (first->m_SubType == EQCHAR_TWOBYTE) {
            if (twobyte_needs_unicode_form(q->m_Code) != unicode) return false;
            return unicode || !q->m_Prev || follows_in_run(q->m_Prev->m_Code, (q->m_Code >> 8) & 0xFF);
        }
        if (first->m_SubType == EQCHAR_ENGLISH) {
            bool high = q->m_Code >= 128 && q->m_Code <= 255;
            if (unicode != high) {
                // A \C run takes high codes as single bytes; a \u run only them.
                if (unicode) return false;
            }
            if (!unicode && needs_unicode_form(q->m_Code, text_run(first))) return false;
            // An escaped ')' that would follow a byte of 128 or more starts a
            // run of its own.
            if (!unicode && q->m_Code == ')' && q->m_Prev && !follows_in_run(q->m_Prev->m_Code, ')')) return false;
        }
        return true;
    }

    // Whether a character whose first byte is `first` may follow, in a run
    // of bytes, the character `previous`.
    static bool follows_in_run(uint32_t previous, uint32_t first) {
        return qn::qnf_run_byte_may_follow(static_cast<unsigned char>(previous & 0xFF),
                                           static_cast<unsigned char>(first));
    }

    // Latin codes that a \C run cannot carry as themselves: the two signs that
    // \C turns into symbols outside text, bytes that would begin a two-byte
    // pair or end the text, and the characters beyond Latin-1, whose two bytes
    // in a run would hold a control byte (and, for č, a line end).  Only the
    // dashes of codes 301, 464 and 465, which no Unicode number names, keep
    // their two bytes.
    static bool needs_unicode_form(uint32_t code, bool text) {
        return (!text && (code == '=' || code == '+')) || code <= 4 ||
               (code >= 256 && code != 301 && code != 464 && code != 465);
    }
    // Whether a run reads back in the text style given by its list, whose
    // signs the loader keeps as characters.
    static bool text_run(const CEq* first) {
        return first->m_Style == EQSTYLE_TEXT && (first->m_Flags & EQF_STYLE);
    }

    // Two-byte characters that a \W run cannot carry as their two bytes (a
    // zero byte, a line end or another control byte, an escaped ')' after a
    // byte of 128 or more: foundation/QnfTwoByteForm.h).  They are written as
    // Unicode numbers, which every reader turns back into the same two-byte
    // characters.
    static bool twobyte_needs_unicode_form(uint32_t code) { return !qn::qnf_two_byte_fits_run(code); }

    // A run of characters, inside the accents of its first.
    [[gnu::always_inline]] CEq* character(CEq* n, CEq* end) {
        if (!n->GetAccentInfo().m_First) return run(n, end);
        return accented(n, end);
    }

    // The accents of the run's first character, each around what follows.
    [[gnu::noinline]] CEq* accented(CEq* n, CEq* end) {
        CEq* local[8];
        std::vector<CEq*> more;
        int count = 0;
        for (CEq* a = n->GetAccentInfo().m_First; a; a = a->m_NextAccent) {
            if (count < 8) {
                local[count] = a;
            } else {
                if (more.empty()) more.assign(local, local + 8);
                more.push_back(a);
            }
            ++count;
        }
        CEq** accents = count <= 8 ? local : more.data();
        for (int i = count - 1; i >= 0; --i) {
            o_ += "\\A";
            attribute(accents[i], kMaskAccent);
            o_ += '(';
            o_.num(accents[i]->m_SubType);
            o_ += ',';
            o_.num(accents[i]->m_Accent);
            o_ += "){";
        }
        CEq* next = run(n, end);
        for (int i = 0; i < count; ++i) o_ += '}';
        return next;
    }

    [[gnu::noinline]] CEq* run(CEq* first, CEq* end) {
        CEq* stop = end ? end->m_Next : nullptr;
        bool unicode = false;
        switch (first->m_SubType) {
        case EQCHAR_ENGLISH:
            unicode = (first->m_Code >= 128 && first->m_Code <= 255) || needs_unicode_form(first->m_Code, text_run(first));
            o_ += unicode ? "\\u" : "\\C";
            attribute(first, kMaskChar);
            break;
        case EQCHAR_TWOBYTE:
            unicode = twobyte_needs_unicode_form(first->m_Code);
            o_ += unicode ? "\\u" : "\\W";
            attribute(first, kMaskChar);
            break;
        case EQCHAR_SYMBOL:
            o_ += "\\S";
            attribute(first, kMaskSymbol);
            break;
        default: return nullptr;
        }
        o_ += '(';
        run_first_ = first;
        run_stop_ = stop;
        // The loader finds function names in a run whose style is left to
        // the editor: letters that are no function's name in the tree must
        // not make one in the run.  (A run with attributes of its own keeps
        // the function names the loader gives it: their letters are not
        // told apart in the tree.)
        names_ = autoNames_ && first->m_SubType == EQCHAR_ENGLISH && !unicode && !(first->m_Flags & EQF_ATTRIBUTE_MASK);
        word_length_ = word_index_ = 0;
        CEq* q = first;
        bool firstChar = true;
        for (; q; q = q->m_Next) {
            if (far()) {
                if (q->m_Next) prefetch_node(q->m_Next);
                prefetch_ahead(q, stride_);
            }
            if (!firstChar) {
                if (q == stop) {
                    o_ += ')';
                    return nullptr;
                }
                if (!joins(first, q, unicode)) break;
            }
            if (names_ && !word_reads_back(q, first, unicode)) break;
            put_char(q, unicode, firstChar);
            firstChar = false;
        }
        o_ += ')';
        if (q == stop && stop) return nullptr;
        return q;
    }

    // The loader finds function names in the letters of a run's parameter
    // (names are letters only, so each word of letters is read by itself):
    // one name at a time from the left, the longest at each place.  A word of
    // the tree is planned when its first letter is written: where the
    // loader would read a name the tree does not have (a variable "cost" in
    // a subscript read as cos and t, "sin" and a variable h read as sinh),
    // the run breaks, so that the word reads back as it is.
    static constexpr size_t kWordMax = 64;
    static bool is_ascii_letter(const CEq* q) {
        const uint32_t c = q->m_Code;
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    // Whether the loader, reading word_[from, to) as one parameter, finds
    // no name there that the tree does not have.
    bool segment_reads_back(const char* text, size_t from, size_t to) const {
        for (size_t i = from; i < to;) {
            long pos = 0, len = 0;
            if (qn_model::eq_is_function_str(text + i, to - i, pos, len) && len > 0 &&
                static_cast<size_t>(len) <= to - i) {
                for (size_t k = i; k < i + static_cast<size_t>(len); ++k)
                    if (word_[k]->m_FuncIdx != pos) return false;
                i += static_cast<size_t>(len);
                continue;
            }
            ++i;
        }
        return true;
    }
    // The length of the shortest function name: a shorter word holds none.
    static size_t shortest_name() {
        static const size_t shortest = [] {
            const qn_model::FunctionList& names = qn_model::function_list();
            size_t n = SIZE_MAX;
            for (int i = 0; i < names.count; ++i) n = std::min<size_t>(n, names.lengths[i]);
            return n;
        }();
        return shortest;
    }
    // Plans the word that starts at q in the run that `first` starts: its
    // letters, and before which of them the run breaks.
    void plan_word(CEq* q, CEq* first, bool unicode) {
        word_length_ = 0;
        word_index_ = 0;
        for (CEq* n = q; n && n != run_stop_ && word_length_ < kWordMax && is_ascii_letter(n); n = n->m_Next) {
            if (n != q && !joins(first, n, unicode)) break;
            word_[word_length_++] = n;
        }
        // A word shorter than every name (a single letter, most often) holds
        // none, and the run goes on through it.
        if (word_length_ < shortest_name()) {
            std::fill_n(cut_, word_length_, false);
            return;
        }
        char text[kWordMax];
        for (size_t i = 0; i < word_length_; ++i) {
            text[i] = static_cast<char>(word_[i]->m_Code);
            cut_[i] = false;
        }
        for (size_t i = 0; i < word_length_;) {
            long pos = 0, len = 0;
            const bool name = qn_model::eq_is_function_str(text + i, word_length_ - i, pos, len) && len > 0;
            const int32_t own = word_[i]->m_FuncIdx;
            if (own < 0 || own >= qn_model::function_list().count) {
                // A letter of no name where the loader would begin one: the
                // run breaks after it.
                if (name && i + 1 < word_length_) cut_[i + 1] = true;
                ++i;
                continue;
            }
            // The letters of the tree's name, and a break after them where
            // the loader would read a longer one.
            size_t end = i + 1;
            while (end < word_length_ && word_[end]->m_FuncIdx == own) ++end;
            const size_t nameLength = std::strlen(qn_model::function_list().names[own]);
            if (end - i > nameLength) end = i + nameLength;
            if (name && static_cast<size_t>(len) > end - i && end < word_length_) cut_[end] = true;
            i = end;
        }
        // Each part read as the loader reads it; where the plan falls short,
        // every letter goes alone (no name is one letter).
        size_t a = 0;
        bool fine = true;
        for (size_t b = 1; b <= word_length_ && fine; ++b)
            if (b == word_length_ || cut_[b]) {
                fine = segment_reads_back(text, a, b);
                a = b;
            }
        if (!fine)
            for (size_t i = 1; i < word_length_; ++i) cut_[i] = true;
    }
    // Whether q may go into the run that `first` starts.
    bool word_reads_back(CEq* q, CEq* first, bool unicode) {
        if (!is_ascii_letter(q)) {
            word_length_ = word_index_ = 0;
            return true;
        }
        if (word_index_ >= word_length_ || word_[word_index_] != q) plan_word(q, first, unicode);
        if (q != first && cut_[word_index_]) return false;
        ++word_index_;
        return true;
    }

    void put_char(CEq* q, bool unicode, bool firstChar) {
        uint32_t code = q->m_Code;
        switch (q->m_SubType) {
        case EQCHAR_ENGLISH:
            if (unicode) {
                if (!firstChar) o_ += ',';
                o_.num(code <= 255 ? qnf::mac_roman_to_unicode(static_cast<uint8_t>(code)) : code);
            } else {
                if (code & 0xFF00) o_ += static_cast<char>((code >> 8) & 0xFF);
                unsigned char low = static_cast<unsigned char>(code & 0xFF);
                if (qnf::is_reserved(low)) o_ += '\\';
                o_ += static_cast<char>(low);
            }
            break;
        case EQCHAR_TWOBYTE: {
            if (unicode) {
                if (!firstChar) o_ += ',';
                o_.num(code & 0xFFFF);
                break;
            }
            unsigned char hi = static_cast<unsigned char>((code >> 8) & 0xFF);
            unsigned char lo = static_cast<unsigned char>(code & 0xFF);
            if (qnf::is_reserved(hi)) o_ += '\\';
            o_ += static_cast<char>(hi);
            // After a lead byte of 128 or more, a backslash or brace stands bare
            // when the next byte keeps the pair whole (a lead byte or the end of
            // the run); every other reserved byte is escaped.
            bool bare = hi >= 128 && (lo == '\\' || lo == '{' || lo == '}') && next_keeps_pair(q);
            if (!bare && qnf::is_reserved(lo)) o_ += '\\';
            o_ += static_cast<char>(lo);
            break;
        }
        case EQCHAR_SYMBOL:
            if (!firstChar) o_ += ',';
            o_.num(CEqn::eq_symbol_id(code));
            break;
        }
    }

private:
    Out o_;
    const size_t stride_ = eq_node_size();
    // Nodes and characters walked so far (a count that cannot wrap).
    size_t walked_ = 0;
    CEq* run_first_ = nullptr;
    CEq* run_stop_ = nullptr;
    bool names_ = false;
    // Whether the loader finds function names in runs whose style is left to the editor.
    const bool autoNames_ = (qn_model::prefs().autoApplyStyle & 0x1) != 0;
    // The word planned: only its first word_length_ places are read.
    CEq* word_[kWordMax];
    bool cut_[kWordMax];
    size_t word_length_ = 0;
    size_t word_index_ = 0;
};

void put_name_line(std::string& o, const char* cmd, int index, const std::string& name) {
    o += cmd;
    put_int(o, index);
    o += ',';
    qnf::put_escaped(o, name);
    o += ")\r";
}

void put_arrow(std::string& o, const char* cmd, const GLYPH& g) {
    o += cmd;
    put_int(o, g.m_PointCount);
    o += ',';
    put_int(o, g.m_Ratio);
    o += ',';
    put_int(o, g.m_Width);
    o += ',';
    put_int(o, g.m_Height);
    // Every point of the table, whatever the count: readers take the line
    // only whole, and a head of fewer points would else come back as the
    // default one.
    for (unsigned i = 0; i < unsigned(EQ_ARROW_POINTS); ++i) {
        const GLYPH_POINT p = g.m_Points ? g.m_Points[i] : GLYPH_POINT{};
        o += ',';
        put_int(o, p.x);
        o += ',';
        put_int(o, p.y);
    }
    o += ")\r";
}

// An int as printf's "%*d" (pad ' ') or "%0*d" (pad '0') writes it at the
// width: at most the width and 11 bytes.
[[gnu::noinline]] char* write_padded_general(char* w, int v, size_t width, char pad) {
    char digits[16];
    const long long x = v;
    const auto r = std::to_chars(digits, digits + sizeof digits, x < 0 ? -x : x);
    const size_t length = size_t(r.ptr - digits) + (x < 0 ? 1 : 0);
    const size_t fill = width > length ? width - length : 0;
    if (pad != '0') w = std::fill_n(w, fill, pad);
    if (x < 0) *w++ = '-';
    if (pad == '0') w = std::fill_n(w, fill, '0');
    return std::copy(digits, r.ptr, w);
}

[[gnu::always_inline]] inline char* write_padded(char* w, int v, size_t width, char pad) {
    // The times of day and years of four digits, digit by digit.
    if (width == 2 && pad == '0' && v >= 0 && v < 100) {
        w[0] = static_cast<char>('0' + v / 10);
        w[1] = static_cast<char>('0' + v % 10);
        return w + 2;
    }
    if (width == 4 && v >= 1000 && v < 10000) {
        w[0] = static_cast<char>('0' + v / 1000);
        w[1] = static_cast<char>('0' + v / 100 % 10);
        w[2] = static_cast<char>('0' + v / 10 % 10);
        w[3] = static_cast<char>('0' + v % 10);
        return w + 4;
    }
    return write_padded_general(w, v, width, pad);
}

// The longest title written: its first 255 printable characters.
constexpr size_t kTitleMax = 255;

// What the information block is written from: the text's form and, but in
// the compact form, the title, the date and the window's frame.
struct InformationFields {
    bool compact = false;
    std::optional<std::string> title;
    int month = 1, day = 1, year = 1970, hour = 0, minute = 0, second = 0;
    std::optional<qn_model::ModelHooks::Frame> frame;
};

// Appends the information block written from `info` (kept out of line, so
// that the run writer's tests stay inline in the save's hot loop).
[[gnu::noinline]] void write_information(Out& o, const InformationFields& info) {
    o += "\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r";
    if (!info.compact) {
        if (info.title) {
            o += "\\TITLE(";
            // The title's UTF-8 without control characters, cut to its limit
            // between characters; each reserved character escaped.
            std::string kept;
            for (const char c : *info.title)
                if (static_cast<unsigned char>(c) >= 32) kept += c;
            kept = qn::cutUtf8(kept, kTitleMax);
            char* w = o.begin_write(2 * kTitleMax);
            for (const char c : kept) {
                if (qnf::is_reserved(static_cast<unsigned char>(c))) *w++ = '\\';
                *w++ = c;
            }
            o.end_write(w);
            o += ")\r";
        } else {
            o += "\\TITLE(Quillnote Document)\r";
        }
    }
    // The version is always written: without it a reader takes the text for
    // version 0 and misreads the order of the style rows.
    o += "\\VERSION(7, 2, 1)\r";
    if (!info.compact) {
        // "\DATE(%d, %d, %4d, %02d:%02d:%02d)": six numbers of at most 11
        // characters (the padded ones no wider), the text between them.
        char* w = o.begin_write(6 * 12 + 32);
        w = Out::write_literal(w, "\\DATE(");
        w = Out::write_int(w, info.month);
        w = Out::write_literal(w, ", ");
        w = Out::write_int(w, info.day);
        w = Out::write_literal(w, ", ");
        w = write_padded(w, info.year, 4, ' ');
        w = Out::write_literal(w, ", ");
        w = write_padded(w, info.hour, 2, '0');
        *w++ = ':';
        w = write_padded(w, info.minute, 2, '0');
        *w++ = ':';
        w = write_padded(w, info.second, 2, '0');
        w = Out::write_literal(w, ")\r");
        o.end_write(w);
        if (info.frame) {
            o += "\\WINLOC(";
            o.num(info.frame->top);
            o += ',';
            o.num(info.frame->left);
            o += ',';
            o.num(info.frame->bottom);
            o += ',';
            o.num(info.frame->right);
            o += ")\r";
        }
        o += "\\EXPLAIN()\r";
    }
    o += "}\r\r";
}

// Appends the information block: the title, the date and the frame asked
// for in that order.
void put_information(Out& o, const QNF_WINDOW* window = nullptr) {
    const qn_model::ModelHooks& h = hooks();
    InformationFields info;
    info.compact = CEqn::gUseQNFannoCompact;
    if (!info.compact) {
        if (window)
            info.title = window->title;
        else if (h.frontWindowTitle)
            info.title = h.frontWindowTitle();
        if (h.localTime) {
            h.localTime(info.month, info.day, info.year, info.hour, info.minute, info.second);
        } else {
            // The clock's reading broken down once a second: texts written
            // one after another mostly fall in the same second.
            struct LastSecond {
                bool valid = false;
                std::time_t at = 0;
                std::tm tm{};
            };
            thread_local LastSecond last;
            const std::time_t now = std::time(nullptr);
            if (!last.valid || last.at != now) {
                last.valid = false;
                last.tm = std::tm{};
                localtime_r(&now, &last.tm);
                last.at = now;
                last.valid = true;
            }
            const std::tm& tm = last.tm;
            info.month = tm.tm_mon + 1;
            info.day = tm.tm_mday;
            info.year = tm.tm_year + 1900;
            info.hour = tm.tm_hour;
            info.minute = tm.tm_min;
            info.second = tm.tm_sec;
        }
        if (window) {
            if (window->hasFrame)
                info.frame = qn_model::ModelHooks::Frame{window->top, window->left, window->bottom, window->right};
        } else if (h.frontWindowFrame) {
            info.frame = h.frontWindowFrame();
        }
    }
    write_information(o, info);
}

} // namespace

bool CEqn::eq_save_is_reserved_symbol(short code) {
    return code >= 0 && code < 256 && qnf::is_reserved(static_cast<unsigned char>(code));
}

int CEqn::eq_save_information(HString& out) {
    qnf::LeasedBlock b;
    {
        Out o(*b);
        put_information(o);
    }
    qn_model::hstring_append(out, b->view());
    return 1;
}

namespace {

// The lines of the settings block made from the equation's own tables: the
// style set's name, the styles, sizes, spacing, gaps, root, fonts and arrows.
void put_table_lines(std::string& o, CEqn& e, bool shortNames, const std::string& styleSetName) {
    o += "\\SSNAME(";
    qnf::put_escaped(o, styleSetName);
    o += ")\r";
    STYLE_TABLE stored[EQ_STYLE_ROWS];
    std::memcpy(stored, e.m_EqDefineStyleTbl, sizeof stored);
    ConvertToOldStyleTableOrderForSaving(stored);
    for (int i = 0; i < EQ_STYLE_ROWS; ++i) {
        o += shortNames ? "\\st(" : "\\STYLE(";
        put_int(o, i);
        o += ',';
        if (i > 32) {
            o += ",0)\r";
            continue;
        }
        std::string name = pstr_get(stored[i].m_FontName);
        int16_t face = stored[i].m_Face;
        if (name.compare(0, 2, "QN") == 0 && hooks().isOpenTypeFont && hooks().isOpenTypeFont(name) &&
            hooks().simplifyOTFName) {
            int16_t f = face;
            if (hooks().simplifyOTFName(name, f)) face = f;
        }
        qnf::put_escaped(o, name);
        o += ", ";
        int code = face;
        if (code != 1 && code != 2 && code != 3 && code != 129 && code != 131) code = 0;
        put_int(o, code);
        o += ")\r";
    }
    for (int i = 0; i < EQ_SIZE_ENTRIES; ++i)
        qnf::put_unit_line(o, shortNames ? "\\sz(" : "\\SIZE(", i, e.m_EqDefineSizeTbl[i]);
    for (int i = 0; i < EQ_SPACE_ENTRIES; ++i)
        qnf::put_unit_line(o, shortNames ? "\\sp(" : "\\SPACING(", i, e.m_EqDefineSpaceTbl[i]);
    for (int r = 0; r < EQ_GAP_ROWS; ++r) qnf::put_gap_line(o, r, e.m_EqRelationTbl[r], EQ_GAP_COLUMNS);
    double s[5];
    for (int i = 0; i < 5; ++i) s[i] = qn_model::unit_value(e.m_EqDefineSpaceTbl[76 + i]);
    double root[5] = {s[2] / 100, (s[2] + s[3] + s[4]) / 100, (s[2] + s[3]) / 100, s[0] / 100, s[1] / 100};
    o += "\\ROOT(";
    for (int i = 0; i < 5; ++i) {
        if (i) o += ',';
        qnf::put_fixed(o, root[i], 3);
    }
    o += ")\r";
    for (int i = 0; i < EQ_FONT_SLOTS; ++i)
        put_name_line(o, shortNames ? "\\mf(" : "\\QNFONTS(", i, pstr_get(e.m_EqFontTbl[i]));
    put_arrow(o, shortNames ? "\\al(" : "\\ARROWLEFT(", e.m_LeftArrowGlyph);
    put_arrow(o, shortNames ? "\\ar(" : "\\ARROWRIGHT(", e.m_RightArrowGlyph);
}

// What the table lines are made from, besides the font hooks: the raw tables
// (a byte no line shows may differ, and only costs a fresh writing), the
// style set's name and the command names' form.
struct ArrowKey {
    uint16_t count = 0;
    uint16_t ratio = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool points = false;
    GLYPH_POINT point[EQ_ARROW_POINTS] = {};

    static unsigned written(const GLYPH&) { return unsigned(EQ_ARROW_POINTS); }
    void take(const GLYPH& g) {
        count = g.m_PointCount;
        ratio = g.m_Ratio;
        width = g.m_Width;
        height = g.m_Height;
        points = g.m_Points != nullptr;
        if (points) std::memcpy(point, g.m_Points, written(g) * sizeof(GLYPH_POINT));
    }
    bool same(const GLYPH& g) const {
        return count == g.m_PointCount && ratio == g.m_Ratio && width == g.m_Width && height == g.m_Height &&
               points == (g.m_Points != nullptr) &&
               (!points || std::memcmp(point, g.m_Points, written(g) * sizeof(GLYPH_POINT)) == 0);
    }
};

// The five tables of an equation the lines are made from, in the order the
// equation holds them: where they lie end to end there, one comparison
// covers them all.
struct TableSpan {
    size_t offset;
    size_t size;
    const void* (*in)(const CEqn&);
};
constexpr TableSpan kTables[] = {
    {0, sizeof CEqn::m_EqRelationTbl, [](const CEqn& e) -> const void* { return e.m_EqRelationTbl; }},
    {sizeof CEqn::m_EqRelationTbl, sizeof CEqn::m_EqFontTbl, [](const CEqn& e) -> const void* { return e.m_EqFontTbl; }},
    {sizeof CEqn::m_EqRelationTbl + sizeof CEqn::m_EqFontTbl, sizeof CEqn::m_EqDefineStyleTbl,
     [](const CEqn& e) -> const void* { return e.m_EqDefineStyleTbl; }},
    {sizeof CEqn::m_EqRelationTbl + sizeof CEqn::m_EqFontTbl + sizeof CEqn::m_EqDefineStyleTbl,
     sizeof CEqn::m_EqDefineSizeTbl, [](const CEqn& e) -> const void* { return e.m_EqDefineSizeTbl; }},
    {sizeof CEqn::m_EqRelationTbl + sizeof CEqn::m_EqFontTbl + sizeof CEqn::m_EqDefineStyleTbl +
         sizeof CEqn::m_EqDefineSizeTbl,
     sizeof CEqn::m_EqDefineSpaceTbl, [](const CEqn& e) -> const void* { return e.m_EqDefineSpaceTbl; }},
};
constexpr size_t kTableBytes = kTables[4].offset + kTables[4].size;

// Whether the equation's tables lie end to end, from its gap table on.
bool tables_end_to_end(const CEqn& e) {
    const char* start = static_cast<const char*>(kTables[0].in(e));
    for (const TableSpan& t : kTables)
        if (static_cast<const char*>(t.in(e)) != start + t.offset) return false;
    return true;
}

struct TableKey {
    bool shortNames = false;
    std::string styleSetName;
    char tables[kTableBytes];
    ArrowKey left;
    ArrowKey right;

    void take(const CEqn& e, bool shortForm, const std::string& name) {
        shortNames = shortForm;
        styleSetName = name;
        for (const TableSpan& t : kTables) std::memcpy(tables + t.offset, t.in(e), t.size);
        left.take(e.m_LeftArrowGlyph);
        right.take(e.m_RightArrowGlyph);
    }
    bool same_tables(const CEqn& e) const {
        if (tables_end_to_end(e)) return std::memcmp(tables, kTables[0].in(e), kTableBytes) == 0;
        for (const TableSpan& t : kTables)
            if (std::memcmp(tables + t.offset, t.in(e), t.size) != 0) return false;
        return true;
    }
    bool same(const CEqn& e, bool shortForm, const std::string& name) const {
        return shortNames == shortForm && styleSetName == name && left.same(e.m_LeftArrowGlyph) &&
               right.same(e.m_RightArrowGlyph) && same_tables(e);
    }
};

// The table lines of the last equation saved on this thread: equations loaded
// with the same settings have the same lines, and writing them is most of the
// work of saving a small equation.  Reused only while the tables' bytes, the
// style set's name, the command names' form and the font hooks (their
// functions and generation) are all the same; one text a thread.
struct TableLinesMemo {
    bool valid = false;
    TableKey key;
    qn_model::FontHookState fonts;
    const std::type_info* simplify = nullptr;
    std::string text;
};

// The table lines of the equation's settings: the kept text when it holds
// them, else a fresh writing (kept for the next save when it may be).  The
// text stays as it is until the next save on this thread.
std::string_view table_lines(CEqn& e, bool shortNames) {
    const qn_model::ModelHooks& h = hooks();
    const std::string styleSetName = h.styleSetName ? h.styleSetName() : std::string();
    TableLinesMemo& memo = qn::ThreadOwn<TableLinesMemo>();
    thread_local std::string unkept;
    qn_model::FontHookState fonts;
    const bool keepable = qn_model::font_hook_state(fonts);
    const std::type_info* simplify = &h.simplifyOTFName.target_type();
    if (keepable && memo.valid && memo.fonts == fonts && *memo.simplify == *simplify &&
        memo.key.same(e, shortNames, styleSetName))
        return memo.text;
    // Written apart from the kept text, which a hook that saves while the
    // lines are written may use.
    std::string lines;
    put_table_lines(lines, e, shortNames, styleSetName);
    // Kept only when the font hooks did not move on while the lines were written.
    qn_model::FontHookState after;
    if (!keepable || !qn_model::font_hook_state(after) || !(after == fonts)) {
        unkept.swap(lines);
        return unkept;
    }
    memo.valid = false;
    memo.key.take(e, shortNames, styleSetName);
    memo.text.swap(lines);
    memo.fonts = fonts;
    memo.simplify = simplify;
    memo.valid = true;
    return memo.text;
}

// The settings block is written but for its table lines, which go at `at`
// of the text written (the caller puts them there).
struct SettingsTables {
    size_t at = 0;
    std::string_view text;
};

// Appends the settings block but its table lines.
SettingsTables put_settings(Out& o, CEqn& e, EQCOLOR_SAVEMODE mode, const EQSELECTION* selection = nullptr) {
    o += "\\SETTING\r{\r";
    const bool compact = CEqn::gUseQNFannoCompact;
    const bool shortNames = prefs().compactQNF != 0;
    SettingsTables tables;
    tables.at = o.size();
    for (const auto& f : font_tree().byName) {
        if (f.first.empty()) continue;
        o += "\\FONT(";
        o.num(f.second);
        o += ',';
        o.escaped(f.first);
        o += ")\r";
    }
    if (mode != EQCOLOR_SAVE_NONE && e.m_ColorTable) {
        for (unsigned i = 0; i < e.m_ColorTable->getUsedCount(); ++i) {
            if (mode == EQCOLOR_SAVE_SELECTION && hooks().colorUsedInSelection &&
                !hooks().colorUsedInSelection(e, selection, i))
                continue;
            if (mode == EQCOLOR_SAVE_DOCUMENT && hooks().colorUsedInDocument &&
                !hooks().colorUsedInDocument(e, nullptr, i))
                continue;
            COLOR_UNIT c;
            if (e.m_ColorTable->getByIndex(i, &c) != 0) continue;
            const std::string_view name(reinterpret_cast<const char*>(c.name + 1),
                                        std::min<size_t>(c.name[0], sizeof c.name - 1));
            // Seven numbers, the name escaped and the text between them.
            char* w = o.begin_write(7 * Out::kMaxInt + 2 * name.size() + 16);
            w = Out::write_literal(w, "\\CLR(");
            w = Out::write_int(w, c.uid);
            *w++ = ',';
            w = Out::write_escaped(w, name);
            *w++ = ',';
            w = Out::write_int(w, c.model);
            *w++ = ',';
            w = Out::write_int(w, c.kind);
            for (int k = 0; k < 4; ++k) {
                *w++ = ',';
                w = Out::write_int(w, c.components[k]);
            }
            *w++ = ',';
            o.end_write(w);
            o.fixed(c.strength, 1);
            w = o.begin_write(Out::kMaxInt + 8);
            *w++ = ',';
            w = Out::write_int(w, c.overprint);
            w = Out::write_literal(w, ")\r");
            o.end_write(w);
        }
        char* w = o.begin_write(Out::kMaxInt + 16);
        w = Out::write_literal(w, "\\BKCLR(");
        w = Out::write_int(w, e.m_EqBkColor);
        w = Out::write_literal(w, ")\r");
        o.end_write(w);
    }
    // Five numbers and the text around them.
    char* w = o.begin_write(5 * Out::kMaxInt + 64);
    if (!compact) {
        w = Out::write_literal(w, "\\SUM(");
        w = Out::write_int(w, e.m_SumSymbolIdx);
        w = Out::write_literal(w, ")\r\\INT(");
        w = Out::write_int(w, e.m_IntSymbolIdx);
        w = Out::write_literal(w, ")\r\\SHOWBASE(");
        w = Out::write_int(w, e.m_ShowBase);
        w = Out::write_literal(w, ")\r\\VECACC(");
        w = Out::write_int(w, e.m_UseGlyphVectorAccent);
        w = Out::write_literal(w, ")\r");
    }
    w = Out::write_literal(w, "\\NOUCVAR(");
    w = Out::write_int(w, e.m_noUCVariableForWord);
    w = Out::write_literal(w, ")\r}\r\r");
    o.end_write(w);
    // The table lines last: nothing runs between their writing and their use.
    if (!compact) tables.text = table_lines(e, shortNames);
    return tables;
}

// A text whose head (information and settings but their table lines) is
// `head`, followed by `content`.
std::string joined(std::string_view head, const SettingsTables& tables, std::string_view content) {
    std::string all;
    all.reserve(head.size() + tables.text.size() + content.size());
    all.append(head.substr(0, tables.at));
    all.append(tables.text);
    all.append(head.substr(tables.at));
    all.append(content);
    return all;
}

// The head of a text written after its content in one block: information
// and settings, the table lines' place counted from the head's start.
std::string_view put_head_after(OutBlock& b, SettingsTables& tables, CEqn& e, const QNF_WINDOW* window,
                                EQCOLOR_SAVEMODE mode, const EQSELECTION* selection) {
    const size_t start = b.size();
    {
        Out o(b);
        put_information(o, window);
        tables = put_settings(o, e, mode, selection);
    }
    tables.at -= start;
    return b.view().substr(start);
}

} // namespace

int CEqn::eq_save_setting(HString& out, EQCOLOR_SAVEMODE mode) {
    qnf::LeasedBlock b;
    SettingsTables tables;
    {
        Out o(*b);
        tables = put_settings(o, *this, mode);
    }
    qn_model::hstring_append(out, joined(b->view(), tables, {}));
    return 1;
}

int CEqn::eq_save_content(HString& out) {
    qnf::LeasedBlock b;
    {
        Writer w(*b);
        w.put("\\CONTENT\r{\r");
        w.box_root(m_Root);
        w.put("\r}\r");
    }
    qn_model::hstring_append(out, b->view());
    return 1;
}

namespace {
// The content part of a whole text, its fonts numbered from the first in the
// font tree, which it leaves filled for the settings that name them.
void content_text(CEq* root, OutBlock& out) {
    FontTree& fonts = font_tree();
    fonts.clear();
    try {
        Writer w(out);
        w.put("\\CONTENT\r{\r");
        w.box_root(root);
        w.put("\r}\r");
    } catch (...) {
        fonts.clear();
        throw;
    }
}
} // namespace

std::string CEqn::eq_save_content_text() {
    qnf::LeasedBlock content;
    content_text(m_Root, *content);
    font_tree().clear();
    return std::string(content->view());
}

std::string CEqn::eq_save_all_text(const QNF_WINDOW* window) {
    FontTree& fonts = font_tree();
    // The content first: it numbers the fonts that the settings list.
    qnf::LeasedBlock b;
    content_text(m_Root, *b);
    const size_t contentSize = b->size();
    SettingsTables tables;
    const std::string_view head = put_head_after(*b, tables, *this, window, EQCOLOR_SAVE_ALL, nullptr);
    fonts.clear();
    return joined(head, tables, b->view().substr(0, contentSize));
}

int CEqn::eq_save_all(HString& out) {
    qn_model::hstring_append(out, eq_save_all_text());
    return 1;
}

bool CEqn::ed_block_to_export(HString& out, const EQSELECTION& sel) {
    if (!sel.block || !sel.startBox || !sel.endBox) return false;
    if (sel.caretPrev && sel.caretPrev->m_Parent &&
        (sel.caretPrev->m_Parent->m_Type == EQ_TEMPLATE || sel.caretPrev->m_Parent->m_Type == EQ_CHAR))
        return false;
    if (sel.startBox == sel.endBox && !sel.startBox->m_Child) return false;

    FontTree& fonts = font_tree();
    fonts.clear();
    qnf::LeasedBlock c;
    {
        Writer w(*c);
        w.put("\\CONTENT\r{\r");
        CEq* sb = sel.startBox;
        if (sb->m_Type == EQ_MULTIBOX) {
            w.multibox(sb);
        } else if (sb == sel.endBox) {
            w.box_open(sb);
            CEq* a = sel.startPos;
            CEq* b = sel.endPos;
            if (!a && !b) {
                w.objects(sb->m_Child, nullptr);
            } else if (!a) {
                w.objects(sb->m_Child, b);
            } else if (!b) {
                w.objects(sb->m_Child, a);
            } else if (sel.startIndex != sel.endIndex) {
                CEq* lo = sel.startIndex < sel.endIndex ? a : b;
                CEq* hi = lo == a ? b : a;
                if (lo->m_Next) w.objects(lo->m_Next, hi);
            }
            w.put('}');
        } else {
            bool startFirst = sel.startLine <= sel.endLine;
            CEq* F = startFirst ? sel.startBox : sel.endBox;
            CEq* L = startFirst ? sel.endBox : sel.startBox;
            CEq* fPos = startFirst ? sel.startPos : sel.endPos;
            CEq* lPos = startFirst ? sel.endPos : sel.startPos;
            int parts = (F->m_Child ? 1 : 0) + (lPos ? 1 : 0);
            for (CEq* l = F->m_Next; l && l != L; l = l->m_Next) ++parts;
            CEq* mb = F->m_Parent;
            if (parts >= 2 && mb) w.multibox_open(mb);
            if (F->m_Child) {
                w.box_open(F);
                CEq* from = fPos ? fPos->m_Next : F->m_Child;
                if (from) w.objects(from, nullptr);
                w.put('}');
            }
            for (CEq* l = F->m_Next; l && l != L; l = l->m_Next) w.object(l, l);
            if (lPos) {
                w.box_open(L);
                w.objects(L->m_Child, lPos);
                w.put('}');
            }
            if (parts >= 2 && mb) w.put('}');
        }
        w.put("\r}\r");
    }
    const size_t contentSize = c->size();
    SettingsTables tables;
    const std::string_view head = put_head_after(*c, tables, *this, nullptr, EQCOLOR_SAVE_SELECTION, &sel);
    const std::string all = joined(head, tables, c->view().substr(0, contentSize));
    fonts.clear();
    qn_model::hstring_append(out, all);
    return true;
}

void CEqn::ConvertTextToContent(std::string_view text, HString& out) {
    if (text.empty()) return;
    const bool twoByte = hooks().twoByteScript && hooks().twoByteScript() && hooks().isTwoByteLead;
    const bool multiLine = text.find_first_of("\r\n") != std::string_view::npos;
    std::string o = multiLine ? "\\CONTENT\r{\r\\M(0,0){\\B{" : "\\CONTENT\r{\r\\B{";
    int open = 0; // 0 none, 1 a \C run, 2 a \W run, 3 a \u run
    auto close = [&] {
        if (open) o += ')';
        open = 0;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\t' || c == ' ') {
            close();
            o += "\\SP(5)";
            continue;
        }
        if (c == '\r' || c == '\n') {
            close();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            o += "}\\B{";
            continue;
        }
        const bool lead = twoByte && i + 1 < text.size() && hooks().isTwoByteLead(text.data(), text.size(), i);
        if (lead) {
            if (open != 2) {
                close();
                o += "\\W(";
                open = 2;
            }
            unsigned char second = static_cast<unsigned char>(text[i + 1]);
            if (qnf::is_reserved(c)) o += '\\';
            o += static_cast<char>(c);
            if (qnf::is_reserved(second)) o += '\\';
            o += static_cast<char>(second);
            ++i;
            continue;
        }
        if (c == 0) continue;
        if (c >= 0x80) {
            // The text is UTF-8: a character beyond ASCII goes as its Unicode
            // number, which the reader makes a Mac Roman or a two-byte
            // character (its bytes in a \C run would read as Mac Roman ones).
            size_t at = i;
            const char32_t u = qn::decodeUtf8(text, at);
            i = at - 1;
            if (open == 3) {
                o += ',';
            } else {
                close();
                o += "\\u(";
                open = 3;
            }
            o += std::to_string(static_cast<unsigned long>(u));
            continue;
        }
        if (open != 1) {
            close();
            o += "\\C(";
            open = 1;
        }
        if (qnf::is_reserved(c)) o += '\\';
        o += static_cast<char>(c);
    }
    close();
    o += multiLine ? "}}\r}\r" : "}\r}\r";
    qn_model::hstring_append(out, o);
}
