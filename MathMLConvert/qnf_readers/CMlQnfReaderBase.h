#pragma once

#include "MathMLConvert/core/CMlAttribute.h"
#include "MathMLConvert/core/CMlParams.h"
#include "MathMLConvert/readers/CMlReaderLimits.h"

#include <cstdint>
#include <forward_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CMlBase;
class CMlInformation;
class CMlPreference;
class CMlTemplate;
class CMlTopEquation;

// One rule of a matrix: under row iIndex (horizontal) or right of column
// iIndex (vertical), spanning iFirst to iLast inclusive.
struct st_matrixline {
    int iIndex = 0;
    int iFirst = 0;
    int iLast = 0;
};

// The reading side shared by the four QNF readers (MathML, LaTeX, AsciiMath
// and WolframAlpha, spoken text).  It reads one QNF document: the creator's
// platform and version, the style set of the \SETTING block, and the
// \CONTENT block into a tree of conversion elements.  The readers differ in a
// few points (the template's own attribute list, the kinds 60 to 63, the
// comment for unsupported commands, the place texts of their errors); the
// derived classes choose them through the reader kind.
//
// Texts are handled as views into the reader's copy of the document, so no
// level of the content copies the text below it.
class CMlQnfReaderBase {
public:
    enum class Kind { MathML, Latex, AsciiMath, Speech };
    // The eleven style slots of a style set, as a reader made for it sets them.
    struct StyleSlots {
        CMlAttribute slot[11];
    };

    virtual ~CMlQnfReaderBase();
    CMlQnfReaderBase(const CMlQnfReaderBase&) = delete;
    CMlQnfReaderBase& operator=(const CMlQnfReaderBase&) = delete;

    // Reads the whole document; false with the engine's error set.
    bool ReadQnf(std::string_view qnf);

    // ---- command scanning ----
    std::string_view GetCommand(std::string_view text, unsigned long* pos) const;
    void SkipCommand(std::string_view text, unsigned long* pos) const;
    // Bracket kinds: 1 parentheses, 2 braces, any other value square brackets.
    std::string_view GetInside(int kind, std::string_view text, unsigned long* pos);
    // GetInside for braces, also noting where each opening brace inside them
    // is closed (see m_braceEnds): the document's content is read so, and no
    // level below scans a body of it again to find the body's end.
    std::string_view GetContentNotingBraces(std::string_view text, unsigned long* pos);
    void SkipInside(int kind, std::string_view text, unsigned long* pos);
    std::vector<std::string_view> SplitString(std::string_view text) const;
    // The fields SplitString finds, held in place up to a dozen and a half
    // (every parameter and attribute list of QNF), so that reading one
    // allocates nothing.
    class Fields {
    public:
        size_t size() const { return m_count; }
        bool empty() const { return m_count == 0; }
        std::string_view operator[](size_t i) const {
            if (!m_spill.empty()) return m_spill[i];
            return std::string_view(m_inPlace[i].data, m_inPlace[i].size);
        }
        // Walks the fields in order (for range loops).
        class Iterator {
        public:
            Iterator(const Fields* fields, size_t index) : m_fields(fields), m_index(index) {}
            std::string_view operator*() const { return (*m_fields)[m_index]; }
            Iterator& operator++() {
                ++m_index;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

        private:
            const Fields* m_fields;
            size_t m_index;
        };
        Iterator begin() const { return {this, 0}; }
        Iterator end() const { return {this, m_count}; }
        void push_back(std::string_view field) {
            if (m_count < kInPlace && m_spill.empty())
                m_inPlace[m_count] = {field.data(), field.size()};
            else
                Spill(field);
            ++m_count;
        }

    private:
        void Spill(std::string_view field);

        // Filled only as far as m_count: no field is read before it is set.
        struct Piece {
            const char* data;
            size_t size;
        };
        static constexpr size_t kInPlace = 18;
        Piece m_inPlace[kInPlace];
        std::vector<std::string_view> m_spill;
        size_t m_count = 0;
    };
    Fields SplitFields(std::string_view text) const;


    std::vector<std::string_view> GetSubCommand(std::string_view text);
    // The parts of one sub-command as GetCommandInfo finds them; `taken`
    // false where GetCommandInfo must be asked (signs, and commands with a
    // bracket left open, whose error it reports).
    struct SubCommandParts {
        std::string_view info[4];
        bool taken = false;
    };
    // GetSubCommand, also handing back the parts of every command from the
    // same pass over the text, so that they are not looked for again.
    std::vector<std::string_view> GetSubCommandParts(std::string_view text, std::vector<SubCommandParts>& parts);
    // The same into the caller's lists (emptied first), which keep their room.
    void GetSubCommandParts(std::string_view text, std::vector<std::string_view>& subs,
                            std::vector<SubCommandParts>& parts);
    // The working lists of ReadContent, one set per nesting level, kept from
    // one call to the next: reading a row allocates nothing for them.  A
    // reader takes the lists the last reader of its thread left (a reader
    // made while another one reads starts without any) and leaves its own.
    struct ContentLists {
        std::vector<std::string_view> subs;
        std::vector<SubCommandParts> parts;
        std::vector<int> kinds;
        std::string joined;       // a gathered run of letters
        std::vector<size_t> ends; // where each run ends in it
        // A template's content read at this level: its slots and signs.
        std::vector<std::string_view> slotSubs;
        std::vector<SubCommandParts> slotParts;
    };
    // Readers leave lists for at most this many levels to the next reader.
    static constexpr size_t kKeptContentLevels = 64;
    // Whether the parts a scan of a longer text found for sub-command `sub`
    // are those that a scan of `sub` alone finds (GetCommandInfo): they can
    // differ only where its last byte would end a two-byte character there.
    static bool PartsHoldAlone(std::string_view sub);
    // [0] command, [1] attribute list, [2] parameter list, [3] content.
    bool GetCommandInfo(std::string_view sub, std::string_view* info);
    bool GetAttribute(std::string_view list, CMlAttribute& attribute);
    bool GetAttributeIfExist(std::string_view templateAttribute, std::string_view sub, CMlAttribute& attribute);
    // The same for sub-command k of the template's content cut last (SplitSlots).
    bool GetSlotAttribute(std::string_view templateAttribute, size_t k, CMlAttribute& attribute);
    // The colour a box command fills its box with (its list's eleventh
    // field, a colour's number), set in `attribute`; false for none.
    bool GetBoxBackground(std::string_view sub, CMlAttribute& attribute);

    // ---- content ----
    // Virtual for a reader that takes some contents from elsewhere than the text.
    virtual bool ReadContent(std::string_view content, CMlTemplate* parent);
    // The row of sub-commands as the walk that finds the scripts' bases sees it.
    struct ContentRow;
    bool SplitAccent(ContentLists& lists, size_t i, std::string_view sub);
    bool ReadAlign(CMlTemplate* parent);
    bool ReadBox(std::string_view content, CMlTemplate* parent);
    bool ReadMultiBox(std::string_view params, std::string_view content, CMlTemplate* parent);
    // "\VP" (vertical) and "\HP" (horizontal): a phantom of the content.
    bool ReadPhantom(bool vertical, std::string_view content, CMlTemplate* parent);
    bool ReadCharacter(std::string_view attr, std::string_view params, int strut, CMlTemplate* parent);
    // The characters of a run's bytes.
    bool ReadCharacterBytes(const CMlAttribute& list, const std::string& bytes, int strut, CMlTemplate* parent);
    // The face a character of a style draws in when its record gives a bold
    // of its own as well (a face of its own that is not bold is the style's).
    static int32_t BoldOnStyle(int32_t styleFace, int32_t ownFace);
    // The record a piece of a character run takes: from the style set by the
    // class of its first character (0 other, 2 letter, 6 digit) when the run
    // has no attribute list, else the list with the face its style gives;
    // `functionTest`: a piece the editor sets without a face as a whole has none.
    CMlAttribute RunPieceAttribute(const CMlAttribute& list, int cls, const std::string& text,
                                   bool functionTest) const;
    // The same into `a`.
    void SetRunPieceAttribute(CMlAttribute& a, const CMlAttribute& list, int cls, const std::string& text,
                              bool functionTest) const;
    // The class of a run's character as RunPieceAttribute takes it.
    static int RunCharacterClass(unsigned char c);
    // The characters of a run's parameter list, backslashes taken off.
    std::string UnescapedRun(std::string_view params) const;
    // The same appended to `bytes`.
    void AppendUnescapedRun(std::string& bytes, std::string_view params) const;
    // Whether a function name of the editor's list, in a run of the given
    // attribute list that leaves the style open, crosses one of the ends of
    // the runs that were joined into bytes.
    // Whether a row is one whose letters the editor styles when it is
    // pasted: the equation's own rows and lines, not those inside a template
    // (a script, a fraction's part), whose letters keep the style they come
    // with.  Only there is a function name found across runs of letters.
    static bool RowStyledOnPaste(const CMlBase* row);
    bool RunHasFunctionAcross(const std::string& bytes, std::string_view attr, const std::vector<size_t>& ends);
    bool ReadWord(std::string_view attr, std::string_view params, int strut, CMlTemplate* parent);
    bool ReadSymbol(std::string_view attr, std::string_view params, int strut, CMlTemplate* parent);
    bool ReadUnicode(std::string_view attr, std::string_view params, int strut, CMlTemplate* parent);
    // One character given by its Unicode number, as the editor holds it.
    bool AddUnicodeCharacter(int value, const CMlAttribute& list, int strut, CMlTemplate* parent);
    static bool IsTwoByteText(char32_t c);
    CMlAttribute TwoByteAttribute(const CMlAttribute& list) const;
    bool ReadSpace(std::string_view params, CMlTemplate* parent);
    // One command of a row (its four parts: name, attributes, parameters, content).
    bool ReadCommand(const std::string_view* info, int& strut, CMlTemplate* parent);
    bool ReadAccent(std::string_view attr, std::string_view params, std::string_view content, CMlTemplate* parent);
    // The accent of `kind` at `position` (4: a line through instead) with the
    // look `list`, added to `parent`, its box read from the first slot.
    bool ReadAccentMark(int position, int kind, const CMlAttribute& list, CMlTemplate* parent);

    // ---- the base of a script inside a run of characters ----
    // The editor keeps characters of one attribute list as one run
    // ("\C(mc)"), but it draws a script on the run's last character (a
    // left script on its first), and an accent on the first character only.
    // Where a run is cut: its first unit or character, or its last unit.  A
    // unit is a character, a number ("10", "2.5") or, in a run whose style is
    // left to the editor, a function name; a text run is one unit.
    enum class RunCut { FirstUnit, FirstCharacter, LastUnit };
    // Cuts a run command (its parts: \C, \S, \u or \W) in two runs of the
    // same kind and attribute list, into texts kept for the reading; false
    // (nothing made) when the run is one unit or character.
    bool CutRun(const std::string_view* info, RunCut cut, std::string_view& head, std::string_view& tail);
    // The same for the characters of \C runs joined into unescaped bytes.
    bool CutBytes(const std::string_view* info, const std::string& bytes, RunCut cut, std::string_view& head,
                  std::string_view& tail);
    // Where the last unit of a run's unescaped bytes begins (cut LastUnit),
    // or where its first unit or character ends.
    size_t RunBoundary(const std::string& bytes, std::string_view attr, RunCut cut);
    // An accent command whose body runs on past its first character: the
    // accent with that character alone (head), and what follows it (tail,
    // possibly several sub-commands); false when the body is that character.
    bool CutAccent(std::string_view sub, std::string_view& head, std::string_view& tail);
    // A text kept until the next document is read: the contents cut here are
    // read through views as the document's own text is.
    std::string_view Keep(std::string text);

    // ---- templates (attribute list: the template's own, ignored by the MathML reader) ----
    bool ReadTemplate(std::string_view params, std::string_view attr, std::string_view content, CMlTemplate* parent);
    bool ReadSlot(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent);
    bool ReadMultiScript(std::string_view base, std::string_view attr, std::string_view left, std::string_view right,
                         CMlTemplate* parent);
    // The same with the scripts already cut into their template sub-commands.
    // `baseParts`: the parts a scan of the row found for the base when it is
    // one sub-command; `rightParts`: those of the right scripts.
    bool ReadMultiScriptParts(std::string_view base, std::string_view attr, const std::vector<std::string_view>& left,
                              const std::vector<std::string_view>& right, CMlTemplate* parent,
                              const SubCommandParts* baseParts = nullptr,
                              const std::vector<const SubCommandParts*>* rightParts = nullptr);
    bool ReadScript(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent);
    bool ReadFence(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent);
    bool ReadUpperLowerHorizontal(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent);
    bool ReadMid(std::string_view attr, std::string_view content, CMlTemplate* parent);
    bool ReadFraction(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent);
    bool ReadRoot(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent);
    bool ReadIntegral(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent);
    bool ReadSum(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent);
    bool ReadLongArrow(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent);
    bool ReadMatrix(std::string_view attr, std::string_view content, CMlTemplate* parent, int rows, int columns,
                    int vertAlign, int horzAlign);
    void ResetMatrixLine();
    bool SetMatrixLine(int shape, std::string_view params);
    bool ReadUnderOver(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent);
    bool ReadAccent2(std::string_view attr, std::string_view content, CMlTemplate* parent);
    bool ReadWide(std::string_view attr, std::string_view content, CMlTemplate* parent);
    bool ReadNegate(std::string_view attr, std::string_view content, CMlTemplate* parent);
    bool ReadTempBox(std::string_view attr, std::string_view content, CMlTemplate* parent);

    // ---- state, for the output step and for tests ----
    CMlTopEquation* GetTopEquation() const { return m_pTopEquation; }
    const CMlPreference* GetPreference() const { return m_pPref; }
    const CMlAttribute& GetStyleAttribute(int n) const { return m_aStyleAttribute[n]; }
    int16_t GetPlatform() const { return m_sPlatform; }
    int16_t GetVersion() const { return m_sVersion; }
    const std::vector<st_matrixline>& GetHLines() const { return m_listHLine; }
    const std::vector<st_matrixline>& GetVLines() const { return m_listVLine; }

    // For each cell of a rows x columns matrix (row by row), whether one of
    // the rules lies along it: below it for horizontal rules, to its right
    // for vertical ones.  Rules outside the matrix mark nothing.
    static std::vector<bool> RuledCells(const std::vector<st_matrixline>& lines, int rows, int columns, bool vertical);

    // Deepest nesting of lists and bodies that the editor's own QNF reader
    // accepts; every document it loads, draws and saves can be exported.
    static constexpr int kMaxQnfNesting = 200;
    // Deepest nesting of contents read here: a content here is a body
    // there (a box's list, a template's slot list), so the limits are one.
    static constexpr int kMaxDepth = kMaxQnfNesting;
    // Deepest nesting of braces in a content: a template and the box in it
    // open at most four for their two levels of contents.
    static constexpr int kMaxBraceNesting = 2 * kMaxDepth + 8;
    // Largest number of cells of one matrix: the table limit of the text
    // readers, so that every matrix they write converts, and a text that
    // names more cells is refused before any cell is made.
    static constexpr long kMaxMatrixCells = mlreaders::kMaxTableCells;

    // Decimal integer at the start of a field: leading white space and one
    // sign accepted, reading stops at the first other character, 0 without
    // digits; kept inside the range of int.  (Reading stops at the comma
    // that ends a field: the first field of a list is read from the list.)
    static int ReadInt(std::string_view field);
    // The same for a decimal number with an optional fraction and exponent
    // (C locale).
    static double ReadReal(std::string_view field);

protected:
    CMlQnfReaderBase(Kind kind, const char* className, int16_t compact);

    std::string Place(const char* operation) const;
    bool Fail(int code, const char* operation) const;
    // The creator's 8-bit character text as UTF-8.
    std::string ByteToUtf8(std::string_view bytes) const;
    // One two-byte character (its 16-bit Unicode value, high byte first) as UTF-8.
    std::string TwoByteToUtf8(std::string_view bytes) const;
    int TemplateKindOf(std::string_view params) const;
    bool IsMathML() const { return m_eKind == Kind::MathML; }
    // Attribute list of the template passed on by every reader but MathML's.
    std::string_view TemplateAttr(std::string_view attr) const { return IsMathML() ? std::string_view() : attr; }
    // Whether a comment element goes into the tree for an unsupported command.
    virtual bool WantsWarningComments() const { return false; }
    // The reader's own style set, made or copied from the shared one first
    // (the shared one is never changed).
    CMlPreference* OwnPreference();
    // No style set any more: the own one goes back for the next reader.
    void DropPreference();
    // Reads one setting item kind into the style set; false on an empty item.
    bool ReadSettingItems(std::string_view block, std::string_view keyword, int which);
    // The steps of ReadQnf, in their order, and what each finds for the
    // steps after it (CMlQnfDocument.cpp).
    struct DocumentRead;
    void CopyText(std::string_view qnf, DocumentRead& read);
    void StartTree();
    void TakeKeptHead(DocumentRead& read);
    bool ReadCreator(DocumentRead& read);
    bool ReadSettingBlock(DocumentRead& read);
    bool ReadStyleSet(DocumentRead& read);
    bool CheckContentBlock(DocumentRead& read);
    void KeepHead(DocumentRead& read);
    bool CutContent(DocumentRead& read);
    bool ReadSizes(DocumentRead& read);
    void SetStyleSlots(DocumentRead& read);
    void SetTopAttribute(const DocumentRead& read);
    bool ReadTopContent(const DocumentRead& read);
    // A creator the reader does not take: the error, with the reason's
    // number in a MathML reader's place text; false.
    bool VersionFail(const char* suffix) const;
    // Size `level` of the style set read; false, with the error set, where
    // it has none or its unit is unknown.
    bool LookUpSize(int level, double& value, std::string& unit) const;
    // The working lists of nesting level `level`, made when first asked for.
    ContentLists& ListsAt(size_t level) {
        if (level < m_contentLists.size() && m_contentLists[level]) return *m_contentLists[level];
        return MakeListsAt(level);
    }
    ContentLists& MakeListsAt(size_t level);
    // Cuts a template's content into its sub-commands, with their parts, into
    // the lists of the current level (kept until the next template's content
    // of that level is cut): a template reader reads its slots from them.
    const std::vector<std::string_view>& SplitSlots(std::string_view content);
    // The parts of sub-command k of the content cut last, as GetCommandInfo
    // gives them.
    bool SlotInfo(size_t k, std::string_view* info);
    // GetCommandInfo of `sub`, from `parts` (null: none) when a scan of a
    // longer text found them.
    bool InfoOf(std::string_view sub, const SubCommandParts* parts, std::string_view* info);
    // Reads sub-command k of the content cut last into `box`, as ReadContent
    // reads it.
    bool ReadSlotAt(size_t k, CMlTemplate* box);
    // The same for a sub-command `sub` whose parts a scan of a longer text found.
    bool ReadSlotFrom(std::string_view sub, const SubCommandParts& part, CMlTemplate* box);
    // The attribute GetAttributeIfExist gives, from the parts of the sign;
    // without parts (null), the defaults and false.
    bool AttributeOfSign(std::string_view templateAttribute, const std::string_view* info, CMlAttribute& attribute);

    Kind m_eKind;
    const char* m_pszClass;
    int16_t m_sCompact;

    std::vector<st_matrixline> m_listHLine;
    std::vector<st_matrixline> m_listVLine;
    // Null: the reading keeps the creator's release in m_sVersion alone.
    CMlInformation* m_pInformation = nullptr;
    // The style set read, to read through: the reader's own (m_pOwnPref) or
    // the one the thread keeps for the setting block read last, shared
    // (m_sharedPref) by a reader whose style set nothing changes.
    const CMlPreference* m_pPref = nullptr;
    CMlPreference* m_pOwnPref = nullptr;
    std::shared_ptr<const CMlPreference> m_sharedPref;
    CMlTopEquation* m_pTopEquation = nullptr;
    std::string m_strQnf;
    // The kept head whose key m_strQnf begins with, while that head's stamp
    // is m_textHeadStamp (none: null).
    const void* m_textHead = nullptr;
    uint64_t m_textHeadStamp = 0;
    // The slots of a new reader, every one unset: shared by all readers,
    // never changed.
    static const CMlAttribute* UnsetSlots();
    // The style slots read through: those of a new reader (UnsetSlots) until
    // the reader sets any, then the reader's own (m_ownSlots, made then); or,
    // while the reader has set none of its own, those worked out once for the
    // kept style set it reads by, shared (m_sharedSlots) and never changed.
    const CMlAttribute* m_aStyleAttribute = UnsetSlots();
    std::unique_ptr<CMlAttribute[]> m_ownSlots;
    std::shared_ptr<const StyleSlots> m_sharedSlots;
    // The reader's own slots, holding the slots read through so far: the
    // slots to change.
    CMlAttribute* OwnSlots();
    int16_t m_sPlatform = 1;
    int16_t m_sVersion = 0;

    int m_iDepth = 0;
    std::vector<std::unique_ptr<ContentLists>> m_contentLists;
    // Where each opening brace of the content is closed, as the one pass
    // over the content that finds its end (GetContentNotingBraces) counts
    // braces: for the brace at offset k from m_notedContent, the offset of
    // its partner plus one; 0 where that pass took no opening brace.  Empty
    // for a content too long to note (its braces are found by scanning).
    std::vector<uint32_t> m_braceEnds;
    const char* m_notedContent = nullptr;
    // The partner of the opening brace at `at` of `text` as noted; false
    // where it must be found by scanning `text`: no noted brace, or its
    // partner lies at or past the text's last byte (a last byte is counted
    // by the text's own end).
    bool NotedBraceEnd(std::string_view text, size_t at, size_t& end) const;
    // The texts of runs and accents cut around a script's base (Keep).
    // (A list, which takes no room while it is empty, as it mostly is.)
    std::forward_list<std::string> m_keptTexts;
    bool m_bUnclosed = false;
};
