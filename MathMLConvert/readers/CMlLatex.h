#pragma once
// The LaTeX reader: the math of LaTeX text (a whole document or a fragment)
// into the conversion engine's element tree, and out as QNF text (through
// CMlReaderFrame).
//
// The reader finds one math segment between a pair of delimiters ("$...$",
// "\[...\]", "\begin{equation}...\end{equation}" ...), cuts its inside into
// command records (a group, a command with its arguments, an enclosing
// construct, a character) and hands every record to the reader of its kind.
// A construct reader appends its element to the container it is given and
// reads the texts of its arguments into the element's rows by reading them
// as contents again.  A "$$" segment is not read: it is handed back as text.
//
// Outside input is bounded: the text is at most kMaxInput bytes, contents
// and commands nest at most kMaxNesting deep (deeper text is refused with
// the limit named, never a deep stack), arrays have at most kMaxRows x kMaxColumns
// cells, and every scan over a text is linear in that text.
#include "MathMLConvert/core/CMlTemplate.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "foundation/QnfTwoByteForm.h"
#include "MathMLConvert/mathml/CMlReaderFrame.h"
#include "MathMLConvert/readers/CMlReaderLimits.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CMlTemplate;
class CMlBox;
class CMlFence;
class CMlMatrix;

// What a command record stands for; the reader of each kind is named beside it.
enum LatexKind : int32_t {
    LK_NONE = 0,
    LK_GROUP = 1,           // "{...}": read as a content
    LK_FRACTION = 2,        // ReadFraction
    LK_BOXED = 3,           // ReadFBox
    LK_SQRT = 4,            // ReadRoot
    LK_CBRT = 5,            // ReadCube
    LK_QDRT = 6,            // ReadFourthRoot
    LK_UNDEROVER = 7,       // ReadUnderOver
    LK_UNDEROVER_ARROW = 8, // ReadUnderOverArrow
    LK_ACCENT = 9,          // ReadAccentUpper
    LK_SUBSCRIPT = 10,      // ReadScript
    LK_SUPERSCRIPT = 11,    // ReadScript
    LK_OALIGN = 12,         // ReadAlign
    LK_STACKREL = 13,       // ReadStackrel
    LK_FUNCTION = 14,       // ReadTrigon
    LK_MOD = 15,            // ReadMod
    LK_NEGSPACE = 16,       // ReadMinusSpace
    LK_SPACE = 17,          // ReadSpace
    LK_HSPACE = 18,         // ReadHSpace
    LK_FENCE = 19,          // ReadFence
    LK_ARRAY = 20,          // ReadArray
    LK_VERBATIM = 21,       // ReadVerbatim
    LK_BUILDREL = 22,       // ReadStackrel
    LK_SYMBOL = 23,         // ReadSymbol
    LK_CHARACTER = 24,      // ReadText
    LK_MBOX = 26,           // ReadMBox
    LK_INLINE_MATH = 27,    // "$...$" inside a content
    LK_FONT_FACE = 28,      // ReadFontFace
    LK_COLOR = 29,          // ReadColor
    LK_PHANTOM = 30,        // ReadPhantom
    LK_MATH_CLASS = 31,     // "\mathop" and the other class commands
    LK_CRCR = 32,           // "\crcr" outside "\oalign"
    LK_KERN = 33,           // ReadKern
    LK_COMMENT = 34,        // "%" to the line end
    LK_OOALIGN = 35,        // "\ooalign"
    LK_HBOX = 36,           // "\hbox"
    LK_HBOX_TO = 37,        // "\hbox to"
    LK_RLAP = 38,           // ReadLap
    LK_RAISE = 39,          // ReadRaiseLower
    LK_LOWER = 40,          // ReadRaiseLower
    LK_RAISEBOX = 41,       // "\raisebox"
    LK_MAKEBOX = 42,        // "\makebox"
    LK_SMASH = 43,          // "\smash"
    LK_RULE = 44,           // "\rule"
    LK_FBOXSEP = 45,        // "\fboxsep"
    LK_LABEL = 46,          // "\label"
    LK_DISPLAYSTYLE = 47,   // "\displaystyle" with an argument
    LK_GATHERED = 48,       // ReadGather
    LK_ALIGN_ENV = 49,      // ReadGather
    LK_MATRIX = 50,         // ReadMatrix
    LK_LONG_ARROW = 51,     // ReadLongArrow
    LK_OVERUNDER_SET = 52,  // ReadUnderOverSet
    LK_TEXT = 53,           // ReadTextMode
    LK_INFIX_FRACTION = 54, // ReadMiddle
    LK_CR_ROWS = 55,        // ReadArrayCR
    LK_BINOM = 56,          // "\binom": ReadFraction
    LK_IGNORE = 57,         // sizes of delimiters, equation tags: nothing, no warning
    LK_NOT = 58,            // "\not" before what is not a relation: ReadLap
    LK_CANCEL = 59,         // "\cancel", "\bcancel", "\xcancel": ReadLap
    LK_COLORBOX = 60,       // ReadColorBox
};

// One row of the command tables: a name, how many optional and required
// arguments follow it, and its kind.
struct st_latexcommandrow {
    const char* name;
    int32_t optional;
    int32_t required;
    int32_t kind;
};

// One row of the table of enclosing constructs.
struct st_latexencloserow {
    const char* opening;
    const char* closing;
    int32_t kind;
};

// The enclosing constructs, in the order they are tried.
const st_latexencloserow* LatexEncloseRows(size_t& count);

// The reading modes a content is read in.
enum : int { LATEX_MODE_TEXT = 1, LATEX_MODE_MATH = 2 };

// The math modes of a segment.
enum : int {
    LATEX_MATH_TEX_BLOCK = 0, // "$$": handed back unread
    LATEX_MATH_DISPLAY = 1,
    LATEX_MATH_INLINE = 2,
    LATEX_MATH_TAG = 3, // "<math>"
};

// One element of a content: a group, a command with its options and
// arguments, an enclosing construct, a character.
//
// Every text of a record is a view: of the text the record was cut from, of
// the reader's tables, or of the record's own kept text (a script argument
// that took primes in front of it).  A list of records lives no longer than
// the text it was cut from.
struct st_latexconvertcommand {
    int32_t kind = LK_NONE;
    std::string_view name;                   // the command as in its table, the character, the group's inside
    std::string_view closing;                // the closing text of an enclosing construct (its table's)
    std::vector<std::string_view> options;   // lengths, then the optional arguments; fence texts
    std::vector<std::string_view> arguments; // the required arguments as source text
    // Text made for this record that its views may show (shared by copies).
    std::shared_ptr<const std::string> kept;
    // A command read as its word because it is incomplete ("\\left(" with
    // no "\\right", "\\frac{a}"): what is missing, for the warning.
    std::string_view missing;
};

class CMlLatex : public CMlReaderFrame {
public:
    using Commands = std::vector<st_latexconvertcommand>;

    // The limits every text reader shares.
    static constexpr size_t kMaxInput = mlreaders::kMaxTextInputBytes; // bytes of LaTeX text
    // Constructs (fractions, roots, scripts, groups) inside one another: as
    // deep as an equation holds (every construct is two levels of QNF
    // nesting, whose readers take 200).  The reader's own levels count two
    // for each, the argument and the construct.
    static constexpr int kMaxConstructs = 64;
    static constexpr int kMaxNesting = 2 * kMaxConstructs + 2;
    static constexpr int kMaxRows = mlreaders::kMaxTableRows;
    static constexpr int kMaxColumns = mlreaders::kMaxTableColumns;
    static constexpr int kMaxCells = mlreaders::kMaxTableCells;
    // Bytes the tokenizer may cut over a whole read, as a multiple of the
    // text's size plus a fixed allowance: every level of nesting cuts the
    // text inside it once again, so a text within the nesting limit cuts at
    // most its size for each level.  A guard for the work of one read.
    static constexpr size_t kTokenizeFactor = kMaxNesting;
    static constexpr size_t kTokenizeAllowance = 1u << 20;

    explicit CMlLatex(const st_import_param& param);
    ~CMlLatex() override;

    // ---- entry and segments ----
    // Reads math segment number iMathIndex; a "$$" segment comes back in
    // displayText with isDisplayText set, and builds nothing.
    bool ReadLatex(const std::string& text, bool& isDisplayText, std::string& displayText);
    // The inside of math segment number `ordinal`: a view of the text, or of
    // `stripped` when comments or line ends were taken out of it.
    bool FindMath(const std::string& text, std::string_view& segment, std::string& stripped, int& mode, int ordinal,
                  bool stripComments, bool countOnly);
    bool GetNumOfMath(const std::string& text, uint16_t& count, bool wrapWhole);
    // What a read of the text's first math segment leaves out: the count of
    // its segments and the pieces of text around them (not blank), joined
    // by ", ".  Nothing when the text is read whole (no segment, or a colour
    // box set in text).
    static void LeftOut(const std::string& text, uint16_t& count, std::string& outside);
    int GetMathMode() const { return m_iMathMode; }

    // ---- tokenizer ----
    static bool IsBlank(char c) {
        const auto b = static_cast<unsigned char>(c);
        return b <= 32 || b == 127;
    }
    static size_t SkipBlank(std::string_view text, size_t pos) {
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        return pos;
    }
    // The text without the blanks at its ends (a view of the same text).
    static std::string_view RemoveBlank(std::string_view text);
    // bracket: 1 parentheses, 2 braces, any other value square brackets.
    static std::string_view GetInside(int bracket, std::string_view text, size_t& pos);
    static bool GetInsideEnclose(std::string_view text, std::string_view opening, std::string_view closing,
                                 std::string_view& inside, size_t& pos);
    static bool GetOption(std::string_view text, size_t& pos, std::string_view& option);
    static bool GetFenceCharacter(std::string_view text, size_t& pos, std::string_view& fence);
    bool GetNextElement(std::string_view text, size_t& pos, st_latexconvertcommand& command);
    // Moves pos past the element GetNextElement would read there, the
    // element not kept; false where GetNextElement fails.
    bool SkipNextElement(std::string_view text, size_t& pos);
    bool GetCommand(std::string_view text, size_t& pos, st_latexconvertcommand& command);
    Commands GetArrayOfCommands(std::string_view text);
    // Gives a list GetArrayOfCommands made back when it is read: emptied,
    // its room is taken by the next list this thread makes.
    static void GiveBackCommands(Commands& list);
    // Whether the commands of the text surely make more nodes than a
    // document holds, counted one command at a time, none kept: a character
    // or symbol makes one, a script its template and slot (a subscript and a
    // superscript in a row share one template) and one for its argument.
    bool SurelyTooLarge(std::string_view text);
    // Primes between a base and its scripts go to the base: before a
    // subscript they follow the scripts, into a superscript they lead it.
    static void FoldPrimes(Commands& list);
    // Whether this reader's tables know the command word ("\\frac", "\\alpha").
    static bool KnowsWord(const std::string& word);
    // Whether a "$$" segment needs the program's own TeX dialect: it holds a
    // command only that dialect reads ("\\tover", "\\eqcenter", "\\cr" ...).
    static bool NeedsTeXDialect(std::string_view segment);
    // "\\not" and the relation after it as the negated relation's sign.
    static bool ReadNegatedRelation(std::string_view text, size_t& pos, st_latexconvertcommand& command);
    // The backslash word or control symbol at pos.
    static void ReadWord(std::string_view text, size_t& pos, st_latexconvertcommand& command);

    // ---- contents, dispatch, scripts ----
    bool ReadContent(std::string_view text, const CMlAttribute& attribute, CMlTemplate* parent, int mode, bool nested,
                     bool topLevel);
    // Reads the size and style commands that begin the text into the
    // attribute; true when there were any, `rest` then holding what follows
    // them (else the text itself is what follows, and `rest` is untouched).
    bool GetAttribute(std::string_view text, size_t& pos, CMlAttribute& attribute, int& mathMode,
                      std::string_view& rest);
    static uint32_t GetAttributeColor(std::string_view text, bool bytes = false);
    bool CreateCharacter(std::string_view text, const CMlAttribute& attribute, CMlTemplate* parent);
    CMlAttribute GetCharacterAttribute(std::string_view text, const CMlAttribute& attribute);
    // The same into `record` (an element's own, filled in place).
    void SetCharacterAttribute(std::string_view text, const CMlAttribute& attribute, CMlAttribute& record);
    // A character beyond ASCII that the symbol table lacks; false when it
    // has no element of its own.
    bool CreateWideCharacter(uint32_t code, const CMlAttribute& attribute, CMlTemplate* parent);
    // Text of "\\text{...}" in its attribute, UTF-8 characters included.
    bool CreateTextRun(std::string_view text, const CMlAttribute& attribute, CMlTemplate* parent);
    bool CreateSymbol(int symbolId, int spacing, const CMlAttribute& attribute, CMlTemplate* parent);

    // ---- lengths ----
    // The number and unit are views of the text or of the table of units.
    static bool GetSizeParameter(std::string_view text, size_t& pos, std::string_view& number,
                                 std::string_view& unit);

private:
    // What one content's reading carries from element to element.
    struct ContentState {
        ContentState() = default;
        // Begins with a copy of the attribute given (copied, not assigned over
        // an empty one).
        explicit ContentState(const CMlAttribute& given) : attribute(given) {}
        CMlAttribute attribute;
        int mode = LATEX_MODE_MATH;
        int pendingOffset = 0;
        bool classFlag = false;
        bool topLevel = false;
        size_t count = 0;
    };

    // Reads the record at i with the scripts that follow it, and the operand
    // of a large operator or integral; i moves past what was read.
    bool ReadItem(const Commands& list, size_t& i, ContentState& state, CMlTemplate* parent);
    bool ReadOperand(const Commands& list, size_t& i, const CMlAttribute& attribute, int mode, CMlBox* row);
    bool ReadCommand(const st_latexconvertcommand& command, ContentState& state, CMlTemplate* parent,
                     const Commands* list, size_t* next);
    bool ReadScript(const st_latexconvertcommand& base, const st_latexconvertcommand* sub,
                    const st_latexconvertcommand* sup, ContentState& state, CMlTemplate* parent, const Commands& list,
                    size_t* next);
    bool ReadBaseInto(const st_latexconvertcommand& base, const ContentState& outer, CMlBox* row);
    // Scripts on an empty group before an item ("\\alpha+{}^{4}_{2}\\mathrm{He}"):
    // the left scripts of that item, read from list[next] on as their base
    // (next moves past it); at the end of a row, left scripts on nothing.
    bool ReadLeftScripts(const st_latexconvertcommand* sub, const st_latexconvertcommand* sup, const Commands& list,
                         size_t& next, const ContentState& state, CMlTemplate* parent);

    // fractions, roots, boxes, under/over, accents, fences
    bool ReadFraction(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    bool ReadFBox(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    bool ReadRoot(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    bool ReadFixedRoot(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode,
                       const char* index);
    bool ReadUnderOver(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    bool ReadUnderOverArrow(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    bool ReadAccentUpper(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    bool ReadFence(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);

public:
    CMlFence* CreateFence(std::string_view left, std::string_view right, const CMlAttribute& a, CMlTemplate* parent,
                          bool& ok);
    static int GetFenceVariable(std::string_view text);

    // arrays and environments
    // The rows of an array's body, the cells of a row: views of the text.
    std::vector<std::string_view> GetArrayRow(std::string_view text, size_t start);
    std::vector<std::string_view> GetArrayCol(std::string_view text, size_t start);
    static long GetNestedArrayBeginPos(const std::string& text, size_t limit, size_t start, std::string& begin,
                                       std::string& end);

private:
    bool ReadArray(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode, bool pile);
    bool ReadGather(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode, bool pile);
    bool ReadArrayCR(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode, bool pile);
    bool ReadMatrix(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    bool ReadAlign(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    // The grid or pile of rows shared by array, "\cr" rows and the gathered
    // environments; spec gives the column specification (may be empty).
    struct GridShape {
        int vertical = 0;
        int horizontal = 1;
        bool useSpec = false;
        std::string_view spec;
        bool hlines = true; // "\hline" counts
        bool lineRightFromSpec = false;
        int cellHorizontal = 1; // per-cell code when there is no specification
    };
    bool ReadGrid(const std::vector<std::string_view>& rows, const GridShape& shape, const CMlAttribute& a,
                  CMlTemplate* parent, int mode, bool pile);
    bool CheckGridSize(size_t rows, size_t columns, const char* place);
    // Reads the cells of the rows into the grid, each centred.
    bool ReadCentredCells(const std::vector<std::string_view>& rows, size_t columns, const CMlAttribute& a,
                          CMlMatrix* grid, int mode);

    // symbols, text, operators, stacked constructs
    bool ReadSymbol(const st_latexconvertcommand& c, ContentState& state, CMlTemplate* parent, const Commands* list,
                    size_t* next);
    bool ReadText(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent);
    bool ReadVerbatim(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent);
    // Text, in the face given (the text commands' bold and italic; none for
    // \\text, \\mbox and \\textrm).
    bool ReadMBox(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int face = ML_FACE_NONE);
    // The argument of a text command: text with its blanks, "$...$" as math.
    bool ReadTextArgument(std::string_view argument, const CMlAttribute& a, CMlTemplate* parent, int face);
    // "\colorbox[model]{colour}{text}": the text in a box filled with the colour.
    bool ReadColorBox(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent);
    // The colour a colour command names ("red", "red!50!blue", or
    // "[HTML]{FF0000}"); none, with a warning, when it cannot be read.
    std::optional<uint32_t> NamedOrModelColor(const st_latexconvertcommand& c) const;
    bool ReadTextMode(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent);
    bool ReadFontFace(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    bool ReadColor(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    // Gives the attribute the colour "\color[model]{colour}" names.
    void SetColor(const st_latexconvertcommand& c, CMlAttribute& a);
    // Gives the attribute the colour of the colour switches of a text (each
    // "\color{colour}" outside braces and not followed by a group), which
    // go on after the text; true when there was one.
    bool TakeColorSwitches(std::string_view text, CMlAttribute& a);
    bool ReadPhantom(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    bool ReadTrigon(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent);
    bool ReadMod(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    bool ReadStackrel(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    bool ReadLongArrow(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    bool ReadUnderOverSet(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    bool ReadMiddle(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    CMlAttribute UprightCopy(const CMlAttribute& a) const;
    // "\operatorname{sinc}", "\mathop{lim}": a word of letters is one upright leaf.
    // The arrow kind of "\\longrightarrow", "\\longleftarrow" or
    // "\\longleftrightarrow"; -1 for any other text.
    static int LongArrowKind(std::string_view base);
    bool ReadOperatorName(std::string_view text, const CMlAttribute& a, CMlTemplate* parent, int mode);

    // spacing, kerning, laps, shifts
    bool ReadSpace(const st_latexconvertcommand& c, CMlTemplate* parent);
    // A width: spaces, or a narrowing (a negative width) added to `pull`,
    // the nudge of what follows, as a kern's.
    bool ReadHSpace(const st_latexconvertcommand& c, CMlTemplate* parent, int32_t& pull);
    // A kern with nothing after it in its row to carry it: as spaces.
    void ReadTrailingKern(int32_t nudge, CMlTemplate* parent);
    int ReadMinusSpace(const st_latexconvertcommand& c);
    int ReadKern(const st_latexconvertcommand& c);
    bool ReadRaiseLower(int kind, const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent,
                        int mode);
    bool ReadLap(const st_latexconvertcommand& c, const CMlAttribute& a, CMlTemplate* parent, int mode);
    bool HasNudges() const;
    // Whether "\\rule{w}{h}" draws anything: neither length is zero.
    static bool VisibleRule(const st_latexconvertcommand& command);

    // Nesting of contents and commands; a guard per level.
    struct DepthGuard {
        explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
        ~DepthGuard() { --m_depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        int& m_depth;
    };
    // Records the format error once the nesting is too deep; from then on
    // the whole read fails.
    bool TooDeep(const char* place) { return m_iDepth > kMaxNesting && FailTooDeep(place); }
    bool FailTooDeep(const char* place);
    static void Ignored(std::string_view name);
    // A character beyond the 16-bit codes: "?" in its place, with a warning.
    void ReplaceBeyondPlane(std::string_view character, const CMlAttribute& attribute, CMlTemplate* parent);
    static constexpr const char* kBeyondPlane = kMlBeyondPlaneWarning;

    int m_iMathMode = LATEX_MATH_INLINE;
    // Inside "\\boldsymbol{...}" with no face command between: its letters
    // keep the slant of math letters, in bold.
    bool m_bBoldSymbol = false;
    int m_iDepth = 0;
    bool m_bTooDeep = false;
    // Whether the read made a phantom, whose content is then given the
    // phantom white once the tree is read.
    bool m_bReadPhantom = false;
    size_t m_uTokenizeBudget = kTokenizeAllowance;
};

// Appends a new element made from args to parent, with the attribute given
// (moved in when it is a temporary).
template <typename T, typename Attribute, typename... Args>
T* LatexAdd(CMlTemplate* parent, Attribute&& attribute, Args&&... args) {
    auto element = std::make_unique<T>(std::forward<Args>(args)...);
    element->SetAttribute(std::forward<Attribute>(attribute));
    T* raw = element.get();
    parent->AddChild(element.release());
    return raw;
}
