#include "document/DocumentClasses.h"

#include "document/CEditText.h"
#include "document/CEqRuler.h"
#include "document/CustomButtons.h"
#include "document/CustomPanelViews.h"
#include "document/DocumentServices.h"
#include "document/FenceTypeDialogs.h"
#include "document/MatrixDialog.h"
#include "document/PropertyDialogs.h"
#include "platform/framework/URegistrar.h"

void RegisterDocumentClasses() {
    RegisterDocumentWindowClasses();
    RegisterPropertyDialogClasses();
    RegisterMatrixDialogClasses();
    RegisterFenceTypeDialogClasses();
    URegistrar::RegisterClass(kBevelButtonClassID, MakeBevelButton);
    URegistrar::RegisterClass(kCaptionClassID, MakeCaption);
    URegistrar::RegisterClass(kColorPaneClassID, MakeColorPane);
    URegistrar::RegisterClass(kEditTextClassID, MakeEditText);
    URegistrar::RegisterClass(kTextButtonClassID, MakeTextButton);
    URegistrar::RegisterClass(kMultiPanelViewClassID, MakeCMultiPanelView);
    URegistrar::RegisterClass(kFocusPanelViewClassID, MakeQNMultiPanelView);
    URegistrar::RegisterClass(kRulerClassID, MakeRuler);
}
