#pragma once
// Commands whose dialogs and windows belong to the upper layer of the shell
// (the hot-key dialog, the macro window): that layer installs a handler at
// start and the application runs it with itself as super commander.
#include "platform/framework/FrameworkTypes.h"

#include "foundation/Hook.h"

class LCommander;

using ShellCommandHandler = qn::Hook<bool(LCommander* super)>;
void SetShellCommand(CommandT command, ShellCommandHandler handler);
// The handler of a command, or null.
const ShellCommandHandler* FindShellCommand(CommandT command);
// The place of a command's handler, empty when none is installed (the
// composition check reads it).
ShellCommandHandler& ShellCommandInForce(CommandT command);
