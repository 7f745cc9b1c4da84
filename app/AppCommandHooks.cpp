#include "app/AppCommandHooks.h"

#include <vector>

namespace {
std::vector<AppCommandHook>& commandHooks() {
    static std::vector<AppCommandHook> h;
    return h;
}
std::vector<std::function<void()>>& startHooks() {
    static std::vector<std::function<void()>> h;
    return h;
}
} // namespace

void AddAppCommandHook(AppCommandHook hook) { commandHooks().push_back(std::move(hook)); }

bool RunAppCommandHooks(CommandT command, void* ioParam) {
    for (const AppCommandHook& h : commandHooks())
        if (h && h(command, ioParam)) return true;
    return false;
}

void AddFirstStartUpHook(std::function<void()> hook) { startHooks().push_back(std::move(hook)); }

void RunFirstStartUpHooks() {
    for (const auto& h : startHooks())
        if (h) h();
}
