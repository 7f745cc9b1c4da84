// A phantom's content keeps its room and shows nothing: it takes the colour
// of the ground it stands on, the nearest background around it
// ("mathbackground"), or white on the page.
#include "MathMLTestUtil.h"
#include "tests/QnfShape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class PhantomGround : public ::testing::Test {
protected:
    void SetUp() override { mmltest::Install(); }
};

// Each letter of the MathML's equation with its colour and its ground
// ("x:ff0000/ff0000"; "-" for none).
std::string PhantomInks(const std::string& mathml) {
    std::string qnf;
    if (!ImportFromMathML(mmltest::Math(mathml), qnf, mmltest::MacParam())) return "IMPORT FAILED";
    std::string out;
    for (const qnfshape::Ink& ink : qnfshape::Inks(qnf)) {
        char text[32];
        if (ink.ground < 0)
            std::snprintf(text, sizeof text, "%c:%06llx/- ", ink.letter, static_cast<long long>(ink.color));
        else
            std::snprintf(text, sizeof text, "%c:%06llx/%06llx ", ink.letter, static_cast<long long>(ink.color),
                          static_cast<long long>(ink.ground));
        out += text;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

TEST_F(PhantomGround, APhantomTakesTheColourOfItsGround) {
    const struct {
        const char* mathml;
        const char* inks;
    } cases[] = {
        {"<mrow mathbackground=\"red\"><mphantom><mi>x</mi></mphantom></mrow><mi>y</mi>",
         "x:ff0000/ff0000 y:000000/-"},
        {"<mstyle mathbackground=\"#0000ff\"><mi>a</mi><mphantom><mi>x</mi></mphantom></mstyle>",
         "a:000000/0000ff x:0000ff/0000ff"},
        {"<mphantom mathbackground=\"#00ff00\"><mi>x</mi></mphantom>", "x:00ff00/00ff00"},
        // The nearest ground counts.
        {"<mrow mathbackground=\"red\"><mrow mathbackground=\"#0000ff\"><mphantom><mi>x</mi></mphantom></mrow>"
         "<mphantom><mi>z</mi></mphantom></mrow>",
         "x:0000ff/0000ff z:ff0000/ff0000"},
        // On the page, white.
        {"<mphantom><mi>x</mi></mphantom><mi>y</mi>", "x:ffffff/- y:000000/-"},
    };
    for (const auto& c : cases) EXPECT_EQ(PhantomInks(c.mathml), c.inks) << c.mathml;
}

} // namespace
