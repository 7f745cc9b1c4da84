#pragma once
// The AsciiMath reader: AsciiMath text (between backquotes, between "amath"
// and "endamath", or the whole text) into the conversion engine's element
// tree, and out as QNF text through the reader frame.
//
// A line is cut into token records once; a bracket pair, a command's
// argument or a quoted text is a span of the line, read as its own content
// when its construct is built, so every part of the text is tokenised once
// at its own level.  Closing brackets are found through a table filled in
// one pass over the line, so finding every pair costs time linear in the
// line.  Outside text is bounded: the text size, the nesting of constructs
// and arguments, and the size of a matrix are capped (CMlReaderLimits.h).
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/readers/CMlTextReader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CMlTemplate;
class CMlBox;
class CMlFence;

// Token kinds of an AsciiMath record.
enum : int {
    AK_GROUP = 1,          // "(" ... ")" read as an argument: grouping only
    AK_FRACTION = 2,       // "/"
    AK_SLASH_FRACTION = 3, // "//"
    AK_ROOT = 4,           // "sqrt", "root"
    AK_UNDERLINE = 5,      // "ul", "ubrace", "obrace"
    AK_ACCENT = 6,         // "bar", "tilde", "hat", "vec", "dot", "ddot", "dddot"
    AK_SUBSCRIPT = 7,      // "_"
    AK_SUPERSCRIPT = 8,    // "^"
    AK_SPACE = 9,          // "\ ", "quad", "qquad"
    AK_FENCE = 10,         // a bracket pair with the text between
    AK_SYMBOL = 11,        // a written form of the symbol table
    AK_CHARACTER = 12,     // a character, a run, a quoted text, a font target
    AK_MATRIX = 13,        // a list of bracketed rows
    AK_STACKREL = 14,      // "stackrel"
    AK_FUNCTION = 15,      // function and word operators
    AK_TEXT = 16,          // "text"
    AK_NONE = 17,          // used by a neighbour, or the filler of an empty content
    AK_NORM = 18,          // "norm", "abs", "floor", "ceil": a fence of that word around the argument
    AK_UNDERSET = 19,      // "underset": the first part under the second
    AK_OVERSET = 20,       // "overset": the first part over the second
    AK_COLOR = 21,         // "color": the second part in the colour the first names
    AK_CANCEL = 22,        // "cancel": a stroke through the argument
    AK_FRAC = 23,          // "frac": the first part over the second
};

class CMlAsciiMath : public CMlTextReader {
public:
    // A piece of the line being read: [begin, end).
    struct Span {
        size_t begin = 0;
        size_t end = 0;
        size_t size() const { return end - begin; }
        bool empty() const { return end <= begin; }
    };

    struct Record;
    using Records = std::vector<Record>;

    // The look of a token.  The tokens of one content share the content's
    // look, held once; a token that changes it (a quoted text, a font word)
    // holds a look of its own.
    class Look {
    public:
        Look& operator=(const CMlAttribute& attribute) {
            m_look = std::make_shared<const CMlAttribute>(attribute);
            return *this;
        }
        operator const CMlAttribute&() const { return m_look ? *m_look : Plain(); }
        bool SameAs(const CMlAttribute& attribute) const;

    private:
        static const CMlAttribute& Plain();
        std::shared_ptr<const CMlAttribute> m_look;
    };

    // What only some tokens have: a command's arguments, a fraction's parts,
    // a bracket pair's tokens, a matrix.
    struct Parts;

    // One token of a content.  A line makes one record per token, and every
    // record of a content is held while the content is read: a record holds
    // what every token has, small, and the parts only some tokens have are
    // made for those tokens alone.
    struct Record {
        int kind = AK_NONE;
        int signs = 1;             // an integral sign: how many stand in a row ("int int")
        bool hasInside = false;    // the name is the inside span, not `name`
        bool hasNumerSpan = false; // the numerator is `numerSpan`
        bool ownLook = false;      // `attribute` is the token's own (a font word's), not its content's
        std::string name;          // word, written form, character or run, quoted or font-target text
        Span source;               // where the token stood, blanks before it included
        Span inside;               // bracket pair or group: the text between the brackets
        Look attribute;

        Record() = default;
        Record(const Record& other);
        Record& operator=(const Record& other);
        Record(Record&& other) noexcept;
        Record& operator=(Record&& other) noexcept;
        ~Record();

        // The token's parts (empty ones when it has none); `more` makes them.
        const Parts& parts() const;
        Parts& more();
        const Records& args() const;
        const Records& numer() const;

    private:
        std::unique_ptr<Parts> m_parts;
    };

    struct Parts {
        int rows = 0, columns = 0;    // matrix
        std::string_view open, close; // bracket pair: its tokens
        Records args;                 // a command's arguments; a fraction's denominator and its scripts
        Records numer;                // a fraction's numerator records
        Span numerSpan;               // ... or the inside of the parenthesised numerator
        std::vector<Span> cells;      // matrix cells, row by row
    };

    explicit CMlAsciiMath(const st_import_param& param);
    ~CMlAsciiMath() override;

    bool ReadAsciiMath(const std::string& text);

    // ---- lines and contents ----
    bool ReadTop(const std::string& text, const CMlAttribute& attribute, CMlTemplate* root);
    bool ReadContent(Span span, const CMlAttribute& attribute, CMlTemplate* parent, bool matrixCheck);
    // The walk over the records of one content: scripts join their base.
    bool ReadRecords(Records& records, const CMlAttribute& attribute, CMlTemplate* parent);
    // Letters written apart that the editor would join into a function's
    // name ("c ost") become variables (for the equation's own rows).
    static void KeepLettersApart(Records& records);
    // Reads a command's argument (or a fraction's part) into a row.
    // Scripts on an empty group before an item: the left scripts of `base`
    // (the item with its own scripts; none at the end of a row).
    bool ReadLeftScripts(const Record* sub, const Record* sup, Records& base, const CMlAttribute& attribute,
                         CMlTemplate* parent);
    bool ReadArgument(const Record& argument, const CMlAttribute& attribute, CMlTemplate* row);
    bool ReadRecordList(const Records& list, const CMlAttribute& attribute, CMlTemplate* row);

    // ---- the tokenizer ----
    // At most `limit` records of the span (0: all).
    Records GetArrayOfCommands(Span span, const CMlAttribute& attribute, bool argumentMode, bool matrixCheck,
                               size_t limit = 0);
    // A blank or control byte, which only separates tokens.
    static bool IsBlank(char c);
    bool GetNextElement(Span span, size_t& position, Record& record, bool argumentMode);
    bool ReadShortForm(Span span, size_t start, size_t pos, Record& record, size_t& position);
    bool ReadAliasWord(Span span, size_t start, size_t pos, Record& record, size_t& position);
    bool ReadWordOrSymbol(Span span, size_t start, size_t pos, Record& record, size_t& position, bool& read);
    void ReadPlainCharacters(Span span, size_t start, size_t pos, Record& record, size_t& position);
    bool ReadDifferential(Span span, size_t start, size_t pos, Record& record);
    bool ReadBracketPair(Span span, size_t start, size_t pos, Record& record, bool argumentMode);
    bool ReadCommandArguments(Span span, size_t& pos, int args, int kind, Record& record, size_t& failedAt);
    // Reads the tokens of the span one at a time, keeping none; false when
    // one fails the whole read (as GetArrayOfCommands would, at the end).
    bool TokensComplete(Span span, const CMlAttribute& attribute);
    // `depth` 1: the span is a single row looked into, to tell a row from a matrix.
    bool GetMatrixCommand(Span span, Record& record, char open, char close, int depth = 0);
    // The inside of the parenthesised group that makes up the whole span; false when it is not one.
    bool GetWholeGroup(Span span, Span& inside);

    // ---- constructs ----
    // next: what a large operator or integral may take as its operand (a
    // record and the scripts that belong to it); used tells it was taken.
    bool ReadCommand(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent, const Records* next,
                     bool* used);
    bool ReadScript(const Record& base, const Record* sub, const Record* sup, const CMlAttribute& attribute,
                    CMlTemplate* parent, const Records* next, bool* used);
    // The operand of a large operator or integral: one record, or a base
    // with its scripts ("sum_(i=1)^n i^2" squares i, not the sum).
    bool ReadOperand(const Records& operand, const CMlAttribute& attribute, CMlBox* box);
    // The record at `at` with the scripts right after it; empty when none
    // stands there or a script does.
    static Records OperandAt(const Records& records, size_t at);
    bool ReadFraction(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadRoot(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadUnderOver(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadAccentUpper(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadFence(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadSymbol(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent, const Records* next,
                    bool* used);
    void CreateCharacters(const Record& record, CMlTemplate* parent);
    bool ReadSpace(const Record& record, CMlTemplate* parent);
    bool ReadMatrix(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadLongArrow(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadNorm(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadUnderOverSet(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadColor(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadCancel(const Record& record, const CMlAttribute& attribute, CMlTemplate* parent);
    bool ReadStandard(const std::string& text, const CMlAttribute& attribute, CMlTemplate* parent);
    // The words AsciiMath sets as text between spaces ("x = 1 if y > 0"):
    // "and", "or", "if".
    static bool IsTextWord(std::string_view word);
    // Whether the line from begin to end is words of letters apart, one of
    // them a symbol's name ("alpha beta").
    bool HoldsSymbolName(size_t begin, size_t end) const;
    CMlFence* CreateFence(const std::string& open, const std::string& close, const CMlAttribute& attribute,
                          CMlTemplate* parent, bool& ok);
    static int GetFenceVariable(const std::string& token);

    // The text a record's name stands for.
    std::string NameOf(const Record& record) const;
    std::string Text(Span span) const { return m_strLine.substr(span.begin, span.size()); }

private:
    // Where the bracket pair opened at `position` closes (the position after
    // its closing token), within `limit`; npos when it does not close there.
    size_t FindClose(size_t position, size_t limit, std::string_view& close);
    // The opening bracket token at the position, empty when none; the
    // number of the closing one.
    std::string_view OpeningAt(size_t position, size_t limit) const;
    int ClosingIndex(size_t position, size_t limit) const; // -1 when none
    // Fills the closing table over [from, limit).
    void ScanPairs(size_t from, size_t limit);
    // Gives the record the look, shared with the token before when that
    // one's look was the same (a run of quoted texts holds one look).
    void SetOwnLook(Record& record, const CMlAttribute& look);
    // Reads one record from a stand-alone text (a word replacement).
    bool ReadReplacement(const std::string& text, Record& record);
    // The text between quotation marks at the position; the position moves
    // past the closing one.  False when there is no pair.
    bool ReadQuoted(Span span, size_t& position, std::string& text) const;
    // Whether the blanks from `blanks` to `after` stand between two words
    // of a text: letters on both sides, in a line that holds letters beyond
    // ASCII (a line of prose, "한국어 텍스트", "café au lait").  Elsewhere
    // blanks only separate tokens, as in every AsciiMath reader.
    bool IsWordSpace(Span span, size_t blanks, size_t after) const;
    static bool LineHasWordsBeyondAscii(const std::string& line);
    // Font word and its target (bold, double-struck and so on).
    bool ReadFontWord(Span span, size_t& position, Record& record);
    // How many integral signs a sign record stands for on this target.
    int SignCount(const Record& sign, const st_convertintegraldata& row) const;
    // Whether the base of a script is one plain token.
    bool IsSimpleBase(const Record& base);
    // The fewest nodes of a document a token makes besides a script's own
    // template and slot: a character or symbol one, a script what its
    // argument makes.
    static size_t FewestNodes(const Record& record);
    // The records of a record's name, at most `limit`.
    Records TokensOfName(const Record& record, size_t limit);
    bool Fail(const char* place);
    // The same for input that must fail the whole read (too deep, too large,
    // a command without its argument).
    bool FailFatal(const char* place);
    // Constructs nested deeper than a document holds: the whole read fails
    // with the error of its depth, which no other reading of the text mends.
    bool FailTooDeep(const char* place);

    bool m_bFatal = false;
    Look m_LastOwnLook;
    std::string m_strLine;              // the line being read
    bool m_bTextLine = false;           // the line holds letters beyond ASCII: its word spaces stay
    std::vector<uint32_t> m_vCloseAt;   // per position: kUnknown, kNoClose, or the closing token's end + 1
    std::vector<uint8_t> m_vCloseToken; // index of the closing token
    // The tokens TokensComplete counted in its span: the records of that
    // span are then made in an array of exactly that size (a growing array
    // would hold up to three times the records while it moves them).
    Span m_CountedSpan;
    size_t m_CountedTokens = 0;
    // The fewest nodes of a document the lines TokensComplete went through make.
    size_t m_FewestNodes = 0;
};
