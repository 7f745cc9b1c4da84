#pragma once
// Registers the window classes of the colour, nudge and size windows and
// hands their makers to the application, which makes them at launch.
void InstallColourNudgeAndSizeWindows();

// Everything of this folder the application needs at start: the palette
// items' dialogs, the colour, nudge and size windows, the import/export
// options dialog and the colour-use questions of the QNF writer.
void InstallWindowsAndDialogs();
