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
    // Colour, styles, sizes, faces, nudges, Unicode numbers and a matrix,
    // and the recovery files of the table.
    texts.push_back(EditorWrittenRichText());
    for (const char* file : {"crashwork.qnf", "formulas.qnf", "lecture.qnf", "templates.qnf"})
        texts.push_back(read_file(fs::path(qntest::TestDataDir()) / "recovery" / file));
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
        // Its reader passes over nothing of it.
        CEqn reader;
        CEq* read = reader.eq_load(own, EQSIZE_FULL);
        ASSERT_NE(read, nullptr);
        eq_dispose_all(read);
        EXPECT_TRUE(CEqn::LastLoadLeftOut().spans.empty());
        EXPECT_EQ(CEqn::LastLoadLeftOut().values, 0);
        // And a recovery file of it comes back whole, without a note.
        std::string lost;
        bool partial = true;
        CEqDocument back;
        ASSERT_TRUE(back.ReadRecoveryText(own, lost, partial));
        EXPECT_TRUE(lost.empty()) << lost;
        EXPECT_FALSE(partial);
    }
}

// One kind of damage done to a byte of a recovery file.
enum class Harm {
    Replace,  // the byte replaced by another
    Insert,   // a byte put before it
    Remove,   // the byte removed
    ZeroTail, // the byte and all after it zero bytes (a crash before the file's last blocks reached the disk)
};

// A kind of damage of the table: at each place tried, every byte value it
// can put there (all 255 others replace the byte, all 256 are put before
// it), or the one damage that takes bytes.
struct Damage {
    Harm harm;
    const char* name;
};

constexpr Damage kDamages[] = {
    {Harm::Replace, "replacedByEveryByte"},
    {Harm::Insert, "everyByteInserted"},
    {Harm::Remove, "removed"},
    {Harm::ZeroTail, "zeroedTail"},
};

// The recovery files of the table (tests/data/recovery), and a text the
// editor writes of a document that holds colour, styles, sizes, faces,
// nudges, Unicode numbers, a matrix and templates with shapes.
constexpr const char* kRichFile = "rich";
constexpr const char* kRecoveryFiles[] = {"crashwork.qnf", "formulas.qnf", "lecture.qnf", "templates.qnf", kRichFile};

// One damaged text: the place of the damage, the damage and the text.
struct Damaged {
    std::size_t at;
    Harm harm;
    std::string text;
};

// The damaged texts of `original` with `harm` at each of `places` (every
// byte value there, for a damage that puts one).
std::vector<Damaged> damagedTexts(const std::string& original, const std::vector<std::size_t>& places, Harm harm) {
    std::vector<Damaged> out;
    for (const std::size_t at : places) {
        switch (harm) {
        case Harm::Replace:
            for (int b = 0; b < 256; ++b) {
                if (static_cast<unsigned char>(original[at]) == b) continue;
                std::string text = original;
                text[at] = static_cast<char>(b);
                out.push_back({at, harm, std::move(text)});
            }
            break;
        case Harm::Insert:
            for (int b = 0; b < 256; ++b) {
                std::string text = original;
                text.insert(text.begin() + std::ptrdiff_t(at), static_cast<char>(b));
                out.push_back({at, harm, std::move(text)});
            }
            break;
        case Harm::Remove: out.push_back({at, harm, std::string(original).erase(at, 1)}); break;
        case Harm::ZeroTail: {
            std::string text = original;
            std::fill(text.begin() + std::ptrdiff_t(at), text.end(), '\0');
            out.push_back({at, harm, std::move(text)});
            break;
        }
        }
    }
    return out;
}

// `count` places spread evenly over the bytes from `from` up to `to`.
std::vector<std::size_t> spreadPlaces(std::size_t from, std::size_t to, std::size_t count) {
    std::vector<std::size_t> places;
    if (to <= from || count == 0) return places;
    // The middle of each of `count` stretches.
    for (std::size_t k = 0; k < count; ++k) places.push_back(from + (to - from) * (2 * k + 1) / (2 * count));
    return places;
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
    std::size_t noNote = 0;      // less came back and the note does not say that part is or may be missing
    std::size_t wrongCount = 0;  // the note's count of what is missing or held is not the truth
    std::size_t falseAlarm = 0;  // the note says part is missing where nothing is
    std::size_t salvageLost = 0; // the salvage held more than the document was given
    std::size_t tied = 0;        // opened, the document is tied to a file whose reading left something out
    std::size_t Untrue() const { return noNote + wrongCount + falseAlarm; }
};

// A note's words for part of the equation passed over, what it held not
// counted: characters or boxes may be missing.
constexpr const char* kMayBeMissing = "may be missing";

// Opens every damaged text of `file` (`asFile` is the file it is written
// to), as File > Open, a drop and a second start do: the document is tied
// to the file only when the reading left nothing out; and reads it into
// `doc` as the recovery reading does (unless `recoveryRoute` is false: the
// note of the opening is held then).  Each note is held against what truly
// came back.  `failures` gets a line for each untrue note, lost
// salvage or tied document (the first few).
Tally tellEveryDamage(CEqDocument& doc, const std::string& file, const std::string& original,
                      const std::vector<Damaged>& texts, const fs::path& asFile, std::vector<std::string>* failures,
                      bool recoveryRoute = true) {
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
    const SalvageJudge salvageJudge = LoadingJudge(scratch);
    CEqDocument opened;
    // The first few failures, two at most of each place.
    std::size_t lastPlace = std::string::npos, atPlace = 0;
    auto fail = [&](const Damaged& d, const std::string& what, const QnfHoldings& back, const std::string& note) {
        atPlace = d.at == lastPlace ? atPlace + 1 : 1;
        lastPlace = d.at;
        if (!failures || failures->size() >= 30 || atPlace > 2) return;
        std::string near = original.substr(d.at >= 24 ? d.at - 24 : 0, std::min<std::size_t>(d.at, 24)) + "<@>" +
                           original.substr(d.at, 24);
        for (char& c : near)
            if (static_cast<unsigned char>(c) < 32) c = ' ';
        const int byte =
            d.harm == Harm::Replace || d.harm == Harm::Insert ? static_cast<unsigned char>(d.text[d.at]) : -1;
        failures->push_back(file + " byte " + std::to_string(d.at) +
                            (byte >= 0 ? std::string(d.harm == Harm::Insert ? " (put before: " : " (made: ") +
                                             std::to_string(byte) + ")"
                                       : std::string()) +
                            " in [" + near + "]: " + what + "; " + std::to_string(back.characters) + " of " +
                            std::to_string(whole.characters) + " characters and " + std::to_string(back.boxes) +
                            " of " + std::to_string(whole.boxes) + " boxes came back; note: " + note);
    };
    // Holds a note (`lost`) against what came back of `d` (`back`);
    // `partial`: the note says only part came back.
    auto judge = [&](const Damaged& d, const QnfHoldings& back, const std::string& lost, bool partial) {
        // What the damaged bytes held themselves: a zeroed tail takes all
        // it held; a byte put in, the part of the bytes it stands between.
        OwnPart mine = own[std::min(d.at, own.size() - 1)];
        if (d.harm == Harm::Insert && d.at > 0) {
            mine.characters = std::max(mine.characters, own[d.at - 1].characters);
            mine.boxes = std::max(mine.boxes, own[d.at - 1].boxes);
        }
        if (d.harm == Harm::ZeroTail) {
            const QnfHoldings before = CountQnfHoldings(original.substr(0, d.at));
            mine.characters = whole.characters - std::min(whole.characters, before.characters);
            mine.boxes = whole.boxes - std::min(whole.boxes, before.boxes);
        }
        const bool cameBackLess =
            back.characters + mine.characters < whole.characters || back.boxes + mine.boxes < whole.boxes;
        const bool saysMissing = lost.find(" missing") != std::string::npos &&
                                 lost.find("Everything the file holds came back") == std::string::npos;
        const bool mayBe = lost.find(kMayBeMissing) != std::string::npos;
        // (A zeroed tail takes all it held by itself: any loss counts.)
        t.less += d.harm == Harm::ZeroTail ? !HoldsAll(back, whole) : cameBackLess;
        // Zero bytes at the end that took work are said, with how many.
        const bool zerosUnsaid = d.harm == Harm::ZeroTail && !HoldsAll(back, whole) &&
                                 !(saysMissing && lost.find("zero bytes") != std::string::npos);
        const std::optional<Claim> characters = claimed(lost, "character", "characters");
        const std::optional<Claim> boxes = claimed(lost, "box", "boxes");
        // A note that says characters or boxes may be missing counts none:
        // it is true whatever came back.
        if ((cameBackLess && !saysMissing) || zerosUnsaid) {
            ++t.noNote;
            fail(d, "no note of what is missing", back, lost);
        } else if (HoldsAll(back, whole) && (partial || (saysMissing && !mayBe) || characters || boxes)) {
            ++t.falseAlarm;
            fail(d, "said missing where nothing is", back, lost);
        } else if (((characters || !mayBe) &&
                    !trueClaim(characters, whole.characters, back.characters, mine.characters)) ||
                   ((boxes || !mayBe) && !trueClaim(boxes, whole.boxes, back.boxes, mine.boxes))) {
            ++t.wrongCount;
            fail(d, "a wrong count", back, lost);
        }
        // Whatever the salvage of the damaged text holds, the document
        // holds as much (tried where a damage takes bytes: the salvage tries
        // the beginnings of a text cut short).
        if (!HoldsAll(back, whole) && (d.harm == Harm::Remove || d.harm == Harm::ZeroTail)) {
            const auto salvaged = SalvageQnf(d.text, salvageJudge, whole, false);
            if (salvaged && HoldsMore(salvaged->back, back)) {
                ++t.salvageLost;
                fail(d,
                     "the salvage held " + std::to_string(salvaged->back.characters) + " characters and " +
                         std::to_string(salvaged->back.boxes) + " boxes",
                     back, lost);
            }
        }
    };
    for (const Damaged& d : texts) {
        ++t.texts;
        // Opened: tied to the file only when its reading left nothing out.
        write_file(asFile, d.text);
        if (opened.OpenFile(asFile)) {
            const QnfHoldings back = TreeHoldings(opened.GetEditor()->m_Root);
            const std::string note = opened.OpenLoadNotes();
            CEqn reader;
            struct Quiet {
                bool was = CEqn::quietMalformed;
                Quiet() { CEqn::quietMalformed = true; }
                ~Quiet() { CEqn::quietMalformed = was; }
            } quiet;
            CEq* read = reader.eq_load(d.text, EQSIZE_FULL);
            const bool leftOut = !read || CEqn::LastLoadLeftOut().Any() || d.text.find('\0') != std::string::npos;
            if (read) eq_dispose_all(read);
            const bool tied = opened.GetCurrentFile() != nullptr || opened.IsSpecified();
            if (tied == opened.OpenedDamaged()) {
                ++t.tied;
                fail(d, "opened damaged, yet tied to the file (or the other way round)", back, note);
            } else if (tied && (leftOut || !HoldsAll(back, CountQnfHoldings(d.text)))) {
                ++t.tied;
                fail(d, "its reading left something out, yet it is tied to the file", back, note);
            } else if (!tied && note.find("is damaged") == std::string::npos) {
                ++t.tied;
                fail(d, "opened untied without saying why", back, note);
            }
            if (!recoveryRoute) judge(d, back, note, note.find("Only part of it could be read") != std::string::npos);
        } else if (!recoveryRoute) {
            ++t.nothing;
        }
        if (!recoveryRoute) continue;
        if (!doc.ReadRecoveryText(d.text, lost, partial)) {
            ++t.nothing;
            continue;
        }
        judge(d, TreeHoldings(doc.GetEditor()->m_Root), lost, partial);
    }
    return t;
}

std::string recoveryFile(const std::string& file) {
    if (file == kRichFile) return EditorWrittenRichText();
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
    std::vector<std::size_t> every;
    for (std::size_t at = content; at < text.size(); ++at) every.push_back(at);
    for (const Harm harm : {Harm::Remove, Harm::ZeroTail}) {
        CEqDocument doc;
        std::vector<std::string> failures;
        const Tally t = tellEveryDamage(doc, "templates", text, damagedTexts(text, every, harm), root / "t.qnf",
                                        &failures);
        for (const std::string& f : failures) ADD_FAILURE() << f;
        EXPECT_GT(t.less, 0u);
        EXPECT_EQ(t.Untrue(), 0u);
        EXPECT_EQ(t.tied, 0u);
    }
}

// The places of a file the table damages: `count` spread evenly over its
// content, and a quarter as many over its head.
std::vector<std::size_t> tablePlaces(const std::string& text, std::size_t count) {
    const std::size_t content = std::min(text.find("\\CONTENT"), text.size());
    std::vector<std::size_t> places = spreadPlaces(0, content, count / 4);
    for (const std::size_t at : spreadPlaces(content, text.size(), count)) places.push_back(at);
    return places;
}

// The damages that put every byte value at a place (256 texts a place) take
// this many places of each file, each place's values in kValueParts parts
// (a test each: value v in part v % kValueParts); those that take bytes
// take kTakingPlaces places, in kTakingParts parts.
constexpr std::size_t kEveryBytePlaces = 2;
constexpr int kValueParts = 6;
constexpr std::size_t kTakingPlaces = 120;
constexpr int kTakingParts = 3;

constexpr Damage kEveryByteDamages[] = {kDamages[0], kDamages[1]};
constexpr Damage kTakingDamages[] = {kDamages[2], kDamages[3]};

class RecoveryDamageTest : public DocumentTest,
                           public ::testing::WithParamInterface<std::tuple<const char*, Damage, int>> {};

// Whatever one-byte damage a file the editor wrote takes, at places spread
// over it (every byte value at each): the note says what is missing,
// counted right, or that part of it may be, never that something is missing
// where nothing is; opened, the document is tied to the file only when its
// reading left nothing out.  (Every byte value at a place is opened; the
// damages that take bytes are read as recovery files too.)
TEST_P(RecoveryDamageTest, EveryOneByteDamageIsToldTruthfullyAndNeverTiedToTheFile) {
    const auto& [file, damage, part] = GetParam();
    const std::string original = recoveryFile(file);
    const bool everyByte = damage.harm == Harm::Replace || damage.harm == Harm::Insert;
    std::vector<Damaged> texts;
    if (everyByte) {
        // This part's place, and its values.
        const std::vector<std::size_t> places = tablePlaces(original, kEveryBytePlaces);
        ASSERT_LT(std::size_t(part / kValueParts), places.size());
        for (Damaged& d : damagedTexts(original, {places[std::size_t(part / kValueParts)]}, damage.harm)) {
            const unsigned char value = static_cast<unsigned char>(d.text[d.at]);
            if (value % kValueParts == part % kValueParts) texts.push_back(std::move(d));
        }
    } else {
        const std::vector<std::size_t> all = tablePlaces(original, kTakingPlaces);
        std::vector<std::size_t> places;
        for (std::size_t k = std::size_t(part); k < all.size(); k += kTakingParts) places.push_back(all[k]);
        texts = damagedTexts(original, places, damage.harm);
    }
    CEqDocument doc;
    std::vector<std::string> failures;
    const Tally t = tellEveryDamage(doc, file, original, texts, root / "damaged.qnf", &failures, !everyByte);
    for (const std::string& f : failures) ADD_FAILURE() << f;
    std::printf("%zu damaged texts, %zu with less back, %zu with nothing back\n", t.texts, t.less, t.nothing);
    EXPECT_GT(t.texts, 0u);
    EXPECT_EQ(t.noNote, 0u);
    EXPECT_EQ(t.wrongCount, 0u);
    EXPECT_EQ(t.falseAlarm, 0u);
    EXPECT_EQ(t.salvageLost, 0u);
    EXPECT_EQ(t.tied, 0u);
}

std::string damageTestName(const ::testing::TestParamInfo<std::tuple<const char*, Damage, int>>& info) {
    const std::string file = std::get<0>(info.param);
    return file.substr(0, file.find('.')) + "_" + std::get<1>(info.param).name + "_part" +
           std::to_string(std::get<2>(info.param) + 1);
}

INSTANTIATE_TEST_SUITE_P(EveryByte, RecoveryDamageTest,
                         ::testing::Combine(::testing::ValuesIn(kRecoveryFiles), ::testing::ValuesIn(kEveryByteDamages),
                                            ::testing::Range(0, int(kEveryBytePlaces) * kValueParts)),
                         damageTestName);
INSTANTIATE_TEST_SUITE_P(Taking, RecoveryDamageTest,
                         ::testing::Combine(::testing::ValuesIn(kRecoveryFiles), ::testing::ValuesIn(kTakingDamages),
                                            ::testing::Range(0, kTakingParts)),
                         damageTestName);

} // namespace
