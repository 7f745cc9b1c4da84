#pragma once
// Floating windows (toolbars, palettes, the colour, size, nudge and macro
// windows) belong to the document window the user works in: each is a tool
// window transient for the active document window, so that a window manager
// keeps it above that window (a click into the document window raises the
// window together with the floating windows above it) without keeping it
// above other programs' windows.  When another document window becomes the
// active one, the floating windows move over to it and are raised above it,
// in the order they stood in.
#include <vector>

class QWidget;

// Makes each of `floating` (top-level widgets whose window is made; the
// others are left alone) transient for the top-level widget `owner`, telling
// the window system at once for the windows shown; true when any of them
// belonged to another window before.
bool GiveFloatingWindowsTo(const std::vector<QWidget*>& floating, QWidget* owner);

// Under a window manager that publishes its stacking: raises the shown
// windows of `windows` (top-level widgets), each keeping its place among
// them.  Without one nothing but the program restacks its windows, and
// nothing is done.
void RaiseKeepingOrder(const std::vector<QWidget*>& windows);
