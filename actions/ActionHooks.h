#pragma once
// What the actions tell the windows around the editor, behind replaceable
// hooks.  Each unset hook does nothing; the application installs the real
// ones (main toolbar, colour window, character information, the view).
#include <functional>

#include "foundation/HUnit.h"

class CEqn;
class CEqEdit;

namespace qn_actions {

struct ActionHooks {
  // The main toolbar shows the undo and redo counts.
  std::function<void(unsigned undo, unsigned redo)> setUndoRedoValue;
  // The view showing this equation marks itself (and its window) modified.
  std::function<void(CEqn* equation)> markModified;
  // The main toolbar's line-spacing button shows a value.
  std::function<void(const HUnit& spacing)> setLineSpacingButton;
  // The whole main toolbar is refreshed from the front document.
  std::function<void()> updateToolbar;
  // The colour window enables its buttons by the front editor's state.
  std::function<void()> updateColorButtons;
  // The front window refreshes its character information panes (only called
  // while that preference is on).
  std::function<void(CEqEdit* edit)> updateCharacterInfo;
};

ActionHooks& hooks();

}  // namespace qn_actions
