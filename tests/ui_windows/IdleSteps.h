#pragma once
// Steps of a floating window's idle passes: a change (or none), then several
// idle passes.  What the window works out is read from its widgets: before a
// step a mark (a text the window never shows) is written into each text it
// fills, and a pass that works them out sets them again.  A change the window
// shows sets them all on the first pass after it, and the change shows in the
// step's text; a pass with nothing changed since sets none of them.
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
    bool shown;    // whether the window shows the change
};

constexpr int kPasses = 5;
// A text none of the windows shows.
constexpr const char* kMark = "(not set by the window)";

template <class Window>
void Idle(Window& window, int passes = kPasses) {
    for (int pass = 0; pass < passes; ++pass) window.SpendTime(EventRecord{});
}

template <class Window>
std::string Text(Window& window, PaneIDT id) {
    LPane* p = window.FindPaneByID(id);
    EXPECT_NE(p, nullptr) << id;
    return p ? p->GetDescriptor() : std::string();
}

// Writes the mark into the texts; answers what they held.
template <class Window>
std::vector<std::string> Mark(Window& window, const std::vector<PaneIDT>& texts) {
    std::vector<std::string> held;
    for (PaneIDT id : texts) {
        held.push_back(Text(window, id));
        if (LPane* p = window.FindPaneByID(id)) p->SetDescriptor(kMark);
    }
    return held;
}

// Puts texts back.
template <class Window>
void Restore(Window& window, const std::vector<PaneIDT>& texts, const std::vector<std::string>& held) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (LPane* p = window.FindPaneByID(texts[i])) p->SetDescriptor(held[i]);
}

// The texts that still hold the mark (none set since it was written).
template <class Window>
int Marked(Window& window, const std::vector<PaneIDT>& texts) {
    int n = 0;
    for (PaneIDT id : texts) n += Text(window, id) == kMark;
    return n;
}

template <class Window>
void Run(Window& window, const std::vector<PaneIDT>& texts, const std::vector<Step>& steps) {
    const int all = int(texts.size());
    Idle(window);
    for (const Step& step : steps) {
        const std::string before = step.field ? Text(window, step.field) : "";
        std::vector<std::string> held = Mark(window, texts);
        step.change();
        Idle(window, 1);
        EXPECT_EQ(Marked(window, texts), step.shown ? 0 : all) << step.what << ": the first pass";
        if (step.field) {
            EXPECT_NE(Text(window, step.field), before) << step.what;
        }
        const std::vector<std::string> now = Mark(window, texts);
        if (step.shown) held = now;
        Idle(window);
        EXPECT_EQ(Marked(window, texts), all) << step.what << ": the passes after the first";
        Restore(window, texts, held);
    }
}

} // namespace idle_steps
