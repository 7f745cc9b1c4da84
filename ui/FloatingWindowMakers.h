#pragma once
// Hands the makers of the colour, nudge and size windows to the application,
// which makes them at launch.
void InstallColourNudgeAndSizeWindows();
