#pragma once
// The document folder's pane classes: the document window, its view and
// scroller, its own dialogs and controls.  Its edit field ('etxt') takes the
// place of the framework's plain one.
#include "platform/framework/URegistrar.h"

#include <vector>

std::vector<PaneClass> DocumentPaneClasses();
