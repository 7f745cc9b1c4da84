// Two conversions on two threads at once: each sees its own output, its own
// warnings and its own error, never the other's.
#include "QnfReaderTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

using namespace qnftest;

struct Outcome {
    int runs = 0;
    int mismatches = 0;
    std::string lastWarnings;
    int lastError = -1;
};

// Converts the same content again and again, checking every result against
// the first one made on this thread.
void convertRepeatedly(const std::string& content, Outcome& o) {
    std::string first, firstWarnings;
    int firstError = -1;
    for (int i = 0; i < 40; ++i) {
        std::string out;
        const bool ok = ExportToMathML(Doc(content), out, MathMLParam(), "", "", "");
        const std::string result = ok ? out : "ERR";
        const std::string warnings = Warnings();
        const int error = ErrorCode();
        if (i == 0) {
            first = result;
            firstWarnings = warnings;
            firstError = error;
        } else if (result != first || warnings != firstWarnings || error != firstError) {
            ++o.mismatches;
        }
        ++o.runs;
    }
    o.lastWarnings = firstWarnings;
    o.lastError = firstError;
}

TEST(ThreadIsolation, TwoConversionsSeeOnlyTheirOwnWarningsAndErrors) {
    Install();
    // One content converts with a warning, the other fails with a format error.
    const std::string warned = "\\B{\\T(63){\\B{\\C(x)}}\\C(y)}";
    const std::string broken = "\\B{\\T(6){\\B{\\C(x)}}";
    Outcome a, b;
    std::thread ta(convertRepeatedly, warned, std::ref(a));
    std::thread tb(convertRepeatedly, broken, std::ref(b));
    ta.join();
    tb.join();
    EXPECT_EQ(a.runs, 40);
    EXPECT_EQ(b.runs, 40);
    EXPECT_EQ(a.mismatches, 0);
    EXPECT_EQ(b.mismatches, 0);
    EXPECT_NE(a.lastWarnings.find("The center arrow is not converted"), std::string::npos) << a.lastWarnings;
    EXPECT_EQ(a.lastError, 0);
    EXPECT_EQ(b.lastWarnings.find("center arrow"), std::string::npos) << b.lastWarnings;
    EXPECT_NE(b.lastError, 0);
    // This thread converted nothing: its records are untouched by the others.
    CMlSingleton<CMlError>::GetInstance()->ResetError();
    CMlSingleton<CMlWarning>::GetInstance()->ResetWarning();
    std::thread tc([] { CMlSingleton<CMlError>::GetInstance()->SetError(ML_ERR_PARSE, "elsewhere"); });
    tc.join();
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(Warnings().empty());
}

} // namespace
