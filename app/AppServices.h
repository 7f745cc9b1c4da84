#pragma once
// The application's own answers to the engine: the front window's title and
// place, saved window places kept on a screen, the format-version and
// damaged-text alerts, missing fonts and the palettes' Preferences cell.
// The composition root installs them.
#include <string>

class CEqApp;

void InstallApplicationServices(CEqApp& app);
// The missing-font answers are needed before the first equation is made.
void InstallMissingFontServices();

// The format-version alert (dialog 1006) for a document written by a newer
// (or older) version; true when the user asked not to be warned again.
bool ShowFileFormatVersionAlert(bool newer, const std::string& creator, const std::string& docName);
// Moves a window frame (top, left, bottom, right, global) so that its title
// bar lies on a screen; a frame on a screen is left as it is.
void MoveFrameInsideScreen(int& top, int& left, int& bottom, int& right);
// The title of a window as the user sees it: without the window system's
// modified-mark placeholder.
std::string WithoutModifiedMark(std::string title);
