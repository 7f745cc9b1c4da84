#pragma once
// Work to do once at the first start-up, after the first document window is
// on the screen, given by code the application does not link to (the torn-off
// palettes come back then).
#include <functional>

void AddFirstStartUpHook(std::function<void()> hook);
void RunFirstStartUpHooks();
