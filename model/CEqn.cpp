// The equation object: construction, contents, view rate and lengths,
// rectangles and the find functions.
#include "model/CEqn.h"
#include "model/SpaceWidths.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/ThreadOwn.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "model/SymbolTable.h"

using qn_model::hooks;
using qn_model::prefs;

bool CEqn::m_Only_One_Flag = false;

CColorTable& CEqn::UserDefinedColorTable() {
    static CColorTable table;
    return table;
}

EQSIZE CEqn::eq_size_script(EQSIZE level) {
    switch (level) {
    case EQSIZE_FULL: return EQSIZE_SUB;
    case EQSIZE_SUB: return EQSIZE_SUBSUB;
    case EQSIZE_SUBSUB: return EQSIZE_SUBSUBSUB;
    case EQSIZE_SYMBOL: return EQSIZE_SUBSYMBOL;
    case EQSIZE_INTEGRAL: return EQSIZE_SUBINTEGRAL;
    default: return level;
    }
}

EQSIZE CEqn::eq_size_symbol(EQSIZE level) {
    switch (level) {
    case EQSIZE_FULL: return EQSIZE_SYMBOL;
    case EQSIZE_SUB:
    case EQSIZE_SUBSUB: return EQSIZE_SUBSYMBOL;
    default: return level;
    }
}

void CEqn::eq_calc_all() {
    m_LaidOutRoot = nullptr;
    m_LaidOutRate = 0;
    if (hooks().layoutAll) {
        hooks().layoutAll(*this);
        m_LaidOutRoot = m_Root;
        m_LaidOutRate = m_ViewRate;
    }
    if (hooks().updateSizeInfo) hooks().updateSizeInfo();
}

bool CEqn::eq_laid_out_at(short rate) const {
    constexpr uint32_t kLayoutState = EQF_ADDED | EQF_CALCED | EQF_RECALC;
    return m_Root && m_Root == m_LaidOutRoot && m_LaidOutRate == rate && m_ViewRate == rate &&
           (m_Root->m_Flags & kLayoutState) == EQF_CALCED;
}

int CEqn::Only_One_Initilize() {
    // Equations may be made on several threads at once (batch workers): the
    // first one prepares the shared tables while the others wait.
    static std::mutex once;
    // Once prepared, every later equation passes without the lock (the flag
    // is set, released, after the tables are ready).
    if (std::atomic_ref<bool>(m_Only_One_Flag).load(std::memory_order_acquire)) return 0;
    std::string missing;
    {
        std::lock_guard<std::mutex> lock(once);
        if (m_Only_One_Flag) return 0;
        // The user-default font table starts as the factory one unless the
        // preferences filled it already.
        bool fontsEmpty = true;
        for (int i = 0; i < EQ_FONT_SLOTS; ++i)
            if (m_DefaultEqFontTbl[i][0]) fontsEmpty = false;
        if (fontsEmpty) std::memcpy(m_DefaultEqFontTbl, m_FactoryEqFontTbl, sizeof m_DefaultEqFontTbl);
        Initial_SymbolTbl_Hash();
        // The check may put alternates in the default font table: the flag
        // is set once that is done.
        if (prefs().checkMissingFonts) missing = find_missing_quillnote_fonts();
        std::atomic_ref<bool>(m_Only_One_Flag).store(true, std::memory_order_release);
    }
    // The user hears of missing fonts only once the set-up is done and its
    // lock let go: an alert runs an event loop, whose drawing makes equations
    // (which would wait on the lock for good).
    if (!missing.empty()) {
        queue_missing_fonts_question([missing] { tell_missing_quillnote_fonts(missing); });
    }
    return 1;
}

namespace {

bool font_installed(const std::string& name) { return hooks().fontInstalled ? hooks().fontInstalled(name) : true; }

bool open_type(const std::string& name) { return hooks().isOpenTypeFont ? hooks().isOpenTypeFont(name) : false; }

} // namespace

CEqn::CEqn()
    : m_Root(nullptr), m_WorkRect{}, m_DrawRect{}, m_ViewRate(300), m_DrawnViewRate(300), m_ShowControl(0),
      m_ShowEmptyBox(0), m_ShowMasterBaseline(0), m_ShowBaseline(0), m_ShowBounds(0), m_ShowFrames(0),
      m_ShowMasterCenterLine(0), m_ShowCenterLine(0), m_ShowBoldLargeSymbol(0), m_ShowMaxWidthLine(0), m_ShowBase(0),
      m_ShowNudgedParts(0), m_ShowNestLevel(0), m_OffscreenValid(0), m_OutlinePreferred(1),
      m_PreserveGlyph(1), m_UpArrowGlyph{}, m_UpArrowGlyphTbl{}, m_DownArrowGlyph{}, m_DownArrowGlyphTbl{},
      m_SumSymbolIdx(0), m_IntSymbolIdx(0), m_UseGlyphVectorAccent(0),
      m_noUCVariableForWord(0), m_ColorTable(nullptr), m_EqBkColor(0), m_CurrentColor(0) {
    // The gap, font, style and arrow tables are not cleared first: each is
    // filled whole below.
    Only_One_Initilize();

    m_Root = eq_create_node_box(EQBOX_NORMAL);
    m_Root->m_Size = 0;

    eq_renew_settings();
    m_ColorTable = new CColorTable;
    eq_renew_colours();

    eq_calc_all();
}

void CEqn::eq_renew_settings() {
    const qn_model::ModelPrefs& p = prefs();
    m_ShowControl = p.showControl;
    m_ShowEmptyBox = p.showEmptyBox;
    m_ShowMasterBaseline = p.showMasterBaseline;
    m_ShowBaseline = p.showBaseline;
    m_ShowBounds = p.showBounds;
    m_ShowFrames = p.showFrames;
    m_ShowMasterCenterLine = p.showMasterCenterLine;
    m_ShowCenterLine = p.showCenterLine;
    m_ShowBoldLargeSymbol = p.showBoldLargeSymbol;
    m_ShowMaxWidthLine = p.showMaxWidthLine;
    m_ShowBase = 0;
    m_ShowNudgedParts = p.showNudgedParts;
    m_ShowNestLevel = p.showNestLevel;

    resolve_default_fonts();

    static_assert(std::is_trivially_copyable_v<HUnit>, "the unit tables are copied as bytes");
    std::memcpy(m_EqDefineSizeTbl, m_DefaultEqDefineSizeTbl, sizeof m_EqDefineSizeTbl);
    std::memcpy(m_EqDefineSpaceTbl, m_DefaultEqDefineSpaceTbl, sizeof m_EqDefineSpaceTbl);
    m_SumSymbolIdx = m_DefaultSumSymbolIdx;
    m_IntSymbolIdx = m_DefaultIntSymbolIdx;
    m_UseGlyphVectorAccent = m_DefaultUseGlyphVectorAccent;
    m_noUCVariableForWord = m_Default_noUCVariableForWord;
    std::memcpy(m_EqRelationTbl, m_DefaultEqRelationTbl, sizeof m_EqRelationTbl);

    m_LeftArrowGlyph = m_DefaultLeftArrowGlyph;
    std::memcpy(m_LeftArrowGlyphTbl, m_DefaultLeftArrowGlyphTbl, sizeof m_LeftArrowGlyphTbl);
    m_LeftArrowGlyph.m_Points = m_LeftArrowGlyphTbl;
    m_RightArrowGlyph = m_DefaultRightArrowGlyph;
    std::memcpy(m_RightArrowGlyphTbl, m_DefaultRightArrowGlyphTbl, sizeof m_RightArrowGlyphTbl);
    m_RightArrowGlyph.m_Points = m_RightArrowGlyphTbl;
    eq_prepareUpDownArrows();

    m_EqBkColor = 0;
    m_CurrentColor = 0;
}

void CEqn::eq_renew_colours() {
    m_ColorTable->Clear();
    COLOR_UNIT first;
    if (UserDefinedColorTable().getByIndex(0, &first) == 0) {
        first.uid = 0;
        m_ColorTable->appendWithFixedUID(first);
    } else {
        m_ColorTable->setDefaultDocumentColor();
    }
}

// The default font and style tables with their font names worked out for
// the fonts installed (variable fonts, OpenType faces, alternates).  The
// answer is the same for every new equation until the defaults or the
// installed fonts change, so each thread keeps the last one: working it out
// asks the font catalogue about every style's font.
void CEqn::resolve_default_fonts() {
    struct Resolved {
        bool valid = false;
        qn_model::FontHookState fonts; // the font hooks and their generation
        uint8_t defaultFonts[EQ_FONT_SLOTS][EQ_FONT_CELL];
        STYLE_TABLE defaultStyles[EQ_STYLE_ROWS];
        uint8_t fontTbl[EQ_FONT_SLOTS][EQ_FONT_CELL];
        STYLE_TABLE styleTbl[EQ_STYLE_ROWS];
    };
    Resolved& last = qn::ThreadOwn<Resolved>();
    // The answers hold while the font hooks are the same functions and say
    // the installed fonts are unchanged.
    qn_model::FontHookState fonts;
    const bool known = qn_model::font_hook_state(fonts);
    if (known && last.valid && last.fonts == fonts &&
        std::memcmp(last.defaultFonts, m_DefaultEqFontTbl, sizeof last.defaultFonts) == 0 &&
        std::memcmp(last.defaultStyles, m_DefaultEqDefineStyleTbl, sizeof last.defaultStyles) == 0) {
        std::memcpy(m_EqFontTbl, last.fontTbl, sizeof m_EqFontTbl);
        std::memcpy(m_EqDefineStyleTbl, last.styleTbl, sizeof m_EqDefineStyleTbl);
        m_StyleFontsGeneration = fonts.generation;
        return;
    }
    m_StyleFontsGeneration = known ? fonts.generation : 0;

    std::memcpy(m_EqFontTbl, m_DefaultEqFontTbl, sizeof m_EqFontTbl);
    for (auto& cell : m_EqFontTbl) FIX_VARF_FONT_NAME(cell);

    std::memcpy(m_EqDefineStyleTbl, m_DefaultEqDefineStyleTbl, sizeof m_EqDefineStyleTbl);
    for (int r = EQSTYLE_BLACKBOARD; r < EQ_STYLE_ROWS; ++r) m_EqDefineStyleTbl[r].m_Face = 0;
    for (int r = 0; r < EQSTYLE_BLACKBOARD; ++r) {
        STYLE_TABLE& row = m_EqDefineStyleTbl[r];
        std::string name = pstr_get(row.m_FontName);
        int16_t face = row.m_Face;
        if (face != 0 && name.compare(0, 2, "QN") == 0 && open_type(name)) {
            switch (face) {
            case 1: name += " Bold"; break;
            case 2: name += " Italic"; break;
            case 3: name += " Bold Italic"; break;
            case 0x81: name += " ExtraBold"; break;
            case 0x83: name += " ExtraBold Italic"; break;
            default: break;
            }
            face = 0;
        }
        if (!name.empty() && !font_installed(name)) {
            std::string expanded = name;
            int16_t f = face;
            if (hooks().expandOTFName && hooks().expandOTFName(expanded, f)) {
                name = expanded;
                face = f;
            } else {
                for (int i = 0; i < 8; ++i) {
                    if (name == pstr_get(g_AlternateQNFontTbl[i])) {
                        std::string other = pstr_get(g_AlternateQNFontTbl[i ^ 1]);
                        if (font_installed(other)) name = other;
                        break;
                    }
                }
            }
        }
        pstr_set(row.m_FontName, name);
        row.m_Face = face;
    }

    if (!known) return;
    last.valid = true;
    last.fonts = fonts;
    std::memcpy(last.defaultFonts, m_DefaultEqFontTbl, sizeof last.defaultFonts);
    std::memcpy(last.defaultStyles, m_DefaultEqDefineStyleTbl, sizeof last.defaultStyles);
    std::memcpy(last.fontTbl, m_EqFontTbl, sizeof last.fontTbl);
    std::memcpy(last.styleTbl, m_EqDefineStyleTbl, sizeof last.styleTbl);
}

CEqn::~CEqn() {
    eq_dispose_all(m_Root);
    m_Root = nullptr;
    delete m_ColorTable;
    m_ColorTable = nullptr;
}

namespace {
// Registers a node's nudged parts: the node, a character's accents, a
// matrix's rules.
void register_nudges(CEqNudgeList& list, CEq* node) {
    if (node->m_NudgeX || node->m_NudgeY) list.Add(node);
    if (node->m_Type == EQ_CHAR) {
        for (CEq* a = node->GetAccentInfo().m_First; a; a = a->m_NextAccent)
            if (a->m_NudgeX || a->m_NudgeY) list.Add(a);
    } else if (node->m_Type == EQ_TEMPLATE && node->HasMatrixInfo()) {
        MATRIX_INFO* mi = node->GetMatrixInfo();
        for (int i = 0; i < mi->m_Rows && i < EQ_MATRIX_MAX; ++i) {
            CEq* l = mi->m_RowLine[i].m_Line;
            if (l && (l->m_NudgeX || l->m_NudgeY)) list.Add(l);
        }
        for (int i = 0; i < mi->m_Columns && i < EQ_MATRIX_MAX; ++i) {
            CEq* l = mi->m_ColLine[i].m_Line;
            if (l && (l->m_NudgeX || l->m_NudgeY)) list.Add(l);
        }
    }
}

// eq_reset_all_array and the nudges' registration in one walk (the same
// order of registration: each node before its children).
void index_and_register(CEqNudgeList& list, CEq* node, bool index) {
    // A node without children, index or line record (a character, most of
    // them) is left as eq_reset_array would leave it.
    if (index && (node->m_Child || !node->m_Array.Bare() || node->HasLineInfo()))
        CEqn::eq_reset_array(node);
    // Most nodes are neither nudged nor hold accents or rules.
    if (node->m_NudgeX || node->m_NudgeY || node->HasSideRecord()) register_nudges(list, node);
    for (CEq* c = node->m_Child; c; c = c->m_Next) index_and_register(list, c, true);
}
} // namespace

int CEqn::SetContent(CEq* root, unsigned char calc) {
    if (!root) return 0;
    eq_delete_all(m_Root);
    m_Root = root;
    m_LaidOutRoot = nullptr;
    m_LaidOutRate = 0;
    if (root->m_Type == EQ_VPHANTOM || root->m_Type == EQ_HPHANTOM) {
        eq_initial_array(root);
        eq_register_all_nudge(root);
    } else {
        // As eq_initial_array then eq_register_all_nudge: a root without
        // children keeps its index.
        m_NudgeList.Delete_All();
        index_and_register(m_NudgeList, root, root->m_Child != nullptr);
    }
    if (calc) eq_calc_all();
    return 1;
}

int CEqn::eq_initial_array(CEq* node) {
    if (!node) return 0;
    if (node->m_Type == EQ_VPHANTOM || node->m_Type == EQ_HPHANTOM) {
        if (node->m_Phantom) eq_reset_all_array(node->m_Phantom);
        return 1;
    }
    if (node->m_Child) eq_reset_all_array(node);
    return 1;
}

int CEqn::eq_reset_all_array(CEq* node) {
    if (!node) return 0;
    eq_reset_array(node);
    for (CEq* c = node->m_Child; c; c = c->m_Next) eq_reset_all_array(c);
    return 1;
}

int CEqn::eq_reset_array(CEq* node) {
    if (!node) return 0;
    // Gathered first and stored at once: one growth of the index per node.
    // Long child lists gather in a list kept from call to call, so that indexing
    // a large tree makes no large temporary blocks (each would make the general
    // allocator sort all its freed small blocks).
    CEq* local[64];
    static thread_local std::vector<CEq*> kept;
    std::vector<CEq*>* more = nullptr; // the kept list, once past the local one
    unsigned n = 0;
    uint32_t marks = 0;
    for (CEq* c = node->m_Child; c; c = c->m_Next) {
        marks += c->m_Type == EQ_ALIGN;
        if (n < 64) {
            local[n] = c;
        } else {
            if (!more) {
                more = &kept;
                more->assign(local, local + 64);
            }
            more->push_back(c);
        }
        ++n;
    }
    node->m_Array.Assign(more ? more->data() : local, n);
    if (marks || node->HasLineInfo()) node->EditLineInfo().alignCount = marks;
    // A list grown by one very large node is not kept.
    if (more && more->capacity() > 65536) std::vector<CEq*>().swap(*more);
    return 1;
}

namespace {
// The nodes of the run first..last, gathered in order, and
// the alignment marks among them; false when the run does not reach `last`.
bool gather_run(CEq* first, CEq* last, std::vector<CEq*>& out, uint32_t& marks) {
    out.clear();
    marks = 0;
    for (CEq* c = first; c; c = c->m_Next) {
        out.push_back(c);
        marks += c->m_Type == EQ_ALIGN;
        if (c == last) return true;
    }
    return false;
}

#ifndef NDEBUG
// The checked build compares every updated index with one made from the links.
void check_index(CEq* box) {
    unsigned i = 0;
    for (CEq* c = box->m_Child; c; c = c->m_Next, ++i) assert(box->m_Array.At(i) == c);
    assert(box->m_Array.Count() == i);
}
#endif
} // namespace

int CEqn::eq_array_linked(CEq* box, CEq* first, CEq* last) {
    if (!box) return 0;
    if (!first || !last || first->m_Parent != box) return eq_reset_array(box);
    CEqArray& a = box->m_Array;
    const unsigned count = a.Count();
    CEq* before = first->m_Prev;
    CEq* after = last->m_Next;
    const int at = before ? a.Find(before) + 1 : 0;
    const bool fits = before ? at > 0 : box->m_Child == first;
    if (!fits || (after ? unsigned(at) >= count || a.At(unsigned(at)) != after : unsigned(at) != count))
        return eq_reset_array(box);
    if (first == last) {
        // One node, as a key puts in: no run to gather.
        a.Insert(unsigned(at), &first, 1);
        if (first->m_Type == EQ_ALIGN) box->EditLineInfo().alignCount += 1;
#ifndef NDEBUG
        check_index(box);
#endif
        return 1;
    }
    static thread_local std::vector<CEq*> run;
    uint32_t marks = 0;
    if (!gather_run(first, last, run, marks)) return eq_reset_array(box);
    a.Insert(unsigned(at), run.data(), unsigned(run.size()));
    if (marks) box->EditLineInfo().alignCount += marks;
    if (run.capacity() > 65536) std::vector<CEq*>().swap(run);
#ifndef NDEBUG
    check_index(box);
#endif
    return 1;
}

int CEqn::eq_array_unlinked(CEq* box, CEq* first, CEq* last) {
    if (!box) return 0;
    if (!first || !last) return eq_reset_array(box);
    CEqArray& a = box->m_Array;
    const int at = a.Find(first);
    if (first == last && at >= 0) {
        // One node, as Backspace or a key's undo takes out: no run to gather.
        const uint32_t mark = first->m_Type == EQ_ALIGN ? 1u : 0u;
        if (box->AlignCount() < mark) return eq_reset_array(box);
        a.Erase(unsigned(at), 1);
        if (mark) box->EditLineInfo().alignCount -= mark;
#ifndef NDEBUG
        check_index(box);
#endif
        return 1;
    }
    static thread_local std::vector<CEq*> run;
    uint32_t marks = 0;
    if (at < 0 || !gather_run(first, last, run, marks)) return eq_reset_array(box);
    const unsigned n = unsigned(run.size());
    if (unsigned(at) + n > a.Count() || a.At(unsigned(at) + n - 1) != last) return eq_reset_array(box);
    if (box->AlignCount() < marks) return eq_reset_array(box);
    a.Erase(unsigned(at), n);
    if (marks) box->EditLineInfo().alignCount -= marks;
    if (run.capacity() > 65536) std::vector<CEq*>().swap(run);
#ifndef NDEBUG
    check_index(box);
#endif
    return 1;
}

namespace {
void set_drawn_flags_off(CEq* node) {
    for (CEq* n = node; n; n = n->m_Next) {
        n->m_Flags &= ~EQF_DRAWN;
        if (n->m_Child) set_drawn_flags_off(n->m_Child);
    }
}

void set_all_flags(CEq* node) {
    for (CEq* n = node; n; n = n->m_Next) {
        n->m_Flags = (n->m_Flags | EQF_NEEDS_LAYOUT) & ~(EQF_CALCED | EQF_DRAWN);
        if (n->m_Child) set_all_flags(n->m_Child);
    }
}
} // namespace

int CEqn::eq_set_view_rate(short rate) {
    // The rate it is laid out at already (a document shown at the rate it
    // was opened with): only its picture is drawn anew.  Fonts installed
    // since call for the whole layout.
    if (eq_laid_out_at(rate) && !eq_follow_installed_fonts()) {
        set_drawn_flags_off(m_Root);
        if (hooks().updateSizeInfo) hooks().updateSizeInfo();
        return 1;
    }
    m_ViewRate = rate;
    if (m_Root) {
        m_Root->m_Flags = (m_Root->m_Flags | EQF_NEEDS_LAYOUT) & ~(EQF_CALCED | EQF_DRAWN);
        set_all_flags(m_Root->m_Child);
    }
    eq_calc_all();
    return 1;
}

float CEqn::eq_get_value(const HUnit& unit, float base) {
    const float v = qn_model::unit_value(unit);
    float pts;
    switch (qn_model::unit_kind(unit)) {
    case 1: pts = base * v / 100.0f; break;
    case 2: pts = v; break;
    case 3: pts = v * 0.708661f; break;
    case 4: pts = v * 2.83465f; break;
    case 5: pts = v * 72.0f; break;
    case 6: pts = v * 12.0f; break;
    default: return 0.0f;
    }
    // A document may hold any size or spacing; beyond this no equation is
    // drawn, and the layout's pixel arithmetic stays far from overflowing.
    return std::clamp(pts, -kMaxUnitPoints, kMaxUnitPoints);
}

// The full size divides other sizes: a document's zero or negative one (a
// percentage of nothing, say) is read as the smallest size, one point.
float CEqn::eq_get_size_full() { return std::max(eq_get_value(m_EqDefineSizeTbl[0], 0.0f), 1.0f); }

HUnit& CEqn::eq_get_size_unit(EQSIZE level) {
    if (level == 8) return m_EqDefineSizeTbl[3];
    if (level == 9) return m_EqDefineSizeTbl[4];
    if (level >= EQ_SIZE_ENTRIES) level = 0;
    return m_EqDefineSizeTbl[level];
}

float CEqn::eq_get_space_width(char kind, float size) {
    auto measure = [&](int code, bool advance) -> float {
        qn_model::GlyphMetrics g;
        if (hooks().measureGlyph) {
            g = hooks().measureGlyph(pstr_get(m_EqFontTbl[1]), 0, size, code);
        } else if (size > 0 && size < 32768) {
            // The glyph in the text font of the font table, at the size in pixels.
            HCharInfo ci;
            ci.get_char_info(m_EqFontTbl[1], 0, static_cast<short>(size), static_cast<char>(code));
            g.advance = static_cast<float>(ci.width);
            g.inkLeft = static_cast<float>(ci.bounds.left);
            g.inkRight = static_cast<float>(ci.bounds.right);
        }
        return advance ? g.advance : static_cast<float>(static_cast<int>(std::fabs(g.inkRight - g.inkLeft)));
    };
    return qn_model::space_width_of_kind(static_cast<signed char>(kind), size, m_ViewRate, [&] {
        return qn_model::SpaceEms{measure('M', false), measure('n', false), measure(' ', true)};
    });
}

namespace {
float convert_margin(const HUnit& entry, const HUnit& full, char unit) {
    HUnit u = entry;
    u.convert_unit(static_cast<int8_t>(unit), qn_model::unit_value(full));
    return qn_model::unit_value(u);
}
} // namespace

float CEqn::getBoundingBoxLeftMargin(char unit) {
    return convert_margin(m_EqDefineSpaceTbl[kBoundsLeft], m_EqDefineSizeTbl[0], unit);
}
float CEqn::getBoundingBoxRightMargin(char unit) {
    return convert_margin(m_EqDefineSpaceTbl[kBoundsRight], m_EqDefineSizeTbl[0], unit);
}
float CEqn::getBoundingBoxTopMargin(char unit) {
    return convert_margin(m_EqDefineSpaceTbl[kBoundsTop], m_EqDefineSizeTbl[0], unit);
}
float CEqn::getBoundingBoxBottomMargin(char unit) {
    return convert_margin(m_EqDefineSpaceTbl[kBoundsBottom], m_EqDefineSizeTbl[0], unit);
}
float CEqn::getFakeBoldFaceShift(char unit) {
    return convert_margin(m_EqDefineSpaceTbl[kFakeBoldShift], m_EqDefineSizeTbl[0], unit);
}

int CEqn::eq_get_integral_circle_width(CEq* node) {
    if (!node || !hooks().measureGlyph || !hooks().nodeFontFace || !hooks().nodeFontViewSize) return 0;
    const EQSYMBOL& s = m_IntSymbolTbl[0];
    std::string font = s.font < EQ_FONT_SLOTS ? pstr_get(m_EqFontTbl[s.font]) : std::string();
    qn_model::GlyphMetrics g =
        hooks().measureGlyph(font, hooks().nodeFontFace(this, node), hooks().nodeFontViewSize(this, node), s.glyph);
    float v = qn_model::unit_value(m_EqDefineSpaceTbl[kRingWidth]);
    return static_cast<int>(std::roundf(g.advance * std::max(v / 100.0f, 0.5f)));
}

namespace {
void transpose(const GLYPH& src, GLYPH& out) {
    out.m_PointCount = src.m_PointCount;
    out.m_Ratio = src.m_Ratio;
    out.m_Width = src.m_Height;
    out.m_Height = src.m_Width;
    if (!out.m_Points || !src.m_Points) return;
    unsigned n = std::min<unsigned>(src.m_PointCount, EQ_ARROW_POINTS);
    for (unsigned i = 0; i < n; ++i) {
        GLYPH_POINT p = src.m_Points[i];
        out.m_Points[i].x = p.y;
        out.m_Points[i].y = p.x;
    }
}
} // namespace

void CEqn::GetUpArrow(GLYPH& out) const { transpose(m_LeftArrowGlyph, out); }
void CEqn::GetDownArrow(GLYPH& out) const { transpose(m_RightArrowGlyph, out); }

void CEqn::eq_prepareUpDownArrows() {
    m_LeftArrowGlyph.m_Points = m_LeftArrowGlyphTbl;
    m_RightArrowGlyph.m_Points = m_RightArrowGlyphTbl;
    m_UpArrowGlyph.m_Points = m_UpArrowGlyphTbl;
    m_DownArrowGlyph.m_Points = m_DownArrowGlyphTbl;
    transpose(m_LeftArrowGlyph, m_UpArrowGlyph);
    transpose(m_RightArrowGlyph, m_DownArrowGlyph);
}

// ---- rectangles ----

namespace {
int32_t nudge_px(int32_t nudge, int16_t rate) {
    return static_cast<int32_t>(std::round(static_cast<double>(nudge) * rate / 3200.0));
}
HRect unite(const HRect& a, const HRect& b) {
    return HRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}
} // namespace

void CEqn::eq_get_rect(CEq* node, HRect& rect, HRect& frame) {
    if (!node) return;
    rect = node->m_Rect;
    for (CEq* p = node->m_Parent; p; p = p->m_Parent) offset_rect(rect, p->m_Rect.left, p->m_Rect.top);
    frame = node->m_Frame;
}

void CEqn::eq_get_frame_nudge(CEq* node, HRect& rect, HRect& frame) {
    if (!node) return;
    rect = node->m_Rect;
    offset_rect(rect, nudge_px(node->m_NudgeX, m_ViewRate), nudge_px(node->m_NudgeY, m_ViewRate));
    for (CEq* p = node->m_Parent; p; p = p->m_Parent)
        offset_rect(rect, p->m_Rect.left + nudge_px(p->m_NudgeX, m_ViewRate),
                    p->m_Rect.top + nudge_px(p->m_NudgeY, m_ViewRate));
    frame = node->m_Frame;
}

void CEqn::eq_get_frame2_nudge(CEq* node, HRect& rect, HRect& frame) {
    if (!node) return;
    rect = node->m_Rect2;
    for (CEq* p = node->m_Parent; p; p = p->m_Parent) offset_rect(rect, p->m_Rect2.left, p->m_Rect2.top);
    frame = node->m_Frame;
}

void CEqn::eq_get_all_frame(HRect& rect, HRect& frame) {
    if (!m_Root) {
        rect = HRect{};
        frame = HRect{};
        return;
    }
    rect = m_Root->m_Rect;
    frame = m_Root->m_Frame;
    offset_rect(frame, m_Root->m_Rect.left, m_Root->m_Rect.top);
    for (CEqNudgeNode* e = m_NudgeList.Head()->m_Next; e && e != m_NudgeList.Tail() && e->m_Node; e = e->m_Next) {
        HRect r, f;
        eq_get_frame_nudge(e->m_Node, r, f);
        rect = unite(rect, r);
        offset_rect(f, r.left, r.top);
        frame = unite(frame, f);
    }
}

void CEqn::eq_get_frame_range(CEq* a, CEq* b, HRect& rect, HRect& frame) {
    if (!a || !b || a->m_Parent != b->m_Parent) return;
    eq_get_frame_nudge(a, rect, frame);
    if (a == b) return;
    frame.top += rect.top;
    frame.bottom += rect.top;
    CEq* start = a->m_Rect.right < b->m_Rect.right ? a : b;
    CEq* end = start == a ? b : a;
    for (CEq* n = start; n; n = n->m_Next) {
        HRect r, f;
        eq_get_frame_nudge(n, r, f);
        f.top += r.top;
        f.bottom += r.top;
        rect = unite(rect, r);
        frame.left = 0;
        frame.top = std::min(frame.top, f.top);
        frame.right = std::abs(rect.right - rect.left);
        frame.bottom = std::max(frame.bottom, f.bottom);
        if (n == end) break;
    }
    frame.top -= rect.top;
    frame.bottom -= rect.top;
}

// ---- find ----

bool CEqn::is_script_template(CEq* node) {
    return node && node->m_Type == EQ_TEMPLATE && node->m_SubType >= 15 && node->m_SubType <= 20;
}

CEq* CEqn::eq_find_template(CEq* node, EQTEMP kind) {
    for (CEq* n = node; n; n = n->m_Parent)
        if (n->m_Type == EQ_TEMPLATE && n->m_SubType == kind) return n;
    return nullptr;
}

CEq* CEqn::eq_find_template(CEq* node, const EQTEMP* kinds, unsigned count, unsigned* depth) {
    unsigned d = 0;
    for (CEq* n = node; n; n = n->m_Parent, ++d) {
        if (n->m_Type != EQ_TEMPLATE) continue;
        for (unsigned i = 0; i < count; ++i) {
            if (kinds[i] == n->m_SubType) {
                if (depth) *depth = d;
                return n;
            }
        }
    }
    return nullptr;
}

CEq* CEqn::eq_find_type(CEq* node, EQTYPE type) {
    for (CEq* n = node; n; n = n->m_Parent)
        if (n->m_Type == type) return node;
    return nullptr;
}

CEq* CEqn::eq_find_SymbolOp(CEq* node) {
    if (!node) return nullptr;
    for (CEq* c = node->m_Child; c; c = c->m_Next)
        if (c->m_Size == 3 || c->m_Size == 4 || c->m_Size == 8 || c->m_Size == 9) return c;
    return nullptr;
}

// ---- navigation ----

namespace {
bool two_slot_vertical(CEq* box) {
    CEq* t = box->m_Parent;
    if (!t || t->m_Type != EQ_TEMPLATE) return false;
    uint32_t k = t->m_SubType;
    return k == 6 || k == 7 || k == 40 || k == 52 || k == 55;
}
} // namespace

CEq* CEqn::eq_get_first_box(CEq* node) {
    for (CEq* n = node; n;) {
        if (n->m_Type == EQ_MULTIBOX || n->m_Type == EQ_ROWBOX) {
            n = n->m_Child;
            continue;
        }
        if (n->m_Type == EQ_BOX) {
            if (prefs().cursorMove == 1 && two_slot_vertical(n) && n->m_Next && n->m_Next->m_Type == EQ_BOX)
                return n->m_Next;
            return n;
        }
        n = n->m_Next;
    }
    return nullptr;
}

CEq* CEqn::eq_get_end_box(CEq* node) {
    CEq* scan = node;
    for (int guard = 0; scan && guard < 100000; ++guard) {
        CEq* last = nullptr;
        for (CEq* n = scan; n; n = n->m_Next)
            if (n->m_Type >= EQ_BOX && n->m_Type <= EQ_ROWBOX) last = n;
        if (!last) return nullptr;
        if (last->m_Type == EQ_BOX) {
            if (prefs().cursorMove == 1 && two_slot_vertical(last) && last->m_Prev && last->m_Prev->m_Type == EQ_BOX)
                return last->m_Prev;
            return last;
        }
        scan = last->m_Child;
    }
    return nullptr;
}

int32_t CEqn::eq_get_bottom_baseline(CEq* node, EQSIZE level) {
    int32_t best = 0;
    for (CEq* n = node; n; n = n->m_Next) {
        int32_t cand = 0;
        bool have = false;
        if (n->m_Type == EQ_BOX && n->m_Size == level) {
            cand = n->m_Rect.top + n->m_Baseline;
            have = true;
        }
        if (n->m_Type == EQ_BOX || n->m_Type == EQ_MULTIBOX || n->m_Type == EQ_ROWBOX || n->m_Type == EQ_TEMPLATE ||
            n->m_Type == EQ_LARGE_SYMBOL) {
            int32_t sub = eq_get_bottom_baseline(n->m_Child, level);
            if (sub) {
                sub += n->m_Rect.top;
                if (!have || sub > cand) cand = sub;
                have = true;
            }
        }
        if (have && cand > best) best = cand;
    }
    return best;
}

CEq* CEqn::eq_get_end_node(CEq* node) {
    if (!node) return nullptr;
    if (node->m_Parent) {
        unsigned n = node->m_Parent->m_Array.Count();
        return n ? node->m_Parent->m_Array.At(n - 1) : nullptr;
    }
    while (node->m_Next) node = node->m_Next;
    return node;
}

CEq* CEqn::eq_get_begin_node(CEq* node) {
    if (!node) return nullptr;
    if (node->m_Parent) return node->m_Parent->m_Child;
    while (node->m_Prev) node = node->m_Prev;
    return node;
}

CEq* CEqn::eq_get_template(CEq* node) {
    for (CEq* n = node; n; n = n->m_Parent)
        if (n->m_Type == EQ_TEMPLATE) return n;
    return nullptr;
}

void CEqn::eq_register_all_nudge(CEq* root) {
    m_NudgeList.Delete_All();
    eq_register_all_nudge_walk(root);
}

void CEqn::eq_register_all_nudge_walk(CEq* node) {
    if (!node) return;
    register_nudges(m_NudgeList, node);
    for (CEq* c = node->m_Child; c; c = c->m_Next) eq_register_all_nudge_walk(c);
}
