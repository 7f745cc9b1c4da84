#pragma once
// What the actions tell the windows around the editor, behind replaceable
// hooks.  Each unset hook does nothing; the application installs the real
// ones (main toolbar, colour window, character information, the view).
#include <functional>
#include <optional>
#include <string>
#include <utility>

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
    // The palette and item of a user-toolbar entry (none when there is no such
    // entry, or the user-toolbar lists disagree).
    std::function<std::optional<std::pair<long, long>>(long index)> userToolbarItem;
    // The QNF text of a macro (none when there is no such macro, or the macro
    // lists disagree).
    std::function<std::optional<std::string>(long index)> macroText;
    // Whether a font family is installed (true when unset).
    std::function<bool(const std::string& family)> fontInstalled;
};

ActionHooks& hooks();

} // namespace qn_actions
