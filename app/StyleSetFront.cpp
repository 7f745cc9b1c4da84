/*
 * Cross-casts the front window; no window, or one of another kind, gives null.
 */
#include "app/StyleSetTarget.h"
#include "platform/framework/LWindow.h"

StyleSetTarget* FrontStyleSetTarget() { return dynamic_cast<StyleSetTarget*>(LWindow::FrontRegularWindow()); }
