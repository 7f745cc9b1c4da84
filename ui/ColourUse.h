#pragma once
// Which colours of an equation's colour table are in use, in the whole
// equation or in a selection: what the QNF writer asks so that only used
// colours are written with a copy.  The walks go through the tree in
// document order and stop at the end of every row; they never follow a
// sibling chain past its end.
#include <cstdint>

class CEq;
class CEqn;
struct EQSELECTION;

// True when `node` itself or anything below it uses the colour: a box by
// its background, any other node but a multi-line box by its colour, a
// character also through its accents, a framed box through its frame's
// background, a matrix through its lines.
bool NodeUsesColour(std::uint32_t uid, const CEq* node);
// The whole equation, its background colour included.
bool IsColourUsedInDocument(const CEqn& eqn, unsigned index);
// The part of the equation a selection covers (as the writer writes it).
bool IsColourUsedInSelection(const CEqn& eqn, const EQSELECTION& selection, unsigned index);

// Installs both as the QNF writer's questions.
void InstallColourUseHooks();
