#pragma once
// What the editor needs from the application around it, behind small
// replaceable services: its preferences, the clipboard it writes, the modal
// dialogs of some palette items, and the host (time, mouse, windows,
// pictures and exports).  Each starts with a neutral answer that suits a
// command-line program and the tests; the application installs the real ones.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/HRect.h"
#include "foundation/PlatformTypes.h"
#include "model/EqTypes.h"

class CEqEdit;
class CEq;

namespace qn_editor {

// ---- preferences the editor reads ----
struct ClipboardOptions {
    uint8_t putPICT = 0;  // "Put PICT format in Clipboard"
    uint8_t putPDF = 1;   // "Put PDF format in Clipboard"
    uint8_t putText = 0;  // "Put Text format in Clipboard"
    uint8_t putJPEG = 1;  // "Put JPEG format in Clipboard"
    uint8_t putURLN = 0;  // "Put urln format in Clipboard"
    int16_t textKind = 2; // "Kind of Text format in Clipboard v7.5"
    uint8_t embed2ByteFonts = 0;
    uint8_t compactQNF = 1; // "Use Compact QNF format"
    int16_t mathmlFormat = 2;
    int16_t mathmlEntity = 0;
    uint8_t mathmlQNFData = 1;
    uint8_t mathmlCompactQNFData = 0;
    uint8_t mathmlTeXAnnotation = 0;
    uint8_t mathmlContentMarkup = 0;
    uint8_t mathmlHTMLHeader = 1;
    uint8_t mathmlWarnings = 1;
    uint8_t mathmlForWord = 0;
    uint8_t mathmlIndent = 1;
    uint8_t mathmlMinimizeAttr = 1;
    uint8_t texQNFData = 1;
    uint8_t texCompactQNFData = 0;
    uint8_t texWarnings = 1;
    uint8_t texDocumentClass = 1;
    int16_t texMathMode = 0;
    int16_t texNewLine = 0;
    int32_t texAMSPackages = 0;
    int16_t asciiMathDelimiter = 1;
    int16_t speechByWord = 1;
    int16_t speechByWhole = 1;
    int16_t speechAllEndClause = 0;
    int16_t speechLastEndClause = 0;
    int16_t speechDash = 1;
};

struct EditorPrefs {
    uint8_t showCursor = 1; // "Show Cursor"
    int16_t preferredFontSizeUnit = 2;
    int8_t kindOfSpace = 5;      // space bar
    int8_t kindOfSpaceShift = 6; // Shift-space
    int8_t kindOfSpaceCtrl = 14; // Control-space
    uint8_t keepSelection = 0;   // a palette template adopts the selection
    uint8_t checkMissingFonts = 0;
    ClipboardOptions clip;
};
EditorPrefs& prefs();

// ---- the clipboard copy writes ----
class ClipboardWriter {
public:
    virtual ~ClipboardWriter() = default;
    // Empties the clipboard; false when that failed.
    virtual bool clear() = 0;
    // Adds one flavour; false when the write failed.
    virtual bool put(FourCharCode flavor, const std::string& bytes) = 0;
};
// The default writer fills the in-memory clipboard of the foundation, which
// the readers (paste) see as well.
ClipboardWriter& clipboardWriter();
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
DialogService* setDialogService(DialogService* service);

// ---- the host: time, mouse, windows, pictures and exports ----
struct EditorHost {
    // Ticks (1/60 s) since start; unset: a counter that moves by one per call.
    std::function<uint32_t()> tickCount;
    // The caret blink interval in ticks (30).
    std::function<uint32_t()> caretTime;
    // The mouse in the view's coordinates and whether its button is down
    // (the drag ends at once when unset).
    std::function<bool(HPoint& where)> mouseStillDown;
    // The tick the button of the click being handled went down, when the
    // click is handled after the press (unset: the click starts the wait).
    std::function<std::optional<uint32_t>()> mouseDownTick;
    // Title of the front regular window (none: no window).
    std::function<std::optional<std::string>()> frontWindowTitle;
    // The front window obeys a command (10208 view rate down, 10209 up);
    // false when there is no front window.
    std::function<bool(long command)> obeyCommand;
    // Opens the preferences dialog at a tab.
    std::function<void(int tab)> openPreferences;
    // The view releases the drag region of its selection.
    std::function<void()> releaseDragRegion;
    // Whether a font family of that name is installed (true).
    std::function<bool(const std::string&)> fontInstalled;
    // Pictures and exports of a laid-out scratch editor; none when they
    // cannot be made.  The picture carries the QNF text in its comments.
    std::function<std::optional<std::string>(CEqEdit& scratch, const std::string& qnf)> makePicture;
    std::function<std::optional<std::string>(const std::string& picture, const std::string& webData)> exportJPEG;
    std::function<std::optional<std::string>(const std::string& picture, const std::string& webData)> exportPNG;
    // The selection in the system's TeX dialect ("$$...$$" and a NUL).
    std::function<std::optional<std::string>(CEqEdit& scratch, CEq* root, bool minimal)> exportTeX;
    // The EPS of a scratch editor, kept for the PDF the application puts on
    // the clipboard later; none when the host put the PDF on the clipboard
    // itself at once.
    std::function<std::optional<std::string>(CEqEdit& scratch)> exportEPSForPDF;
    // The SVG of the copied equation (its QNF text), written as Save As
    // writes it, with the QNF inside.
    std::function<std::optional<std::string>(const std::string& qnf)> exportSVG;
    // The picture of a laid-out node (its guides off) with the macro comment
    // (the marked QNF data, when given) and the baseline comment first.
    std::function<std::optional<std::string>(CEqEdit& eqn, CEq* node, const std::string* qnfComment)> nodePicture;
};
EditorHost& host();

} // namespace qn_editor
