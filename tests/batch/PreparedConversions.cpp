// A program that uses the batch library without the editor's composition
// prepares the conversions once at its start; these tests do the same, so a
// suite run on its own reads MathML and LaTeX as the whole program does.
#include <gtest/gtest.h>

#include "batch/EquationFiles.h"

namespace {

class PrepareConversions : public ::testing::Environment {
public:
    void SetUp() override { qn::batch::PrepareConversions(); }
};

const auto* const kPrepared = ::testing::AddGlobalTestEnvironment(new PrepareConversions);

} // namespace
