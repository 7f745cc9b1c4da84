// Presentation MathML into QNF: one row per construct and its variants,
// with the QNF content each gives for a Macintosh target of release 9.33.
#include "MathMLTestUtil.h"

#include <gtest/gtest.h>

namespace {

class Presentation : public ::testing::Test {
protected:
    void SetUp() override { mmltest::Install(); }
};

} // namespace

TEST_F(Presentation, ConstructsGiveTheirQnf)
{
    const struct {
        const char* mathml;
        const char* qnf;
    } cases[] = {
#include "PresentationCases.inc"
    };
    for (const auto& c : cases)
        EXPECT_EQ(mmltest::Import(mmltest::Math(c.mathml)), c.qnf) << c.mathml;
}
