/*
 * Fills a menu with the catalogue's font families and turns a chosen item back into a family name
 * and style. Filling leaves on each item a name as its data and a tagged number as its reference
 * constant; the lookup reads these back, so both halves must agree on that encoding. The menu bar
 * owns the submenus, which therefore have to be taken out of it as well as out of the menu.
 * Filling and emptying both advance one shared counter.
 */
#include "platform/framework/UStandardFontMenu.h"

#include "platform/fonts/FontCatalogue.h"
#include "platform/framework/LMenu.h"
#include "platform/framework/LMenuBar.h"

#include <memory>
#include <vector>

namespace {

using qn::fonts::FamilyFace;
using qn::fonts::FontCatalogue;

// The item of a submenu (or a plain family item) that is tagged as made here.
constexpr std::int32_t kFontItemTag = 0x10000;
constexpr std::int32_t kStyleMask = 0xFFFF;

std::uint32_t& generation() {
    static std::uint32_t value = 0;
    return value;
}

void removeSubmenus(LMenu& menu, LMenuBar& bar) {
    // Runs from the last item to the first, because removing an item renumbers those after it.
    for (int i = menu.CountItems(); i >= 1; --i) {
        LMenu* sub = menu.GetSubMenu(i);
        if (!sub) continue;
        const ResIDT id = sub->GetMenuID();
        // The item goes first, so that the menu never holds an item whose submenu is already
        // deleted.
        menu.RemoveItem(i);
        // Only a menu the bar owns is deleted; a foreign one stays with its owner.
        if (bar.FetchMenu(id) == sub) bar.RemoveMenu(id);
    }
}

// The name and style a face item resolves to.
void tagFace(LMenu& sub, int item, const std::string& family, const FamilyFace& face) {
    // A standard face with bits 3 is stored as 0x10003, which the lookup masks back to style 3.
    // Any other face is found by its full name, so its style part stays 0.
    if (face.standard) {
        sub.SetItemData(item, family);
        sub.SetItemRefCon(item, kFontItemTag | std::int32_t(face.bits));
    } else {
        sub.SetItemData(item, face.fullName);
        sub.SetItemRefCon(item, kFontItemTag);
    }
}

} // namespace

void DeleteStandardFontMenuItems(LMenu& menu, LMenuBar& bar) {
    removeSubmenus(menu, bar);
    menu.RemoveAllItems();
    ++generation();
}

int CreateStandardFontMenu(LMenu& menu, LMenuBar& bar, ResIDT firstSubmenuID, std::uint32_t options) {
    removeSubmenus(menu, bar);
    ++generation();
    FontCatalogue& catalogue = FontCatalogue::instance();
    const bool hierarchical = (options & kFontMenuHierarchical) != 0;
    int made = 0;
    for (const std::string& family : catalogue.menuFamilyNames()) {
        // Only families that get a submenu use up an ID: from 100, families with 1, 3 and 2 faces
        // give a plain item, 100 and 101.
        const int nextID = int(firstSubmenuID) + made;
        std::vector<FamilyFace> faces;
        if (hierarchical && firstSubmenuID > 0 && nextID <= kLastFontSubmenuID) faces = catalogue.familyFaces(family);
        if (faces.size() > 1) {
            const ResIDT id = ResIDT(nextID);
            // A menu of that ID left over from elsewhere gives way.
            if (LMenu* old = bar.FetchMenu(id)) {
                // Its own submenus would otherwise stay in the bar with no item leading to them.
                removeSubmenus(*old, bar);
                bar.RemoveMenu(id);
            }
            LMenu* sub = bar.InstallMenu(std::make_unique<LMenu>(id, family), false);
            for (const FamilyFace& face : faces) {
                sub->AppendCommand(face.style, 0);
                tagFace(*sub, sub->CountItems(), family, face);
            }
            menu.AppendSubMenu(sub);
            ++made;
        } else {
            menu.AppendCommand(family, 0);
        }
        menu.SetItemData(menu.CountItems(), family);
        menu.SetItemRefCon(menu.CountItems(), kFontItemTag);
    }
    return made;
}

int CountStandardFontMenuItems() { return int(FontCatalogue::instance().menuFamilyNames().size()); }

// The outputs are written only on success.
OSStatus GetFontFamilyFromMenuItem(const LMenu& menu, int item, std::string& family, std::int16_t& style) {
    if (item < 1 || item > menu.CountItems() || menu.IsSeparator(item) || menu.GetSubMenu(item))
        return kFontMenuBadItemErr;
    const std::int32_t refCon = menu.GetItemRefCon(item);
    std::string name = (refCon & kFontItemTag) ? menu.GetItemData(item) : menu.GetItemText(item);
    if (name.empty()) return kFontMenuBadItemErr;
    family = std::move(name);
    style = (refCon & kFontItemTag) ? std::int16_t(refCon & kStyleMask) : std::int16_t(0);
    return qn::kNoErr;
}

OSStatus GetFontFamilyFromMenuSelection(ResIDT menuID, int item, std::string& family, std::int16_t& style) {
    LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
    const LMenu* menu = bar ? bar->FetchMenu(menuID) : nullptr;
    if (!menu) return kFontMenuNoMenuErr;
    return GetFontFamilyFromMenuItem(*menu, item, family, style);
}

std::uint32_t StandardFontMenuGeneration() { return generation(); }
