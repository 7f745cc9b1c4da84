#pragma once
// The QNF reader's cursor and object readers.  Internal to the model: callers
// use CEqn::eq_load and CEqn::eq_load_header_only.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/CEqn.h"
#include "model/QnfText.h"

namespace qnf {

// At most this many absent font names are kept from one text (the report
// names fewer); a text of many \FONT records costs no more.
inline constexpr size_t kMaxListedMissingFonts = 64;

// One parsed attribute list.
struct EQATTRIB {
    int32_t nudgeX = 0, nudgeY = 0;
    uint32_t size = 0, style = 0, relation = 0, font = 0;
    uint8_t face = 0;
    double points = 0;
    uint32_t color = 0, bkcolor = 0;
    uint32_t bits = 0;
};

// What reading a text's head (its INFORMATION and SETTING blocks) makes.
// Once the head is read it is not changed: the content is read under it, and
// a kept head's is shared by the later loads that take it.
struct HeadRead {
    QNF_LOADED loaded;
    std::map<long long, std::string> fonts; // \FONT numbers
    CColorTable colors;                     // the equation's colours as the head changes them
    std::vector<std::string> missingFonts; // absent fonts the \FONT records name, each once
    bool clrRead = false;
    bool newColorLoaded = false;
    // The window frame as the text gives it, before it is moved onto a screen.
    int16_t textWinLocation[4] = {};
    // The head asked something whose answer may change at any time (the
    // system font's name): what it read is not kept for the next load.
    bool headVolatile = false;
};

// Everything one load works with; a fresh context per load.
struct LoadContext {
    // The head this load reads; none when it takes a kept head's reading.
    std::shared_ptr<HeadRead> own;
    // What the content is read under: `own`, or the kept head's.
    const HeadRead* read = nullptr;
    bool headerOnly = false;
    long nodesBefore = 0; // nodes alive when the load began
    bool tooLarge = false;
};

// A parameter list of plain numbers ("12,1,0.5"), as the head's settings
// write most of theirs: each item an optional minus sign and digits, with at
// most one point and digits after it, fifteen digits at most, nothing else.
// Each item holds what an integer and a real parameter read from its text.
struct PlainNumbers {
    static constexpr size_t kMaxItems = 14; // an arrow head's list
    size_t count = 0;
    long long whole[kMaxItems]; // the digits before the point, with the sign
    double value[kMaxItems];
};

// A short parameter list of plain text ("3,Times New Roman, 0"): at most
// kMaxItems items, no escape, brace or two-byte character, cut as
// get_parameters cuts it.
struct ShortList {
    static constexpr size_t kMaxItems = 4;
    size_t count = 0;
    std::string_view item[kMaxItems];
    std::span<const std::string_view> items() const { return {item, count}; }
};

class Reader {
public:
    Reader(CEqn& eqn, std::string_view text, LoadContext& ctx);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    CEqn& eqn;
    LoadContext& ctx;
    std::string_view text;
    size_t pos = 0;
    size_t end = 0;
    int depth = 0;
    bool failed = false;

    double version() const { return static_cast<double>(ctx.read->loaded.docVersion); }

    // Marks the text malformed: the load fails.
    void fail();
    // Tells the user that a part of the text was malformed and dropped.
    void malformed_alert();
    int alerts = 0; // malformed parts told so far
    // Notes that the bytes of the content from `from` up to `to` were passed
    // over: nothing of them is in the equation (blanks alone are nothing).
    void content_left_out(size_t from, size_t to);
    // Notes that a value (an attribute's item, a colour) could not be read.
    static void value_left_out();
    // Whether the load has made more nodes than a document may have; it fails
    // and says so when it has.
    bool over_node_budget();

    // ---- lexical ----
    bool at_end() const { return pos >= end; }
    char peek() const { return pos < end ? text[pos] : '\0'; }
    // Skips white space; false at the end.  Called a few times for every
    // object read: inline, with the four blanks (space, tab, CR, LF) as bits.
    bool skip_ws() {
        while (pos < end) {
            const unsigned char c = static_cast<unsigned char>(text[pos]);
            if (c > ' ' || !((uint64_t{1} << c) & kBlankBits)) return true;
            ++pos;
        }
        return false;
    }
    // A command at the cursor (after white space): its name with the backslash.
    bool get_command(std::string_view& name) {
        if (!skip_ws() || text[pos] != '\\' || pos + 1 >= end) return false;
        const size_t start = pos;
        size_t i = pos + 1;
        // The backslash alignment mark's name is "&" alone: an alignment mark
        // written right after another command ("\HF&") is an object of its own.
        if (text[i] == '&')
            ++i;
        else
            while (i < end && is_command_letter(text[i])) ++i;
        name = text.substr(start, i - start);
        pos = i;
        skip_ws();
        return true;
    }
    // The command of the one letter `letter` at the cursor, as get_command
    // reads it (\B, not \BX): passed over with the white space after it.
    // False (nothing passed over) otherwise, white space at the cursor too:
    // the general path reads that.
    bool take_short_command(char letter) {
        if (end - pos < 2 || text[pos] != '\\' || text[pos + 1] != letter) return false;
        if (end - pos > 2 && is_command_letter(text[pos + 2])) return false;
        pos += 2;
        skip_ws();
        return true;
    }
    // The command at the cursor without consuming it.
    bool peek_command(std::string_view& name);
    // A list or body opened by `open` at the cursor: its raw text (escapes
    // kept).  False when `open` is not at the cursor; a missing partner marks
    // the text malformed.
    bool get_body(char open, char close, size_t& bodyStart, size_t& bodyEnd);
    bool get_body(char open, char close, std::string_view& body);
    // Splits a parameter list into its unescaped parameters.
    static std::vector<std::string_view> split(std::string_view body, std::string& storage);
    static void split(std::string_view body, std::string& storage, std::vector<std::string_view>& out);
    bool get_parameters(std::vector<std::string_view>& params, std::string& storage);
    // A list of plain numbers at the cursor, read in one pass; false (the
    // cursor left where it was) for any other list, which get_parameters reads.
    bool get_plain_numbers(PlainNumbers& out);
    // A short list at the cursor, read without the reader's buffers; false
    // (the cursor left where it was) for any other list, which get_parameters reads.
    bool get_short_list(ShortList& out);
    // A list of one item of plain text, shorter than sixteen bytes, at the
    // cursor (most character runs: "(x)", "(sin)"); false (the cursor left
    // where it was) for any other list, which get_parameters reads.
    bool get_plain_item(std::string_view& item);
    // The list at the cursor as `items`: `one` when it is one such item, the
    // reader's buffers otherwise (used before the next list is read).
    bool get_list(std::string_view& one, std::span<const std::string_view>& items);
    // Passes over `expected` and the white space after it when the text at
    // the cursor holds it; false otherwise.
    bool take_text(std::string_view expected) {
        if (failed || end - pos < expected.size() || text.compare(pos, expected.size(), expected) != 0) return false;
        pos += expected.size();
        skip_ws();
        return true;
    }
    void skip_unsupport_command();

    // ---- objects ----
    // Each object's reader starts with the cursor past its command's name
    // and the white space after it (every caller reads the name with
    // get_command, take_short_command or the one-letter path of
    // eq_load_objects).
    CEq* eq_load_content(EQSIZE size);
    CEq* eq_load_objects(EQSIZE size);
    // The same with the cursor past white space and not at the end.
    CEq* object_here(EQSIZE size);
    // The object of a command whose name is one letter (\C, \B, \T ...), the
    // cursor past the name and the white space after it.
    CEq* one_letter_object(char letter, EQSIZE size);
    bool eq_load_attribute(EQATTRIB& a, uint32_t mask);
    struct AttrProbe;
    bool attr_memo_find(EQATTRIB& a, uint32_t mask, size_t listStart, AttrProbe& probe);
    void attr_memo_keep(const EQATTRIB& a, uint32_t mask, const AttrProbe& probe);
    void attr_from_items(EQATTRIB& a, uint32_t mask, const std::string_view* items, size_t count);
    CEq* eq_load_box(EQBOX kind, EQSIZE size);
    CEq* eq_load_multibox(EQSIZE size);
    CEq* eq_load_rowbox(EQSIZE size);
    CEq* eq_load_template(EQSIZE size);
    // `inTemplate`: the shape of a template, which is kept (as the unknown
    // shape) whatever its kind, so that the template keeps its content.
    CEq* eq_load_variable(EQSIZE size, bool inTemplate = false);
    // A shape's list of one small number without an attribute list ("(23)"),
    // read as eq_load_variable reads it; null (the cursor left where it was)
    // for any other, which eq_load_variable reads.
    CEq* eq_load_plain_shape(EQSIZE size);
    CEq* eq_load_largeop(EQSIZE size);
    CEq* eq_load_variable_symbol(EQSIZE size);
    CEq* eq_load_integral(EQSIZE size);
    CEq* eq_load_symbol(EQSIZE size);
    CEq* eq_load_char(EQSIZE size);
    // A run of one plain item without an attribute list, as eq_load_char
    // reads it; null (nothing made) for a run that takes the general path.
    CEq* eq_load_plain_run(std::string_view run, EQSIZE size);
    CEq* eq_load_word(EQSIZE size);
    CEq* eq_load_unicode(EQSIZE size);
    CEq* eq_load_space(EQSIZE size);
    CEq* eq_load_accent(EQSIZE size);
    CEq* eq_load_accent_width_char(EQSIZE size);
    CEq* eq_load_mathstrut_h(EQSIZE size);
    CEq* eq_load_phantom(EQTYPE kind, EQSIZE size);
    bool eq_load_linespace(int& which, HUnit& unit);

    // Reads objects into parent's children up to the closing brace of the body
    // whose opening brace was read.
    void load_children(CEq* parent, EQSIZE size);
    // The closing partner of a list or body from `from` on.
    bool find_close(size_t from, char close, size_t& at);
    // Reads the opening brace of a body; false when none stands at the cursor.
    bool open_body();
    // The same with the cursor past white space.
    bool open_body_here() {
        if (failed || pos >= end || text[pos] != '{') return false;
        ++pos;
        return true;
    }
    // Passes over the rest of a body and its closing brace.
    bool close_body();

    // ---- INFORMATION and SETTING ----
    bool eq_load_information();
    bool eq_load_settings();

private:
    static constexpr uint64_t kBlankBits =
        (uint64_t{1} << ' ') | (uint64_t{1} << '\t') | (uint64_t{1} << '\r') | (uint64_t{1} << '\n');
    static bool is_command_letter(char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }
    // Reused buffers of the lists that are read and used at once.
    std::string attrStorage_, scratchStorage_;
    std::vector<std::string_view> attrParams_, scratchParams_;
    std::vector<CEq*> children_; // the children of the bodies being read (load_children)
    // Attribute lists read before: most nodes carry one of a few lists, and
    // texts made by one writer carry the same few, so a plain list read again
    // with the same mask reads the same.  What a list reads depends on its
    // bytes, the mask and the colour transfers of the head the content is
    // read under, nothing else: the lists are kept per thread from load to
    // load with the transfers they were read under, and a lookup under other
    // transfers forgets them first.  Kept in sets of two by a hash of the
    // list's bytes, its length and the mask, so that a document's few dozen
    // lists all stay; a miss replaces the older of its set.
    static constexpr size_t kAttrMemoBytes = 47; // the longest list kept
    static constexpr size_t kAttrMemoSets = 64;
    static constexpr size_t kAttrMemoWays = 2;
    // What a lookup compares is in the first cache line of its place.
    struct alignas(64) AttrMemo {
        uint32_t mask;
        uint8_t len;
        alignas(16) unsigned char text[kAttrMemoBytes + 1]; // the list's bytes, zeros after them
        unsigned char attrib[sizeof(EQATTRIB)];              // what the list read, copied in and out
    };
    static_assert(std::is_trivially_copyable_v<EQATTRIB>);
    struct AttrMemoTable {
        AttrMemo place[kAttrMemoSets][kAttrMemoWays];
        // Bit `set * kAttrMemoWays + way`: that place holds a list.  A
        // place is read only once its bit is set.
        uint64_t inUse[kAttrMemoSets * kAttrMemoWays / 64];
        uint8_t older[kAttrMemoSets];
        // The colour transfers the kept lists were read under, and how many
        // times they have changed on this thread.
        uint64_t generation;
        uint32_t transfers;
        uint32_t from[CColorTable::kMaxTransfers];
        uint32_t to[CColorTable::kMaxTransfers];
        bool in_use(size_t set, size_t way) const {
            const size_t bit = set * kAttrMemoWays + way;
            return (inUse[bit / 64] >> (bit % 64)) & 1u;
        }
        // Keeps the lists read under the transfers of `colors` from now on:
        // those read under others are forgotten.
        // Called at each lookup: most heads transfer a colour or two, compared in place.
        void follow(const CColorTable& colors) {
            const uint32_t n = colors.TransferCount();
            if (n == transfers) {
                const uint32_t* otherFrom = colors.TransferredFrom();
                const uint32_t* otherTo = colors.TransferredTo();
                uint32_t i = 0;
                while (i < n && from[i] == otherFrom[i] && to[i] == otherTo[i]) ++i;
                if (i == n) return;
            }
            take_transfers(colors);
        }
        // Forgets the lists and keeps the transfers of `colors`.
        void take_transfers(const CColorTable& colors);
    };
    static_assert(kAttrMemoSets * kAttrMemoWays % 64 == 0);
    // The calling thread's (its lists all forgotten at first).
    static AttrMemoTable& thread_attr_memo();
    AttrMemoTable& attrMemo_;
    // The place of the list this read last found or kept (kAttrMemoSets: none
    // yet), and the table's generation then: while it stands, the table holds
    // lists read under this read's colour transfers.
    size_t lastMemoSet_ = kAttrMemoSets;
    size_t lastMemoWay_ = 0;
    uint64_t lastMemoGeneration_ = 0;
    // The font name characters last took, as a shared text: each character
    // shares it instead of holding a copy.
    const std::string* sharedFontSource_ = nullptr;
    HFontName sharedFontName_;
    void apply_char_attr(CEq* first, const EQATTRIB& a, bool hasStyle, bool textStyle, bool resetStyleOnFont);
    // The automatic style of a character (`autoApply`: the preference's bits).
    uint32_t auto_style(uint32_t code, EQSIZE level, bool functionName, bool wordStartsUpper, uint16_t autoApply);
    bool eq_load_info();
    bool eq_load_item();
    void setting_command(std::string_view name);
    void colour_setting(bool clr, const std::vector<std::string_view>& p);
    void font_setting(const std::vector<std::string_view>& p);
    void style_set_name_setting();
    // The style rows' fonts resolved so far in this read, by name and face.
    struct StyleFont {
        int16_t face;
        uint8_t length;
        char name[63];
        STYLE_TABLE row;
    };
    static constexpr size_t kStyleFonts = 12;
    StyleFont styleFonts_[kStyleFonts];
    size_t styleFontCount_ = 0;
    // Sets a style row to the font of `name` and `face`.
    void set_style_row(STYLE_TABLE& row, std::string_view name, int16_t face);
};

// Frees a chain of siblings.
void free_chain(CEq* first);

// A style row's font as the font hooks resolve its name and face.
STYLE_TABLE resolve_style_font(std::string name, int16_t face);

// Notes, for the user, a part of the text that the load left out while it
// went on (CEqn::LastLoadNotes); the same note is kept once.
void note_left_out(const std::string& what);
// The malformed parts of the text the load on this thread has met so far
// (CEqn::LastLoadMalformed); a load starts it at zero.
int& malformed_parts();

// parse_long for the content's numbers: a number followed by more than
// blanks is read as far as it goes, and the rest is noted as left out.
inline bool read_long(std::string_view text, long long& out) {
    if (!parse_long(text, out)) return false;
    if (!is_written_number(text, false)) Reader::value_left_out();
    return true;
}
// Reads an integer parameter within [lo, hi]; false when it is not given,
// not a number or out of range.
inline bool param_int(std::span<const std::string_view> p, size_t i, long long lo, long long hi, long long& out) {
    // A blank parameter is no number.
    if (i >= p.size()) return false;
    long long v;
    if (!read_long(p[i], v) || v < lo || v > hi) return false;
    out = v;
    return true;
}
// What the load on this thread has left out so far (CEqn::LastLoadLeftOut);
// a load starts it empty.
CEqn::LeftOut& left_out_record();

} // namespace qnf
