// Every one-byte damage of recovery files the editor wrote (each byte
// in turn replaced by '}', '{', ')', '\\', '(', a zero byte or 0xFF, or
// removed, or it and all after it zeroed): whatever comes back, the note
// tells the truth.  When the document holds fewer boxes or characters than
// the undamaged file did (beyond what the damaged bytes themselves held),
// the reading says only part came back and how much of each is missing,
// counted right; it never says everything came back, nor that something is
// missing where nothing is.  And the document holds at least what the
// salvage of the damaged text holds.
#include "DocumentFixture.h"

#include "document/DamagedQnf.h"
#include "document/QnfHoldings.h"
#include "model/CEq.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"
#include "tests/TestPaths.h"
#include "tools/render/Gallery.h"

#include <algorithm>
#include <optional>
#include <regex>
#include <tuple>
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
// command (from its backslash to its list's closing bracket) may take the
// characters it holds, the backslash and letter of a box command one box.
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
            // As many characters as the command's list holds.
            const std::size_t holds =
                std::max<std::size_t>(1, CountQnfHoldings("\\CONTENT" + text.substr(i, end + 1 - i)).characters);
            for (std::size_t k = i; k <= end && k < text.size(); ++k) parts[k].characters = holds;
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

// One kind of damage done to every byte of a recovery file in turn.
enum class Harm {
    Replace,  // the byte replaced by `byte` (bytes that are it already are left out)
    Remove,   // the byte removed
    ZeroTail, // the byte and all after it zero bytes (a crash before the file's last blocks reached the disk)
};

struct Damage {
    Harm harm;
    char byte;
    const char* name;
};

constexpr Damage kDamages[] = {
    {Harm::Replace, '}', "closingBrace"}, {Harm::Replace, '{', "openingBrace"},
    {Harm::Replace, ')', "closingParenthesis"}, {Harm::Remove, 0, "removed"},
    {Harm::Replace, '\\', "backslash"}, {Harm::Replace, '(', "openingParenthesis"},
    {Harm::Replace, '\0', "zeroByte"}, {Harm::Replace, '\xFF', "byteFF"},
    {Harm::ZeroTail, 0, "zeroedTail"},
};

// The recovery files of the table (tests/data/recovery); the test cases take
// the first two (each of them and each damage a process of several seconds),
// the whole table takes all four.
constexpr const char* kRecoveryFiles[] = {"crashwork.qnf", "formulas.qnf", "lecture.qnf", "templates.qnf"};
constexpr std::size_t kTestedFiles = 2;

// The damaged text, or nullopt when the damage changes nothing.
std::optional<std::string> damaged(const std::string& original, std::size_t at, const Damage& d) {
    std::string text = original;
    switch (d.harm) {
    case Harm::Replace:
        if (text[at] == d.byte) return std::nullopt;
        text[at] = d.byte;
        break;
    case Harm::Remove: text.erase(at, 1); break;
    case Harm::ZeroTail: std::fill(text.begin() + std::ptrdiff_t(at), text.end(), '\0'); break;
    }
    return text;
}

// What a note claims is missing of one kind of thing: how many the file
// holds and how many of them did not come back; none when it names none.
struct Claim {
    std::size_t held = 0;
    std::size_t missing = 0;
};

std::optional<Claim> claimed(const std::string& note, const std::string& one, const std::string& many) {
    std::smatch m;
    if (note.find("the one " + one + " ") != std::string::npos) return Claim{1, 1};
    if (std::regex_search(note, m, std::regex("all ([0-9]+) " + many + " ")))
        return Claim{std::stoul(m[1]), std::stoul(m[1])};
    if (std::regex_search(note, m, std::regex("([0-9]+) of the ([0-9]+) " + many + " ")))
        return Claim{std::stoul(m[2]), std::stoul(m[1])};
    return std::nullopt;
}

// Whether a claim about one kind of thing is true: `whole` is what the
// undamaged file holds, `back` what came back, `own` what the damaged bytes
// may take with them by themselves (they may count or not).
bool trueClaim(const std::optional<Claim>& c, std::size_t whole, std::size_t back, std::size_t own) {
    const std::size_t missing = whole > back ? whole - back : 0;
    if (!c) return missing <= own;
    const std::size_t most = std::max(whole, back);
    return c->missing <= missing && c->missing + own >= missing && c->held <= most && c->held + own >= whole;
}

// How the damaged texts of one file and one kind of damage were told.
struct Tally {
    std::size_t texts = 0;
    std::size_t less = 0;        // texts whose reading holds less than the file (beyond the damaged bytes' own part)
    std::size_t nothing = 0;     // texts of which nothing came back (said so)
    std::size_t noNote = 0;      // less came back and the note does not say that part is missing
    std::size_t wrongCount = 0;  // the note's count of what is missing or held is not the truth
    std::size_t falseAlarm = 0;  // the note says part is missing where nothing is
    std::size_t salvageLost = 0; // the salvage held more than the document was given
    std::size_t Untrue() const { return noNote + wrongCount + falseAlarm; }
};

// Reads every damaged text of `file` into `doc` as the recovery reading
// does, and holds each note against what truly came back.  `failures`
// gets a line for each untrue note or lost salvage (the first few).
// Only the bytes from `from` up to `to` are damaged.
Tally tellEveryDamage(CEqDocument& doc, const std::string& file, const std::string& original, const Damage& damage,
                      std::vector<std::string>* failures, std::size_t from = 0,
                      std::size_t to = std::string::npos) {
    Tally t;
    std::string lost;
    bool partial = true;
    if (original.size() < 1000 || !doc.ReadRecoveryText(original, lost, partial) || !lost.empty() || partial) {
        if (failures) failures->push_back(file + std::string(": the undamaged file does not come back whole"));
        return t;
    }
    const QnfHoldings whole = TreeHoldings(doc.GetEditor()->m_Root);
    const std::vector<OwnPart> own = ownParts(original);
    // The texts the salvage tries are loaded into an equation of their own.
    CEqn scratch;
    const SalvageJudge judge = LoadingJudge(scratch);
    auto fail = [&](std::size_t at, const std::string& what, const QnfHoldings& back, const std::string& note) {
        if (!failures || failures->size() >= 20) return;
        failures->push_back(file + " byte " + std::to_string(at) + " (" + damage.name + "): " + what + "; " +
                            std::to_string(back.characters) + " of " + std::to_string(whole.characters) +
                            " characters and " + std::to_string(back.boxes) + " of " + std::to_string(whole.boxes) +
                            " boxes came back; note: " + note);
    };
    for (std::size_t at = from; at < std::min(to, original.size()); ++at) {
        const std::optional<std::string> text = damaged(original, at, damage);
        if (!text) continue;
        ++t.texts;
        if (!doc.ReadRecoveryText(*text, lost, partial)) {
            ++t.nothing;
            continue;
        }
        const QnfHoldings back = TreeHoldings(doc.GetEditor()->m_Root);
        // What the damaged bytes held themselves: a zeroed tail takes all it held.
        OwnPart mine = own[at];
        if (damage.harm == Harm::ZeroTail) {
            const QnfHoldings before = CountQnfHoldings(original.substr(0, at));
            mine.characters = whole.characters - std::min(whole.characters, before.characters);
            mine.boxes = whole.boxes - std::min(whole.boxes, before.boxes);
        }
        const bool cameBackLess =
            back.characters + mine.characters < whole.characters || back.boxes + mine.boxes < whole.boxes;
        const bool saysMissing = partial && lost.find(" missing") != std::string::npos &&
                                 lost.find("Everything the file holds came back") == std::string::npos;
        // (A zeroed tail takes all it held by itself: any loss counts.)
        t.less += damage.harm == Harm::ZeroTail ? !HoldsAll(back, whole) : cameBackLess;
        // Zero bytes at the end that took work are said, with how many.
        const bool zerosUnsaid = damage.harm == Harm::ZeroTail && !HoldsAll(back, whole) &&
                                 !(saysMissing && lost.find("zero bytes") != std::string::npos);
        if ((cameBackLess && !saysMissing) || zerosUnsaid) {
            ++t.noNote;
            fail(at, "no note of what is missing", back, lost);
        } else if (HoldsAll(back, whole) && (partial || lost.find(" missing") != std::string::npos)) {
            ++t.falseAlarm;
            fail(at, "said missing where nothing is", back, lost);
        } else if (!trueClaim(claimed(lost, "character", "characters"), whole.characters, back.characters,
                              mine.characters) ||
                   !trueClaim(claimed(lost, "box", "boxes"), whole.boxes, back.boxes, mine.boxes)) {
            ++t.wrongCount;
            fail(at, "a wrong count", back, lost);
        }
        // Whatever the salvage of the damaged text holds, the document
        // holds as much.
        if (!HoldsAll(back, whole)) {
            const auto salvaged = SalvageQnf(*text, judge, whole, false);
            if (salvaged && HoldsMore(salvaged->back, back)) {
                ++t.salvageLost;
                fail(at,
                     "the salvage held " + std::to_string(salvaged->back.characters) + " characters and " +
                         std::to_string(salvaged->back.boxes) + " boxes",
                     back, lost);
            }
        }
    }
    return t;
}

std::string recoveryFile(const std::string& file) {
    return read_file(fs::path(qntest::TestDataDir()) / "recovery" / file);
}

// Templates whose bodies hold shapes after their slots: a shape command that
// loses a letter (\VS(524) made \S(524), \\S(524) or \(S(524))
// reads like a symbol, which a template's body never holds; the template
// is left out, and the note counts what it held, not a character more.
TEST_F(QnfHoldingsTest, EveryOneByteDamageOfTemplatesWithShapesIsToldTruthfully) {
    const std::string file = recoveryFile("templates.qnf");
    const std::size_t content = file.find("\\CONTENT");
    ASSERT_NE(content, std::string::npos);
    const std::string text = file.substr(0, content) +
                             "\\CONTENT\r{\r\\B{\\C(a)\\T(53){\\B[,,,,,,,,,1,]{\\C(x)}\\VS(524)}\\C(ba)"
                             "\\T(54){\\B{\\C(x)}\\V(35)}\\C(b)\\T(50){\\B{\\C(y)}\\A(1,2)}}\r}\r";
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        CEqDocument doc;
        std::vector<std::string> failures;
        const Tally t = tellEveryDamage(doc, "templates", text, damage, &failures, content);
        for (const std::string& f : failures) ADD_FAILURE() << f;
        EXPECT_GT(t.less, 0u);
        EXPECT_EQ(t.Untrue(), 0u);
    }
}

// Each file's bytes are damaged in four quarters, a test each.
constexpr int kQuarters = 4;

class RecoveryDamageTest
    : public DocumentTest,
      public ::testing::WithParamInterface<std::tuple<const char*, Damage, int>> {};

TEST_P(RecoveryDamageTest, EveryOneByteDamageOfARealRecoveryFileIsToldTruthfully) {
    const auto& [file, damage, quarter] = GetParam();
    const std::string original = recoveryFile(file);
    // Only the bytes of this quarter (the first is the head's alone, the
    // last holds the content).
    const std::size_t from = original.size() * std::size_t(quarter) / kQuarters;
    const std::size_t to = original.size() * std::size_t(quarter + 1) / kQuarters;
    CEqDocument doc;
    std::vector<std::string> failures;
    const Tally t = tellEveryDamage(doc, file, original, damage, &failures, from, to);
    for (const std::string& f : failures) ADD_FAILURE() << f;
    std::printf("%zu damaged texts, %zu with less back, %zu with nothing back\n", t.texts, t.less, t.nothing);
    EXPECT_EQ(t.noNote, 0u);
    EXPECT_EQ(t.wrongCount, 0u);
    EXPECT_EQ(t.falseAlarm, 0u);
    EXPECT_EQ(t.salvageLost, 0u);
    // The head's damage does not lose all of the work, and the files hold
    // damage that loses some of it.
    if (quarter == 0 && damage.harm != Harm::ZeroTail) {
        EXPECT_LT(t.nothing * 20, t.texts);
    }
    if (quarter == kQuarters - 1) {
        EXPECT_GT(t.less, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(, RecoveryDamageTest,
                         ::testing::Combine(::testing::ValuesIn(kRecoveryFiles, kRecoveryFiles + kTestedFiles),
                                            ::testing::ValuesIn(kDamages), ::testing::Range(0, kQuarters)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, Damage, int>>& info) {
                             const std::string file = std::get<0>(info.param);
                             return file.substr(0, file.find('.')) + "_" + std::get<1>(info.param).name +
                                    "_quarter" + std::to_string(std::get<2>(info.param) + 1);
                         });

// The table of every one-byte damage of the four recovery files, a line for
// each file and damage (slow: run by hand, test_document_core
// --gtest_also_run_disabled_tests
// --gtest_filter='QnfHoldingsTest.DISABLED_TheTableOfEveryOneByteDamage').
TEST_F(QnfHoldingsTest, DISABLED_TheTableOfEveryOneByteDamage) {
    std::printf("| file | damage | texts | less back | nothing back | no note | wrong count | said missing wrongly | "
                "salvage not kept | untrue notes |\n|---|---|---|---|---|---|---|---|---|---|\n");
    // QN_DAMAGE_TABLE_FILES and QN_DAMAGE_TABLE_KINDS (names, comma-
    // separated) take some of the files and damages only, so that the table
    // can be made in parts at once.
    const char* only = std::getenv("QN_DAMAGE_TABLE_FILES");
    const char* kinds = std::getenv("QN_DAMAGE_TABLE_KINDS");
    Tally all;
    for (const char* file : kRecoveryFiles)
        for (const Damage& damage : kDamages) {
            if (only && std::string(only).find(file) == std::string::npos) continue;
            if (kinds && ("," + std::string(kinds) + ",").find("," + std::string(damage.name) + ",") == std::string::npos)
                continue;
            CEqDocument doc;
            std::vector<std::string> untrue;
            const Tally t = tellEveryDamage(doc, file, recoveryFile(file), damage, &untrue);
            for (const std::string& line : untrue) std::fprintf(stderr, "%s\n", line.c_str());
            std::printf("| %s | %s | %zu | %zu | %zu | %zu | %zu | %zu | %zu | %zu |\n", file, damage.name, t.texts,
                        t.less, t.nothing, t.noNote, t.wrongCount, t.falseAlarm, t.salvageLost, t.Untrue());
            std::fflush(stdout);
            all.texts += t.texts, all.less += t.less, all.nothing += t.nothing, all.noNote += t.noNote;
            all.wrongCount += t.wrongCount, all.falseAlarm += t.falseAlarm, all.salvageLost += t.salvageLost;
        }
    std::printf("| all | all | %zu | %zu | %zu | %zu | %zu | %zu | %zu | %zu |\n", all.texts, all.less, all.nothing,
                all.noNote, all.wrongCount, all.falseAlarm, all.salvageLost, all.Untrue());
}

} // namespace
