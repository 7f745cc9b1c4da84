#pragma once
// The application folder's pane classes: the preference dialog and its
// fields, the picture views, the palettes' scrollers and the style-set
// dialogs.  Each folder lists its own classes; the composition root
// registers the whole list once (ui/PaneClasses.h).
#include "platform/framework/URegistrar.h"

#include <vector>

std::vector<PaneClass> AppPaneClasses();
