/*
 * Builds one list of pane classes by joining the window's, the dialogs' and the controls' entries
 * in that order, as a fresh vector for the caller on each call.
 */
#include "document/DocumentClasses.h"

#include "document/CEditText.h"
#include "document/CEqRuler.h"
#include "document/CustomButtons.h"
#include "document/CustomPanelViews.h"
#include "document/DocumentServices.h"
#include "document/FenceTypeDialogs.h"
#include "document/MatrixDialog.h"
#include "document/PropertyDialogs.h"

std::vector<PaneClass> DocumentPaneClasses() {
    std::vector<PaneClass> out = DocumentWindowClasses();
    for (auto list : {PropertyDialogClasses, MatrixDialogClasses, FenceTypeDialogClasses})
        for (PaneClass& c : list()) out.push_back(std::move(c));
    // An entry gives a class ID, a name and the function that makes the pane; only the edit field
    // adds a fourth value, a second class name. The list is const, so its entries are copied into
    // the result.
    const std::vector<PaneClass> controls = {
        {kBevelButtonClassID, "CBevelButton", MakeBevelButton},
        {kCaptionClassID, "CCaption", MakeCaption},
        {kColorPaneClassID, "CColorPane", MakeColorPane},
        {kEditTextClassID, "CEditText", MakeEditText, "LEditText"},
        {kTextButtonClassID, "CTextButton", MakeTextButton},
        {kMultiPanelViewClassID, "CMultiPanelView", MakeCMultiPanelView},
        {kFocusPanelViewClassID, "QNMultiPanelView", MakeQNMultiPanelView},
        {kRulerClassID, "CEqRuler", MakeRuler},
    };
    out.insert(out.end(), controls.begin(), controls.end());
    return out;
}
