/*
 * Checks the shared error and warning collectors and the small builder for lines of text. The
 * error collector keeps one code with its place and turns the code into a message; the warning
 * collector keeps a list up to a limit and then just counts. Both outlive a test, so the warning
 * tests reset the list before they begin.
 */
#include "MathMLConvert/core/CMlLineString.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "foundation/CMlError.h"
#include "tests/mlcore/MlMessages.h"

#include <gtest/gtest.h>

namespace {

using mltest::error;
using mltest::warnings;

TEST(MlError, MessagesOfEveryCode) {
    const struct {
        int32_t code;
        const char* message;
    } cases[] = {
        {0, "Empty file or No error"},
        {1, "memory allocation error"},
        {2, "Parse error"},
        {3, "Illegal Qnf format"},
        {4, "export parameter is not correct"},
        {5, "Illegal MathML format"},
        {6, "import parameter is not correct"},
        {7, "The qnf version is not supported"},
        {8, "Illegal Latex format"},
        {9, "Math data is not found"},
        {10, "Qnf data is not found"},
        {11, "Illigal Parameter"},
        {12, "Logic error"},
        {13, "Illegal MathType data"},
        {14, "Can not extract MTEF"},
        {15, "Illegal MTEF format"},
        {16, "This MathType Version is not supported"},
        {17, "Not an ascii math data"},
        {18, "Not a math speech data"},
        {19, "The text is too large: its equation would have more than 1000000 parts"},
        {20, "The equation is nested too deeply"},
        {21, "The table is too large"},
        {22, "Unknown error"},
        {-1, "Unknown error"},
    };
    // A code outside the table, such as -1, gets the same message as 22 and must not index past
    // the texts.
    for (const auto& c : cases) {
        error().SetError(c.code, "place");
        EXPECT_EQ(error().GetErrorMessage(), c.message) << c.code;
    }
}

TEST(MlError, LastErrorWinsAndResetClears) {
    // The test helper and the singleton must be the same object, or the checks would read a
    // collector that the converters never write to.
    EXPECT_EQ(CMlSingleton<CMlError>::GetInstance(), &error());
    error().SetError(3, "CMlQnf::ReadQnf 2");
    error().SetError(8, "CMlLatex::ReadLatex");
    EXPECT_EQ(error().m_iErrorCode, 8);
    EXPECT_EQ(error().m_strErrorPlace, "CMlLatex::ReadLatex");
    error().ResetError();
    EXPECT_EQ(error().m_iErrorCode, 0);
    EXPECT_TRUE(error().m_strErrorPlace.empty());
    EXPECT_EQ(error().GetErrorMessage(), "Empty file or No error");
}

TEST(MlWarning, ListsInOrderWithNumbersAndCutTexts) {
    warnings().ResetWarning();
    EXPECT_EQ(warnings().OutputToString(), "");
    // The free function and the member write into one list, as the joint output below shows.
    SetWarning("first", "\\foo");
    warnings().SetWarning("second", 42);
    // Title and detail are cut separately, to 255 characters each, so 300 and 400 both end up as
    // 255.
    warnings().SetWarning(std::string(300, 'w'), std::string(400, 'd'));
    EXPECT_EQ(warnings().OutputToString(),
              "first : \\foo\nsecond : 42\n" + std::string(255, 'w') + " : " + std::string(255, 'd') + "\n");
    warnings().ResetWarning();
    EXPECT_TRUE(warnings().m_listWarning.empty());
}

TEST(MlWarning, AFloodOfWarningsIsCountedNotStored) {
    warnings().ResetWarning();
    for (size_t i = 0; i < CMlWarning::kMaxWarnings + 5; ++i) SetWarning("Unknown entity", "x");
    EXPECT_EQ(warnings().m_listWarning.size(), CMlWarning::kMaxWarnings);
    const std::string text = warnings().OutputToString();
    // The closing line is 21 characters long, counting the line break. The five warnings beyond
    // the limit appear there as a number.
    EXPECT_EQ(text.substr(text.size() - 21), "Further warnings : 5\n");
    // The reset must clear the counter of further warnings as well as the list, or the output
    // would not be empty.
    warnings().ResetWarning();
    EXPECT_EQ(warnings().OutputToString(), "");
}

TEST(MlLineString, BuildsLinesAndItems) {
    CMlLineString lines("\r\n");
    lines.AddLine("\\SETTING");
    // An empty item still writes its parentheses, unlike AddLine, which writes the name alone.
    lines.AddItemLine("\\EXPLAIN", "");
    lines.AddItemLine("\\BKCLR", "0");
    EXPECT_EQ(lines.GetString(), "\\SETTING\r\n\\EXPLAIN()\r\n\\BKCLR(0)\r\n");
}

} // namespace
