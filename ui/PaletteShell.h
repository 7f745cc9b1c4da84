#pragma once
// Puts the palettes into the running editor: real palette rows in every
// document window, the user-item lookup of the editor, the torn-off palettes
// made again at the first start-up and the show/hide command of the
// torn-off palettes.
namespace qn_palette {
void InstallPaletteShell();
} // namespace qn_palette
