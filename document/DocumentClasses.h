#pragma once
// Registers the class identifiers of the document window, its view and
// scroller, and its own dialogs and controls, replacing the stand-ins the
// application registered for them.
void RegisterDocumentClasses();
