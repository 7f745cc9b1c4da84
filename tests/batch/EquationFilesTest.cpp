// The batch library's reader of one equation: every format of the file-format
// table is read as its row's reader says, or refused in words.
#include "BatchTestSupport.h"

#include "batch/EquationFiles.h"
#include "export/FileFormats.h"

#include "../qnfreaders/QnfReaderTestUtil.h"
#include "tests/TableSamples.h"

#include <map>

using namespace batchtest;
using namespace qn::batch;

namespace {

TEST(EquationFiles, EveryTextFormatIsReadAsItsRowSays) {
    using file_formats::Reader;
    // One equation, x + 1, as each text reader takes it; the rows of a reader
    // not listed here (pictures, clippings, Word documents, formats only
    // written) are given the QNF text and must refuse it.
    const std::map<Reader, std::string> samples = {
        {Reader::Qnf, qnftest::Doc("\\B{\\C(x+1)}")},
        {Reader::MathML, "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi><mo>+</mo><mn>1</mn></math>"},
        {Reader::TeX, "x+1"},
        {Reader::AsciiMath, "x+1"},
        {Reader::Speech, "x plus 1"},
    };
    const std::map<Reader, bool> refused = {
        {Reader::None, true}, {Reader::QnClip, true}, {Reader::Wmf, true}, {Reader::Word, true},
    };
    ScratchDir dir;
    for (const file_formats::FileFormat& f : file_formats::All()) {
        const auto sample = samples.find(f.reader);
        if (sample == samples.end() && !refused.count(f.reader)) continue;
        SCOPED_TRACE(std::string(f.name));
        const fs::path file = dir.path() / "eq";
        WriteBytes(file, sample != samples.end() ? sample->second : samples.at(Reader::Qnf));
        std::string qnf, why;
        const bool read = ReadEquationFile(file.string(), f.type, qnf, why);
        if (sample != samples.end()) {
            EXPECT_TRUE(read) << why;
            EXPECT_NE(qnf.find('x'), std::string::npos) << qnf;
            EXPECT_NE(qnf.find('1'), std::string::npos) << qnf;
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(why, "holds no equation that can be read");
        }
    }
}

// A table of 40 rows, more than a matrix holds, read from each text format
// as the batch reads it: every cell comes in, as pieces of at most 32 rows in
// one matrix.
TEST(EquationFiles, ATableLargerThanAMatrixKeepsEveryCell) {
    using file_formats::Reader;
    constexpr int kRows = 40;
    using tablesample::Mark;
    const std::string mathml = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" +
                               tablesample::MathMLTable(kRows, 2) + "</math>";
    const std::map<Reader, std::string> samples = {
        {Reader::MathML, mathml},
        {Reader::TeX, tablesample::LatexTable("$\\begin{pmatrix}", "\\end{pmatrix}$", kRows, 2)},
        {Reader::AsciiMath, tablesample::AsciiMathTable(kRows, 2)},
        {Reader::Speech, tablesample::SpokenTable(kRows, 2)},
    };
    for (const auto& [reader, text] : samples) {
        const file_formats::FileFormat* format = nullptr;
        for (const file_formats::FileFormat& f : file_formats::All())
            if (f.reader == reader && !format) format = &f;
        ASSERT_NE(format, nullptr);
        SCOPED_TRACE(std::string(format->name));
        std::string qnf, why;
        ASSERT_TRUE(ReadEquationText(text, format->type, qnf, why)) << why;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < 2; ++c) EXPECT_NE(qnf.find(Mark(r, c)), std::string::npos) << r << "," << c;
        EXPECT_NE(qnf.find("(47,2,1,"), std::string::npos) << "two pieces, one under the other";
        EXPECT_NE(qnf.find("(47,32,2,"), std::string::npos);
        EXPECT_NE(qnf.find("(47,8,2,"), std::string::npos);
    }
}

} // namespace
