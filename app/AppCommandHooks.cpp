/*
 * Collects callbacks and runs them in the order added, skipping empty ones.
 */
#include "app/AppCommandHooks.h"

#include <vector>

namespace {
// Built on first use, so static initialisers elsewhere may add hooks.
std::vector<std::function<void()>>& startHooks() {
    static std::vector<std::function<void()>> h;
    return h;
}
} // namespace

void AddFirstStartUpHook(std::function<void()> hook) { startHooks().push_back(std::move(hook)); }

void RunFirstStartUpHooks() {
    for (const auto& h : startHooks())
        if (h) h();
}
