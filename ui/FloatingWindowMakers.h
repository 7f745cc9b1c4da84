#pragma once
// Registers the window classes of the colour, nudge and size windows and
// hands their makers to the application, which makes them at launch.
void InstallColourNudgeAndSizeWindows();
