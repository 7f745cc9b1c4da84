// The document window's property dialogs, style sets, and font and size
// menus: the commands and their status.
#include "document/CEqFrameWnd.h"

#include "actions/ActionGroup.h"
#include "app/AppCommands.h"
#include "app/CStyleSet.h"
#include "document/CEqView.h"
#include "document/CommandNumbers.h"
#include "document/FontSizeMenus.h"
#include "document/FrameHelpers.h"
#include "document/PropertyDialogRuns.h"
#include "editor/CEqEdit.h"
#include "foundation/HUnit.h"
#include "layout/CEqLayout.h"
#include "platform/framework/LMenuBar.h"

#include <cmath>

namespace {

// The editor's uniform-property bits.
constexpr std::uint32_t kUniformFontName = 0x08;
constexpr std::uint32_t kUniformFontSize = 0x10;

bool IsFontMenuCommand(CommandT command) {
    if (!IsSyntheticCommand(command)) return false;
    const int menu = int(SyntheticMenuID(command)) & 0xFFFF;
    return menu == kFontMenuID || menu >= kFirstFontSubmenuID - 1;
}

// The text of a menu item by its command (null when the bar has none).
const LMenu* ItemOf(CommandT command, int& item) {
    LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
    LMenu* menu = nullptr;
    if (!bar) return nullptr;
    if (IsSyntheticCommand(command)) {
        item = SyntheticItem(command);
        menu = bar->FetchMenu(SyntheticMenuID(command));
        return menu && item >= 1 && item <= menu->CountItems() ? menu : nullptr;
    }
    return bar->FindItemForCommand(command, menu, item) ? menu : nullptr;
}

std::string ItemText(CommandT command) {
    int item = 0;
    const LMenu* menu = ItemOf(command, item);
    if (!menu) throw FrameworkError(err_NilPointer, "no menu item for command " + std::to_string(command));
    return menu->GetItemText(item);
}

// Whether the size item `command` stands for the current size.
bool SizeItemMatches(const CEqEdit& e, CommandT command) {
    if (!(e.m_CurrentStyleMask & kUniformFontSize)) return false;
    int item = 0;
    const LMenu* menu = ItemOf(command, item);
    if (!menu) return false;
    float value = 0;
    if (!ParseSizeItemText(menu->GetItemText(item), value)) return false;
    const float points = SizeItemPoints(value, char(e.m_FontSizeUnit));
    return std::lround(points * 10000.0f) == std::lround(e.m_CurrentFontSize * 10000.0f);
}

} // namespace

void CEqFrameWnd::StyleSettingsChanged() {
    if (!mView || !GetEditor()) return;
    RedrawEquation(true);
    updateCurrentCharacterInfo();
    UpdateModifiedMark();
}

bool CEqFrameWnd::ObeyExtraCommand(CommandT command, void* ioParam, bool& result) {
    CEqEdit* e = GetEditor();
    switch (RunPropertyDialog(*this, command)) {
    case DialogOutcome::NotHandled: break;
    case DialogOutcome::Changed:
        if (command == cmd_FontSizeUnitDialog) ShowSizeItemsForUnit(char(e->m_FontSizeUnit));
        mView->Drawing().setDirectDrawing(true);
        Refresh();
        result = true;
        return true;
    case DialogOutcome::Unchanged:
        Finish();
        result = true;
        return true;
    case DialogOutcome::Failed: result = false; return true;
    }
    if (command == cmd_StyleSetDialog || command == cmd_DefaultStyleSet || command == cmd_FactoryStyleSet ||
        command == cmd_StyleSetByName) {
        // Each applies its settings as one undoable step (or records nothing).
        result = ObeyStyleSetCommand(*this, command, ioParam, this);
        Finish();
        return true;
    }
    if (command >= cmd_FirstSizeItem && command <= cmd_LastSizeItem) {
        float value = 0;
        if (ParseSizeItemText(ItemText(command), value)) {
            const float points = SizeItemPoints(value, char(e->m_FontSizeUnit));
            if (points > 0) e->EFont_Size(points, false);
        }
        Refresh();
        result = true;
        return true;
    }
    if (IsFontMenuCommand(command)) {
        int item = 0;
        const LMenu* menu = ItemOf(command, item);
        if (menu && !menu->IsSeparator(item)) {
            HString name(std::string_view(menu->GetItemText(item)));
            // The font and the plain face it starts with are one step.
            StActionGroup group(*e, ACTION_FONT_NAME);
            e->EFont_Name(name);
            e->EFont_Face(0, 1, true);
            group.Commit();
            mView->Drawing().setDirectDrawing(true);
        }
        Refresh();
        result = true;
        return true;
    }
    return false;
}

bool CEqFrameWnd::FindExtraCommandStatus(CommandT command, bool& enabled, bool& usesMark, std::uint16_t& mark,
                                         unsigned char* /*name*/) {
    CEqEdit* e = GetEditor();
    const bool selection = e->m_Blocking != 0;
    auto markIf = [&](bool on) {
        usesMark = true;
        mark = on ? kCheckMark : kNoMark;
    };
    if (command >= cmd_FirstSizeItem && command <= cmd_LastSizeItem) {
        // The size items show the sizes of the unit in force.
        if (command == cmd_FirstSizeItem) ShowSizeItemsForUnit(char(e->m_FontSizeUnit));
        enabled = true;
        markIf(SizeItemMatches(*e, command));
        return true;
    }
    if (IsFontMenuCommand(command)) {
        int item = 0;
        const LMenu* menu = ItemOf(command, item);
        enabled = true;
        const std::string current(e->m_CurrentFontName.c_str(), std::size_t(e->m_CurrentFontName.length()));
        markIf(menu && (e->m_CurrentStyleMask & kUniformFontName) && !current.empty() &&
               menu->GetItemText(item) == current);
        return true;
    }
    switch (command) {
    case cmd_OtherSize: {
        enabled = true;
        bool any = false;
        for (CommandT c = cmd_FirstSizeItem; c <= cmd_LastSizeItem; ++c) any = any || SizeItemMatches(*e, c);
        markIf(!any);
        return true;
    }
    case cmd_StyleSetDialog:
    case cmd_DefaultStyleSet:
    case cmd_FactoryStyleSet:
    case cmd_StyleSetByName:
    case cmd_FontSizeUnitDialog:
    case cmd_PreferencesTab1:
    case cmd_PreferencesTab2:
    case cmd_PreferencesTab3:
    case cmd_ShortcutsDialog: enabled = true; return true;
    case cmd_FenceAlignDialog:
    case cmd_FenceHeightDialog: {
        enabled =
            FindAroundCaret(*e, TemplateList::VerticalFences) || FindAroundCaret(*e, TemplateList::HorizontalFences);
        if (command == cmd_FenceAlignDialog) enabled = enabled && FindAroundCaret(*e, TemplateList::VerticalFences);
        return true;
    }
    case cmd_FenceAlignDialogAlt:
        enabled = !selection && FindAroundCaret(*e, TemplateList::VerticalFences);
        return true;
    case cmd_ScriptAlignDialog: enabled = !selection && FindAroundCaret(*e, TemplateList::ScriptBoxes); return true;
    case cmd_RootAlignDialog: enabled = !selection && FindAroundCaret(*e, TemplateList::RootLike); return true;
    case cmd_LargeOpAlignDialog: enabled = !selection && FindAroundCaret(*e, TemplateList::LargeOperators); return true;
    case cmd_FenceTypeDialog:
        enabled =
            FindAroundCaret(*e, TemplateList::TypeChangeFences) || FindAroundCaret(*e, TemplateList::HorizontalFences);
        return true;
    case cmd_MatrixDialog: enabled = FindAroundCaret(*e, TemplateList::Matrix) != nullptr; return true;
    case cmd_BoxHeightDialog: enabled = e->m_CurrentBox && e->m_CurrentSize < EQSIZE_SYMBOL; return true;
    default: return false;
    }
}
