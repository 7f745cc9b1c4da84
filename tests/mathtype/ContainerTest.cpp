// Finding MTEF in its containers: MathType's text form, PICT, Windows
// metafiles, "Equation Native" streams and bare MTEF; the header and the
// version dispatch.
#include "MathMLConvert/mathtype/CMlMathType.h"
#include "MathMLConvert/mathtype/MtefNames.h"
#include "tests/mathtype/MathTypeTestUtil.h"

#include <gtest/gtest.h>

using namespace mtefgen;
using mttest::Import;

namespace {

Bytes Sample() {
    Mtef5 m;
    m.Header().Line().Var("x").Tmpl(28, 0).NullLine().Line().Char(kNumber, '2').End().End().Char(kText, '+');
    m.Tmpl(11, 0).Slot('a').Slot('b').End().End().End();
    return m.Data();
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The MTEF bytes the reader extracts, or the error as "ERR code place".
std::string Extract(const Bytes& bytes, std::vector<uint8_t>* out = nullptr) {
    CMlSingleton<CMlError>::GetInstance()->ResetError();
    CMlMathType reader(mttest::Param());
    if (!reader.ExtractMTEF(bytes.data(), bytes.size()))
        return "ERR " + std::to_string(mttest::ErrorCode()) + " " + mttest::ErrorPlace();
    if (out) *out = reader.GetExtracted();
    return "format " + std::to_string(reader.GetFormat());
}

} // namespace

TEST(MathTypeContainer, EveryFormGivesTheSameEquation) {
    mttest::Install();
    const Bytes mtef = Sample();
    const std::string bare = Import(mtef);
    ASSERT_EQ(bare.rfind("\\B{", 0), 0u) << bare;
    struct Form {
        const char* name;
        Bytes bytes;
        int format;
    };
    Bytes pictFar = Pict(mtef, false);
    const Form forms[] = {
        {"bare", mtef, mtef::kFormatBare},
        {"text form", Text(TextForm(mtef)), mtef::kFormatText},
        {"text form with @", Text(TextForm(mtef, "MathType@MTEF@5@5@+=")), mtef::kFormatText},
        {"PICT with file header", Pict(mtef, true), mtef::kFormatPict},
        {"PICT without file header", Pict(mtef, false), mtef::kFormatPict},
        {"PICT without checksum test", Pict(mtef, true, false), mtef::kFormatPict},
        {"placeable metafile", Wmf(mtef, true, 1), mtef::kFormatPlaceable},
        {"standard metafile, second form", Wmf(mtef, false, 2), mtef::kFormatMetafile},
        {"Equation Native", OleNative(mtef), mtef::kFormatOle},
    };
    for (const Form& form : forms) {
        EXPECT_EQ(Import(form.bytes), bare) << form.name;
        Bytes extracted;
        EXPECT_EQ(Extract(form.bytes, &extracted), "format " + std::to_string(form.format)) << form.name;
        EXPECT_EQ(extracted.size() >= mtef.size() && std::equal(mtef.begin(), mtef.end(), extracted.begin()), true)
            << form.name;
    }
}

TEST(MathTypeContainer, TextForm) {
    mttest::Install();
    std::vector<uint8_t> out;
    // Characters outside the alphabet are skipped; "aaaa" is three zero bytes
    // and a last group of one character still gives three bytes.
    EXPECT_EQ(Extract(Text("xx MathType!MTEF!2!1!+-\r\naa .a@a\nb!rest"), &out), "format 1");
    EXPECT_EQ(out, (Bytes{0, 0, 0, 1, 0, 0}));
    // The MathML annotation form: "@" reads as "!" and "=" as "-".
    EXPECT_EQ(Extract(Text("<annotation encoding='MathType-MTEF'>MathType@MTEF@5@5@+=aaaab@</annotation>\n"), &out),
              "format 1");
    EXPECT_EQ(out, (Bytes{0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(Extract(Text("MathType!MTEF!2!1!+-\r\naaaa\r\nbbbb\r\n")), "ERR 14 CMlMathType::ReadEncoded");
    // The text test comes first: a marker wins over a PICT-looking size.
    Bytes pictLike = Text("MathType!MTEF!2!1!+-\r\naaaa!");
    pictLike.insert(pictLike.begin(), {0, static_cast<uint8_t>(pictLike.size() + 2)});
    EXPECT_EQ(Extract(pictLike), "format 1");
}

TEST(MathTypeContainer, Faults) {
    mttest::Install();
    const Bytes mtef = Sample();
    EXPECT_EQ(Import(Bytes{}), "ERR 13 CMlMathType::ExtractMTData");
    // Later MathType releases write product version 7: recognised by the
    // MTEF version byte.
    Bytes seven = mtef;
    seven[3] = 7;
    EXPECT_EQ(Import(seven), Import(mtef));
    // A picture with its file header is searched after the header.
    Bytes early = Pict(mtef, false);
    Bytes withHeader(512, 0);
    for (size_t i = 0; i < early.size() && i < 512; ++i) withHeader[i] = early[i];
    withHeader.push_back(static_cast<uint8_t>((withHeader.size() - 510) >> 8));
    withHeader.push_back(static_cast<uint8_t>((withHeader.size() - 511) & 0xFF));
    EXPECT_EQ(Import(withHeader), "ERR 14 CMlMathType::ReadPICT");
    // A wrong checksum with the test asked for; a negative length; a length
    // beyond the data.
    Bytes badSum = Pict(mtef, true);
    badSum[512 + 10 + 8] ^= 0x40;
    EXPECT_EQ(Import(badSum), "ERR 14 CMlMathType::ReadPICT");
    Bytes negative = Pict(mtef, false);
    negative[10 + 6] = 0xFF;
    EXPECT_EQ(Import(negative), "ERR 14 CMlMathType::ReadPICT");
    Bytes beyond = Pict(mtef, false);
    beyond[10 + 6] = 0x7F;
    EXPECT_EQ(Import(beyond), "ERR 14 CMlMathType::ReadPICT");
    // A metafile record of two words or less, and an MTEF length longer than
    // its record.
    Bytes smallRecord = Wmf(mtef, false);
    smallRecord[18] = 2;
    EXPECT_EQ(Import(smallRecord), "ERR 14 CMlMathType::ReadWMF");
    Bytes longMtef = Wmf(mtef, false);
    const size_t second = 18 + 14;
    longMtef[second + 6 + 14] = 0xFF;
    longMtef[second + 6 + 15] = 0x7F;
    EXPECT_EQ(Import(longMtef), "ERR 14 CMlMathType::ReadWMF");
    Bytes hugeRecord = Wmf(mtef, false);
    hugeRecord[18 + 3] = 0x7F;
    EXPECT_EQ(Import(hugeRecord), "ERR 14 CMlMathType::ReadWMF");
    // A placeable header with a wrong checksum is not a placeable metafile.
    Bytes badPlaceable = Wmf(mtef, true);
    badPlaceable[20] ^= 1;
    EXPECT_EQ(Import(badPlaceable), "ERR 13 CMlMathType::ExtractMTData");
    // Versions the reader does not know.
    for (int version : {0, 7, 200}) {
        Bytes bad = mtef;
        bad[0] = static_cast<uint8_t>(version);
        EXPECT_EQ(Import(Text(TextForm(bad))), "ERR 16 CMlMathType::Read_mt version : " + std::to_string(version));
    }
    // MTEF shorter than its header; an application key without its end.
    EXPECT_EQ(Import(Bytes{5, 1, 0, 6, 0, 'D', 'S'}), "ERR 15 CMlMathType::Read_v5_header");
    // The target must be a known release.
    EXPECT_EQ(Import(mtef, mttest::Param(1, 100)), "ERR 7 CMlMathType::Read_mt SetVersionNumber");
}

TEST(MathTypeContainer, HeaderFields) {
    mttest::Install();
    // An empty application key: the records start at offset 7.
    Mtef5 m;
    m.Raw({5, 0, 0, 5, 0, 0, 0}).Line().Var("k").End().End();
    EXPECT_EQ(Import(m.Data()), "\\B{\\C[,,,,,,12,4,,1](k)}");
    // A variation written with the two-byte form and an unsigned high byte.
    Mtef5 wide;
    wide.Header().Line().Raw({3, 0, 9, 0xFF, 0xFF, 0}).Slot('a').Char(kText, '(').Char(kText, ')').End().End().End();
    EXPECT_EQ(Import(wide.Data()), "ERR 15 CMlMathType::Read_v5_templ_interval");
}
