#pragma once
// The standard font menu: one item per installed font family, sorted, named
// as the font catalogue names families so that a chosen item gives a name the
// layout finds.  Hierarchical, a family with more than one face gets a
// submenu of its faces (their style names); the submenus are numbered from a
// first menu ID and installed in the menu bar as hidden menus, so that their
// items' synthetic commands reach the commanders.
#include "foundation/PlatformTypes.h"
#include "platform/framework/FrameworkTypes.h"

#include <cstdint>
#include <string>

class LMenu;
class LMenuBar;

// Options of CreateStandardFontMenu.
inline constexpr std::uint32_t kFontMenuFlat = 0;
inline constexpr std::uint32_t kFontMenuHierarchical = 1;

// The highest menu ID a font submenu may take; the families past it get plain items.
inline constexpr ResIDT kLastFontSubmenuID = 32767;

// Errors of GetFontFamilyFromMenuSelection.
inline constexpr OSStatus kFontMenuNoMenuErr = -5623;  // no such menu in the menu bar
inline constexpr OSStatus kFontMenuBadItemErr = -5620; // no such item, a separator or a submenu's own item

// Removes every item of `menu` and, from the menu bar, the submenus they held.
void DeleteStandardFontMenuItems(LMenu& menu, LMenuBar& bar);

// Appends the installed families to `menu` (after what it holds; submenus it
// already holds are removed first).  Answers the number of submenus made,
// numbered firstSubmenuID, firstSubmenuID + 1, ...
int CreateStandardFontMenu(LMenu& menu, LMenuBar& bar, ResIDT firstSubmenuID, std::uint32_t options);

// The number of items a standard font menu has now (the installed families).
int CountStandardFontMenuItems();

// The family and QuickDraw style (bold 1, italic 2) an item of a font menu or
// submenu of the current menu bar stands for.  A face of the family's four
// standard styles gives the family with its bits; any other face gives its
// full font name with style 0.  An item the menu was not filled with names
// its family by its text.  kNoErr, or one of the errors above.
OSStatus GetFontFamilyFromMenuSelection(ResIDT menuID, int item, std::string& family, std::int16_t& style);
// The same for an item of a menu at hand.
OSStatus GetFontFamilyFromMenuItem(const LMenu& menu, int item, std::string& family, std::int16_t& style);

// Changes each time a font menu is filled or emptied here, so that what is
// worked out from the menus' items can be kept until then.
std::uint32_t StandardFontMenuGeneration();
