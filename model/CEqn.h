#pragma once
// One equation: the root of its node tree, its own copies of the setting
// tables, its view rate and display switches, its nudge registry and its
// colour table; and the QNF writer and reader of equations.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/QnfNesting.h"
#include "model/CEq.h"
#include "model/ColorTable.h"
#include "model/EqTypes.h"
#include "model/FoundationGlue.h"
#include "model/NudgeList.h"
#include "model/SideHeap.h"

class CEqn;

// Which colours eq_save_setting writes.
typedef int EQCOLOR_SAVEMODE;
enum : int { EQCOLOR_SAVE_NONE = 0, EQCOLOR_SAVE_SELECTION = 1, EQCOLOR_SAVE_DOCUMENT = 2, EQCOLOR_SAVE_ALL = 3 };

// The selection of an editor, as the export of a selected block reads it.
struct EQSELECTION {
    bool block = false;      // a block is selected
    CEq* startBox = nullptr; // box (or line) where the selection starts
    CEq* endBox = nullptr;   // box (or line) where it ends
    CEq* startPos = nullptr; // node after which the start lies (null: before the first child)
    long startIndex = 0;
    CEq* endPos = nullptr;
    long endIndex = 0;
    long startLine = 0; // line indices within their multi-line box
    long endLine = 0;
    CEq* caretPrev = nullptr; // the node just before the caret
};

// The window a saved text names in its information block: its title
// (\TITLE) and, when it has one, its global frame (\WINLOC).  A document
// writing its own text gives its own window; without one the writer names
// the front window.
struct QNF_WINDOW {
    std::string title;
    bool hasFrame = false;
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The settings and facts that a successful QNF load read.  Every load starts
// from the user defaults in a context of its own; only a load that succeeds
// replaces the values kept by the equation that loaded and by its thread.
struct QNF_LOADED : qn_model::SideHeapObject {
    STYLE_TABLE style_tbl[EQ_STYLE_ROWS];
    HUnit size_tbl[EQ_SIZE_ENTRIES];
    HUnit space_tbl[EQ_SPACE_ENTRIES];
    int8_t gap_tbl[EQ_GAP_ROWS][EQ_GAP_COLUMNS];
    uint8_t qnfont_tbl[EQ_FONT_SLOTS][EQ_FONT_CELL];
    double root_tbl[5];
    // The names a text carries (\CREATOR, \TITLE), unescaped, as UTF-8 (see
    // qn::storedNameToUtf8); at most 255 bytes as stored.
    std::string creatorName;
    std::string docName;
    std::string styleSetName; // \SSNAME, at most 255 bytes, unescaped
    std::string savedDate;   // at most 63 bytes
    float docVersion;
    int16_t winLocation[4]; // top, left, bottom, right
    bool hasWinLocation;
    bool isWinFormat;
    uint16_t sumidx;
    uint16_t intidx;
    uint16_t useGlyphVector;
    uint16_t noUCVarForWord;
    uint8_t exportShowBaseline;
    uint32_t backcolor;
    GLYPH leftArrow;
    GLYPH_POINT leftArrowTbl[EQ_ARROW_POINTS];
    GLYPH rightArrow;
    GLYPH_POINT rightArrowTbl[EQ_ARROW_POINTS];
    bool settingRead;
    // The installed fonts' generation the style rows' font names were worked
    // out against (0: not known).
    uint64_t fontsGeneration;
};

class CEqn : public qn_model::SideHeapObject {
public:
    CEqn();
    virtual ~CEqn();
    CEqn(const CEqn&) = delete;
    CEqn& operator=(const CEqn&) = delete;

    virtual int SetContent(CEq* root, unsigned char calc);

    // ---- fields ----
    CEq* m_Root;
    HRect m_WorkRect;
    HRect m_DrawRect;
    int16_t m_ViewRate;
    int16_t m_DrawnViewRate;
    // The root and view rate of the last whole layout (none: null, 0); a
    // new content forgets them.
    CEq* m_LaidOutRoot = nullptr;
    int16_t m_LaidOutRate = 0;
    uint8_t m_ShowControl, m_ShowEmptyBox, m_ShowMasterBaseline, m_ShowBaseline, m_ShowBounds, m_ShowFrames,
        m_ShowMasterCenterLine, m_ShowCenterLine, m_ShowBoldLargeSymbol, m_ShowMaxWidthLine;
    uint8_t m_ShowBase;
    uint8_t m_ShowNudgedParts;
    uint8_t m_ShowNestLevel;
    uint8_t m_OffscreenValid;
    uint8_t m_OutlinePreferred;
    uint8_t m_PreserveGlyph;
    CEqNudgeList m_NudgeList;
    int8_t m_EqRelationTbl[EQ_GAP_ROWS][EQ_GAP_COLUMNS];
    uint8_t m_EqFontTbl[EQ_FONT_SLOTS][EQ_FONT_CELL];
    STYLE_TABLE m_EqDefineStyleTbl[EQ_STYLE_ROWS];
    // The size and spacing tables are copied whole from the defaults as the
    // equation is made: members of unions, so that their 156 units are not
    // first made as zero points one by one (a unit is trivially copyable).
    union {
        HUnit m_EqDefineSizeTbl[EQ_SIZE_ENTRIES];
    };
    union {
        HUnit m_EqDefineSpaceTbl[EQ_SPACE_ENTRIES];
    };
    GLYPH m_RightArrowGlyph;
    GLYPH_POINT m_RightArrowGlyphTbl[EQ_ARROW_POINTS];
    GLYPH m_LeftArrowGlyph;
    GLYPH_POINT m_LeftArrowGlyphTbl[EQ_ARROW_POINTS];
    GLYPH m_UpArrowGlyph;
    GLYPH_POINT m_UpArrowGlyphTbl[EQ_ARROW_POINTS];
    GLYPH m_DownArrowGlyph;
    GLYPH_POINT m_DownArrowGlyphTbl[EQ_ARROW_POINTS];
    uint16_t m_SumSymbolIdx;
    uint16_t m_IntSymbolIdx;
    uint16_t m_UseGlyphVectorAccent;
    uint16_t m_noUCVariableForWord;
    CColorTable* m_ColorTable;
    uint32_t m_EqBkColor;
    uint32_t m_CurrentColor;
    // The settings of this equation's last successful load (null before one).
    // Never changed once made: loads of the same head share them.
    std::shared_ptr<const QNF_LOADED> m_Loaded;
    // The fonts named by the last text this equation loaded (its \FONT
    // records) that the system lacks, each once, in the order read.  Each
    // load replaces it, so a document reads it right after its own load and
    // never sees the names of the clipboard's, a palette's or undo's texts.
    std::vector<std::string> m_LoadMissingFonts;
    // The installed fonts' generation the style table's font names were
    // worked out against (0: not known, nothing to follow).
    uint64_t m_StyleFontsGeneration = 0;

    // ---- factory tables and user defaults (class-wide) ----
    static const HUnit m_FactoryEqDefineSizeTbl[EQ_SIZE_ENTRIES];
    static const HUnit m_FactoryEqDefineSpaceTbl[EQ_SPACE_ENTRIES];
    static const STYLE_TABLE m_FactoryEqDefineStyleTbl[EQ_STYLE_ROWS];
    static const int8_t m_FactoryEqRelationTbl[EQ_GAP_ROWS][EQ_GAP_COLUMNS];
    static const GLYPH m_FactoryLeftArrowGlyph;
    static const GLYPH_POINT m_FactoryLeftArrowGlyphTbl[EQ_ARROW_POINTS];
    static const GLYPH m_FactoryRightArrowGlyph;
    static const GLYPH_POINT m_FactoryRightArrowGlyphTbl[EQ_ARROW_POINTS];
    static const GLYPH_POINT m_FactoryUpArrowGlyphTbl[EQ_ARROW_POINTS];
    static const GLYPH_POINT m_FactoryDownArrowGlyphTbl[EQ_ARROW_POINTS];
    static const uint16_t m_FactorySumSymbolIdx = 3;
    static const uint16_t m_FactoryIntSymbolIdx = 1;

    static HUnit m_DefaultEqDefineSizeTbl[EQ_SIZE_ENTRIES];
    static HUnit m_DefaultEqDefineSpaceTbl[EQ_SPACE_ENTRIES];
    static STYLE_TABLE m_DefaultEqDefineStyleTbl[EQ_STYLE_ROWS];
    static uint8_t m_DefaultEqFontTbl[EQ_FONT_SLOTS][EQ_FONT_CELL];
    static int8_t m_DefaultEqRelationTbl[EQ_GAP_ROWS][EQ_GAP_COLUMNS];
    static GLYPH m_DefaultLeftArrowGlyph;
    static GLYPH_POINT m_DefaultLeftArrowGlyphTbl[EQ_ARROW_POINTS];
    static GLYPH m_DefaultRightArrowGlyph;
    static GLYPH_POINT m_DefaultRightArrowGlyphTbl[EQ_ARROW_POINTS];
    static uint16_t m_DefaultSumSymbolIdx;
    static uint16_t m_DefaultIntSymbolIdx;
    static uint16_t m_DefaultUseGlyphVectorAccent;
    static uint16_t m_Default_noUCVariableForWord;
    // Puts the factory values into the user defaults.
    static void ResetDefaultsToFactory();

    static CColorTable& UserDefinedColorTable();
    static bool m_Only_One_Flag;

    // ---- symbol and font tables (defined with the symbol tables) ----
    static EQSYMBOL m_EqSymbolTbl[EQ_SYMBOL_COUNT];
    static uint16_t m_EqSymbolIndexTbl[EQ_SYMBOL_COUNT];
    static int32_t m_EqSymbolTblOffset[256];
    static EQSYMBOL m_SumSymbolTbl[EQ_SUM_SYMBOL_COUNT];
    static EQSYMBOL m_IntSymbolTbl[EQ_INT_SYMBOL_COUNT];
    static uint32_t m_LargeOpSymbolTbl[EQ_LARGEOP_SYMBOL_COUNT];
    static const uint8_t m_FactoryEqFontTbl[EQ_FONT_SLOTS][EQ_FONT_CELL];
    static void Initial_SymbolTbl_Hash();
    // The product fonts of the default font table that are not installed
    // ("a, b, ..."; empty when none), missing ones replaced by installed
    // alternates on the way; then the user is told of them (1 when nothing is
    // missing or the fonts were installed, 0 after the alert).  The check does both.
    static std::string find_missing_quillnote_fonts();
    static int tell_missing_quillnote_fonts(const std::string& missing);
    static int check_quillnote_fonts();
    // Whether the question about missing product fonts is on its way or shown
    // and not answered yet.
    static bool missing_fonts_question_pending();
    // Puts the question on its way (the missing-font hooks' askLater); it
    // counts as pending from now until tell_missing_quillnote_fonts answers.
    static void queue_missing_fonts_question(std::function<void()> ask);
    // Runs `then` once that question is answered (and what the answer does is
    // done), on the thread that asked it; at once when no question is pending.
    static void after_missing_fonts_question(std::function<void()> then);
    // Symbol row <-> stable identifier; -1 when out of range.
    static int eq_symbol_id(uint32_t row);
    static int eq_symbol_row(uint32_t id);

    // ---- one-time preparation and contents ----
    static int Only_One_Initilize();
    int eq_initial_array(CEq* node);
    // Child indexes depend on the tree alone, so these need no equation.
    static int eq_reset_all_array(CEq* node);
    static int eq_reset_array(CEq* node);
    // The child index of `box` after the run first..last was linked in among
    // its children, and after a run that is still linked from first to last
    // was taken out of them: only the entries from the changed place move.
    // An index that does not hold the run's neighbours side by side (or the
    // run) is rebuilt from the links.
    static int eq_array_linked(CEq* box, CEq* first, CEq* last);
    static int eq_array_unlinked(CEq* box, CEq* first, CEq* last);

    // ---- view rate and lengths ----
    int eq_set_view_rate(short rate);
    float eq_get_view_size(float x) const { return m_ViewRate * x / 100.0f; }
    float eq_get_size_full();
    HUnit& eq_get_size_unit(EQSIZE level);
    // The value of a size or spacing unit in points, within +-kMaxUnitPoints.
    static constexpr float kMaxUnitPoints = 16000.0f;
    static float eq_get_value(const HUnit& unit, float base);
    float eq_get_view_value(const HUnit& unit, float base) { return m_ViewRate * eq_get_value(unit, base) / 100.0f; }
    float eq_get_space_width(char kind, float size);
    float getBoundingBoxLeftMargin(char unit);
    float getBoundingBoxRightMargin(char unit);
    float getBoundingBoxTopMargin(char unit);
    float getBoundingBoxBottomMargin(char unit);
    float getFakeBoldFaceShift(char unit);
    int eq_get_integral_circle_width(CEq* node);
    void GetUpArrow(GLYPH& out) const;
    void GetDownArrow(GLYPH& out) const;
    void eq_prepareUpDownArrows();
    // Fills the font and style tables from the defaults, font names worked
    // out for the installed fonts.
    void resolve_default_fonts();
    // The display switches, setting tables, arrows and background colour as
    // a new equation takes them from the preferences and the user defaults.
    void eq_renew_settings();
    // The colour table as a new equation's: the user's first colour alone.
    void eq_renew_colours();

    // ---- rectangles ----
    void eq_get_rect(CEq* node, HRect& rect, HRect& frame);
    void eq_get_frame_nudge(CEq* node, HRect& rect, HRect& frame);
    void eq_get_frame2_nudge(CEq* node, HRect& rect, HRect& frame);
    void eq_get_all_frame(HRect& rect, HRect& frame);
    void eq_get_frame_range(CEq* a, CEq* b, HRect& rect, HRect& frame);

    // ---- find ----
    static bool is_script_template(CEq* node);
    static CEq* eq_find_template(CEq* node, EQTEMP kind);
    static CEq* eq_find_template(CEq* node, const EQTEMP* kinds, unsigned count, unsigned* depth);
    static CEq* eq_find_type(CEq* node, EQTYPE type);
    static CEq* eq_find_SymbolOp(CEq* node);

    // ---- navigation and nudges (tree editing) ----
    static CEq* eq_get_first_box(CEq* node);
    static CEq* eq_get_end_box(CEq* node);
    static int32_t eq_get_bottom_baseline(CEq* node, EQSIZE level);
    static CEq* eq_get_end_node(CEq* node);
    static CEq* eq_get_begin_node(CEq* node);
    static CEq* eq_get_template(CEq* node);
    void eq_register_all_nudge(CEq* root);
    void eq_register_all_nudge_walk(CEq* node);

    // ---- services of the layout used here ----
    static EQSIZE eq_size_script(EQSIZE level);
    static EQSIZE eq_size_symbol(EQSIZE level);
    // Lays the whole tree out through the hook layoutAll (nothing while it is unset).
    void eq_calc_all();
    // Whether the tree is laid out whole at the view rate `rate`: the last
    // whole layout was of this root at that rate, and no change is marked
    // since (the root holds no mark of a pending layout).
    bool eq_laid_out_at(short rate) const;

    // ---- QNF writer ----
    // While on, the writer writes the compact annotation form (the export and
    // copy code turns it on around QNF embedded in other formats).  One flag per
    // thread: a writer on another thread is not affected.
    static thread_local bool gUseQNFannoCompact;
    int eq_save_all(HString& out);
    int eq_save_information(HString& out);
    int eq_save_setting(HString& out, EQCOLOR_SAVEMODE mode);
    int eq_save_content(HString& out);
    bool ed_block_to_export(HString& out, const EQSELECTION& selection);
    static bool eq_save_is_reserved_symbol(short code);
    // std::string forms, used by the above.  `window` is the document's own
    // window (null: the front window).
    std::string eq_save_all_text(const QNF_WINDOW* window = nullptr);
    // The content part of that text alone (what the whole text ends with).
    std::string eq_save_content_text();

    // ---- QNF reader ----
    // Reads a whole QNF text; a new tree, or null when the text is malformed
    // (the equation is not changed by a failed load).
    CEq* eq_load(const char* text, EQSIZE size);
    CEq* eq_load(std::string_view text, EQSIZE size);
    bool eq_load_header_only(const char* text);
    bool eq_load_header_only(std::string_view text);
    // Copies into this equation the settings of its own last successful load
    // (eq_load or eq_load_header_only), or, when it has loaded nothing, those
    // of the last successful load on the calling thread.
    void eq_load_style_copy();
    // When the installed fonts changed since the style table's font names were
    // worked out (fonts made usable while the equation is open), works them
    // out again as a read of the same text would now; true when it did, and
    // the equation must then be laid out anew.
    bool eq_follow_installed_fonts();
    // The settings of the last successful load on the calling thread (as
    // they stand until the next load on it).
    static const QNF_LOADED& LastLoaded();
    // The settings and facts of this equation's own last successful load; null
    // when it has loaded nothing.
    const QNF_LOADED* OwnLoaded() const { return m_Loaded.get(); }
    // The text comes from the clips window: no format-version alert (per thread).
    static thread_local bool fromClipsWindow;
    // The name of the file whose text is being read (empty: none, per thread):
    // the format-version alert names a text without a title by it.
    static thread_local std::string readingFileName;
    // Plain UTF-8 text to a CONTENT block (spaces and tabs become spaces of
    // kind 5, line ends new lines of a multi-line box, characters beyond
    // ASCII Unicode numbers).
    static void ConvertTextToContent(std::string_view text, HString& out);
    // Nesting limit of lists and bodies in QNF text.
    static constexpr int kMaxQnfDepth = 200;
    // Largest QNF text and most nodes a load makes: a larger document is
    // refused before it takes the memory (a node costs some hundreds of bytes).
    static constexpr size_t kMaxQnfBytes = qn::kMaxQnfBytes;
    static constexpr long kMaxQnfNodes = qn::kMaxQnfNodes;
    // Why the last load of this thread failed, for the user: empty when it did
    // not fail, or failed because the text is malformed.
    static const std::string& LastLoadRefusal();
    // What the last load of this thread left out while it went on (parts it
    // could not read, one line each), for the user; empty when nothing.
    static const std::string& LastLoadNotes();
    // How many malformed parts (lists or bodies whose brackets do not pair)
    // the last load of this thread met, whether it failed or went on.
    static int LastLoadMalformed();
    // What the last load of this thread read past without making it part of
    // the equation or its settings: the places of its content it passed over
    // (byte places in the text read, from and to, blanks alone never), and
    // the values it could not read (an attribute list's item, a colour of
    // the colour list, a malformed part of the head).  A text the editor
    // wrote leaves nothing out.
    struct LeftOut {
        std::vector<std::pair<size_t, size_t>> spans;
        int values = 0;
        bool Any() const { return values > 0 || !spans.empty(); }
    };
    static const LeftOut& LastLoadLeftOut();
    // The malformed parts of the loads on this thread are counted without
    // the alert (per thread): the caller says them its own way.
    static thread_local bool quietMalformed;

    static void FIX_VARF_FONT_NAME(uint8_t* name, short unused = 0);
};

// Style rows between the table order and the order QNF stores them in.
void ConvertToOldStyleTableOrderForSaving(STYLE_TABLE* tbl);
void ConvertToNewStyleTableOrderAfterReading(STYLE_TABLE* tbl);
// Alternate names of the product fonts, in pairs (0 with 1, 2 with 3 ...).
extern const uint8_t g_AlternateQNFontTbl[16][64];
// Pascal-string helpers for the 64-byte name cells.
void pstr_set(uint8_t* cell, std::string_view text, size_t cellSize = 64);
std::string pstr_get(const uint8_t* cell);
