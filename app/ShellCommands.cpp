/*
 * Keeps one map from command number to handler, built on first use, which installing, lookup and
 * the composition check share.
 */
#include "app/ShellCommands.h"

#include <map>

namespace {
std::map<CommandT, ShellCommandHandler>& handlers() {
    static std::map<CommandT, ShellCommandHandler> h;
    return h;
}
} // namespace

void SetShellCommand(CommandT command, ShellCommandHandler handler) {
    if (handler)
        handlers()[command] = std::move(handler);
    else
        handlers().erase(command);
}

const ShellCommandHandler* FindShellCommand(CommandT command) {
    auto it = handlers().find(command);
    // Asking ShellCommandInForce about an unknown command inserts an empty handler, so a found
    // entry may still mean none.
    return it == handlers().end() || !it->second ? nullptr : &it->second;
}

ShellCommandHandler& ShellCommandInForce(CommandT command) { return handlers()[command]; }
