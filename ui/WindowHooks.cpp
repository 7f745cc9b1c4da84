#include "ui/WindowHooks.h"

#include "actions/ActionHooks.h"
#include "actions/CActionMgr.h"
#include "app/FloatingWindows.h"
#include "document/CEqFrameWnd.h"
#include "editor/CEqEdit.h"
#include "foundation/TextConvert.h"
#include "model/ModelHooks.h"
#include "ui/ColorWindow.h"
#include "ui/LTopFloatToolbar.h"
#include "ui/MainToolbarPopups.h"
#include "platform/framework/LWindow.h"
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
    // The main toolbar follows the front window's editor (scratch editors, such as
    // those drawing palette pictures, report counts too); a toolbar still being
    // made, or hidden, catches up when it is shown.
    auto shownToolbar = []() -> LTopFloatToolbar* {
        LTopFloatToolbar* t = LTopFloatToolbar::Get();
        return t && t->IsVisible() ? t : nullptr;
    };
    a.setUndoRedoValue = [shownToolbar](unsigned, unsigned) {
        auto* front = dynamic_cast<CEqFrameWnd*>(LWindow::FrontRegularWindow());
        CEqEdit* e = front ? front->GetEditor() : nullptr;
        if (LTopFloatToolbar* t = shownToolbar(); t && e && e->m_ActionMgr)
            t->SetUndoRedoValue(e->m_ActionMgr->GetUndoCount(), e->m_ActionMgr->GetRedoCount());
    };
    a.setLineSpacingButton = [shownToolbar](const HUnit&) {
        if (LTopFloatToolbar* t = shownToolbar()) t->UpdateAll();
    };
    a.updateToolbar = [shownToolbar] {
        if (LTopFloatToolbar* t = shownToolbar()) t->UpdateAll();
    };
    a.updateColorButtons = [] {
        if (auto* w = dynamic_cast<CColorWindow*>(GetFloatingWindow(kFloatColourWindow))) w->followFrontDocument();
    };
}

} // namespace qn_palette
