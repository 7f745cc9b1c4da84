#pragma once
// What the equation model needs from its neighbours (preferences, the
// application's windows, the font system, the keyboard), behind small
// replaceable hooks.  Each starts with the factory value or a neutral answer;
// the application installs the real ones at start.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>

class CEqn;
class CEq;
struct EQSELECTION;

namespace qn_model {

// Metrics of one measured glyph, in pixels.
struct GlyphMetrics {
    float advance = 0;
    float inkLeft = 0;
    float inkRight = 0;
};

// Preference values read by the equation object, the node factory and QNF.
struct ModelPrefs {
    // display switches copied into every new equation
    uint8_t showControl = 0;
    uint8_t showEmptyBox = 1;
    uint8_t showMasterBaseline = 0;
    uint8_t showBaseline = 0;
    uint8_t showBounds = 0;
    uint8_t showFrames = 0;
    uint8_t showMasterCenterLine = 0;
    uint8_t showCenterLine = 0;
    uint8_t showBoldLargeSymbol = 0;
    uint8_t showMaxWidthLine = 0;
    uint8_t showNudgedParts = 0;
    uint8_t showNestLevel = 0;

    uint8_t checkMissingFonts = 0;
    uint8_t preferredFontSizeUnit = 2; // unit kind of new line spacings (points)
    int8_t minBoxHeight = 1;           // 0 none, 1 ascent, 2 descent, 3 both
    uint8_t fenceAlignDefault = 3;
    uint8_t fenceAlignDefaultVLine = 0;
    uint8_t rootAlignDefault = 0;
    uint8_t largeOpAlignDefault = 0;
    uint16_t autoApplyStyle = 31;
    uint8_t cursorMove = 0;

    // QNF
    uint8_t compactQNF = 0; // first byte of the import/export options
    uint8_t alertDifferentFormat = 0;
    uint8_t showNewerFormatAlert = 1;
    uint8_t showOlderFormatAlert = 1;
};

// The preferences in force on the calling thread: the application's, unless
// a ScopedModelPrefs on this thread put others in force.
ModelPrefs& prefs();

// Puts `p` in force on the calling thread until the scope ends, so that a
// batch worker (or a test) reads and changes its own preferences while the
// other threads keep theirs.  Scopes nest.
class ScopedModelPrefs {
public:
    explicit ScopedModelPrefs(ModelPrefs& p);
    ~ScopedModelPrefs();
    ScopedModelPrefs(const ScopedModelPrefs&) = delete;
    ScopedModelPrefs& operator=(const ScopedModelPrefs&) = delete;

private:
    ModelPrefs* m_Saved;
};

// Hooks to the rest of the program.  Unset hooks give the neutral answer
// written beside them.
struct ModelHooks {
    // The size window shows the front equation's size (nothing).
    std::function<void()> updateSizeInfo;
    // Title of the front document window (none: "Quillnote Document").
    std::function<std::optional<std::string>()> frontWindowTitle;
    // Global frame of the front window as top, left, bottom, right (none).
    struct Frame {
        int top, left, bottom, right;
    };
    std::function<std::optional<Frame>()> frontWindowFrame;
    // Text of the current style-set item of the main toolbar ("").
    std::function<std::string()> styleSetName;
    // Whether a colour index of the equation's table is used in the selection
    // being written / in the whole equation (true when unset).
    std::function<bool(const CEqn&, const EQSELECTION*, unsigned)> colorUsedInSelection;
    std::function<bool(const CEqn&, const EQSELECTION*, unsigned)> colorUsedInDocument;
    // Whether a font family of that name is installed (true).
    std::function<bool(const std::string&)> fontInstalled;
    // Whether an installed font of that name is OpenType (false).
    std::function<bool(const std::string&)> isOpenTypeFont;
    // Reduce an OpenType full name to family and face; true when it cut something.
    std::function<bool(std::string& name, int16_t& face)> simplifyOTFName;
    // Expand family and face into an installed full name; true on success
    // (the face becomes 0).
    std::function<bool(std::string& name, int16_t& face)> expandOTFName;
    // A number that changes whenever the answers of the three font hooks
    // above may change (fonts installed or removed); unset: they may change
    // at any time.
    std::function<uint64_t()> fontsGeneration;
    // The caution alert for malformed QNF (message 30 of list 201) (nothing).
    std::function<void()> malformedTextAlert;
    // The format-version alert: newer (true) or older (false).  Returns
    // whether the user asked not to be warned again (false).
    std::function<bool(bool newer, const std::string& creator, const std::string& docName)> formatVersionAlert;
    // Moves a window frame inside the screens (unchanged).
    std::function<void(Frame&)> moveFrameInsideScreen;
    // Measures a glyph in a font, face and size in pixels (zeros).
    std::function<GlyphMetrics(const std::string& font, int16_t face, float size, int code)> measureGlyph;
    // The layout's face and view size of a node (0).
    std::function<int16_t(CEqn*, CEq*)> nodeFontFace;
    std::function<float(CEqn*, CEq*)> nodeFontViewSize;
    // The local time of a save, for \DATE (the system clock).
    std::function<void(int& month, int& day, int& year, int& hour, int& minute, int& second)> localTime;
    // Whether plain text may hold two-byte characters (the system or keyboard
    // script is Japanese, Chinese or Korean) (false), and whether the byte at
    // an offset starts a two-byte character (false).
    std::function<bool()> twoByteScript;
    std::function<bool(const char* text, size_t len, size_t offset)> isTwoByteLead;
    // The system font's name, used for empty style-row names ("Geneva").
    std::function<std::string()> systemFontName;
};

// The hooks in force on the calling thread: the application's, unless a
// ScopedModelHooks on this thread put others in force.
ModelHooks& hooks();

// The font hooks in force on the calling thread and the generation of their
// answers: answers kept from the font hooks hold while this stays equal.
struct FontHookState {
    const ModelHooks* hooks = nullptr;
    uint64_t generation = 0;
    const std::type_info* installed = nullptr;
    const std::type_info* openType = nullptr;
    const std::type_info* expand = nullptr;
    const std::type_info* systemFont = nullptr;

    bool operator==(const FontHookState& o) const;
};
// The state now; false when the hooks give no generation (their answers may
// change at any time, so none may be kept).
bool font_hook_state(FontHookState& out);

// Puts `h` in force on the calling thread until the scope ends.  Scopes nest.
class ScopedModelHooks {
public:
    explicit ScopedModelHooks(ModelHooks& h);
    ~ScopedModelHooks();
    ScopedModelHooks(const ScopedModelHooks&) = delete;
    ScopedModelHooks& operator=(const ScopedModelHooks&) = delete;

private:
    ModelHooks* m_Saved;
};

} // namespace qn_model
