// The QNF writer's head: the INFORMATION block and the SETTING block written
// from the equation's tables.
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
#include "model/QnfHeadWriter.h"
#include "model/TemplateBuilders.h"

using qn_model::hooks;
using qn_model::prefs;
using qnf::font_tree;
using qnf::Out;
using qnf::OutBlock;
using qnf::put_int;
using qnf::SettingsTables;

namespace {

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

namespace qnf {

// Appends the information block: the title, the date and the frame asked
// for in that order.
void put_information(Out& o, const QNF_WINDOW* window) {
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

// Appends the settings block but its table lines.
SettingsTables put_settings(Out& o, CEqn& e, EQCOLOR_SAVEMODE mode, const EQSELECTION* selection) {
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

} // namespace qnf
