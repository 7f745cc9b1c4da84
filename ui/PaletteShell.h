#pragma once
// Puts the palettes into the running editor: real palette rows in every
// document window, the user-item lookup of the editor, the torn-off palettes
// made again at the first start-up, the user toolbar, and the show/hide
// commands of the torn-off palettes and the user toolbar.
namespace qn_palette {
void InstallPaletteShell();
} // namespace qn_palette
