// What the editor's batch run reads and writes for each source: the source
// is read as File > Open reads it, with the user's import options, and each
// converted QNF file names its own source, window place and style set, not
// the front window's or the main toolbar's.
#include "tests/QtTestApp.h"
#include "tests/ScopedEnv.h"
#include "tests/ui_batch/BatchUiFixture.h"

#include "../qnfreaders/QnfReaderTestUtil.h"
#include "app/CEqApp.h"
#include "app/CPref.h"
#include "batch/BatchConvert.h"
#include "batch/FileKinds.h"
#include "document/CEqDocument.h"
#include "document/CFileInspector.h"
#include "editor/CEqEdit.h"
#include "export/EmbeddedQnf.h"
#include "export/FileFormats.h"
#include "main/Compose.h"
#include "model/CEqn.h"
#include "model/ModelHooks.h"
#include "platform/framework/LWindow.h"
#include "svg/SvgExport.h"
#include "ui/BatchSave.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;
using namespace qn::batch;

namespace {

std::string sourceText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string contentPart(const std::string& qnf) {
    const size_t at = qnf.find("\\CONTENT");
    return at == std::string::npos ? std::string() : qnf.substr(at);
}

class BatchSources : public BatchUiTest {
protected:
    void SetUp() override {
        StartIn("batchsrc", {"out"});
        app = std::make_unique<CEqApp>(dir);
        CPref::GetDefault()->FactorySettings();
        // What the front window and the main toolbar would give.
        saved = qn_model::hooks();
        qn_model::hooks().frontWindowTitle = []() -> std::optional<std::string> { return "Front Window"; };
        qn_model::hooks().frontWindowFrame = []() -> std::optional<qn_model::ModelHooks::Frame> {
            return qn_model::ModelHooks::Frame{11, 22, 333, 444};
        };
        qn_model::hooks().styleSetName = [] { return std::string("Default Style Set"); };
    }
    void TearDown() override {
        qn_model::hooks() = saved;
        CloseApp();
        RemoveFolder();
    }
    // Converts one source into a QNF file; its text.
    std::string convert(const fs::path& src, uint32_t kind, StyleSetChoice styleSet = StyleSetChoice::kNone,
                        const std::string& styleSetName = {}) {
        ConvertParam p;
        p.saveType = kQNFF;
        p.styleSet = styleSet;
        p.styleSetName = styleSetName;
        p.readInput = DocumentInputReader();
        p.writeOutput = DocumentOutputWriter(BatchStyleSettings(styleSet, styleSetName));
        const std::string name = src.stem().string() + "-" + std::to_string(++made) + ".qnf";
        int16_t error = 0;
        std::string why;
        EXPECT_TRUE(BatchConvert::ConvertFile(p, src.string(), kind, (dir / "out").string(), name, error, &why))
            << src << ": " << why;
        return sourceText(dir / "out" / name);
    }
    // The content File > Open gives the same file, saved and loaded once
    // more as the batch run's writer does.
    static std::string opened(const fs::path& src) {
        CEqDocument doc(nullptr, &src);
        CEqDocument again;
        if (!again.LoadQnfText(doc.GetEditor()->eq_save_all_text())) return {};
        return contentPart(again.MakeFileData(doc_types::kQNFF).value_or(std::string()));
    }
    qn_model::ModelHooks saved;
    int made = 0;
};

TEST_F(BatchSources, SourcesAreReadAsOpenReadsThemWithTheUsersOptions) {
    ImportExportOption& o = CPref::GetDefault()->options;
    struct Row {
        const char* name;
        const char* file;
        const char* text;
        uint32_t kind;
        std::function<void()> option;
    };
    const Row rows[] = {
        {"AsciiMath with the asterisk kept", "times.txt", "a*b", kAMAT, [&] { o.asciiMathOmitAsterisk = 0; }},
        {"AsciiMath with the asterisk omitted", "times.txt", "a*b", kAMAT, [&] { o.asciiMathOmitAsterisk = 1; }},
        {"LaTeX", "frac.tex", "$\\frac{a}{b}$", kLTeX, [] {}},
        {"MathML", "sum.xml", "<math><mi>x</mi><mo>+</mo><mn>1</mn></math>", kMML, [] {}},
    };
    std::string kept, omitted;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.option();
        const fs::path src = dir / r.file;
        std::ofstream(src) << r.text;
        const std::string out = contentPart(convert(src, r.kind));
        EXPECT_FALSE(out.empty());
        EXPECT_EQ(out, opened(src));
        if (r.kind == kAMAT) (o.asciiMathOmitAsterisk ? omitted : kept) = out;
    }
    EXPECT_NE(kept, omitted) << "the option reaches the batch run";
}

// Every output format of the batch converter is written by the document's
// writer, the one writer of every format: each output begins as its format
// does and is named with the table's extension; the pictures carry the QNF
// text back.
TEST_F(BatchSources, EveryOutputFormatIsWrittenByTheDocument) {
    struct Row {
        uint32_t type;
        const char* magic; // the first bytes of the output
        bool carriesQnf;
    };
    const Row rows[] = {
        {kQNFF, "\\INFORMATION", false},
        {kPNGf, "\x89PNG", true},
        {kGIFf, "GIF8", true},
        {kJPEG, "\xFF\xD8", true},
        {kTIFF, "", false},
        {kEPSF, "%!PS-Adobe", true},
        {kPDF, "%PDF", false},
        {kPICT, "", true},
        {kMML, "<", false},
        {kLTeX, "", false},
        {kAMTX, "", false},
        {kWIKI, "", false},
        {kTEXT, "$$", false},
        {kAMAT, "", false},
        {kSPCH, "", false},
        {kSVG, "<", false},
    };
    const fs::path src = dir / "frac.tex";
    std::ofstream(src) << "$\\frac{a}{b}$";
    for (const Row& r : rows) {
        SCOPED_TRACE(FourCharText(r.type));
        ConvertParam p;
        p.saveType = r.type;
        p.readInput = DocumentInputReader();
        p.writeOutput = DocumentOutputWriter(std::nullopt);
        const std::string name = "frac-" + std::to_string(++made) + file_formats::WrittenExtension(r.type, true);
        int16_t error = 0;
        std::string why;
        ASSERT_TRUE(BatchConvert::ConvertFile(p, src.string(), kLTeX, (dir / "out").string(), name, error, &why))
            << why;
        const std::string bytes = sourceText(dir / "out" / name);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.rfind(r.magic, 0), 0u);
        if (r.carriesQnf) {
            EXPECT_TRUE(qn::exporter::qnf_from_picture_bytes(bytes).has_value());
        }
        if (r.type == kSVG) {
            EXPECT_TRUE(qnf_from_svg(bytes).has_value());
        }
    }
}

TEST_F(BatchSources, EachConvertedFileCarriesItsOwnInformation) {
    const fs::path src = dir / "own.qnf";
    const std::string body = qnftest::Doc("\\B{\\C(x)}");
    std::string qnf = body;
    // The source names a window place and a style set of its own.
    const size_t info = qnf.find("\\VERSION");
    ASSERT_NE(info, std::string::npos);
    qnf.insert(info, "\\WINLOC(50,60,250,460)\r");
    const size_t setting = qnf.find("\\SETTING\r{\r");
    ASSERT_NE(setting, std::string::npos);
    qnf.insert(setting + 11, "\\SSNAME(Mine, mostly)\r");
    std::ofstream(src, std::ios::binary) << qnf;

    const std::string out = convert(src, kQNFF);
    EXPECT_NE(out.find("\\TITLE(own.qnf)"), std::string::npos) << out.substr(0, 300);
    EXPECT_NE(out.find("\\WINLOC(50,60,250,460)"), std::string::npos) << out.substr(0, 300);
    EXPECT_NE(out.find("\\SSNAME(Mine\\, mostly)"), std::string::npos) << out.substr(out.find("\\SETTING"), 80);
    EXPECT_EQ(out.find("Front Window"), std::string::npos);
    EXPECT_EQ(out.find("11,22"), std::string::npos);
    EXPECT_EQ(out.find("Default Style Set"), std::string::npos);
    // A style set applied: the output names it.
    const std::string styled = convert(src, kQNFF, StyleSetChoice::kFactory);
    EXPECT_NE(styled.find("\\SSNAME(Factory Style Set)"), std::string::npos);
    // A converted text carries what its conversion gave, never the front window's.
    const fs::path tex = dir / "plain.tex";
    std::ofstream(tex) << "$x$";
    const std::string converted = convert(tex, kLTeX);
    EXPECT_NE(converted.find("\\TITLE(plain.tex)"), std::string::npos) << converted.substr(0, 300);
    EXPECT_EQ(converted.find("11,22"), std::string::npos);
    EXPECT_EQ(converted.find("Default Style Set"), std::string::npos);
}

// What the read of a source left out (a damaged template, a character no
// equation holds) and what its conversion could not write as it is (a double
// middle bar, which AsciiMath has no notation for) go into the log under the
// file's line, one note a line, as Save As shows them; the rest is
// converted, and a file read and converted whole has no note.
TEST_F(BatchSources, WhatTheReadOrTheConversionLeftOutIsLogged) {
    const auto qnf = [](const std::string& content) {
        return "\\INFORMATION\r{\r\\VER(9.33)\r}\r\\CONTENT\r{\r\\B{\\C(a)" + content + "\\C(b)}\r}\r";
    };
    const struct {
        const char* name;
        uint32_t saveType;
        const char* content;
        std::vector<std::string> notes;
    } cases[] = {
        {"damaged",
         kQNFF,
         "\\u(128512)\\T(11){\\B{\\C(x)}\\V(0)}",
         {"\n   Note: A character that an equation cannot hold was put in as '?' : U+1F600",
          "\n   Note: A template (kind 11) is incomplete"}},
        {"bars", kAMAT, "\\T(5){\\B{\\C(p)}\\B{\\C(q)}\\V(24)}", {"\n   Note: The Equation was not converted : mid"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path in = dir / c.name;
        fs::create_directories(in);
        {
            std::ofstream(in / (std::string(c.name) + ".qnf"), std::ios::binary) << qnf(c.content);
            std::ofstream(in / "whole.qnf", std::ios::binary) << qnf("\\C(x)");
        }
        ConvertParam p;
        p.saveType = c.saveType;
        p.useLocation = true;
        p.locationPath = (in / "out").string();
        p.readInput = DocumentInputReader();
        p.writeOutput = DocumentOutputWriter(std::nullopt);
        std::string logText(8192, 0);
        std::FILE* log = fmemopen(logText.data(), logText.size(), "w");
        ASSERT_NE(log, nullptr);
        p.logFile = log;
        BatchConvert run;
        run.CollectItem((in / (std::string(c.name) + ".qnf")).string());
        run.CollectItem((in / "whole.qnf").string());
        EXPECT_EQ(run.DoConvert(p).converted, 2);
        std::fclose(log);
        logText.resize(std::strlen(logText.c_str()));
        const size_t first = logText.find(std::string(c.name) + ".qnf\n"), whole = logText.find("whole.qnf\n");
        ASSERT_NE(first, std::string::npos) << logText;
        ASSERT_NE(whole, std::string::npos) << logText;
        const std::string firstPart = logText.substr(first, whole - first);
        for (const std::string& note : c.notes) EXPECT_NE(firstPart.find(note), std::string::npos) << logText;
        EXPECT_EQ(logText.find("Note:", whole), std::string::npos) << logText;
    }
}

} // namespace
