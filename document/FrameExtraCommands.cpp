// The document window's property dialogs, style sets, and font and size
// menus: the commands and their status.
#include "document/CEqFrameWnd.h"

#include "actions/ActionGroup.h"
#include "app/AppCommands.h"
#include "app/CEqPref.h"
#include "app/CStyleSet.h"
#include "document/CEqView.h"
#include "document/CommandNumbers.h"
#include "document/FontSizeMenus.h"
#include "document/FrameHelpers.h"
#include "document/PropertyDialogRuns.h"
#include "editor/CEqEdit.h"
#include "foundation/HUnit.h"
#include "layout/CEqLayout.h"
#include "layout/NodeFont.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/UStandardFontMenu.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A face with this bit matches every face item of its family.
constexpr std::int16_t kAnyFaceBit = 0x80;
// Synthetic commands of menus from this ID on are font submenu items.
constexpr ResIDT kFontSubmenuFloor = kFirstFontSubmenuID - 1;

bool HierarchicalFontMenu() { return CEqPref::sFontMenuOption == kFontMenuOptionHierarchical; }

bool IsFontMenuCommand(CommandT command) {
    if (!IsSyntheticCommand(command)) return false;
    const int menu = int(SyntheticMenuID(command)) & 0xFFFF;
    return menu == kFontMenuID || menu >= kFontSubmenuFloor;
}

std::string CurrentFontName(const CEqEdit& e) {
    return std::string(e.m_CurrentFontName.c_str(), std::size_t(e.m_CurrentFontName.length()));
}

// The font submenus of the font menu, with the item of the font menu that holds each.
std::vector<std::pair<LMenu*, int>> FontSubmenus(const LMenu& fontMenu) {
    std::vector<std::pair<LMenu*, int>> subs;
    for (int i = 1; i <= fontMenu.CountItems(); ++i)
        if (LMenu* sub = fontMenu.GetSubMenu(i); sub && sub->GetMenuID() >= kFirstFontSubmenuID)
            subs.emplace_back(sub, i);
    return subs;
}

void ClearMarks(LMenu& menu) {
    for (int i = 1; i <= menu.CountItems(); ++i)
        if (menu.GetItemMark(i) != kNoMark) menu.SetItemMark(i, kNoMark);
}

int FindItemText(const LMenu& menu, const std::string& text) {
    for (int i = 1; i <= menu.CountItems(); ++i)
        if (!menu.IsSeparator(i) && menu.GetItemText(i) == text) return i;
    return 0;
}

// The marks of the font menu and its submenus for the editor's current font
// and face.  Worked out once for each font, face and menu; the status of each
// item then only reads its mark.
struct FontMarksKey {
    std::uint64_t menu = 0;
    int items = 0;
    std::uint32_t generation = 0;
    std::int16_t option = 0;
    std::uint32_t mask = 0;
    std::string name;
    std::int16_t face = 0;
    bool operator==(const FontMarksKey&) const = default;
};

FontMarksKey KeyOf(const LMenu& fontMenu, const CEqEdit& e) {
    return FontMarksKey{fontMenu.GetSerial(),
                        fontMenu.CountItems(),
                        StandardFontMenuGeneration(),
                        CEqPref::sFontMenuOption,
                        e.m_CurrentStyleMask & (ED_STYLE_FONTNAME | ED_STYLE_FACE),
                        CurrentFontName(e),
                        e.m_CurrentFontFace};
}

std::optional<FontMarksKey>& MarkedFor() {
    static std::optional<FontMarksKey> key;
    return key;
}

void MarkFontMenus(LMenu& fontMenu, CEqEdit& e) {
    const bool hierarchical = HierarchicalFontMenu();
    const auto subs = hierarchical ? FontSubmenus(fontMenu) : std::vector<std::pair<LMenu*, int>>{};
    ClearMarks(fontMenu);
    for (const auto& [sub, parent] : subs) ClearMarks(*sub);

    const std::string current = CurrentFontName(e);
    if (!(e.m_CurrentStyleMask & ED_STYLE_FONTNAME) || current.empty()) return;
    if (int item = FindItemText(fontMenu, current)) {
        fontMenu.SetItemMark(item, kCheckMark);
        return;
    }
    const std::int16_t face = e.m_CurrentFontFace;
    auto matches = [&](const std::string& name, std::int16_t style) {
        return name == current && (style == face || (face & kAnyFaceBit));
    };
    for (const auto& [sub, parent] : subs) {
        for (int i = 1; i <= sub->CountItems(); ++i) {
            std::string name;
            std::int16_t style = 0;
            if (GetFontFamilyFromMenuItem(*sub, i, name, style) != qn::kNoErr) continue;
            bool found = matches(name, style);
            if (!found) {
                std::int16_t narrowed = std::int16_t(style | face);
                qn_layout::simplify_otf_name(name, narrowed);
                found = matches(name, narrowed);
            }
            if (found) {
                sub->SetItemMark(i, kCheckMark);
                fontMenu.SetItemMark(parent, kCheckMark);
                return;
            }
        }
    }
    // A full font name: its family's item, and the face the name stands for.
    std::string family = current;
    std::int16_t found = 0;
    if (qn_layout::simplify_otf_name(family, found)) {
        if (e.m_CurrentStyleMask & ED_STYLE_FACE) e.m_CurrentFontFace = found;
        if (int item = FindItemText(fontMenu, family)) fontMenu.SetItemMark(item, kCheckMark);
    }
}

// Brings the font menus' marks up to date with the editor; the font menu, or
// null when the bar has none.
LMenu* UpdateFontMenuMarks(CEqEdit& e) {
    LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
    LMenu* fontMenu = bar ? bar->FetchMenu(kFontMenuID) : nullptr;
    if (!fontMenu) return nullptr;
    if (MarkedFor() == KeyOf(*fontMenu, e)) return fontMenu;
    MarkFontMenus(*fontMenu, e);
    // The key is taken after the marking, which may have set the face.
    MarkedFor() = KeyOf(*fontMenu, e);
    return fontMenu;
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
    if (!(e.m_CurrentStyleMask & ED_STYLE_FONTSIZE)) return false;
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
    switch (RunPropertyDialog(*this, command, ioParam)) {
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
        std::string name;
        std::int16_t style = 0;
        if (GetFontFamilyFromMenuSelection(SyntheticMenuID(command), SyntheticItem(command), name, style) ==
            qn::kNoErr) {
            // A full font name carries its face in its style words.
            if (HierarchicalFontMenu() && isOpenTypeFont(name, 0)) {
                std::string family = name;
                std::int16_t face = style;
                if (qn_layout::simplify_otf_name(family, face)) style = face;
            }
            HString font{std::string_view(name)};
            // The font and its face are one step.
            StActionGroup group(*e, ACTION_FONT_NAME);
            e->EFont_Name(font);
            e->EFont_Face(style, 1, true);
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
        enabled = true;
        UpdateFontMenuMarks(*e);
        // The item shows the mark the font menus were given.
        int item = 0;
        const LMenu* menu = ItemOf(command, item);
        markIf(menu && menu->GetItemMark(item) == kCheckMark);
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
