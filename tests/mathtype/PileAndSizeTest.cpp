// Piles of many lines with embellished characters, empty lines in piles,
// and the sizes of SIZE records, from generated MTEF bytes.
#include "tests/mathtype/CaseTable.h"

using namespace mtefgen;
using mttest::Case;
using mttest::Eq3;
using mttest::Eq5;

namespace {

// Fourteen lines "a" to "n" in a pile; the seventh ("g") carries a dot,
// written by `dotted`.
template <typename M>
void FourteenLines(M& m, const std::function<void(M&)>& dotted) {
    m.Pile(1, 1);
    for (char c = 'a'; c <= 'n'; ++c) {
        if (c == 'g') {
            m.Line();
            dotted(m);
            m.End();
        } else {
            m.Slot(c);
        }
    }
    m.End();
}

// The QNF of those fourteen lines, the dotted one as `dotted`.
std::string FourteenLinesQnf(const std::string& letter, const std::string& dotted) {
    std::string out = "\\B{\\M(0,0){";
    for (char c = 'a'; c <= 'n'; ++c)
        out += "\\B{" + (c == 'g' ? dotted : "\\C" + letter + "(" + std::string(1, c) + ")") + "}";
    return out + "}}";
}

} // namespace

TEST(MtefPile, EveryLineOfAPileWithAnEmbellishedCharacter) {
    std::vector<Case> cases;
    const std::string v5 = "[,,,,,,12,4,,1]";
    cases.push_back({"MTEF 5", Eq5([](Mtef5& m) {
                         FourteenLines<Mtef5>(m, [](Mtef5& l) { l.Char(kVariable, 'g', 1).Embell(2).End(); });
                     }),
                     FourteenLinesQnf(v5, "\\A[,,,,,,12,0,,1](2,8){\\C" + v5 + "(g)}")});
    // MTEF 2/3 with and without the character's own END after its list.
    for (const bool charEnd : {false, true}) {
        cases.push_back({charEnd ? "MTEF 3, character END" : "MTEF 3", Eq3([charEnd](Mtef3& m) {
                             FourteenLines<Mtef3>(m, [charEnd](Mtef3& l) {
                                 l.Char(kVariable, 'g', 2).Embell(2).End();
                                 if (charEnd) l.End();
                             });
                         }),
                         FourteenLinesQnf("[,,,2,,,12,0,,1]", "\\A[,,,,,,12,0,,1](2,8){\\C[,,,2,,,12,0,,1](g)}")});
    }
    mttest::RunCases(cases);
}

TEST(MtefPile, AnEmptyLineIsOneOfThePilesLines) {
    std::vector<Case> cases;
    cases.push_back({"null last line", Eq5([](Mtef5& m) { m.Pile(1, 1).Slot('a').Slot('b').NullLine().End(); }),
                     "\\B{\\M(0,0){\\B{\\C[,,,,,,12,4,,1](a)}\\B{\\C[,,,,,,12,4,,1](b)}\\B{}}}"});
    // Outside a pile a null line is still nothing.
    cases.push_back({"null line in a line", Eq5([](Mtef5& m) { m.Var("a").NullLine().Var("b"); }),
                     "\\B{\\C[,,,,,,12,4,,1](a)\\C[,,,,,,12,4,,1](b)}"});
    mttest::RunCases(cases);
}

TEST(MtefPile, RecordsAfterTheEquationAreSaid) {
    std::vector<Case> cases;
    Mtef5 m;
    m.Header().Line().Var("a").End().End().Line().Var("b").End();
    cases.push_back({"a line after the end", m.Data(), "\\B{\\C[,,,,,,12,4,,1](a)}", mttest::Param(),
                     "records after the end of the equation"});
    mttest::RunCases(cases);
}

TEST(MtefPile, MixedCharacterEndsKeepEveryLine) {
    // One embellished character with an END of its own and one without:
    // every line stays a line of the pile.
    std::vector<Case> cases;
    Mtef3 mixed;
    mixed.Header().Line().Pile(1, 1).Line().Char(kVariable, 'a', 2).Embell(2).End().End().End();
    mixed.Line().Char(kVariable, 'b', 2).Embell(2).End().End().Slot('c').End().End().End();
    const std::string dot = "\\A[,,,,,,12,0,,1](2,8){\\C[,,,2,,,12,0,,1](";
    cases.push_back({"mixed layouts", mixed.Data(),
                     "\\B{\\M(0,0){\\B{" + dot + "a)}}\\B{" + dot + "b)}}\\B{\\C[,,,2,,,12,0,,1](c)}}}"});
    // MTEF 3: ten lines of one dotted letter each, every other one with the
    // character's END; and a character with its END before another character.
    Mtef3 alternating;
    alternating.Header().Line().Pile(1, 1);
    std::string alternatingQnf = "\\B{\\M(0,0){";
    for (char c = 'a'; c < 'k'; ++c) {
        alternating.Line().Char(kVariable, c, 2).Embell(2).End();
        if (c % 2) alternating.End();
        alternating.End();
        alternatingQnf += "\\B{" + dot + std::string(1, c) + ")}}";
    }
    alternating.End().End().End();
    cases.push_back({"MTEF 3 alternating ends", alternating.Data(), alternatingQnf + "}}"});
    Mtef3 before;
    before.Header().Line().Pile(1, 1).Line().Char(kVariable, 'a', 2).Embell(2).End().End();
    before.Line().Char(kVariable, 'b', 2).Embell(2).End().End().Var("x").End().Slot('c').End().End().End();
    cases.push_back({"MTEF 3 END before a character", before.Data(),
                     "\\B{\\M(0,0){\\B{" + dot + "a)}}\\B{" + dot + "b)}\\C[,,,2,,,12,0,,1](x)}\\B{\\C[,,,2,,,12,0,,1](c)}}}"});
    // MTEF 5: EMBELL records with an END of their own (first, third and
    // fourth lines) and without (second line), inside a line and last in it.
    const std::string v5 = "[,,,,,,12,4,,1]";
    const std::string prime = "\\A[,,,,,,12,0,,1](1,5){";
    cases.push_back({"MTEF 5 mixed EMBELL ends", Eq5([](Mtef5& m) {
                         m.Pile(1, 1);
                         m.Line().Char(kVariable, 'a', 1).Embell(5).End().End().Var("b").End();
                         m.Line().Char(kVariable, 'c', 1).Embell(5).End().Var("d").End();
                         m.Line().Var("e").Char(kVariable, 'f', 1).Embell(5).End().End().End();
                         m.Line().Char(kVariable, 'h', 1).Embell(2).End().Embell(5).End().End().Var("i").End();
                         m.Slot('g');
                         m.End();
                     }),
                     "\\B{\\M(0,0){\\B{" + prime + "\\C" + v5 + "(a)}\\C" + v5 + "(b)}\\B{" + prime + "\\C" + v5 +
                         "(c)}\\C" + v5 + "(d)}\\B{\\C" + v5 + "(e)" + prime + "\\C" + v5 + "(f)}}\\B{" + prime +
                         "\\A[,,,,,,12,0,,1](2,8){\\C" + v5 + "(h)}}\\C" + v5 + "(i)}\\B{\\C" + v5 + "(g)}}}"});
    // A pile that is a template's slot, its last line ending in an
    // embellished character: the template's next slot stays a slot.
    cases.push_back({"MTEF 5 pile slot", Eq5([](Mtef5& m) {
                         m.Tmpl(11, 0);
                         m.Pile(1, 1).Slot('a').Line().Char(kVariable, 'b', 1).Embell(5).End().End().End();
                         m.Slot('c');
                         m.End();
                     }),
                     "\\B{\\T[,,,,,,,,0,](6){\\B{\\C" + v5 + "(c)}\\B{\\M(0,0){\\B{\\C" + v5 + "(a)}\\B{" + prime +
                         "\\C" + v5 + "(b)}}}}\\V[,,,,,,12,0,,1](23)}}"});
    mttest::RunCases(cases);
}

TEST(MtefSize, SizeRecordsChangeTheSize) {
    std::vector<Case> cases;
    // Full size and a delta of 2 points (64 32nds, stored plus 128).
    cases.push_back({"small delta up", Eq5([](Mtef5& m) { m.Size(0, 128 + 64).Var("a"); }),
                     "\\B{\\C[,,,,,,14,4,,1](a)}"});
    cases.push_back({"small delta down", Eq5([](Mtef5& m) { m.Size(0, 128 - 32).Var("a"); }),
                     "\\B{\\C[,,,,,,11,4,,1](a)}"});
    // An explicit 12.5 points.
    cases.push_back({"explicit half point", Eq5([](Mtef5& m) { m.Raw({9, 101, 0x90, 0x01}).Var("a"); }),
                     "\\B{\\C[,,,,,,12.5,4,,1](a)}"});
    // A large delta of 1.5 points.
    cases.push_back({"large delta half point", Eq5([](Mtef5& m) { m.Raw({9, 100, 0, 48, 0}).Var("a"); }),
                     "\\B{\\C[,,,,,,13.5,4,,1](a)}"});
    mttest::RunCases(cases);
}
