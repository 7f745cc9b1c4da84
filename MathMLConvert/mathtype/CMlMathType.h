#pragma once
// The MathType reader: finds MTEF (MathType's binary equation format) in the
// bytes it is given -- MathType's text form, a PICT picture, a Windows
// metafile, an "Equation Native" stream or bare MTEF -- and reads its
// records, MTEF 5 or MTEF 2/3, into the conversion engine's element tree.
//
// Every field read goes through a bounded cursor: a read past the end of the
// MTEF bytes, or nesting deeper than mtef::kMaxDepth, stops the read with
// error 15 "Illegal MTEF format".  Results of the record readers: 1 read,
// 0 an END (or the end of the bytes), -1 failure with the error recorded.
#include "MathMLConvert/core/CMlAttribute.h"
#include "MathMLConvert/mathml/CMlReaderFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CMlBase;
class CMlTemplate;

class CMlMathType : public CMlReaderFrame {
public:
    explicit CMlMathType(const st_import_param& param);
    ~CMlMathType() override;

    // Finds and reads the equation; false with the error recorded.
    bool ReadMathType(const uint8_t* bytes, size_t length);

    // The container kind the last read found (mtef::Container).
    int GetFormat() const { return m_iFormat; }
    // The MTEF bytes the last extraction gave (kept for the tests).
    const std::vector<uint8_t>& GetExtracted() const { return m_vExtracted; }

    // Container detection and extraction alone.
    bool ExtractMTEF(const uint8_t* bytes, size_t length);

private:
    struct StColorDef {
        int number;
        uint32_t color;
    };
    struct StFontDef {
        int encoding;
        std::string name;
    };

    // ---- containers ----
    void DetectFormat(const uint8_t* bytes, size_t length);
    bool ExtractMTData(const uint8_t* bytes, size_t length);
    bool ReadEncoded(const uint8_t* bytes, size_t length);
    bool ReadPICT(const uint8_t* bytes, size_t length);
    bool ReadWMF(const uint8_t* bytes, size_t length);
    bool ReadOle(const uint8_t* bytes, size_t length);

    // ---- header and dispatch ----
    bool Read_mt();
    bool Read_v3();
    bool Read_v5();
    bool Read_v5_header();

    // ---- the bounded cursor ----
    bool AtEnd() const { return m_iOffset >= m_vData.size(); }
    int Read_byte();
    int Read_sbyte();
    int Try_byte(size_t n) const;
    // Whether count tab stops (type byte and offset) could start n bytes ahead.
    bool TabStopsAt(size_t n, int count) const;
    unsigned Read_word();   // 16 bits, low byte first
    unsigned Read_ushort(); // MTEF 5 unsigned integer
    void Skip(size_t n);
    std::string Read_name(const char* place, size_t maxKept);
    void EnterList();
    void LeaveList(int expected, const char* place);
    int Read_nibble();

    // ---- shared by both versions ----
    void Read_nudge_position(CMlAttribute& style);
    void Read_ruler_field();
    void Read_size(CMlAttribute& style);
    double GetFontSize(int index, unsigned unit, double base) const;
    bool CreateCharacter(unsigned char c, CMlAttribute& style, CMlTemplate* container);
    // A character by its code: ASCII as a character, anything else as a Unicode leaf.
    bool CreateCode(unsigned code, CMlAttribute& style, CMlTemplate* container);
    bool CreateSymbol(int id, CMlAttribute& style, CMlTemplate* container);
    void BuildUnicode(uint16_t code, CMlAttribute& style, CMlTemplate* target);
    int Fail(const char* place);
    void Warn(const char* detail);
    bool IsNewTarget() const;

    // ---- lines, piles, matrices and embellishment lists of both versions ----
    int Read_elements(int depth, const CMlAttribute& attribute, CMlTemplate* container, bool build, bool v3);
    int Read_element(CMlAttribute& listStyle, CMlTemplate* container, bool build, bool v3);
    int Read_line(CMlAttribute& style, CMlTemplate* container, int options, bool build, bool v3);
    int Read_pile(CMlAttribute& style, CMlTemplate* container, int options, bool build, bool v3);
    // Records of a pile's list that are no lines, kept as lines of their own.
    void KeepStrayRecordsAsLines(CMlTemplate* pile, const CMlAttribute& style);
    int Read_matrix(CMlAttribute& style, CMlTemplate* container, int options, bool build, bool v3);
    CMlTemplate* Read_EmbellFromCharOption(const CMlAttribute& style, CMlTemplate* container, bool v3);

    // ---- MTEF 5 records ----
    int Read_v5_elements(int depth, const CMlAttribute& attribute, CMlTemplate* container, bool build);
    int Read_v5_element(CMlAttribute& listStyle, CMlTemplate* container, bool build);
    int Read_v5_record(int tag, CMlAttribute& style, CMlTemplate* container, bool build, const char* place);
    int Read_v5_attribute(CMlAttribute& style);
    int Read_v5_line(CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_pile(CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_matrix(CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_templ(CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_char(CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_embell(CMlAttribute& style, CMlTemplate* container, bool build, bool placeholder);
    // Reads past a character's embellishment list; `row` is the line the
    // character stands in (null when nothing is built).
    int Read_v5_EmbellListSkip(CMlAttribute& style, const CMlTemplate* row);
    // Whether the END at the reading position closes the last EMBELL record
    // of a list already read rather than what holds the list.
    bool OwnEmbellEndAfterList(const CMlTemplate* row) const;
    // The byte n places on, or -1 past the end.
    int Peek_byte(size_t n) const;
    int Build_v5_char(int k, int option, unsigned mtcode, int fontPos, CMlAttribute& style, CMlTemplate* target);
    int Read_v5_font_style_def(CMlAttribute& style);
    int Read_v5_color(CMlAttribute& style);
    int Read_v5_color_def();
    int Read_v5_font_def();
    int Read_v5_eqn_prefs();
    int Read_v5_dimension();
    int Skip_v5_element(int count);
    int Read_v5_attributeOfElement(CMlAttribute& style, CMlBase* element, bool apply, bool keep);
    int Read_v5_slot(CMlAttribute& style, CMlTemplate* row);

    // ---- MTEF 5 templates ----
    int Read_v5_template_body(int selector, unsigned variation, CMlAttribute& style, CMlTemplate* container,
                              bool build);
    int Read_v5_ParBoxClass(int left, int right, unsigned variation, CMlAttribute& style, CMlTemplate* container,
                            bool build);
    int Read_v5_templ_interval(unsigned variation, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_templ_root(unsigned variation, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_templ_fract(unsigned variation, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_templ_bar(int kind, unsigned variation, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_templ_arrow(unsigned variation, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_templ_integ(unsigned variation, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_BigOpBoxClass(int symbol, unsigned variation, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_templ_scriptop(bool sumop, unsigned variation, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_templ_lim(unsigned variation, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_HFenceBoxClass(int over, int under, unsigned variation, CMlAttribute& style, CMlTemplate* container,
                               bool build);
    int Read_v5_templ_ldiv(unsigned variation, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_templ_script(int selector, unsigned variation, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_templ_dirac(unsigned variation, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_templ_vec(unsigned variation, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_HatBoxClass(int shape, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_templ_strike(unsigned variation, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v5_templ_box(unsigned variation, CMlAttribute& style, CMlTemplate* container, bool build);

    // ---- MTEF 2/3 records ----
    int Read_v3_elements(int depth, const CMlAttribute& attribute, CMlTemplate* container, bool build);
    int Read_v3_element(CMlAttribute& listStyle, CMlTemplate* container, bool build);
    int Read_v3_record(int tag, CMlAttribute& style, CMlTemplate* container, bool build, const char* place);
    int Read_v3_attribute(CMlAttribute& style);
    int Read_v3_templ(CMlAttribute& style, CMlTemplate* container, int options, bool build);
    int Read_v3_char(CMlAttribute& style, CMlTemplate* container, int options, bool build);
    int Read_v3_embell(CMlAttribute& style, CMlTemplate* container, int options, bool build, bool placeholder);
    int Build_v3_char(int t, int options, int lo, int hi, CMlAttribute& style, CMlTemplate* target);
    int Read_v3_font();
    int Skip_v3_element(int count);
    int Read_v3_attributeOfElement(CMlAttribute& style, CMlBase* element, bool apply);
    int Read_v3_slot(CMlAttribute& style, CMlTemplate* row);
    // Whether the records from start read as a whole equation when an
    // embellished character is (charEnd) or is not closed by an END of its
    // own; rest is what is left of the bytes after it.
    bool Read_v3_layout_fits(bool charEnd, size_t start, size_t& rest, bool* exact = nullptr);
    bool Read_v3_char_ends(size_t listEnd) const;
    void Read_v3_choose_layout();
    void WarnUnreadRecords();

    // ---- MTEF 2/3 templates ----
    int Read_v3_template_body(int selector, int variation, int templateOptions, CMlAttribute& style,
                              CMlTemplate* container, bool build);
    int Read_v3_ParBoxClass(int left, int right, int variation, CMlAttribute& style, CMlTemplate* container,
                            bool build);
    int Read_v3_BigOpBoxClassIntegral(int selector, int variation, int templateOptions, CMlAttribute& style,
                                      CMlTemplate* container, bool build);
    int Read_v3_BigOpBoxClass(int selector, int variation, CMlAttribute& style, CMlTemplate* container, bool build);
    int Read_v3_templ_dirac(int variation, CMlAttribute& style, CMlTemplate* container, bool build);

    // Shared embellishment table of both versions.
    int Build_embell(int kind, CMlAttribute& style, CMlTemplate* container, bool placeholder, bool v3);

    int m_iFormat = 0;
    bool m_bPictHeader = false;
    std::vector<uint8_t> m_vData;      // the MTEF bytes while they are read
    std::vector<uint8_t> m_vExtracted; // a copy of them for the caller
    size_t m_iOffset = 0;
    int m_iDepth = 0;
    // The row of the line whose object list is being read (null outside
    // lines, in a pile's list and when nothing is built).
    CMlTemplate* m_pOpenLine = nullptr;
    double m_dFullSize = 12.0;
    std::vector<StColorDef> m_vColorDef;
    std::vector<StFontDef> m_vFontDef;
    bool m_bNibblePending = false;
    // MTEF 2/3: an embellished character ends with an END after the END of
    // its embellishment list, in every character or only in the characters
    // whose lists end at the offsets given (files that mix both layouts).
    bool m_bV3CharEnd = false;
    std::vector<size_t> m_vV3CharEndAt;
    // ... or in the characters whose list is followed by an END that what
    // comes after it shows to be the character's own.
    bool m_bV3CharEndByContext = false;
    std::vector<size_t>* m_pV3Candidates = nullptr; // where a character END could stand
    bool m_bV3RanOut = false; // the top list ended with the bytes, not with its END
    int m_iNibbleByte = 0;
};
