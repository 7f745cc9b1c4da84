#pragma once
// The colour dialog ('COLN', layout 1805): a named colour's name, format
// (RGB, CMYK, Gray, Web), components, process or spot ink and overprint
// mode.  It edits a copy; OK hands the copy back.
#include "model/ColorTable.h"
#include "platform/framework/LDialogBox.h"

#include <array>
#include <string>
#include "platform/framework/URegistrar.h"

inline constexpr ResIDT kColorNameLayout = 1805;
enum ColorNamePane : PaneIDT {
    kPaneColourGenerate = 2010,
    kPaneColourGeneratedName = 2011,
    kPaneColourFormat = 2100,
    kPaneColourField1 = 2101,
    kPaneColourPicker = 2122,
    kPaneColourSample = 2123,
    kPaneWebColours = 2125,
    kPaneInkGroup = 2200,
    kPaneProcess = 2201,
    kPaneSpot = 2202,
    kPaneOverprintAuto = 2205,
    kPaneOverprintOn = 2206,
    kPaneOverprintOff = 2207,
};
// The name field's pane ID.
inline constexpr PaneIDT kPaneColourName = PaneIDT(qn_fourcc("clna"));
// The web colour popup's first colour item (row 0 of the web colours).
inline constexpr int kFirstWebColourItem = 3;

class CColorNameDlg : public LDialogBox {
public:
    using LDialogBox::LDialogBox;

    // Shows a colour: format, ink, overprint and the component fields.
    void SetColorValues(const COLOR_UNIT& colour);
    // Reads format, components, ink and overprint from the panes into
    // `colour` and computes its screen colour.
    void GetColorValues(COLOR_UNIT& colour) const;
    // Labels, shows and hides the fields for a format.
    void AdjustValues(std::uint16_t format);
    // The name made from the fields as they show.
    std::string GenerateColorName() const;
    // The name to store: the made one, or the typed one cleaned and cut
    // (telling the user when it had to be changed).
    std::string GetColorName() const;
    COLOR_UNIT& Edited() { return mCopy; }
    void ListenToMessage(MessageT message, void* ioParam) override;

protected:
    void FinishCreateSelf() override;

private:
    std::array<std::string, 4> fieldTexts() const;
    void setField(int k, const std::string& text);
    void showSample();
    void showGenerated();
    void lookUpWebColour();
    COLOR_UNIT mCopy{};
    bool mFilling = false;
    // The web colour item the last lookup check-marked (the second row of
    // the same value); 0 for none.
    int mMarkedWebItem = 0;
};

// Runs the dialog on a copy of `colour`; on OK (with a name) writes the copy
// back and returns true.
bool RunColorNameDialog(COLOR_UNIT& colour);
PaneClass ColorNameDialogClass();
