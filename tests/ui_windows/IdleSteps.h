#pragma once
// Steps of a floating window's idle passes: a change (or none), then several
// idle passes; the window must have worked out what it shows as many times as
// the step says (once for a change it shows, never for nothing), and a text
// the change shows in must have changed.
#include "foundation/EventRecord.h"
#include "platform/framework/LPane.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace idle_steps {

struct Step {
    const char* what;
    std::function<void()> change;
    PaneIDT field; // a text the change shows in (0: none)
    int refreshes;
};

constexpr int kPasses = 5;

template <class Window>
void Idle(Window& window) {
    for (int pass = 0; pass < kPasses; ++pass) window.SpendTime(EventRecord{});
}

template <class Window>
void Run(Window& window, const std::vector<Step>& steps) {
    auto text = [&](PaneIDT id) { return window.FindPaneByID(id)->GetDescriptor(); };
    Idle(window);
    for (const Step& step : steps) {
        const std::string before = step.field ? text(step.field) : "";
        const int refreshes = window.Refreshes();
        step.change();
        Idle(window);
        EXPECT_EQ(window.Refreshes() - refreshes, step.refreshes) << step.what;
        if (step.field) {
            EXPECT_NE(text(step.field), before) << step.what;
        }
    }
}

} // namespace idle_steps
