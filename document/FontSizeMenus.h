#pragma once
// The size menu's items in the editor's font-size unit: their texts ("12",
// "4.2333", "1p6" in picas), the points they stand for, and the texts the
// menu shows for each unit.
#include <string>

// Reads an item's text: digits and a point make the number; in picas a "p"
// followed by a digit splits whole picas from points ("1p6" is 1.5 picas);
// anything else ends the number ("12 pt" is 12).  False without a number.
bool ParseSizeItemText(const std::string& text, float& value);
// The points a size item's number stands for in `unit`.
float SizeItemPoints(float value, char unit);
// Gives the size menu (134) the size items of `unit` (taken from the hidden
// menus 150-153; the menu's own texts are the points).  Nothing without a
// menu bar or for a unit without a menu.
void ShowSizeItemsForUnit(char unit);
