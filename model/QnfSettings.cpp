// The QNF reader's INFORMATION and SETTING blocks.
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

} // namespace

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

namespace {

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
