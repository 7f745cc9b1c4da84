/*
 * Holds the one shared hook table, built on first use.
 */
#include "actions/ActionHooks.h"

namespace qn_actions {

ActionHooks& hooks() {
    static ActionHooks h;
    return h;
}

} // namespace qn_actions
