#pragma once
// The equation's width against its maximum width, checked before it is
// saved or exported: a wider equation is saved only when the user agrees.
#include "platform/framework/FrameworkTypes.h"

class CEqEdit;

// Save, Save As and the format commands of the save dialogs.
bool IsWidthCheckedSaveCommand(CommandT command);

// The spacing-table entry of the equation's maximum width.
inline constexpr int kMaxWidthEntry = 117;

// True when the equation has a maximum width (above 0) and its whole frame,
// nudged parts included, is wider (both in view pixels).
bool EquationWiderThanMaximum(CEqEdit& editor);

// Asks whether a wider equation may be saved; true when it is not wider or
// the user answers "Save".
bool ConfirmSaveOfWideEquation(CEqEdit& editor);
