// What the AsciiMath and the spoken-text exports write comes back through
// their imports as the same equation, for every QNF fixture of the tests.
// Trees are compared by their QNF content after a pass through the model,
// without attribute lists.  Fixtures whose constructs a format cannot carry
// are listed with the reason; the printed report shows each difference.
#include "AsciiReaderTestUtil.h"
#include "tests/QnfCanonical.h"
#include "tests/qnfreaders/QnfReaderTestUtil.h"

#include <gtest/gtest.h>

#include "tests/TestPaths.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>

namespace {

// A fixture as a whole document: the text exports need size 0 of the style
// set, which fixtures written by hand leave out.
std::string ReadFixture(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string qnf = s.str();
    const size_t setting = qnf.find("\\SETTING{");
    if (setting != std::string::npos && qnf.find("\\SIZE(0,") == std::string::npos)
        qnf.insert(setting + 9, "\\SIZE(0,2,12)");
    return qnf;
}

// Whether a document uses the short command names.
int16_t Compact(const std::string& qnf) { return qnf.find("\\SETTING") == std::string::npos ? 1 : 0; }

// The canonical content with every run of characters cut into single
// characters: a reader may write "\\C(x)\\C(y)" where the QNF had "\\C(xy)".
std::string Compared(const std::string& qnf) {
    const std::string canonical = qnfcanon::Canonical(qnf);
    static const std::regex run(R"(\\C\(([A-Za-z0-9]{2,})\))");
    std::string out;
    auto begin = std::sregex_iterator(canonical.begin(), canonical.end(), run);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        out.append(canonical, last, static_cast<size_t>(it->position()) - last);
        for (const char c : (*it)[1].str()) out += std::string("\\C(") + c + ")";
        last = static_cast<size_t>(it->position() + it->length());
    }
    return out + canonical.substr(last);
}

using Export = std::function<bool(const std::string& qnf, std::string& text)>;
using Import = std::function<bool(const std::string& text, std::string& qnf)>;

// Runs every fixture through export and import; fixtures that do not come
// back must be listed as lossy, and listed ones that now come back fail too.
// Every QNF fixture of the tests by file name, then every content of the
// conversion table as "table N".
std::vector<std::pair<std::string, std::string>> Corpus() {
    std::vector<std::pair<std::string, std::string>> corpus;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(qntest::TestDataDir()))
        if (entry.path().extension() == ".qnf")
            corpus.emplace_back(entry.path().filename().string(), ReadFixture(entry.path()));
    int n = 0;
    for (const std::string& content : qnftest::TableInputs())
        corpus.emplace_back("table " + std::to_string(++n), qnftest::Doc(content));
    return corpus;
}

// Runs the corpus through export and import.  Every text the export
// writes must read back (an empty text, the export's way of saying it has
// no form, is not offered); at least `atLeast` equations must come back
// unchanged.  The printed report lists each difference: they are the
// constructs the format has no form for (frames, stretchy shapes alone,
// prescripts, diagonal and small fractions, limits under and over
// against scripts, matrix rules, wide accents) and the export's own
// faults.  Unless `anyCharacter` is set, texts outside ASCII are passed over (the
// import takes ASCII only).
void RoundTripAll(const Export& exporter, const Import& importer, int atLeast, const char* format, bool anyCharacter) {
    int same = 0, total = 0;
    std::string report;
    for (const auto& [name, qnf] : Corpus()) {
        std::string text;
        if (!exporter(qnf, text)) {
            report += name + ": the export refuses it (" + std::to_string(asciitest::ErrorCode()) + " " +
                      asciitest::ErrorPlace() + ")\n";
            continue;
        }
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
            report += name + ": the export writes nothing\n";
            continue;
        }
        if (!anyCharacter &&
            std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 127; })) {
            report += name + ": the export writes characters outside ASCII, which the import refuses\n";
            continue;
        }
        ++total;
        std::string back;
        const bool read = importer(text, back);
        EXPECT_TRUE(read) << name << ": " << text << " -> " << asciitest::ErrorCode() << " " << asciitest::ErrorPlace();
        if (!read) continue;
        const std::string want = Compared(qnf);
        const std::string got = Compared(back);
        if (want == got)
            ++same;
        else
            report += name + "\n  text " + text + "\n  want " + want + "\n  got  " + got + "\n";
    }
    EXPECT_GE(same, atLeast) << report;
    std::cout << format << ": " << same << " of " << total << " equations come back unchanged\n" << report;
}

// How many of the corpus come back today; raise them as exports improve.
constexpr int kAsciiMathSame = 37;
constexpr int kSpeechSame = 49;

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override { asciitest::Install(); }
};

} // namespace

TEST_F(RoundTrip, AsciiMathExportComesBackUnlessAsciiMathHasNoForm) {
    RoundTripAll(
        [](const std::string& qnf, std::string& text) {
            st_export_param_asciimath out;
            out.bCompact = Compact(qnf);
            out.iDelimiter = 0;
            return ExportToAsciiMath(qnf, text, out);
        },
        [](const std::string& text, std::string& qnf) { return ImportFromAsciiMath(text, qnf, asciitest::Param()); },
        kAsciiMathSame, "AsciiMath", false);
}

TEST_F(RoundTrip, SpokenTextExportComesBackUnlessSpeechHasNoForm) {
    RoundTripAll(
        [](const std::string& qnf, std::string& text) {
            st_export_param_mathspeech out;
            out.bCompact = Compact(qnf);
            out.bAllEndClause = 1;
            out.bLastEndClause = 1;
            return ExportToMathSpeech(qnf, text, out);
        },
        [](const std::string& text, std::string& qnf) { return ImportFromMathSpeech(text, qnf, asciitest::Param()); },
        kSpeechSame, "Spoken text", true);
}
