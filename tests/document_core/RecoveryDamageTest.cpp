// Every one-byte damage of two recovery files the editor wrote (each byte
// in turn replaced by '}', '{' or ')', or removed): whatever comes back,
// the note tells the truth.  When the document holds fewer boxes or
// characters than the undamaged file did (beyond the one character or box
// whose own writing the damaged byte was), the reading says only part came
// back and how much of each is missing; it never says everything came back.
#include "DocumentFixture.h"

#include "document/QnfHoldings.h"
#include "tests/TestPaths.h"
#include "tools/render/Gallery.h"

#include <vector>

using namespace doctest;

namespace {

// What a damaged byte may take with it by itself: the character or box
// whose own writing it is part of.
struct OwnPart {
    std::size_t characters = 0;
    std::size_t boxes = 0;
};

// The own part of each byte of an undamaged text: the bytes of a character
// command (from its backslash to its list's closing bracket) may take one
// character, the backslash and letter of a box command one box.
std::vector<OwnPart> ownParts(const std::string& text) {
    std::vector<OwnPart> parts(text.size());
    std::size_t i = text.find("\\CONTENT");
    while (i != std::string::npos && i < text.size()) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            ++i;
            continue;
        }
        const char name = text[i + 1];
        const bool oneLetter = i + 2 >= text.size() || !std::isalpha(static_cast<unsigned char>(text[i + 2]));
        if (oneLetter && (name == 'B' || name == 'M' || name == 'R')) {
            parts[i].boxes = parts[i + 1].boxes = 1;
        } else if (oneLetter && (name == 'C' || name == 'S' || name == 'W' || name == 'u')) {
            std::size_t end = i + 2;
            while (end < text.size() && text[end] != '(') ++end;
            while (end < text.size() && text[end] != ')') end += text[end] == '\\' ? 2 : 1;
            for (std::size_t k = i; k <= end && k < text.size(); ++k) parts[k].characters = 1;
            i = end + 1;
            continue;
        }
        i += 2;
    }
    return parts;
}

class QnfHoldingsTest : public DocumentTest {};

TEST_F(QnfHoldingsTest, TheTextTheEditorWritesCountsWhatItsTreeHolds) {
    // Every kind of template, stretchy shape and frame, and characters of
    // every form the writer has (runs, two-byte runs, Unicode numbers,
    // symbols, escaped and function-name letters, accents, phantoms).
    std::vector<std::string> texts;
    for (const auto& samples : {qnrender::template_samples(), qnrender::shape_samples(), qnrender::frame_samples()})
        for (const auto& s : samples) texts.push_back(s.qnf);
    const std::string head = "\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\SETTING\r{\r}\r\\CONTENT\r{\r";
    for (const char* content : {
             "\\B{\\C(sin x\\(\\)\\,\\\\)\\S(233,502,48)}",
             "\\B{\\u(1046,1047,20320,233)\\W(\x04\x10\x04\x11)}",
             "\\B{\\A(2,12){\\C(a)}\\VP{\\C(xy)}\\HP{\\C(z)}\\C(\x01\x23)}",
             "\\B{\\C(a)&\\C(b)#\\C(c)|\\C(d)\\VP\\B{\\C(e)}}",
         })
        texts.push_back(head + content + "\r}\r");
    ASSERT_GE(texts.size(), 60u);
    for (const std::string& text : texts) {
        CEqDocument doc;
        ASSERT_TRUE(doc.LoadQnfText(text)) << text;
        const std::string own = Qnf(doc);
        SCOPED_TRACE(Content(own));
        const QnfHoldings tree = TreeHoldings(doc.GetEditor()->m_Root);
        const QnfHoldings counted = CountQnfHoldings(own);
        EXPECT_EQ(counted.characters, tree.characters);
        EXPECT_EQ(counted.boxes, tree.boxes);
        // And a recovery file of it comes back whole, without a note.
        std::string lost;
        bool partial = true;
        CEqDocument back;
        ASSERT_TRUE(back.ReadRecoveryText(own, lost, partial));
        EXPECT_TRUE(lost.empty()) << lost;
        EXPECT_FALSE(partial);
    }
}

// One recovery file and one kind of damage: a byte replaced by one of these
// or, for '\0' here, removed.
struct Damage {
    const char* file;
    char replacement;
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.file << (d.replacement ? std::string(" to ") + d.replacement : std::string(" removed"));
}

class RecoveryDamageTest : public DocumentTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(RecoveryDamageTest, EveryOneByteDamageOfARealRecoveryFileIsToldTruthfully) {
    const Damage damage = GetParam();
    const std::string original = read_file(fs::path(qntest::TestDataDir()) / "recovery" / damage.file);
    ASSERT_GT(original.size(), 1000u);
    CEqDocument doc;
    std::string lost;
    bool partial = true;
    ASSERT_TRUE(doc.ReadRecoveryText(original, lost, partial));
    EXPECT_TRUE(lost.empty()) << lost;
    EXPECT_FALSE(partial);
    const QnfHoldings whole = TreeHoldings(doc.GetEditor()->m_Root);
    ASSERT_GT(whole.characters, 0u);
    EXPECT_EQ(CountQnfHoldings(original).characters, whole.characters);
    EXPECT_EQ(CountQnfHoldings(original).boxes, whole.boxes);
    const std::vector<OwnPart> own = ownParts(original);
    std::size_t texts = 0, less = 0, nothing = 0;
    for (std::size_t at = 0; at < original.size(); ++at) {
        std::string damaged = original;
        if (damage.replacement == '\0')
            damaged.erase(at, 1);
        else if (damaged[at] == damage.replacement)
            continue;
        else
            damaged[at] = damage.replacement;
        ++texts;
        if (!doc.ReadRecoveryText(damaged, lost, partial)) {
            // Said so: "nothing of it came back".
            ++nothing;
            continue;
        }
        const QnfHoldings back = TreeHoldings(doc.GetEditor()->m_Root);
        const bool cameBackLess =
            back.characters + own[at].characters < whole.characters || back.boxes + own[at].boxes < whole.boxes;
        less += cameBackLess;
        if (cameBackLess) {
            EXPECT_TRUE(partial && lost.find(" missing") != std::string::npos &&
                        lost.find("Everything the file holds came back") == std::string::npos)
                << "byte " << at << " '" << original[at] << "': " << back.characters << " of " << whole.characters
                << " characters and " << back.boxes << " of " << whole.boxes << " boxes came back; partial " << partial
                << ", note: " << lost;
        }
        // A note of what is missing only when something is.
        EXPECT_EQ(partial, lost.find(" missing") != std::string::npos) << "byte " << at << ": " << lost;
    }
    std::printf("%zu damaged texts, %zu with less back, %zu with nothing back\n", texts, less, nothing);
    // The fixtures hold damage that loses work, and the head's damage no
    // longer loses all of it.
    EXPECT_GT(less, 0u);
    EXPECT_LT(nothing * 20, texts);
}

INSTANTIATE_TEST_SUITE_P(, RecoveryDamageTest,
                         ::testing::Values(Damage{"crashwork.qnf", '}'}, Damage{"crashwork.qnf", '{'},
                                           Damage{"crashwork.qnf", ')'}, Damage{"crashwork.qnf", '\0'},
                                           Damage{"formulas.qnf", '}'}, Damage{"formulas.qnf", '{'},
                                           Damage{"formulas.qnf", ')'}, Damage{"formulas.qnf", '\0'}),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             const std::string file = info.param.file;
                             const char r = info.param.replacement;
                             return file.substr(0, file.find('.')) + "_" +
                                    (r == '}'   ? "closingBrace"
                                     : r == '{' ? "openingBrace"
                                     : r == ')' ? "closingParenthesis"
                                                : "removed");
                         });

} // namespace
