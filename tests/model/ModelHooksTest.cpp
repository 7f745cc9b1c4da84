#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/ModelHooks.h"

namespace {

// Clears every font hook for the scope, restoring the hooks after.
struct FontHooksCleared {
    FontHooksCleared() : saved(qn_model::hooks()) {
        qn_model::ModelHooks& h = qn_model::hooks();
        h.fontsGeneration = nullptr;
        h.fontInstalled = nullptr;
        h.isOpenTypeFont = nullptr;
        h.expandOTFName = nullptr;
        h.systemFontName = nullptr;
    }
    ~FontHooksCleared() { qn_model::hooks() = saved; }
    qn_model::ModelHooks saved;
};

} // namespace

// Answers from the font hooks may be kept while the state stays the same.
// With no font hook at all every answer is the fixed default, so the state is
// known; a hook without a generation may answer differently at any time.
TEST(ModelHooks, FontStateIsKnownWithoutHooksOrWithAGeneration) {
    uint64_t generation = 3;
    struct Case {
        const char* what;
        void (*install)(qn_model::ModelHooks&, uint64_t&);
        bool known;
    };
    const Case cases[] = {
        {"no font hook", [](qn_model::ModelHooks&, uint64_t&) {}, true},
        {"a font hook without a generation",
         [](qn_model::ModelHooks& h, uint64_t&) { h.fontInstalled = [](const std::string&) { return true; }; }, false},
        {"the system font without a generation",
         [](qn_model::ModelHooks& h, uint64_t&) { h.systemFontName = [] { return std::string("Geneva"); }; }, false},
        {"a generation alone",
         [](qn_model::ModelHooks& h, uint64_t& g) { h.fontsGeneration = [&g] { return g; }; }, true},
        {"font hooks with a generation",
         [](qn_model::ModelHooks& h, uint64_t& g) {
             h.fontsGeneration = [&g] { return g; };
             h.isOpenTypeFont = [](const std::string&) { return false; };
         },
         true},
    };
    for (const Case& c : cases) {
        FontHooksCleared cleared;
        c.install(qn_model::hooks(), generation);
        qn_model::FontHookState first, again;
        EXPECT_EQ(qn_model::font_hook_state(first), c.known) << c.what;
        if (!c.known) continue;
        ASSERT_TRUE(qn_model::font_hook_state(again)) << c.what;
        EXPECT_TRUE(first == again) << c.what;
    }
    // A state taken with no hooks does not hold once a hook is installed.
    FontHooksCleared cleared;
    qn_model::FontHookState none, hooked;
    ASSERT_TRUE(qn_model::font_hook_state(none));
    qn_model::hooks().fontsGeneration = [] { return uint64_t{0}; };
    qn_model::hooks().fontInstalled = [](const std::string&) { return false; };
    ASSERT_TRUE(qn_model::font_hook_state(hooked));
    EXPECT_FALSE(none == hooked);
}
