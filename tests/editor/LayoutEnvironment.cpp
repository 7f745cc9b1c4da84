// The equations of these tests are laid out through the layout's hooks, as
// in the editor.
#include "tests/LayoutHooksEnvironment.h"

QNTEST_LAYOUT_HOOKS_ENVIRONMENT
