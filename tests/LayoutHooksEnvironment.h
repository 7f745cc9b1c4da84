#pragma once
// The layout's hooks for a test executable whose equations lay themselves
// out as the editor's do (a new equation, a load, a change of view rate),
// without the composition root.  One file of the executable registers it:
//     QNTEST_LAYOUT_HOOKS_ENVIRONMENT
// and the hooks are installed before the first test, whichever runs.
#include "layout/LayoutHooks.h"

#include <gtest/gtest.h>

namespace qntest {

class LayoutHooksEnvironment : public ::testing::Environment {
public:
    void SetUp() override { qn_layout::install_layout_hooks(); }
};

} // namespace qntest

#define QNTEST_LAYOUT_HOOKS_ENVIRONMENT                                                                                \
    namespace {                                                                                                        \
    [[maybe_unused]] ::testing::Environment* const qntestLayoutHooks =                                                 \
        ::testing::AddGlobalTestEnvironment(new ::qntest::LayoutHooksEnvironment);                                     \
    }
