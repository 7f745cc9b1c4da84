#pragma once
// The import/export options dialog ('IEoW', layout 1110): the clipboard,
// picture, EPS, MathML, SVG, TeX, MathType, AsciiMath and speech options of
// the whole application, the Save As and batch folders, and the copy and
// export scales, on panels chosen by the tabs (pane 10000).
#include "app/CPref.h"
#include "app/ImportExportOptionsHook.h"
#include "platform/framework/LDialogBox.h"

#include <cstdint>
#include <string>
#include "platform/framework/URegistrar.h"

inline constexpr ResIDT kImportExportOptionsLayout = 1110;
inline constexpr PaneIDT kOptionsPanelChooser = 10000;

// The panes the callers and tests name.
enum ImportExportPane : PaneIDT {
    kPaneClipPict = 1005,
    kPaneClipPdf = 1006,
    kPaneClipJpeg = 1015,
    kPaneClipUrl = 1028,
    kPaneClipText = 1007,
    kPaneClipTextKind = 1008,
    kPaneCopyScalePopup = 1016,
    kPaneCopyScale = 1018,
    kPaneExportScalePopup = 1056,
    kPaneExportScale = 1058,
    kPaneResolution = 1003,
    kPaneEpsTwoByteFonts = 1013,
    kPaneEpsPictPreview = 1014,
    kPaneEpsMathML = 1019,
    kPaneBaselineShift = 1004,
    kPaneMathMLQnf = 1021,
    kPaneMathMLCompact = 1027,
    kPaneMathMLCharacters = 1026,
    kPaneMathMLHtmlHeader = 1024,
    kPaneMathMLWarnings = 1025,
    kPaneMathMLForWord = 1029,
    kPaneTeXQnf = 1101,
    kPaneTeXCompact = 1107,
    kPaneTeXNewLine = 1104,
    kPaneTeXMathMode = 1105,
    kPanePackages = 1106,
    kPaneUseMtef = 1202,
    kPaneSaveAsUseFolder = 1504,
    kPaneSaveAsFolder = 1505,
    kPaneSaveAsChoose = 1506,
    kPaneBatchUseFolder = 1507,
    kPaneBatchFolder = 1508,
    kPaneBatchChoose = 1509,
    kPaneAsciiMathDelimiters = 1601,
    kPaneTtsSystem = 1703,
    kPaneTtsBuiltIn = 1704,
    kPaneTtsCustom = 1705,
    kPaneTtsLink = 1706,
    kPaneOptionsDefaults = 2000,
};

// Whether a text-to-speech link is an http or https address without blanks
// or control characters.
bool IsWebAddress(const std::string& link);
// Scale popup item of a scale (13: the stored one), and resolution popup
// item of a resolution (1 for an unknown one), and back.
int ScaleItem(int percent);
int ResolutionItem(int dpi);
// The resolution of an item; `keep` for the items that carry none.
int ResolutionOfItem(int item, int keep);

class CImportExportOptions : public LDialogBox {
public:
    using LDialogBox::LDialogBox;

    // Fills the controls from the record, the two folder settings of `pref`
    // and the two scales.
    void Set_Value(const ImportExportOption* options, const CPref& pref);
    // Writes the controls back (the folders into `pref`, the scales into the
    // application's settings).
    void Get_Value(ImportExportOption* options, CPref& pref) const;
    void Set_PackageOptions(std::uint32_t bits);
    std::uint32_t PackageBits() const { return mPackages; }
    void ListenToMessage(MessageT message, void* ioParam) override;

protected:
    void FinishCreateSelf() override;

private:
    void Defaults();
    void chooseFolder(PaneIDT field, PaneIDT useBox);
    std::uint32_t mPackages = 0;
    bool mFilling = false;
};

PaneClass ImportExportOptionsClass();

// Runs the dialog on the application's options, starting at `firstPanel`;
// on OK the options are read back and, with `save`, the preferences domain
// is written.  true on OK.
bool RunImportExportOptions(int firstPanel, bool save);
