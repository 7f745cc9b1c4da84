#pragma once
// The preferences dialog: a modal dialog whose panels edit one document's
// typographic settings (spacing and gap rules, styles and fonts, sizes,
// arrow heads and sign shapes) and the application's options.
//
// The document's settings are edited in a working copy and reach the
// document on OK, Apply and Set as default, each time as one undoable step;
// Cancel after an Apply puts the settings of the opening back (one more
// step).  The application options are written at once when their control
// changes; Cancel puts back the values the dialog opened with.  OK also
// saves the preferences domain.
#include "app/DialogMessages.h"
#include "app/StyleSettings.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/URegistrar.h"

#include <array>
#include <cstdint>
#include <unordered_map>

class StyleSetTarget;
class LStdPopupMenu;
class HPictureView;

// Panes of the general options panel.
inline constexpr PaneIDT kPaneViewRate = 5009;
inline constexpr PaneIDT kPaneAutoRecovery = 5012;
inline constexpr PaneIDT kPaneFormatAlert = 5013;
inline constexpr PaneIDT kPaneKeepSelection = 5014;
inline constexpr PaneIDT kPaneImportExport = 5020;
inline constexpr PaneIDT kPaneCursorOrderFirst = 5021;
inline constexpr PaneIDT kPaneCursorOrderSecond = 5022;
inline constexpr PaneIDT kPaneMissingFonts = 5023;
inline constexpr PaneIDT kPaneAutoSave = 5024;
inline constexpr PaneIDT kPaneCheckUpdate = 5025;
inline constexpr PaneIDT kPaneFontMenuOption = 5030;
inline constexpr PaneIDT kPaneAntiAlias = 5031;
inline constexpr PaneIDT kPaneCompactQnf = 5032;
// Panes of the styles panel.
inline constexpr PaneIDT kPaneFirstStyleFont = 3000;
inline constexpr PaneIDT kPaneFirstStyleBold = 3020;
inline constexpr PaneIDT kPaneFirstStyleItalic = 3040;
inline constexpr PaneIDT kPaneStylePage = 3060;
inline constexpr PaneIDT kPaneStylePageNote = 3061;
inline constexpr PaneIDT kPaneFontSet = 3062;
inline constexpr PaneIDT kPaneCapitalWords = 3090;
inline constexpr int kStyleRowsPerPage = 11;
inline constexpr int kStylePages = 3;
inline constexpr int kFontSetCount = 4;
inline constexpr int kFontSetDocument = 5; // the font-set item that keeps the document's fonts
inline constexpr short kFirstFontSetList = 1200;
// Panes of the arrows panel.
inline constexpr PaneIDT kPaneArrowKind = 4500;
inline constexpr PaneIDT kPaneArrowHeight = 4502;
inline constexpr PaneIDT kPaneArrowBarb = 4503;
inline constexpr PaneIDT kPaneArrowTip = 4504;
inline constexpr PaneIDT kPaneArrowSpread = 4505;
inline constexpr PaneIDT kPaneArrowDivisor = 4506;
inline constexpr PaneIDT kPaneFirstArrowButton = 4550;
inline constexpr int kArrowButtonCount = 10;
inline constexpr PaneIDT kPaneVectorAccent = 4509;
inline constexpr PaneIDT kPaneSumShape = 4510;
inline constexpr PaneIDT kPaneIntegralShape = 4520;
inline constexpr PaneIDT kPaneSpaceKind = 4530;
inline constexpr PaneIDT kPaneSpaceKindShift = 4531;
inline constexpr PaneIDT kPaneSpaceKindCtrl = 4532;
inline constexpr int kArrowKindCustom = 1;
inline constexpr int kArrowKindNone = 2;
// The spacing panel's group selector and its nested panels.
inline constexpr PaneIDT kPaneSpacingGroups = qn_fourcc("defS");
inline constexpr PaneIDT kPaneSpacingPanels = qn_fourcc("EQSP");
// The diagram of the spacing panel and of the sizes panel (each panel has one).
inline constexpr PaneIDT kPaneDiagram = qn_fourcc("HPIC");
// The picture the spacing panel shows before a group is chosen and with the gap rules.
inline constexpr PaneIDT kPaneFirstPicture = qn_fourcc("fPIC");
inline constexpr PaneIDT kPaneArrowPreview = 4501;
inline constexpr PaneIDT kPaneSumSample = 4511;
inline constexpr PaneIDT kPaneIntegralSample = 4521;
// The panel tabs and the dialog buttons.
inline constexpr PaneIDT kPaneTabs = 10001;
inline constexpr int kOptionsTab = 5;

class CEqPreferenceDialog : public LDialogBox {
public:
    CEqPreferenceDialog(const SWindowInfo& info, LCommander* super);

    // Chooses the document whose settings are edited (null: the defaults
    // for new documents are shown and nothing is applied) and loads the dialog.
    void SetDestination(StyleSetTarget* destination);
    void ListenToMessage(MessageT message, void* ioParam) override;
    // Shows the application options and the document's options in the controls.
    void SetDialogPrefsValues();
    // Shows the dialog with the keyboard in the first field of the panel it opens at.
    void Show() override;

    // The pane with this ID (as FindPaneByID finds it, through an index).
    LPane* FindPane(PaneIDT id);
    // The same as class T; throws the framework's 'nilP' when it is missing or of another class.
    template <typename T>
    T* RequirePane(PaneIDT id) {
        T* p = dynamic_cast<T*>(FindPane(id));
        if (!p) throw FrameworkError(err_NilPointer, "pane " + FourCCText(FourCharCode(id)) + " missing");
        return p;
    }

    // The working copy with the controls read back (what OK would apply).
    EqStyleSettings ReadBack();
    // Focuses the first field of a spacing group (1 to 17); group 18 shows the gap rules' picture.
    void SwitchTargetFromOutside(int group);
    // The settings as the controls show them now (the working copy is left as it is).
    EqStyleSettings PreviewSettings();
    // Draws the spacing and size diagrams again from the values shown.
    void RefreshPreviews();
    HPictureView* SpacingDiagram();
    HPictureView* SizeDiagram();

protected:
    void FinishCreateSelf() override;

private:
    void SaveRevert();
    void Revert();
    void Apply();

    // Loading the panels.
    void LoadSpacing(const HUnit* spacing, const int8_t (*gaps)[EQ_GAP_COLUMNS]);
    void LoadGaps(const int8_t (*gaps)[EQ_GAP_COLUMNS]);
    void LoadStyles(const STYLE_TABLE* styles);
    void ShowStylePage(int page);
    void LoadSizes(const HUnit* sizes);
    void LoadDocumentOptions();
    void ShowArrowValues(const GLYPH& glyph, const GLYPH_POINT* points);
    // Reading them back into the working copy.
    void ReadSpacing();
    void ReadGaps();
    void ReadStylePage();
    void ReadSizes();

    // Messages of the panels.
    bool SpacingMessage(MessageT message);
    bool GapMessage(MessageT message);
    bool StyleMessage(MessageT message);
    bool SizeMessage(MessageT message);
    bool ArrowMessage(MessageT message);
    void ArrowButton(int button);
    void ShowSizeConversion(int level);
    void ShowSizeDiagram(int level);
    void ShowSpacingDiagram(int group);
    void ShowArrowPreview(const GLYPH* glyph, const GLYPH_POINT* points);
    HPictureView* PanelPicture(int panel);
    void EnableArrowButtons(bool on);
    void ShowSignSamples();
    // A length field got the keyboard.
    void FieldTargeted(PaneIDT field);
    // The spacing panel's current group and the sizes panel give their first field the
    // keyboard, its whole text selected; the other panels have no first field.
    void FocusFirstField(int tab);
    // Keeps the baseline share, standard ascent and standard descent fields
    // consistent when one of them gets the keyboard.
    void KeepSharesConsistent(PaneIDT focused);

    // The settings to apply: the working copy with the chosen font set.
    EqStyleSettings Target();
    void FactoryTables();
    void DefaultTables();
    void SetSilently(PaneIDT pane, std::int32_t value);

    StyleSetTarget* mDestination = nullptr;
    EqStyleSettings mWork;    // the document's settings as edited
    EqStyleSettings mOpening; // the document's settings at opening
    float mBase = 12.0f;      // the full size in points: the reference of per cents
    int mStylePage = 0;
    bool mApplied = false;
    std::array<std::uint8_t, 20> mRevert{};
    bool mLoading = false;
    std::unordered_map<PaneIDT, LPane*> mPaneIndex;
    void IndexPanes(LPane* pane);
};

LPane* MakePreferenceDialog(const PaneSpec& spec, BuildContext& context);
