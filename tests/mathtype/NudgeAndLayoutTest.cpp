// Nudged characters of every kind keep their nudge, and MTEF 2/3 files that
// close an embellished character with an END of its own read as well as
// those that do not: no record is lost or moved to another slot.
#include "tests/mathtype/CaseTable.h"

using namespace mtefgen;
using mttest::Case;
using mttest::Eq3;
using mttest::Eq5;

namespace {

// An MTEF 2/3 character with a nudge (option 8) of dx, dy in small form.
void NudgedChar3(Mtef3& m, int typeface, unsigned code, int dx, int dy) {
    m.Raw({2 | 8 << 4, dx + 128, dy + 128, typeface + 128});
    m.Raw({static_cast<int>(code & 0xFF), static_cast<int>(code >> 8)});
}

// An MTEF 5 character with a nudge (option bit 0x08) and a font position.
void NudgedChar5(Mtef5& m, int typeface, unsigned mtcode, int position, int dx, int dy) {
    m.Raw({2, 0x08 | 0x04});
    m.Nudge(dx, dy);
    m.Raw({typeface + 128, static_cast<int>(mtcode & 0xFF), static_cast<int>(mtcode >> 8), position});
}

} // namespace

TEST(MtefNudges, SymbolsKeepTheirNudgeAsLettersDo) {
    std::vector<Case> cases;
    // MTEF 5.
    cases.push_back({"v5 nudged letter", Eq5([](Mtef5& m) { NudgedChar5(m, kVariable, 'x', 'x', 5, -7); }),
                     "\\B{\\C[5,-7,,,,,12,4,,1](x)}"});
    cases.push_back({"v5 nudged symbol", Eq5([](Mtef5& m) { NudgedChar5(m, kSymbol, 0x221E, 0xA5, 5, -7); }),
                     "\\B{\\S[5,-7,,,,,12,0,,1](227)}"});
    cases.push_back({"v5 nudged greek", Eq5([](Mtef5& m) { NudgedChar5(m, kLcGreek, 0x3B1, 'a', -3, 4); }),
                     "\\B{\\S[-3,4,,,,,12,0,,1](57)}"});
    cases.push_back({"v5 nudged equals", Eq5([](Mtef5& m) { NudgedChar5(m, kText, '=', '=', 2, 0); }),
                     "\\B{\\S[2,,,,,,12,0,,1](187)}"});
    cases.push_back({"v5 large nudge", Eq5([](Mtef5& m) { NudgedChar5(m, kSymbol, 0x221E, 0xA5, 300, -200); }),
                     "\\B{\\S[300,-200,,,,,12,0,,1](227)}"});
    cases.push_back({"v5 symbol without nudge", Eq5([](Mtef5& m) { m.CharPos(kSymbol, 0x221E, 0xA5); }),
                     "\\B{\\S(227)}"});
    // MTEF 2/3.
    cases.push_back({"v3 nudged letter", Eq3([](Mtef3& m) { NudgedChar3(m, kVariable, 'x', 5, -7); }),
                     "\\B{\\C[5,-7,,2,,,12,0,,1](x)}"});
    cases.push_back({"v3 nudged symbol", Eq3([](Mtef3& m) { NudgedChar3(m, kSymbol, 0x2211, 5, -7); }),
                     "\\B{\\S[5,-7,,,,,12,0,,1](41)}"});
    cases.push_back({"v3 nudged capital gamma", Eq3([](Mtef3& m) { NudgedChar3(m, kUcGreek, 0x393, 0, 9); }),
                     "\\B{\\S[,9,,,,,12,0,,1](14)}"});
    cases.push_back({"v3 nudged equals", Eq3([](Mtef3& m) { NudgedChar3(m, kText, '=', -4, 0); }),
                     "\\B{\\S[-4,,,,,,12,0,,1](187)}"});
    cases.push_back({"v3 symbol without nudge", Eq3([](Mtef3& m) { m.Char(kSymbol, 0x2211); }), "\\B{\\S(41)}"});
    mttest::RunCases(cases);
}

TEST(Mtef3Layout, EmbellishedCharactersReadInBothLayouts) {
    const std::string xDot = "\\A[,,,,,,12,0,,1](2,8){\\C[,,,2,,,12,0,,1](x)}";
    const std::string y = "\\C[,,,2,,,12,0,,1](y)";
    std::vector<Case> cases;
    // One END closes the embellishment list; the character has none.
    cases.push_back({"one END, character inside the line",
                     Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(2).End().Var("y"); }),
                     "\\B{" + xDot + y + "}"});
    cases.push_back({"one END, character last in the line",
                     Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(2).End(); }), "\\B{" + xDot + "}"});
    // The list's END and then the character's own END.
    cases.push_back({"two ENDs, character inside the line",
                     Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(2).End().End().Var("y"); }),
                     "\\B{" + xDot + y + "}"});
    cases.push_back({"two ENDs, character last in the line",
                     Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(2).End().End(); }), "\\B{" + xDot + "}"});
    cases.push_back({"two ENDs, two embellished characters",
                     Eq3([](Mtef3& m) {
                         m.Char(kVariable, 'x', 2).Embell(2).End().End();
                         m.Char(kVariable, 'x', 2).Embell(2).End().End();
                         m.Var("y");
                     }),
                     "\\B{" + xDot + xDot + y + "}"});
    cases.push_back({"two ENDs, dot and tilde",
                     Eq3([](Mtef3& m) { m.Char(kVariable, 'x', 2).Embell(2).Embell(8).End().End().Var("y"); }),
                     "\\B{\\A[,,,,,,12,0,,1](2,4){" + xDot + "}" + y + "}"});
    mttest::RunCases(cases);
}

TEST(Mtef3Layout, AFractionKeepsItsSlotsInBothLayouts) {
    // In a fraction the numerator keeps what follows the embellished
    // character and the denominator stays the denominator (QNF writes the
    // denominator first).
    auto fractionOf = [](bool charEnd) {
        return Eq3([charEnd](Mtef3& m) {
            m.Tmpl(14, 0);
            m.Line().Char(kVariable, 'x', 2).Embell(2).End();
            if (charEnd) m.End();
            m.Var("y").End();
            m.Slot('z');
            m.End();
        });
    };
    mttest::Install();
    const std::string one = mttest::Import(fractionOf(false));
    const std::string two = mttest::Import(fractionOf(true));
    EXPECT_EQ(one, two);
    EXPECT_NE(one.find("{\\B{\\C[,,,2,,,12,0,,1](z)}"
                       "\\B{\\A[,,,,,,12,0,,1](2,8){\\C[,,,2,,,12,0,,1](x)}\\C[,,,2,,,12,0,,1](y)}"),
              std::string::npos)
        << one;
}
