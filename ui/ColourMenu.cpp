/*
 * Rebuilds the colour part of a menu: the old colour items go, then the table's entries are
 * appended in order. An item's command carries its table index, so the menu must be refilled when
 * the table changes.
 */
#include "ui/ColourMenu.h"

#include "document/CEqDocument.h"
#include "foundation/TextConvert.h"
#include "model/ColorTable.h"
#include "platform/framework/LMenu.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kNameField = 63;

bool isColourItem(CommandT c) { return c >= cmd_ColorByIndexFirst && c <= cmd_ColorByIndexLast; }

} // namespace

void FillColourMenu(LMenu& menu, const CColorTable* table, std::uint32_t current) {
    // Counts down because a removal shifts the items behind it.
    for (int i = menu.CountItems(); i >= 1; --i)
        if (!menu.IsSeparator(i) && !menu.GetSubMenu(i) && isColourItem(menu.CommandFromIndex(i))) menu.RemoveItem(i);
    if (!table) return;
    // The cap keeps commands inside the range that isColourItem recognises at the next refill.
    const unsigned count =
        std::min<unsigned>(table->getUsedCount(), unsigned(cmd_ColorByIndexLast - cmd_ColorByIndexFirst + 1));
    for (unsigned i = 0; i < count; ++i) {
        COLOR_UNIT c{};
        if (table->getByIndex(i, &c) != 0) break;
        const std::string name = qn::macRomanToUtf8(
            std::string(reinterpret_cast<const char*>(c.name + 1), std::min<int>(c.name[0], kNameField)));
        menu.AppendCommand(name, cmd_ColorByIndexFirst + CommandT(i));
        const int item = menu.CountItems();
        menu.SetItemEnabled(item, true);
        menu.SetItemMark(item, c.uid == current ? kCheckMark : 0);
    }
}
