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

#include "foundation/Hook.h"
#include "foundation/SettingsFields.h"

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

// Preference values read by the equation object, the node factory and QNF,
// one row each: name, type, initial value, class, the stored key of the
// settings row that gives it (see foundation/SettingsFields.h).
#define QN_MODEL_PREFS(X)                                                                                             \
    /* display switches copied into every new equation */                                                             \
    X(showControl, uint8_t, 0, Required, "Show Controls")                                                             \
    X(showEmptyBox, uint8_t, 1, Required, "Show Empty Box")                                                           \
    X(showMasterBaseline, uint8_t, 0, Required, "Show Master Baseline")                                               \
    X(showBaseline, uint8_t, 0, Required, "Show Baselines")                                                           \
    X(showBounds, uint8_t, 0, Required, "Show Bounds")                                                                \
    X(showFrames, uint8_t, 0, Required, "Show Frames")                                                                \
    X(showMasterCenterLine, uint8_t, 0, Required, "Show Master Center Line")                                          \
    X(showCenterLine, uint8_t, 0, Required, "Show Center Line")                                                       \
    X(showBoldLargeSymbol, uint8_t, 0, Required, "Show Bold Large Symbol")                                            \
    X(showMaxWidthLine, uint8_t, 0, Required, "Show Max Width Line")                                                  \
    X(showNudgedParts, uint8_t, 0, Required, "Show Nudged Parts")                                                     \
    X(showNestLevel, uint8_t, 0, Required, "Show Nest Level")                                                         \
    /* the node factory and the layout */                                                                             \
    X(checkMissingFonts, uint8_t, 0, Required, "ckmF/5335")                                                           \
    /* unit kind of new line spacings (points) */                                                                     \
    X(preferredFontSizeUnit, uint8_t, 2, Required, "szut/5335")                                                       \
    /* 0 none, 1 ascent, 2 descent, 3 both */                                                                         \
    X(minBoxHeight, int8_t, 1, Required, "dmbh/5335")                                                                 \
    X(fenceAlignDefault, uint8_t, 3, Required, "fnce/5335")                                                           \
    X(fenceAlignDefaultVLine, uint8_t, 0, Required, "fncV/5335")                                                      \
    X(rootAlignDefault, uint8_t, 0, Required, "sqrt/5335")                                                            \
    X(largeOpAlignDefault, uint8_t, 0, Required, "lgOP/5335")                                                         \
    X(autoApplyStyle, uint16_t, 31, Required, "atSt/5335")                                                            \
    X(cursorMove, uint8_t, 0, Required, "csrm/5335")                                                                  \
    /* QNF */                                                                                                         \
    /* first byte of the import/export options */                                                                     \
    X(compactQNF, uint8_t, 0, Required, "Use Compact QNF format")                                                     \
    X(alertDifferentFormat, uint8_t, 0, Required, "alff/5335")                                                        \
    X(showNewerFormatAlert, uint8_t, 1, Required, "newer format alert")                                               \
    X(showOlderFormatAlert, uint8_t, 1, Required, "older format alert")
struct ModelPrefs {
    QN_MODEL_PREFS(QN_SETTING_MEMBER)
};
QN_SETTINGS_ARE_THEIR_LIST(ModelPrefs, QN_MODEL_PREFS, 0);

namespace detail {
// The application's preferences, and those a ScopedModelPrefs put in force
// on this thread (null: none).  Read through prefs().
extern constinit ModelPrefs gApplicationPrefs;
extern thread_local constinit ModelPrefs* tScopedPrefs;
} // namespace detail

// The preferences in force on the calling thread: the application's, unless
// a ScopedModelPrefs on this thread put others in force.  Inline: the
// readers ask for them at every node.
inline ModelPrefs& prefs() {
    ModelPrefs* scoped = detail::tScopedPrefs;
    return scoped ? *scoped : detail::gApplicationPrefs;
}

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

// Hooks to the rest of the program, one row each: name, class (Required,
// DefaultRight, TestSeam: see foundation/Hook.h), what it serves or why its
// unset answer is right, signature.  Unset hooks give the neutral answer
// written beside them.
struct ModelHookFrame {
    int top, left, bottom, right;
};
#define QN_MODEL_HOOKS(X)                                                                                              \
    /* Lays the whole tree of an equation out: every node measured and placed (nothing: the nodes keep the         \
       rectangles they had, empty in a tree just loaded or made). */                                                 \
    X(layoutAll, Required, "an equation is measured and placed when it is made, filled or viewed at a new rate",   \
      void(CEqn&))                                                                                                    \
    /* The size window shows the front equation's size (nothing). */                                                 \
    X(updateSizeInfo, Required, "the size window follows the front equation", void())                                \
    /* Title of the front document window (none: "Quillnote Document"). */                                           \
    X(frontWindowTitle, Required, "\\TITLE of saved QNF", std::optional<std::string>())                             \
    /* Global frame of the front window as top, left, bottom, right (none). */                                       \
    X(frontWindowFrame, Required, "\\WINLOC of saved QNF", std::optional<ModelHookFrame>())                          \
    /* Text of the current style-set item of the main toolbar (""). */                                               \
    X(styleSetName, Required, "\\SSNAME of saved QNF, %%StyleSetName of EPS", std::string())                        \
    /* Whether a colour index of the equation's table is used in the selection being written / in the whole        \
       equation (true when unset). */                                                                                 \
    X(colorUsedInSelection, Required, "a copy carries only the colours it uses",                                      \
      bool(const CEqn&, const EQSELECTION*, unsigned))                                                               \
    X(colorUsedInDocument, Required, "a save carries only the colours it uses",                                       \
      bool(const CEqn&, const EQSELECTION*, unsigned))                                                               \
    /* Whether a font family of that name is installed (true). */                                                    \
    X(fontInstalled, Required, "documents naming absent fonts are noted", bool(const std::string&))                  \
    /* Whether an installed font of that name is OpenType (false). */                                                \
    X(isOpenTypeFont, Required, "OpenType names in QNF", bool(const std::string&))                                   \
    /* Reduce an OpenType full name to family and face; true when it cut something. */                               \
    X(simplifyOTFName, Required, "OpenType names in QNF", bool(std::string & name, int16_t & face))                  \
    /* Expand family and face into an installed full name; true on success (the face becomes 0). */                  \
    X(expandOTFName, Required, "OpenType names in QNF", bool(std::string & name, int16_t & face))                    \
    /* A number that changes whenever the answers of the three font hooks above may change (fonts installed or      \
       removed); unset: they may change at any time. */                                                               \
    X(fontsGeneration, Required, "the font answers are kept while no font changes", uint64_t())                      \
    /* The caution alert for malformed QNF (message 30 of list 201) (nothing). */                                    \
    X(malformedTextAlert, Required, "malformed QNF is reported", void())                                             \
    /* The format-version alert: newer (true) or older (false), the writing program and the document's name          \
       (UTF-8; the file's name when the text has no title).  Returns whether the user asked not to be warned         \
       again (false). */                                                                                             \
    X(formatVersionAlert, Required, "documents of another format version are reported",                               \
      bool(bool newer, const std::string& creator, const std::string& docName))                                      \
    /* Moves a window frame inside the screens (unchanged). */                                                       \
    X(moveFrameInsideScreen, Required, "saved window places stay on a screen", void(ModelHookFrame&))                \
    /* Measures a glyph in a font, face and size in pixels (zeros). */                                               \
    X(measureGlyph, Required, "the integral circle is measured",                                                      \
      GlyphMetrics(const std::string& font, int16_t face, float size, int code))                                     \
    /* The layout's face and view size of a node (0). */                                                             \
    X(nodeFontFace, Required, "the layout's faces reach the model", int16_t(CEqn*, CEq*))                            \
    X(nodeFontViewSize, Required, "the layout's sizes reach the model", float(CEqn*, CEq*))                          \
    /* The local time of a save, for \DATE (the system clock). */                                                    \
    X(localTime, DefaultRight, "the system clock is the right \\DATE",                                                \
      void(int& month, int& day, int& year, int& hour, int& minute, int& second))                                    \
    /* Whether plain text may hold two-byte characters (the system or keyboard script is Japanese, Chinese or       \
       Korean) (false), and whether the byte at an offset starts a two-byte character (false). */                    \
    X(twoByteScript, DefaultRight,                                                                                    \
      "QNF text is Mac Roman; no keyboard script of this system makes two-byte plain text", bool())                  \
    X(isTwoByteLead, DefaultRight, "read only with twoByteScript", bool(const char* text, size_t len, size_t offset)) \
    /* The system font's name, used for empty style-row names ("Geneva"). */                                         \
    X(systemFontName, DefaultRight, "\"Geneva\" resolves through fontconfig", std::string())

struct ModelHooks {
    using Frame = ModelHookFrame;
    QN_MODEL_HOOKS(QN_HOOK_MEMBER)
};
QN_HOOK_TABLE_IS_ITS_LIST(ModelHooks, QN_MODEL_HOOKS);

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
// The state now; false when font hooks are installed that give no
// generation (their answers may change at any time, so none may be kept).
// With no font hook at all the state is known: the answers are the defaults.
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
