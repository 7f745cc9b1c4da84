#pragma once
// The colour menu: after its own items it lists the colours of the front
// document, each item commanding "colour by index" (the document colours
// the selection with it and makes it the colour of what is typed next).
#include "platform/framework/FrameworkTypes.h"

#include <cstdint>

class CColorTable;
class LMenu;

// Replaces the colour items of `menu` (the items whose command is a colour
// by index) by one item per colour of `table`, in the table's order; the
// colour whose identifier is `current` carries the check mark.  Without a
// table the menu keeps only its own items.
void FillColourMenu(LMenu& menu, const CColorTable* table, std::uint32_t current);
