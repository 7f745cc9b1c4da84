// The QNF reader's INFORMATION and SETTING blocks, the whole-text loads and
// the copy of the loaded settings into an equation.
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

thread_local bool CEqn::fromClipsWindow = false;
thread_local std::string CEqn::readingFileName;
thread_local bool CEqn::quietMalformed = false;

namespace {

// The settings of the last successful load on this thread (none before one).
std::shared_ptr<const QNF_LOADED>& last_loaded() {
    thread_local std::shared_ptr<const QNF_LOADED> l;
    return l;
}

bool param_int(std::span<const std::string_view> p, size_t i, long long lo, long long hi, long long& out) {
    if (i >= p.size()) return false; // a blank parameter is no number
    long long v;
    if (!qnf::parse_long(p[i], v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool param_real(std::span<const std::string_view> p, size_t i, double& out) {
    if (i >= p.size() || qnf::is_blank(p[i])) return false;
    double v;
    if (!qnf::parse_double(p[i], v) || v < -1e9 || v > 1e9) return false;
    out = v;
    return true;
}

// A setting's parameters: a list of plain numbers read in one pass, or the
// general list.  Either reads an item as param_int and param_real read its text.
struct SettingList {
    const std::vector<std::string_view>* items = nullptr;
    const qnf::PlainNumbers* numbers = nullptr;
    size_t size() const { return numbers ? numbers->count : items->size(); }
    bool integer(size_t k, long long lo, long long hi, long long& out) const {
        if (!numbers) return param_int(*items, k, lo, hi, out);
        if (k >= numbers->count || numbers->whole[k] < lo || numbers->whole[k] > hi) return false;
        out = numbers->whole[k];
        return true;
    }
    bool real(size_t k, double& out) const {
        if (!numbers) return param_real(*items, k, out);
        if (k >= numbers->count || numbers->value[k] < -1e9 || numbers->value[k] > 1e9) return false;
        out = numbers->value[k];
        return true;
    }
};

// The spacing or size table as a file saved with the factory values holds
// it, one line an entry as the writer makes them, and what reading those
// lines gives: a head that holds the whole block reads it with one
// comparison.  `tail` is the block after its first command's name, empty
// when a line would not read back (no block is taken then).
template <size_t N>
struct FactoryBlock {
    std::string tail;
    HUnit units[N];
};

template <size_t N>
FactoryBlock<N> factory_block(const char* command, const HUnit (&factory)[N]) {
    FactoryBlock<N> b;
    std::string text;
    for (size_t i = 0; i < N; ++i) {
        const size_t at = text.size();
        qnf::put_unit_line(text, command, static_cast<int>(i), factory[i]);
        // The line's value: after its last comma, before ")\r".
        const std::string_view line(text.data() + at, text.size() - at);
        const size_t comma = line.rfind(',');
        const int8_t kind = qn_model::unit_kind(factory[i]);
        double value;
        if (kind < 0 || kind > 6 || !qnf::parse_double(line.substr(comma + 1, line.size() - comma - 3), value) ||
            value < -1e9 || value > 1e9)
            return {};
        b.units[i] = qn_model::unit_make(kind, static_cast<float>(value));
    }
    b.tail = text.substr(std::strlen(command) - 1);
    return b;
}

const FactoryBlock<EQ_SPACE_ENTRIES>& factory_spacing() {
    static const FactoryBlock<EQ_SPACE_ENTRIES> b = factory_block("\\SPACING(", CEqn::m_FactoryEqDefineSpaceTbl);
    return b;
}

const FactoryBlock<EQ_SIZE_ENTRIES>& factory_sizes() {
    static const FactoryBlock<EQ_SIZE_ENTRIES> b = factory_block("\\SIZE(", CEqn::m_FactoryEqDefineSizeTbl);
    return b;
}

// The gap table likewise: each row's line sets only its columns of zero
// or more, so a table with a column below zero is not taken whole.
struct FactoryGaps {
    std::string tail;
};

const FactoryGaps& factory_gaps() {
    static const FactoryGaps b = [] {
        FactoryGaps g;
        std::string text;
        for (int r = 0; r < EQ_GAP_ROWS; ++r) {
            for (int8_t column : CEqn::m_FactoryEqRelationTbl[r])
                if (column < 0) return g;
            qnf::put_gap_line(text, r, CEqn::m_FactoryEqRelationTbl[r], EQ_GAP_COLUMNS);
        }
        g.tail = text.substr(std::strlen("\\GAP"));
        return g;
    }();
    return b;
}

std::string cut(std::string s, size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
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

namespace qnf {

// ---- INFORMATION ----

bool Reader::eq_load_information() {
    ctx.own->loaded.docVersion = 0;
    ctx.own->loaded.hasWinLocation = false;
    size_t at = text.find("\\INFORMATION");
    if (at == std::string_view::npos || at >= end) return false;
    pos = at;
    std::string_view name;
    if (!get_command(name) || name != "\\INFORMATION") return false;
    size_t s, e;
    skip_ws();
    if (peek() != '{' || !get_body('{', '}', s, e) || s == e) return false;
    size_t after = pos, saveEnd = end;
    pos = s;
    end = e;
    while (!failed && eq_load_info()) {}
    pos = after;
    end = saveEnd;
    if (failed) return false;
    if (prefs().alertDifferentFormat && ctx.own->loaded.docVersion > 0 && !CEqn::fromClipsWindow) {
        long v = std::lround(static_cast<double>(ctx.own->loaded.docVersion) * 100);
        bool newer = v > 721, older = v < 721;
        if ((newer && prefs().showNewerFormatAlert) || (older && prefs().showOlderFormatAlert)) {
            if (hooks().formatVersionAlert &&
                hooks().formatVersionAlert(newer, ctx.own->loaded.creatorName,
                                           ctx.own->loaded.docName.empty() ? CEqn::readingFileName
                                                                           : ctx.own->loaded.docName)) {
                if (newer)
                    prefs().showNewerFormatAlert = 0;
                else
                    prefs().showOlderFormatAlert = 0;
            }
        }
    }
    return true;
}

bool Reader::eq_load_info() {
    std::string_view name;
    if (!get_command(name)) return false;
    skip_ws();
    if (peek() != '(') {
        skip_unsupport_command();
        return true;
    }
    std::string_view body;
    if (!get_body('(', ')', body)) return false;
    // The information block names the file's creator, title, version, date
    // and window place: a number of it read in part ("\\VERSION(2.0)") loses
    // nothing of the equation and is no damage.
    struct KeepValuesLeftOut {
        int before = left_out_record().values;
        ~KeepValuesLeftOut() { left_out_record().values = before; }
    } keepValuesLeftOut;
    std::vector<std::string_view>& p = scratchParams_;
    split(body, scratchStorage_, p);
    QNF_LOADED& w = ctx.own->loaded;
    if (name == "\\CREATOR") {
        w.creatorName = qn::storedNameToUtf8(cut(unescape(body), 255));
        w.isWinFormat = w.creatorName.find("Win") != std::string::npos;
    } else if (name == "\\TITLE") {
        w.docName = qn::storedNameToUtf8(cut(unescape(body), 255));
    } else if (name == "\\VERSION") {
        long long a, b, c;
        if (param_int(p, 0, -100000, 100000, a) && param_int(p, 1, -100000, 100000, b) &&
            param_int(p, 2, -100000, 100000, c)) {
            float v = static_cast<float>(a);
            v = static_cast<float>(v + static_cast<float>(b) / 10.0f);
            v = static_cast<float>(v + static_cast<float>(c) / 100.0f);
            w.docVersion = v;
        }
    } else if (name == "\\DATE") {
        long long mo, d, y;
        if (param_int(p, 0, -99999, 99999, mo) && param_int(p, 1, -99999, 99999, d) &&
            param_int(p, 2, -99999, 99999, y)) {
            std::string date = std::to_string(mo) + "/" + std::to_string(d) + "/";
            std::string ys = std::to_string(y);
            if (ys.size() < 2) ys = "0" + ys;
            date += ys;
            if (p.size() > 3) {
                std::string_view t = p[3];
                while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
                size_t stop = 0;
                while (stop < t.size() && t[stop] != ' ' && t[stop] != '\t' && t[stop] != '\r' && t[stop] != '\n')
                    ++stop;
                if (stop) {
                    date += "  ";
                    date += std::string(t.substr(0, stop));
                }
            }
            w.savedDate = cut(date, 63);
        }
    } else if (name == "\\WINLOC") {
        long long v[4];
        if (p.size() == 4 && param_int(p, 0, -32768, 32767, v[0]) && param_int(p, 1, -32768, 32767, v[1]) &&
            param_int(p, 2, -32768, 32767, v[2]) && param_int(p, 3, -32768, 32767, v[3])) {
            qn_model::ModelHooks::Frame f{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                                          static_cast<int>(v[3])};
            for (int k = 0; k < 4; ++k) ctx.own->textWinLocation[k] = static_cast<int16_t>(v[k]);
            if (hooks().moveFrameInsideScreen) hooks().moveFrameInsideScreen(f);
            w.winLocation[0] = static_cast<int16_t>(f.top);
            w.winLocation[1] = static_cast<int16_t>(f.left);
            w.winLocation[2] = static_cast<int16_t>(f.bottom);
            w.winLocation[3] = static_cast<int16_t>(f.right);
            w.hasWinLocation = true;
        }
    }
    // \EXPLAIN and unknown commands: nothing.
    return true;
}

// ---- SETTING ----

bool Reader::eq_load_settings() {
    std::string_view name;
    if (text.find("\\SETTING") == std::string_view::npos || !get_command(name) || name != "\\SETTING") {
        malformed_alert();
        return false;
    }
    size_t s, e;
    skip_ws();
    if (peek() != '{' || !get_body('{', '}', s, e) || s == e) return false;
    ctx.own->colors.resetTransferedIndexCount();
    QNF_LOADED& w = ctx.own->loaded;
    double v = version();
    // A text with a version numbers its style rows in the stored order, and
    // its rows are put in the table order below: the user's defaults, which
    // stand for the rows the text does not give (the compact form gives none),
    // are put in the stored order first so that they come back to their
    // places.
    if (v > 0) ConvertToOldStyleTableOrderForSaving(w.style_tbl);
    size_t after = pos, saveEnd = end;
    pos = s;
    end = e;
    while (!failed && eq_load_item()) {}
    pos = after;
    end = saveEnd;
    if (failed) {
        if (v > 0) ConvertToNewStyleTableOrderAfterReading(w.style_tbl);
        return false;
    }
    if (!ctx.headerOnly && ctx.own->colors.getUsedCount() == 0) ctx.own->colors.setDefaultDocumentColor();

    if (v > 2.65 && v < 3.35) {
        w.gap_tbl[11][10] = static_cast<int8_t>(w.gap_tbl[11][10] | ((w.gap_tbl[11][1] * 2) & 6));
        w.gap_tbl[11][1] = w.gap_tbl[0][0];
        w.space_tbl[kSuperInkTop] = CEqn::m_FactoryEqDefineSpaceTbl[kSuperInkTop];
    }
    if (v > 0 && v < 3.9) {
        // Files before operator rows existed: each group's operators take its math row.
        for (int g = 0; g < EQSTYLE_GROUPS; ++g)
            w.style_tbl[EQSTYLE_OLD_OPERATOR_ROW + g] = w.style_tbl[g * EQSTYLE_OLD_GROUP_SIZE + EQSTYLE_MATH];
    }
    if (v > 0) ConvertToNewStyleTableOrderAfterReading(w.style_tbl);
    if (v < 7.21)
        qn_model::unit_set(w.space_tbl[kSpacingFromEnds], qn_model::unit_kind(w.space_tbl[kSpacingFromEnds]), 1.0f);
    w.settingRead = true;
    return true;
}

bool Reader::eq_load_item() {
    std::string_view name;
    if (!get_command(name)) return false;
    setting_command(name);
    return true;
}

namespace {

// A style row's font as the font hooks resolve its name and face.
STYLE_TABLE resolve_style_font(std::string name, int16_t face) {
    if (name.empty()) name = hooks().systemFontName ? hooks().systemFontName() : std::string("Geneva");
    if (face != 0 && name.compare(0, 2, "QN") == 0 && hooks().isOpenTypeFont && hooks().isOpenTypeFont(name)) {
        switch (face) {
        case 1: name += " Bold"; break;
        case 2: name += " Italic"; break;
        case 3: name += " Bold Italic"; break;
        case 129: name += " ExtraBold"; break;
        case 131: name += " ExtraBold Italic"; break;
        default: break;
        }
        face = 0;
    }
    if (!name.empty() && hooks().fontInstalled && !hooks().fontInstalled(name) && hooks().expandOTFName) {
        std::string n = name;
        int16_t f = face;
        if (hooks().expandOTFName(n, f)) {
            name = n;
            face = f;
        }
    }
    STYLE_TABLE row;
    std::memset(&row, 0, sizeof row);
    pstr_set(row.m_FontName, name);
    row.m_Face = face;
    return row;
}

bool read_arrow(const SettingList& p, GLYPH& g, GLYPH_POINT* tbl) {
    if (p.size() != 14) return false;
    long long count, ratio, width, height;
    if (!p.integer(0, 0, EQ_ARROW_POINTS, count)) return false;
    if (!p.integer(1, 0, 65535, ratio)) return false;
    if (!p.integer(2, INT32_MIN, INT32_MAX, width) || !p.integer(3, INT32_MIN, INT32_MAX, height)) return false;
    GLYPH_POINT pts[EQ_ARROW_POINTS] = {};
    for (int i = 0; i < EQ_ARROW_POINTS; ++i) {
        long long x, y;
        if (!p.integer(4 + 2 * i, INT32_MIN, INT32_MAX, x) || !p.integer(5 + 2 * i, INT32_MIN, INT32_MAX, y))
            return false;
        pts[i] = GLYPH_POINT{static_cast<int32_t>(x), static_cast<int32_t>(y)};
    }
    g.m_PointCount = static_cast<uint16_t>(count);
    g.m_Ratio = static_cast<uint16_t>(ratio);
    g.m_Width = static_cast<int32_t>(width);
    g.m_Height = static_cast<int32_t>(height);
    std::memcpy(tbl, pts, sizeof pts);
    return true;
}

} // namespace

void Reader::set_style_row(STYLE_TABLE& row, std::string_view name, int16_t face) {
    // A head names a few fonts over its 33 rows: each name and face is
    // resolved once a read (the hooks answer alike within one read).
    for (size_t k = 0; k < styleFontCount_; ++k) {
        const StyleFont& f = styleFonts_[k];
        if (f.face == face && f.length == name.size() && std::memcmp(f.name, name.data(), name.size()) == 0) {
            row = f.row;
            return;
        }
    }
    row = resolve_style_font(std::string(name), face);
    if (styleFontCount_ < kStyleFonts && name.size() <= sizeof styleFonts_[0].name) {
        StyleFont& f = styleFonts_[styleFontCount_++];
        f.face = face;
        f.length = static_cast<uint8_t>(name.size());
        std::memcpy(f.name, name.data(), name.size());
        f.row = row;
    }
}

// A font of the font list: its number and name, its list read.
void Reader::font_setting(const std::vector<std::string_view>& p) {
    long long i;
    if (p.size() < 2 || !param_int(p, 0, 0, INT32_MAX, i) || p[1].empty()) return;
    std::string fname(p[1].substr(0, 255));
    if (ctx.own->fonts.emplace(i, fname).second) {
        // A name is listed once however many \FONT records carry it.
        if (hooks().fontInstalled && !hooks().fontInstalled(fname) &&
            std::find(ctx.own->missingFonts.begin(), ctx.own->missingFonts.end(), fname) == ctx.own->missingFonts.end() &&
            ctx.own->missingFonts.size() < qnf::kMaxListedMissingFonts)
            ctx.own->missingFonts.push_back(fname);
    }
}

void Reader::style_set_name_setting() {
    QNF_LOADED& w = ctx.own->loaded;
    // The style set the text was saved with: a name, commas and all.
    skip_ws();
    std::string_view body;
    if (peek() == '(' && get_body('(', ')', body))
        w.styleSetName = cut(unescape(body), 255);
    else
        skip_unsupport_command();
}

// An entry of the colour table: "\CLR" (`clr`: a colour model and its
// components) or the older "\COLOR" (RGB components), its list read.
void Reader::colour_setting(bool clr, const std::vector<std::string_view>& p) {
    // A full table takes no more colours (each would only be compared with
    // all the others to be dropped).
    if (ctx.own->colors.getUsedCount() >= CColorTable::kMaxColors) return;
    COLOR_UNIT c{};
    long long id;
    if (!param_int(p, 0, 0, UINT32_MAX, id)) {
        value_left_out();
        return;
    }
    c.uid = static_cast<uint32_t>(id);
    std::string cname = p.size() > 1 && !p[1].empty() ? std::string(p[1]) : std::string("?");
    color_set_name(c, cname.data(), cname.size());
    if (clr) {
        if (p.size() < 9) {
            value_left_out();
            return;
        }
        long long f[6];
        for (int k = 0; k < 6; ++k)
            if (!param_int(p, 2 + k, 0, 65535, f[k])) {
                value_left_out();
                return;
            }
        double opacity;
        if (!param_real(p, 8, opacity)) {
            value_left_out();
            return;
        }
        long long flags = 1;
        if (p.size() > 9 && !param_int(p, 9, 0, 65535, flags)) {
            value_left_out();
            return;
        }
        c.model = static_cast<uint16_t>(f[0]);
        c.kind = static_cast<uint16_t>(f[1]);
        for (int k = 0; k < 4; ++k) c.components[k] = static_cast<uint16_t>(f[2 + k]);
        c.strength = static_cast<float>(opacity);
        c.overprint = static_cast<uint16_t>(flags);
        if (c.model == 2) {
            for (int k = 0; k < 3; ++k) {
                double x = std::min(1.0, c.components[k] / 65535.0 + c.components[3] / 65535.0);
                c.rgb[k] = static_cast<uint16_t>(std::lround((1 - x) * 65535));
            }
        } else if (c.model == 3) {
            c.rgb[0] = c.rgb[1] = c.rgb[2] = c.components[0];
        } else if (c.model == 1 || c.model == 4) {
            for (int k = 0; k < 3; ++k) c.rgb[k] = c.components[k];
        }
    } else {
        if (p.size() < 6) {
            value_left_out();
            return;
        }
        uint16_t comp[3];
        for (int k = 0; k < 3; ++k) {
            std::string_view s = p[2 + k];
            if (s.find('.') != std::string_view::npos) {
                double d;
                if (!param_real(p, 2 + k, d) || d < 0 || d > 1) {
                    value_left_out();
                    return;
                }
                comp[k] = static_cast<uint16_t>(std::lround(d * 65535));
            } else {
                long long x;
                if (!param_int(p, 2 + k, 0, 65535, x)) {
                    value_left_out();
                    return;
                }
                comp[k] = static_cast<uint16_t>(x);
            }
        }
        double opacity;
        if (!param_real(p, 5, opacity)) {
            value_left_out();
            return;
        }
        c.model = 1;
        c.kind = 1;
        for (int k = 0; k < 3; ++k) c.rgb[k] = c.components[k] = comp[k];
        c.strength = static_cast<float>(opacity);
        c.overprint = 1;
    }
    // An entry read only in part (a number followed by other bytes, an
    // item too many) is damaged: the colour read is not the one it held.
    bool whole = clr ? p.size() <= 10 : p.size() == 6;
    for (size_t k = 0; whole && k < p.size(); ++k)
        if (k != 1 && !is_written_number(p[k], true)) whole = false;
    if (!whole) value_left_out();
    if (ctx.own->colors.appendWithFixedUID(c) == -8) {
        int same = ctx.own->colors.hasSameColor(c);
        // The same colour written another way (a converted text's Normal
        // Text is RGB black, a document's is grey black) is not a second
        // colour of that name.
        if (same < 0) same = ctx.own->colors.hasSameNameAndLook(c);
        if (same < 0) {
            ctx.own->colors.append(c);
            same = ctx.own->colors.hasSameColor(c);
        }
        if (same >= 0) ctx.own->colors.transferColor(c.uid, static_cast<uint32_t>(same));
    }
    if (clr) {
        ctx.own->clrRead = true;
        ctx.own->newColorLoaded = true;
    }
}

void Reader::setting_command(std::string_view name) {
    QNF_LOADED& w = ctx.own->loaded;
    const double v = version();
    // A list at the cursor; any other text after the name is passed over.
    auto at_list = [&] {
        skip_ws();
        if (peek() == '(') return true;
        skip_unsupport_command();
        return false;
    };
    auto params = [&](std::vector<std::string_view>& p, std::string& storage) {
        return at_list() && get_parameters(p, storage);
    };
    // The reader's buffers: a setting's list is used before the next is read.
    std::string& storage = scratchStorage_;
    std::vector<std::string_view>& p = scratchParams_;
    // Most settings are lists of plain numbers: those are read in one pass.
    PlainNumbers plain;
    SettingList l;
    auto numbers = [&] {
        if (!at_list()) return false;
        if (get_plain_numbers(plain)) {
            l.numbers = &plain;
            return true;
        }
        l.items = &p;
        return get_parameters(p, storage);
    };
    // A short list of plain text (a style row, a font slot) is cut in place;
    // any other goes to the reader's buffers.
    ShortList shortList;
    std::span<const std::string_view> q;
    auto texts = [&] {
        if (!at_list()) return false;
        if (get_short_list(shortList)) {
            q = shortList.items();
            return true;
        }
        if (!get_parameters(p, storage)) return false;
        q = p;
        return true;
    };
    long long i;
    if (name == "\\STYLE" || name == "\\st") {
        if (!texts() || q.size() < 3 || !param_int(q, 0, 0, EQ_STYLE_ROWS - 1, i)) return;
        long long face = 0;
        if (!qnf::is_blank(q[2])) param_int(q, 2, -32768, 32767, face);
        if (i <= 32) {
            if (q[1].empty() && hooks().systemFontName) ctx.own->headVolatile = true;
            set_style_row(w.style_tbl[i], q[1], static_cast<int16_t>(face));
        } else {
            w.style_tbl[i].m_Face = 0;
            std::memset(w.style_tbl[i].m_Reserved, 0, sizeof w.style_tbl[i].m_Reserved);
        }
    } else if (name == "\\SIZE" || name == "\\sz" || name == "\\SPACING" || name == "\\sp") {
        bool size = name == "\\SIZE" || name == "\\sz";
        // The whole table as the factory values write it (from version 6.2
        // on, where no entry sets another).
        if (name == "\\SPACING" && v >= 6.2 && !factory_spacing().tail.empty() && take_text(factory_spacing().tail)) {
            std::copy(std::begin(factory_spacing().units), std::end(factory_spacing().units), w.space_tbl);
            return;
        }
        if (name == "\\SIZE" && !factory_sizes().tail.empty() && take_text(factory_sizes().tail)) {
            std::copy(std::begin(factory_sizes().units), std::end(factory_sizes().units), w.size_tbl);
            return;
        }
        long long kind;
        double value;
        if (!numbers() || l.size() < 3) return;
        if (!l.integer(0, 0, size ? EQ_SIZE_ENTRIES - 1 : EQ_SPACE_ENTRIES - 1, i)) return;
        if (!l.integer(1, 0, 6, kind) || !l.real(2, value)) return;
        HUnit u = qn_model::unit_make(static_cast<int8_t>(kind), static_cast<float>(value));
        if (size) {
            w.size_tbl[i] = u;
        } else {
            w.space_tbl[i] = u;
            if (i == 7 && v < 6.2) w.space_tbl[kOvalStroke] = u;
            if (i == 129 && v <= 5.1) w.space_tbl[kIntegralRaise] = qn_model::unit_make(1, 0.0f);
        }
    } else if (name == "\\GAP") {
        if (!(v > 2.65)) {
            skip_unsupport_command();
            return;
        }
        if (!factory_gaps().tail.empty() && take_text(factory_gaps().tail)) {
            std::memcpy(w.gap_tbl, CEqn::m_FactoryEqRelationTbl, sizeof w.gap_tbl);
            return;
        }
        if (!numbers() || l.size() != 12 || !l.integer(0, 0, INT32_MAX, i)) return;
        if (i > 11) return;
        for (int c = 0; c < EQ_GAP_COLUMNS; ++c) {
            long long g;
            if (!l.integer(1 + c, -128, 127, g)) break;
            if (g >= 0) w.gap_tbl[i][c] = static_cast<int8_t>(g);
        }
    } else if (name == "\\FONT") {
        if (params(p, storage)) font_setting(p);
    } else if (name == "\\ROOT") {
        if (!numbers() || l.size() < 5) return;
        double r[5];
        for (int k = 0; k < 5; ++k)
            if (!l.real(k, r[k])) return;
        std::memcpy(w.root_tbl, r, sizeof r);
    } else if (name == "\\QNFONTS" || name == "\\mf") {
        if (!texts() || q.size() < 2 || !param_int(q, 0, 0, EQ_FONT_SLOTS - 1, i) || q[1].empty()) return;
        uint8_t cell[EQ_FONT_CELL];
        pstr_set(cell, q[1]);
        CEqn::FIX_VARF_FONT_NAME(cell);
        std::memcpy(w.qnfont_tbl[i], cell, sizeof cell);
    } else if ((name == "\\CLR" || name == "\\COLOR") && !ctx.headerOnly && !(name == "\\COLOR" && ctx.own->clrRead)) {
        if (!params(p, storage)) {
            value_left_out();
            return;
        }
        colour_setting(name == "\\CLR", p);
    } else if (name == "\\BKCLR") {
        if (!numbers()) return;
        w.backcolor = 0;
        if (l.integer(0, 0, UINT32_MAX, i) && i > 1) {
            int t = ctx.own->colors.getTransferedColorIndex(static_cast<uint32_t>(i));
            w.backcolor = t > 0 ? static_cast<uint32_t>(t) : static_cast<uint32_t>(i);
        }
    } else if ((name == "\\ARROWLEFT" || name == "\\al") && v > 2.55) {
        if (numbers()) read_arrow(l, w.leftArrow, w.leftArrowTbl);
    } else if ((name == "\\ARROWRIGHT" || name == "\\ar") && v > 2.55) {
        if (numbers()) read_arrow(l, w.rightArrow, w.rightArrowTbl);
    } else if (name == "\\SUM") {
        // Rows of the summation-sign table (choices 1-6 of the preferences are rows 0-5).
        if (numbers() && l.integer(0, 0, EQ_SUM_SYMBOL_COUNT - 1, i)) w.sumidx = static_cast<uint16_t>(i);
    } else if (name == "\\INT") {
        // Rows of the integral-sign table (choices 1-9 are rows 0-8).
        if (numbers() && l.integer(0, 0, EQ_INT_SYMBOL_COUNT - 1, i)) w.intidx = static_cast<uint16_t>(i);
    } else if (name == "\\VECACC") {
        if (numbers() && l.integer(0, 0, 65535, i)) w.useGlyphVector = static_cast<uint16_t>(i);
    } else if (name == "\\SHOWBASE") {
        if (numbers() && l.integer(0, INT32_MIN, INT32_MAX, i)) w.exportShowBaseline = i != 0;
    } else if (name == "\\NOUCVAR") {
        if (numbers() && l.integer(0, 0, 65535, i)) w.noUCVarForWord = static_cast<uint16_t>(i);
    } else if (name == "\\SSNAME") {
        style_set_name_setting();
    } else {
        // \GLYPH and unknown commands.
        skip_unsupport_command();
    }
}

} // namespace qnf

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
