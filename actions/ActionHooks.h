#pragma once
// What the actions tell the windows around the editor, behind replaceable
// hooks.  Each unset hook does nothing; the application installs the real
// ones (main toolbar, colour window, character information, the view).
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "foundation/HUnit.h"
#include "foundation/Hook.h"

class CEqn;
class CEqEdit;

namespace qn_actions {

// One row per hook: name, class (see foundation/Hook.h), what it serves, signature.
#define QN_ACTION_HOOKS(X)                                                                                             \
    /* The main toolbar shows the undo and redo counts. */                                                           \
    X(setUndoRedoValue, Required, "the main toolbar's undo counts", void(unsigned undo, unsigned redo))              \
    /* The view showing this equation marks itself (and its window) modified. */                                     \
    X(markModified, Required, "windows show their modified mark", void(CEqn * equation))                             \
    /* The main toolbar's line-spacing button shows a value. */                                                      \
    X(setLineSpacingButton, Required, "the main toolbar's line spacing", void(const HUnit& spacing))                 \
    /* The whole main toolbar is refreshed from the front document. */                                               \
    X(updateToolbar, Required, "the main toolbar after a style-set change", void())                                  \
    /* The colour window enables its buttons by the front editor's state. */                                         \
    X(updateColorButtons, Required, "the colour window's buttons", void())                                           \
    /* The front window refreshes its character information panes (only called while that preference is on). */     \
    X(updateCharacterInfo, Required, "the windows' character information", void(CEqEdit * edit))                     \
    /* The palette and item of a user-toolbar entry (none when there is no such entry, or the user-toolbar lists     \
       disagree). */                                                                                                  \
    X(userToolbarItem, Required, "user toolbar entries", std::optional<std::pair<long, long>>(long index))           \
    /* The QNF text of a macro (none when there is no such macro, or the macro lists disagree). */                   \
    X(macroText, Required, "macros", std::optional<std::string>(long index))                                         \
    /* Whether a font family is installed (true when unset). */                                                      \
    X(fontInstalled, Required, "entries warn of absent fonts", bool(const std::string& family))
struct ActionHooks {
    QN_ACTION_HOOKS(QN_HOOK_MEMBER)
};
QN_HOOK_TABLE_IS_ITS_LIST(ActionHooks, QN_ACTION_HOOKS);

ActionHooks& hooks();

} // namespace qn_actions
