/*
 * Builds the list of pane classes, each pairing a class ID and a name with the function that makes
 * the pane. Both scroller classes go through one maker, and their small lambdas differ only in the
 * flag they pass.
 */
#include "app/AppClassRegistry.h"

#include "app/CEqPrefSpaceAddition.h"
#include "app/CEqPreferenceDialog.h"
#include "app/CStyleSetDlg.h"
#include "app/HPictureView.h"
#include "app/HUnitEditText.h"
#include "app/PaletteScrollers.h"

std::vector<PaneClass> AppPaneClasses() {
    std::vector<PaneClass> out = {
        {qn_fourcc("prfW"), "CEqPreferenceDialog", MakePreferenceDialog},
        {qn_fourcc("defS"), "CEqPrefSpaceAddition", MakeSpaceAddition},
        {kUnitEditTextClassID, "HUnitEditText", MakeUnitEditText},
        {qn_fourcc("HPIC"), "HPictureView", MakePictureView},
        {qn_fourcc("PicR"), "HPictureRsrcView", MakePictureRsrcView},
        {kHorizontalScrollerClassID, "CHorizontalScroller",
         [](const PaneSpec& s, BuildContext&) -> LPane* { return MakePaletteScroller(s, true); }},
        {kVerticalScrollerClassID, "CVerticalScroller",
         [](const PaneSpec& s, BuildContext&) -> LPane* { return MakePaletteScroller(s, false); }},
    };
    // The style-set dialogs' entries follow the ones above, moved rather than copied.
    for (PaneClass& c : StyleSetDialogClasses()) out.push_back(std::move(c));
    return out;
}
