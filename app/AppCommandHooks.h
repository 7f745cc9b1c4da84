#pragma once
// Application commands answered by code the application does not link to
// (the palettes and floating windows of the shell): hooks installed at start
// that the application asks first, and work to do once at the first
// start-up, after the first document window is on the screen (the torn-off
// palettes come back then).
#include "platform/framework/FrameworkTypes.h"

#include <functional>

// A hook answers true when it handled the command.
using AppCommandHook = std::function<bool(CommandT command, void* ioParam)>;
void AddAppCommandHook(AppCommandHook hook);
// Runs the hooks in the order added; true when one handled the command.
bool RunAppCommandHooks(CommandT command, void* ioParam);

void AddFirstStartUpHook(std::function<void()> hook);
void RunFirstStartUpHooks();
