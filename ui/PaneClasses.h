#pragma once
// Every pane class the editor's layouts can name, once: the framework's own,
// then the application's, the document's and the palettes' and floating
// windows' classes.  A class of the shell that takes the place of one of the
// framework's (the document's edit field, 'etxt') says so in its row
// (`replaces`) and then stands in the table alone.
// The composition root registers the table in one step and counts each
// class like a hook.
#include "platform/framework/URegistrar.h"

#include <vector>

// The ui folder's own classes: the floating windows, the macro window, the
// hot-key lists and the colour and import/export dialogs.
std::vector<PaneClass> UiPaneClasses();

// The whole table.
const std::vector<PaneClass>& PaneClasses();
