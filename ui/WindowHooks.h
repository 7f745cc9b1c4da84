#pragma once
// What the engine tells the floating windows (the size window, the main
// toolbar's counts and line spacing, the colour window's buttons) and asks
// of the main toolbar (the style set in use).
namespace qn_palette {

void InstallWindowHooks();

} // namespace qn_palette
