#pragma once
// What the editor needs from the application around it, behind small
// replaceable services: its preferences, the clipboard it writes, the modal
// dialogs of some palette items, and the host (time, mouse, windows,
// pictures and exports).  Each starts with a neutral answer that suits a
// command-line program and the tests; the application installs the real ones.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/HRect.h"
#include "foundation/Hook.h"
#include "foundation/SettingsFields.h"
#include "foundation/PlatformTypes.h"
#include "model/EqTypes.h"

class CEqEdit;
class CEq;

namespace qn_editor {

// ---- preferences the editor reads ----
// One row each: name, type, initial value, class, the stored key of the
// settings row that gives it (see foundation/SettingsFields.h).
#define QN_CLIPBOARD_OPTIONS(X)                                                                                       \
    X(putPICT, uint8_t, 0, Required, "Put PICT format in Clipboard")                                                  \
    X(putPDF, uint8_t, 1, Required, "Put PDF format in Clipboard")                                                    \
    X(putText, uint8_t, 0, Required, "Put Text format in Clipboard")                                                  \
    X(putJPEG, uint8_t, 1, Required, "Put JPEG format in Clipboard")                                                  \
    X(putURLN, uint8_t, 0, Required, "Put urln format in Clipboard")                                                  \
    X(textKind, int16_t, 2, Required, "Kind of Text format in Clipboard v7.5")                                        \
    X(embed2ByteFonts, uint8_t, 0, Required, "Embed 2-byte fonts in EPS")                                             \
    X(compactQNF, uint8_t, 1, Required, "Use Compact QNF format")                                                     \
    X(mathmlFormat, int16_t, 2, Required, "MathML Export format")                                                     \
    X(mathmlEntity, int16_t, 0, Required, "MathML Output Entity")                                                     \
    X(mathmlQNFData, uint8_t, 1, Required, "Include Quillnote data in MathML")                                        \
    X(mathmlCompactQNFData, uint8_t, 0, Required, "Include Compact Quillnote data in MathML")                         \
    X(mathmlTeXAnnotation, uint8_t, 0, Required, "Include TeX annotation in MathML")                                  \
    X(mathmlContentMarkup, uint8_t, 0, Required, "Use Contents Markup when export MathML")                            \
    X(mathmlHTMLHeader, uint8_t, 1, Required, "Include HTML Header in MathML")                                        \
    X(mathmlWarnings, uint8_t, 1, Required, "Insert Warning comments in MathML")                                      \
    X(mathmlForWord, uint8_t, 0, Required, "Optimize MathML for MS Word")                                             \
    X(mathmlIndent, uint8_t, 1, Required, "Format and Indent MathML")                                                 \
    X(mathmlMinimizeAttr, uint8_t, 1, Required, "Minimize Use of Attr")                                               \
    X(texQNFData, uint8_t, 1, Required, "Include Quillnote data in TeX")                                              \
    X(texCompactQNFData, uint8_t, 0, Required, "Include Compact Quillnote data in TeX")                               \
    X(texWarnings, uint8_t, 1, Required, "Insert Warning comments in TeX")                                            \
    X(texDocumentClass, uint8_t, 1, Required, "Include documentclass command in TeX")                                 \
    X(texMathMode, int16_t, 0, Required, "Math mode in TeX")                                                          \
    X(texNewLine, int16_t, 0, Required, "New Line mark in TeX")                                                       \
    X(texAMSPackages, int32_t, 0, Required, "AMS Package for LaTeX export")                                           \
    X(asciiMathDelimiter, int16_t, 1, Required, "AsciiMath Delimiter Type")                                           \
    X(speechByWord, int16_t, 1, Required, "Speech Read By Word")                                                      \
    X(speechByWhole, int16_t, 1, Required, "Speech Read By Whole Number")                                             \
    X(speechAllEndClause, int16_t, 0, Required, "Speech All End Clause")                                              \
    X(speechLastEndClause, int16_t, 0, Required, "Speech Last End Clause")                                            \
    X(speechDash, int16_t, 1, Required, "Speech Dash Between Words")
struct ClipboardOptions {
    QN_CLIPBOARD_OPTIONS(QN_SETTING_MEMBER)
};
QN_SETTINGS_ARE_THEIR_LIST(ClipboardOptions, QN_CLIPBOARD_OPTIONS, 0);

#define QN_EDITOR_PREFS(X)                                                                                            \
    X(showCursor, uint8_t, 1, Required, "Show Cursor")                                                                \
    X(preferredFontSizeUnit, int16_t, 2, Required, "szut/5335")                                                       \
    /* space bar */                                                                                                   \
    X(kindOfSpace, int8_t, 5, Required, "kosp/5335")                                                                  \
    /* Shift-space */                                                                                                 \
    X(kindOfSpaceShift, int8_t, 6, Required, "kos1/5335")                                                             \
    /* Control-space */                                                                                               \
    X(kindOfSpaceCtrl, int8_t, 14, Required, "kos2/5335")                                                             \
    /* a palette template adopts the selection */                                                                     \
    X(keepSelection, uint8_t, 0, Required, "kpsl/5335")                                                               \
    X(checkMissingFonts, uint8_t, 0, Required, "ckmF/5335")
struct EditorPrefs {
    QN_EDITOR_PREFS(QN_SETTING_MEMBER)
    ClipboardOptions clip; // its own list
};
QN_SETTINGS_ARE_THEIR_LIST(EditorPrefs, QN_EDITOR_PREFS, 1);
EditorPrefs& prefs();

// ---- the clipboard copy writes ----
// The bytes of a flavour made only when some program asks for it; none when
// it cannot be made.
using FlavorMaker = std::function<std::optional<std::string>()>;

class ClipboardWriter {
public:
    virtual ~ClipboardWriter() = default;
    // Empties the clipboard; false when that failed.
    virtual bool clear() = 0;
    // Adds one flavour; false when the write failed.
    virtual bool put(FourCharCode flavor, const std::string& bytes) = 0;
    // Offers a flavour whose bytes `make` gives when it is asked for; false
    // when the offer failed.  This writer makes it at once and puts it; a
    // flavour that cannot be made is left out (and the offer stands).
    virtual bool promise(FourCharCode flavor, FlavorMaker make);
};

// What a copy hands its host for the pictures made later: the copied QNF
// text and an editor with the copying editor's settings and no equation,
// neither changed after the copy (the user's later edits reach neither).
struct CopiedEquation {
    std::string qnf;
    std::shared_ptr<CEqEdit> settings;
    // The whole equation's frame as the window laid it out at `viewRate`
    // per cent, when the whole equation was copied: what a picture's size
    // is judged by before it is drawn.
    std::optional<HRect> wholeFrame;
    int viewRate = 100;
    // The copied equation laid out in a scratch editor of those settings;
    // null when it does not load.
    std::unique_ptr<CEqEdit> scratch() const;
};
// The default writer fills the in-memory clipboard of the foundation, which
// the readers (paste) see as well.
ClipboardWriter& clipboardWriter();
// The composition root's install, counted; setClipboardWriter swaps the
// writer for a while (a test's) and counts nothing.
void installClipboardWriter(ClipboardWriter* writer);
unsigned clipboardWriterInstalls();
ClipboardWriter* setClipboardWriter(ClipboardWriter* writer);

// ---- modal dialogs of the palette items ----
struct FenceTypeAnswer {
    bool ok = false;
    int32_t left = -1, right = -1; // EQVARIABLE or -1 for none
    int step = 0;
    bool changeEnclosing = false;
};
struct HorizontalFenceAnswer {
    bool ok = false;
    int32_t over = -1, under = -1;
    bool labelSlot = false;
    int step = 0;
    bool changeEnclosing = false;
};
// A dialog of radio buttons (large operator: 15; frame style: 37) with the
// check box for changing the enclosing template.
struct RadioDialogState {
    int chosen = -1; // button on (index), -1 none
    bool checkEnabled = false;
    bool checkOn = false;
};
struct RadioDialogAnswer {
    bool ok = false;
    int chosen = -1;
    bool checkOn = false;
};
struct MatrixAnswer {
    bool ok = false;
    int rows = 4, columns = 4;
    EQALIGN_H alignH = EQALIGN_CENTER;
    EQALIGN_V alignV = 0;
    // The matrix the dialog built itself (its lines and flags included);
    // the item takes it over.  Null: the item builds a plain one.
    CEq* built = nullptr;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Each shows its dialog and answers; the default cancels every one.
    virtual FenceTypeAnswer fenceType(CEqEdit&) { return {}; }
    virtual HorizontalFenceAnswer horizontalFence(CEqEdit&) { return {}; }
    virtual RadioDialogAnswer largeOperator(const RadioDialogState&) { return {}; }
    virtual RadioDialogAnswer frameStyle(const RadioDialogState&) { return {}; }
    // rows and columns: what the dialog starts with.
    virtual MatrixAnswer matrix(int rows, int columns) { return {}; }
};
DialogService& dialogs();
// The composition root's install, counted; setDialogService swaps the
// service for a while (quiet drawing of palette pictures, tests) and counts
// nothing.
void installDialogService(DialogService* service);
unsigned dialogServiceInstalls();
DialogService* setDialogService(DialogService* service);

// ---- the host: time, mouse, windows, pictures and exports ----
#define QN_EDITOR_HOST(X)                                                                                              \
    /* Ticks (1/60 s) since start; unset: a counter that moves by one per call. */                                   \
    X(tickCount, Required, "the caret and drags keep time", uint32_t())                                               \
    /* The caret blink interval in ticks (30). */                                                                    \
    X(caretTime, Required, "the caret blinks at the desktop's rate", uint32_t())                                      \
    /* The mouse in the view's coordinates and whether its button is down (the drag ends at once when unset). */     \
    X(mouseStillDown, Required, "selection drags follow the mouse", bool(HPoint & where))                            \
    /* The tick the button of the click being handled went down, when the click is handled after the press (unset:  \
       the click starts the wait). */                                                                                 \
    X(mouseDownTick, Required, "a held click times from the press", std::optional<uint32_t>())                        \
    /* Title of the front regular window (none: no window). */                                                       \
    X(frontWindowTitle, Required, "new macros are named after the window", std::optional<std::string>())             \
    /* The front window obeys a command (10208 view rate down, 10209 up); false when there is no front window. */    \
    X(obeyCommand, Required, "view-rate keys reach the window", bool(long command))                                  \
    /* Opens the preferences dialog at a tab. */                                                                     \
    X(openPreferences, Required, "the palettes' Preferences cell", void(int tab))                                    \
    /* The view releases the drag region of its selection. */                                                        \
    X(releaseDragRegion, DefaultRight, "the view keeps no drag region of its own: each drag starts from the selection", \
      void())                                                                                                         \
    /* Whether a font family of that name is installed (true). */                                                    \
    X(fontInstalled, Required, "palette items warn of absent fonts", bool(const std::string&))                       \
    /* The maker of a copy's picture flavour ('PICT', 'JPEG', 'PNGf', 'PDF ', 'svg '), called at the copy: it      \
       draws the copied equation when another program asks for the flavour, with the copy options in force at     \
       the copy and the QNF text inside; an empty maker for a flavour the host does not make. */                  \
    X(pictureFlavor, Required, "pictures on the clipboard",                                                           \
      FlavorMaker(FourCharCode flavor, std::shared_ptr<const CopiedEquation> copied))                                 \
    /* The selection in the system's TeX dialect ("$$...$$" and a NUL). */                                           \
    X(exportTeX, Required, "Copy as TeX", std::optional<std::string>(CEqEdit & scratch, CEq * root, bool minimal))   \
    /* The picture of a laid-out node (its guides off) with the macro comment (the marked QNF data, when given) and  \
       the baseline comment first. */                                                                                 \
    X(nodePicture, Required, "macro pictures",                                                                        \
      std::optional<std::string>(CEqEdit & eqn, CEq * node, const std::string* qnfComment))
struct EditorHost {
    QN_EDITOR_HOST(QN_HOOK_MEMBER)
};
QN_HOOK_TABLE_IS_ITS_LIST(EditorHost, QN_EDITOR_HOST);
EditorHost& host();

} // namespace qn_editor
