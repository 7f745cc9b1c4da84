#include "ui/WindowHooks.h"

#include "actions/ActionHooks.h"
#include "app/FloatingWindows.h"
#include "foundation/TextConvert.h"
#include "model/ModelHooks.h"
#include "ui/ColorWindow.h"
#include "ui/LTopFloatToolbar.h"
#include "ui/MainToolbarPopups.h"
#include "ui/SizeWindow.h"

#include <QComboBox>

namespace qn_palette {

void InstallWindowHooks() {
    auto& m = qn_model::hooks();
    m.updateSizeInfo = [] {
        if (auto* w = dynamic_cast<CSizeWindow*>(GetFloatingWindow(kFloatSizeWindow)); w && w->IsVisible())
            w->UpdateSizeInfo();
    };
    // Saved QNF and EPS name the style set the main toolbar shows (QNF text is Mac Roman).
    m.styleSetName = []() -> std::string {
        LTopFloatToolbar* t = LTopFloatToolbar::Get();
        QComboBox* combo = t ? t->Popup(kMsgStyleSetPopup) : nullptr;
        return combo ? qn::utf8ToMacRoman(combo->currentText().toStdString()) : std::string();
    };
    auto& a = qn_actions::hooks();
    a.setUndoRedoValue = [](unsigned undo, unsigned redo) {
        if (LTopFloatToolbar* t = LTopFloatToolbar::Get()) t->SetUndoRedoValue(undo, redo);
    };
    a.setLineSpacingButton = [](const HUnit&) {
        if (LTopFloatToolbar* t = LTopFloatToolbar::Get()) t->UpdateAll();
    };
    a.updateToolbar = [] {
        if (LTopFloatToolbar* t = LTopFloatToolbar::Get()) t->UpdateAll();
    };
    a.updateColorButtons = [] {
        if (auto* w = dynamic_cast<CColorWindow*>(GetFloatingWindow(kFloatColourWindow))) w->updateButtons();
    };
}

} // namespace qn_palette
