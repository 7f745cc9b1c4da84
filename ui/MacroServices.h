#pragma once
// What the editor needs from the shell for hot keys and macros: the picture
// of a laid-out node (the macro picture, drawn by our own drawing code and
// carrying the QNF text in a comment), the palette item of a palette-button
// entry and the QNF text of a macro.  Installed once at start.
#include "app/AppServices.h" // WithoutModifiedMark
#include "editor/EditorHotKeys.h"

#include <QImage>

#include <optional>
#include <string>

class CEq;
class CEqEdit;

// The macro picture of `node` laid out by `eqn` at its view rate: the QNF
// comment (when given) and the baseline comment first, then the drawing.
// The stored picture bytes (no file header); none when it cannot be made.
std::optional<std::string> MacroNodePicture(CEqEdit& eqn, CEq* node, const std::string* qnfComment);


// Sets the editor's picture service and the insert hooks of palette-button
// entries and macros.
void InstallHotKeyAndMacroServices();

// A macro's equation drawn at `rate` per cent (from its QNF text); null
// when it cannot be drawn.  It is drawn without a word to the user: when
// `damaged` is given it tells whether the text was found damaged (read only
// as far as it could be).
QImage MacroImage(const qn_editor::Macro& macro, int rate = 100, bool* damaged = nullptr);
// The stored picture of a palette item: the item inserted into an empty
// equation and recorded by our drawing code (picture bytes without a file
// header); none for an unknown item.
std::optional<std::string> PaletteItemPicture(int palette, int item);
// Adds a palette item to the palette-button list (the user item toolbar),
// without a hot key and with its picture.  False for an unknown item, an item
// the list has already and when the list is full.
bool RegisterPaletteShortcut(int palette, int item);

// A palette item drawn by the engine: the item inserted into an empty
// equation, laid out and drawn at `rate` per cent; null for an unknown item.
QImage PaletteItemImage(int palette, int item, int rate = 100);
