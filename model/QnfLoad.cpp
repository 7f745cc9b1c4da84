// The whole-text loads, the heads kept from the last loads and the copy of
// the loaded settings into an equation.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <type_traits>

#include "foundation/QnfNesting.h"
#include "foundation/RecentFew.h"
#include "foundation/TextConvert.h"
#include "foundation/ThreadOwn.h"
#include "model/ModelHooks.h"
#include "model/NodeFactory.h"
#include "model/QnfPreScan.h"
#include "model/QnfReader.h"
#include "model/QnfText.h"

using qn_model::hooks;
using qn_model::prefs;

namespace {

// The settings of the last successful load on this thread (none before one).
std::shared_ptr<const QNF_LOADED>& last_loaded() {
    thread_local std::shared_ptr<const QNF_LOADED> l;
    return l;
}

// The working tables of a load start from the user defaults.
void reset_working(QNF_LOADED& w) {
    std::memcpy(w.style_tbl, CEqn::m_DefaultEqDefineStyleTbl, sizeof w.style_tbl);
    static_assert(std::is_trivially_copyable_v<HUnit>, "the unit tables are copied as bytes");
    std::memcpy(w.size_tbl, CEqn::m_DefaultEqDefineSizeTbl, sizeof w.size_tbl);
    std::memcpy(w.space_tbl, CEqn::m_DefaultEqDefineSpaceTbl, sizeof w.space_tbl);
    w.space_tbl[kFenceSuperGap] = CEqn::m_DefaultEqDefineSpaceTbl[kTemplateSuperGap];
    w.space_tbl[kFenceSubGap] = CEqn::m_DefaultEqDefineSpaceTbl[kTemplateSubGap];
    std::memcpy(w.gap_tbl, CEqn::m_DefaultEqRelationTbl, sizeof w.gap_tbl);
    std::memcpy(w.qnfont_tbl, CEqn::m_DefaultEqFontTbl, sizeof w.qnfont_tbl);
    for (auto& cell : w.qnfont_tbl) CEqn::FIX_VARF_FONT_NAME(cell);
    for (double& r : w.root_tbl) r = 0;
    w.creatorName.clear();
    w.docName.clear();
    w.styleSetName.clear();
    w.savedDate.clear();
    w.docVersion = 0;
    std::memset(w.winLocation, 0, sizeof w.winLocation);
    w.hasWinLocation = false;
    w.isWinFormat = false;
    w.sumidx = CEqn::m_DefaultSumSymbolIdx;
    w.intidx = CEqn::m_DefaultIntSymbolIdx;
    w.useGlyphVector = CEqn::m_DefaultUseGlyphVectorAccent;
    w.noUCVarForWord = CEqn::m_Default_noUCVariableForWord;
    w.exportShowBaseline = 0;
    w.backcolor = 0;
    // Arrow heads start as the user defaults, so that a text without arrow
    // lines does not inherit those of an earlier text.
    w.leftArrow = CEqn::m_DefaultLeftArrowGlyph;
    std::memcpy(w.leftArrowTbl, CEqn::m_DefaultLeftArrowGlyphTbl, sizeof w.leftArrowTbl);
    w.rightArrow = CEqn::m_DefaultRightArrowGlyph;
    std::memcpy(w.rightArrowTbl, CEqn::m_DefaultRightArrowGlyphTbl, sizeof w.rightArrowTbl);
    w.leftArrow.m_Points = nullptr;
    w.rightArrow.m_Points = nullptr;
    w.settingRead = false;
    const auto& generation = hooks().fontsGeneration;
    w.fontsGeneration = generation ? generation() : 0;
}

} // namespace

const QNF_LOADED& CEqn::LastLoaded() {
    static const QNF_LOADED none{};
    const std::shared_ptr<const QNF_LOADED>& l = last_loaded();
    return l ? *l : none;
}

// ---- whole texts ----

CEq* CEqn::eq_load(const char* text, EQSIZE size) {
    if (!text) return nullptr;
    return eq_load(std::string_view(text), size);
}

namespace {

// ---- the heads kept from the last loads ----
//
// Texts made one after another by the same writer (a converter, an export
// of many equations) open with the same INFORMATION and SETTING blocks, and
// reading them is most of loading a small equation.  A thread keeps what
// the last few heads it read made, each with everything that reading
// depended on: the head's bytes (compared whole), the user defaults the load
// started from, the equation's colours, the font answers.  A head is kept
// only when reading it told the user nothing and asked nothing that may
// change unseen, and when it is at most kMaxKeptHead bytes long.  What
// reading it made is never changed again: the loads that take it read their
// content under it and their equations share its settings.
// Files the editor saved with the same settings differ in their INFORMATION
// (the date at least): a text whose SETTING block and format version are
// those of a kept head takes the settings alone, after its INFORMATION is read.

// The user defaults that a load starts from (reset_working).
struct DefaultsSpan {
    const void* at;
    size_t size;
};
const std::array<DefaultsSpan, 13>& load_defaults() {
    static const std::array<DefaultsSpan, 13> spans = {{
        {CEqn::m_DefaultEqDefineStyleTbl, sizeof CEqn::m_DefaultEqDefineStyleTbl},
        {CEqn::m_DefaultEqDefineSizeTbl, sizeof CEqn::m_DefaultEqDefineSizeTbl},
        {CEqn::m_DefaultEqDefineSpaceTbl, sizeof CEqn::m_DefaultEqDefineSpaceTbl},
        {CEqn::m_DefaultEqRelationTbl, sizeof CEqn::m_DefaultEqRelationTbl},
        {CEqn::m_DefaultEqFontTbl, sizeof CEqn::m_DefaultEqFontTbl},
        {&CEqn::m_DefaultSumSymbolIdx, sizeof CEqn::m_DefaultSumSymbolIdx},
        {&CEqn::m_DefaultIntSymbolIdx, sizeof CEqn::m_DefaultIntSymbolIdx},
        {&CEqn::m_DefaultUseGlyphVectorAccent, sizeof CEqn::m_DefaultUseGlyphVectorAccent},
        {&CEqn::m_Default_noUCVariableForWord, sizeof CEqn::m_Default_noUCVariableForWord},
        {&CEqn::m_DefaultLeftArrowGlyph, sizeof CEqn::m_DefaultLeftArrowGlyph},
        {CEqn::m_DefaultLeftArrowGlyphTbl, sizeof CEqn::m_DefaultLeftArrowGlyphTbl},
        {&CEqn::m_DefaultRightArrowGlyph, sizeof CEqn::m_DefaultRightArrowGlyph},
        {CEqn::m_DefaultRightArrowGlyphTbl, sizeof CEqn::m_DefaultRightArrowGlyphTbl},
    }};
    return spans;
}

struct KeptHead {
    bool valid = false;
    std::string key;       // the text up to two bytes past the head (the reading looks that far)
    size_t settingsAt = 0; // where the reading of the SETTING block started
    size_t headEnd = 0;    // where the reading of the content starts
    qnf::DepthScan scan;   // the depth check at headEnd
    // What the reading depended on besides the bytes.
    std::string defaults;
    qn_model::FontHookState fonts;
    bool hadColors = false;
    CColorTable startColors;
    // What reading the head made.
    std::shared_ptr<const qnf::HeadRead> read;
};
constexpr size_t kKeptHeads = 4;
constexpr size_t kMaxKeptHead = 64 * 1024;

RecentFew<KeptHead, kKeptHeads>& kept_heads() { return qn::ThreadOwn<RecentFew<KeptHead, kKeptHeads>>(); }

constexpr size_t kHeadLookAhead = 2;

// Whether what the kept head's reading depended on besides its bytes is as
// it was: the font answers, the user defaults, the equation's colours.
bool same_conditions(const KeptHead& k, const CColorTable* colors) {
    qn_model::FontHookState fonts;
    if (!qn_model::font_hook_state(fonts) || !(fonts == k.fonts)) return false;
    size_t at = 0;
    for (const DefaultsSpan& d : load_defaults()) {
        if (std::memcmp(k.defaults.data() + at, d.at, d.size) != 0) return false;
        at += d.size;
    }
    return (colors != nullptr) == k.hadColors && (!colors || colors->sameAs(k.startColors));
}

// The kept head this text begins with, kept under these conditions; null
// when there is none.
const KeptHead* find_head(std::string_view text, const CColorTable* colors) {
    return kept_heads().Find([&](const KeptHead& k) {
        return k.valid && text.size() >= k.key.size() && std::memcmp(text.data(), k.key.data(), k.key.size()) == 0 &&
               same_conditions(k, colors);
    });
}

// With the text's INFORMATION read (the reader at its SETTING block): sets
// up the load's head and the reader as reading that block would, from a
// head kept; false when no kept head has this block, of the same format
// version, under the same conditions.
bool take_settings(std::string_view text, const CColorTable* colors, qnf::Reader& r, qnf::LoadContext& ctx) {
    qnf::HeadRead& own = *ctx.own;
    QNF_LOADED& w = own.loaded;
    const KeptHead* found = kept_heads().Find([&](const KeptHead& k) {
        if (!k.valid) return false;
        const std::string_view key = std::string_view(k.key).substr(k.settingsAt);
        return text.size() - r.pos >= key.size() && std::memcmp(text.data() + r.pos, key.data(), key.size()) == 0 &&
               std::memcmp(&w.docVersion, &k.read->loaded.docVersion, sizeof w.docVersion) == 0 &&
               same_conditions(k, colors);
    });
    if (!found) return false;
    const qnf::HeadRead& m = *found->read;
    // What the INFORMATION block gave stays.
    std::string creator = std::move(w.creatorName), doc = std::move(w.docName), date = std::move(w.savedDate);
    int16_t place[4];
    std::memcpy(place, w.winLocation, sizeof place);
    const bool hasPlace = w.hasWinLocation, windows = w.isWinFormat;
    w = m.loaded;
    w.creatorName = std::move(creator);
    w.docName = std::move(doc);
    w.savedDate = std::move(date);
    std::memcpy(w.winLocation, place, sizeof place);
    w.hasWinLocation = hasPlace;
    w.isWinFormat = windows;
    own.colors.CopyFrom(m.colors);
    own.fonts = m.fonts;
    own.missingFonts = m.missingFonts;
    own.clrRead = m.clrRead;
    own.newColorLoaded = m.newColorLoaded;
    r.pos += found->headEnd - found->settingsAt;
    return true;
}

// Keeps what reading a text's head made, when nothing in it may read
// differently next time.  A head read again under other conditions takes
// the place of the one kept with the same bytes.
void keep_head(std::string_view text, size_t settingsAt, const CColorTable* colors, const qnf::Reader& r,
               const qnf::LoadContext& ctx, const qn_model::FontHookState& fontsBefore) {
    qn_model::FontHookState fonts;
    const size_t size = r.pos + kHeadLookAhead;
    if (r.failed || r.alerts != 0 || qnf::left_out_record().values != 0 || ctx.own->headVolatile ||
        text.size() < size || size > kMaxKeptHead || !qn_model::font_hook_state(fonts) || !(fonts == fontsBefore))
        return;
    // A head whose version differs from this program's may ask the user.
    const double v = static_cast<double>(ctx.own->loaded.docVersion);
    if (v > 0 && std::lround(v * 100) != 721) return;
    qnf::DepthScan scan;
    if (qnf::depth_scan(text, r.pos, qn::kMaxQnfBraceDepth, scan)) return;
    const std::string_view key = text.substr(0, size);
    RecentFew<KeptHead, kKeptHeads>& heads = kept_heads();
    KeptHead* same = heads.Find([&](const KeptHead& k) { return k.valid && k.key == key; });
    KeptHead& k = same ? *same : heads.Replace();
    k.valid = false;
    k.key.assign(key);
    k.settingsAt = settingsAt;
    k.headEnd = r.pos;
    k.scan = scan;
    k.defaults.clear();
    for (const DefaultsSpan& d : load_defaults()) k.defaults.append(static_cast<const char*>(d.at), d.size);
    k.fonts = fonts;
    k.hadColors = colors != nullptr;
    if (colors) k.startColors.CopyFrom(*colors);
    k.read = ctx.own;
    k.valid = true;
}

std::string& load_refusal() {
    thread_local std::string text;
    return text;
}

std::string& load_notes() {
    thread_local std::string text;
    return text;
}
} // namespace

void qnf::note_left_out(const std::string& what) {
    // A text of many damaged parts says each kind of damage once.
    constexpr size_t kMostNoteBytes = 1024;
    std::string& notes = load_notes();
    if (notes.find(what) != std::string::npos || notes.size() + what.size() > kMostNoteBytes) return;
    if (!notes.empty()) notes += '\n';
    notes += what;
}

const std::string& CEqn::LastLoadRefusal() { return load_refusal(); }
const std::string& CEqn::LastLoadNotes() { return load_notes(); }
int CEqn::LastLoadMalformed() { return qnf::malformed_parts(); }
const CEqn::LeftOut& CEqn::LastLoadLeftOut() { return qnf::left_out_record(); }

CEq* CEqn::eq_load(std::string_view text, EQSIZE size) {
    load_refusal().clear();
    load_notes().clear();
    qnf::malformed_parts() = 0;
    qnf::left_out_record() = {};
    m_LoadMissingFonts.clear();
    size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    if (text.size() > kMaxQnfBytes) {
        load_refusal() =
            "The document is too large to open: it is larger than " + std::to_string(kMaxQnfBytes >> 20) + " MB.";
        return nullptr;
    }
    if (text.size() < 10 || size >= EQSIZE_COUNT) return nullptr;
    // A head read before under the same conditions gives what reading it
    // made (held for this load: a load the content's hooks start may replace
    // the kept heads), and where the depth check stands after it.
    std::shared_ptr<const qnf::HeadRead> keptRead;
    size_t keptEnd = 0;
    qnf::DepthScan keptScan;
    if (const KeptHead* kept = find_head(text, m_ColorTable)) {
        keptRead = kept->read;
        keptEnd = kept->headEnd;
        keptScan = kept->scan;
    }
    const qnf::PreScanVerdict verdict =
        keptRead ? qnf::pre_scan_from(text, qn::kMaxQnfBraceDepth, kMaxQnfNodes, keptScan)
                 : qnf::pre_scan(text, qn::kMaxQnfBraceDepth, kMaxQnfNodes);
    if (verdict == qnf::PreScanVerdict::TooDeep) {
        load_refusal() = "The document is nested too deeply to open: more than " +
                         std::to_string(qn::kMaxQnfBraceDepth) + " levels.";
        return nullptr;
    }
    if (verdict == qnf::PreScanVerdict::TooManyNodes) {
        load_refusal() =
            "The document is too large to open: it has more than " + std::to_string(kMaxQnfNodes) + " parts.";
        return nullptr;
    }
    // The context lives on the stack: a load makes no large block of its own
    // before the tree's nodes are made, but for the head it reads.
    qnf::LoadContext context;
    qnf::LoadContext* ctx = &context;
    ctx->nodesBefore = eq_live_node_count();
    auto refuseIfTooLarge = [&] {
        if (ctx->tooLarge)
            load_refusal() =
                "The document is too large to open: it has more than " + std::to_string(kMaxQnfNodes) + " parts.";
    };
    CEq* root = nullptr;
    try {
        qnf::Reader r(*this, text, *ctx);
        if (keptRead) {
            ctx->read = keptRead.get();
            r.pos = keptEnd;
        } else {
            ctx->own = std::make_shared<qnf::HeadRead>();
            ctx->read = ctx->own.get();
            reset_working(ctx->own->loaded);
            if (m_ColorTable) ctx->own->colors.CopyFrom(*m_ColorTable);
            qn_model::FontHookState fonts;
            const bool fontsKnown = qn_model::font_hook_state(fonts);
            const bool information = r.eq_load_information();
            if (r.failed) return nullptr;
            const size_t settingsAt = r.pos;
            if (fontsKnown && information && take_settings(text, m_ColorTable, r, *ctx)) {
                // Kept under this text's own INFORMATION too: the texts that
                // follow it (a converter's, dated to the second) begin with
                // the same bytes and take the whole head at once.
                keep_head(text, settingsAt, m_ColorTable, r, *ctx, fonts);
            } else {
                const bool settings = r.eq_load_settings();
                if (r.failed) return nullptr;
                if (fontsKnown && information && settings) keep_head(text, settingsAt, m_ColorTable, r, *ctx, fonts);
            }
        }
        root = r.eq_load_content(size);
        // What follows the content block is no part of the equation.
        if (root && !r.failed) r.content_left_out(r.pos, text.size());
        if (r.failed) {
            qnf::free_chain(root);
            refuseIfTooLarge();
            return nullptr;
        }
    } catch (...) {
        qnf::free_chain(root);
        return nullptr;
    }
    if (!root) return nullptr;
    const qnf::HeadRead& read = *ctx->read;
    std::shared_ptr<const QNF_LOADED> loaded;
    if (keptRead) {
        loaded = std::shared_ptr<const QNF_LOADED>(keptRead, &read.loaded);
        if (read.loaded.hasWinLocation) {
            // The screens may have changed since the head was read: its frame
            // is moved onto them again.
            qn_model::ModelHooks::Frame f{read.textWinLocation[0], read.textWinLocation[1],
                                          read.textWinLocation[2], read.textWinLocation[3]};
            if (hooks().moveFrameInsideScreen) hooks().moveFrameInsideScreen(f);
            const int16_t place[4] = {static_cast<int16_t>(f.top), static_cast<int16_t>(f.left),
                                      static_cast<int16_t>(f.bottom), static_cast<int16_t>(f.right)};
            if (std::memcmp(place, read.loaded.winLocation, sizeof place) != 0) {
                auto moved = std::make_shared<QNF_LOADED>(read.loaded);
                std::memcpy(moved->winLocation, place, sizeof place);
                loaded = std::move(moved);
            }
        }
    } else {
        loaded = std::shared_ptr<const QNF_LOADED>(ctx->own, &read.loaded);
    }
    last_loaded() = loaded;
    m_Loaded = std::move(loaded);
    if (m_ColorTable) m_ColorTable->CopyFrom(read.colors);
    m_LoadMissingFonts = read.missingFonts;
    return root;
}

bool CEqn::eq_load_header_only(const char* text) {
    if (!text) return false;
    return eq_load_header_only(std::string_view(text));
}

bool CEqn::eq_load_header_only(std::string_view text) {
    size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    if (text.size() < 10) return false;
    qnf::LoadContext ctx;
    ctx.own = std::make_shared<qnf::HeadRead>();
    ctx.read = ctx.own.get();
    reset_working(ctx.own->loaded);
    bool ok = false;
    try {
        qnf::Reader r(*this, text, ctx);
        {
            // No format alerts while only the header is read; a copy of the
            // preferences is in force so that no other thread sees the change.
            qn_model::ModelPrefs quiet = prefs();
            quiet.showNewerFormatAlert = quiet.showOlderFormatAlert = 0;
            qn_model::ScopedModelPrefs scope(quiet);
            r.eq_load_information();
        }
        if (r.failed) return false;
        ctx.headerOnly = true;
        ok = r.eq_load_settings() && !r.failed;
    } catch (...) {
        return false;
    }
    if (ok) {
        std::shared_ptr<const QNF_LOADED> loaded(ctx.own, &ctx.own->loaded);
        last_loaded() = loaded;
        m_Loaded = std::move(loaded);
    }
    return ok;
}

void CEqn::eq_load_style_copy() {
    const QNF_LOADED& w = m_Loaded ? *m_Loaded : LastLoaded();
    const double v = static_cast<double>(w.docVersion);
    std::memcpy(m_EqDefineStyleTbl, w.style_tbl, sizeof m_EqDefineStyleTbl);
    m_StyleFontsGeneration = w.fontsGeneration;
    std::memcpy(m_EqDefineSizeTbl, w.size_tbl, sizeof m_EqDefineSizeTbl);
    std::memcpy(m_EqDefineSpaceTbl, w.space_tbl, sizeof m_EqDefineSpaceTbl);
    if (v > 2.2) {
        // The loaded cells hold their names as FIX_VARF_FONT_NAME leaves them
        // (each is fixed as it is read, the defaults as a load starts).
        for (int i = 0; i < EQ_FONT_SLOTS; ++i)
            if (w.qnfont_tbl[i][0]) std::memcpy(m_EqFontTbl[i], w.qnfont_tbl[i], EQ_FONT_CELL);
    }
    if (v > 2.5) std::memcpy(m_EqRelationTbl, w.gap_tbl, sizeof m_EqRelationTbl);
    m_SumSymbolIdx = w.sumidx;
    m_IntSymbolIdx = w.intidx;
    m_UseGlyphVectorAccent = w.useGlyphVector;
    m_noUCVariableForWord = w.noUCVarForWord;
    m_ShowBase = w.exportShowBaseline & 1;
    m_EqBkColor = w.backcolor;
    if (v > 2.55) {
        m_LeftArrowGlyph = w.leftArrow;
        std::memcpy(m_LeftArrowGlyphTbl, w.leftArrowTbl, sizeof m_LeftArrowGlyphTbl);
        m_RightArrowGlyph = w.rightArrow;
        std::memcpy(m_RightArrowGlyphTbl, w.rightArrowTbl, sizeof m_RightArrowGlyphTbl);
        eq_prepareUpDownArrows();
    }
    if (v < 2.8) {
        m_EqDefineSpaceTbl[kOverArrowRise] = w.space_tbl[kUpperDecorationRise];
        m_EqDefineSpaceTbl[kUnderArrowDrop] = w.space_tbl[kLowerDecorationDrop];
    }
}

bool CEqn::eq_follow_installed_fonts() {
    const auto& generation = hooks().fontsGeneration;
    if (!generation || m_StyleFontsGeneration == 0) return false;
    const uint64_t now = generation();
    if (now == m_StyleFontsGeneration) return false;
    m_StyleFontsGeneration = now;
    // A row read while its font was absent keeps the name and face of the
    // text ("QNCenturyOldGreek", italic); with the font in, the same text
    // reads as the face's own font ("QNCenturyOldGreek Italic").  Rows that
    // name no font stay empty.
    for (STYLE_TABLE& row : m_EqDefineStyleTbl) {
        const std::string name = pstr_get(row.m_FontName);
        if (name.empty()) continue;
        const STYLE_TABLE now = qnf::resolve_style_font(name, row.m_Face);
        std::memcpy(row.m_FontName, now.m_FontName, sizeof row.m_FontName);
        row.m_Face = now.m_Face;
    }
    return true;
}
