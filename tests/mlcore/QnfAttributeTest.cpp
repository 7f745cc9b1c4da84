/*
 * Compares the exact attribute text that elements write for QNF with expected strings. Each leaf
 * is given an attribute record, or has one passed in, and is then asked for its text under a
 * target of platform and version. The result is either empty or a bracketed list of ten
 * comma-separated fields, in which a field with nothing to say stays blank but keeps its comma.
 * SetAttribute replaces the leaf's record, so the expectations depend on the order of the calls.
 */
#include "MlTestElements.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

st_import_param target(int16_t platform, int16_t version) {
    st_import_param p{};
    p.iPlatform = platform;
    p.iVersion = version;
    return p;
}

// With seven values the last two, 5 and -10, fill the first two fields of the leaf form. The
// template form leaves those blank, and GenerateQnfTemplateAttribute writes them instead, here for
// platform 1 but not for platform 0.
TEST(MlQnfAttribute, WorkedExamples) {
    const st_import_param mac = target(1, 933);
    FakeLeaf e(ML_TYPE_CHARACTER, "x");
    e.SetAttribute(MakeAttribute(2, 1, 12, 4, 3));
    EXPECT_EQ(e.GenerateQnfAttribute(mac, ML_QNF_ATTR_LEAF, true), "[,,,2,,1,12,4,3,1]");
    e.SetAttribute(MakeAttribute(2, 1, 12, 4, 3, 5, -10));
    EXPECT_EQ(e.GenerateQnfAttribute(mac, ML_QNF_ATTR_LEAF, true), "[5,-10,,2,,1,12,4,3,1]");
    EXPECT_EQ(e.GenerateQnfAttribute(mac, ML_QNF_ATTR_TEMPLATE, true), "[,,,2,,1,12,4,3,1]");
    EXPECT_EQ(e.GenerateQnfTemplateAttribute(mac), "[5,-10,,2,,,,,3,]");
    EXPECT_EQ(e.GenerateQnfTemplateAttribute(target(0, 933)), "");

    FakeLeaf bare(ML_TYPE_CHARACTER, "x");
    EXPECT_EQ(bare.GenerateQnfAttribute(mac, ML_QNF_ATTR_LEAF, true), "");
    // Without a record, version 560 on platform 1 still gets the closing 1, so nine blanks precede
    // it; by 570 the whole text is dropped.
    EXPECT_EQ(bare.GenerateQnfAttribute(target(1, 560), ML_QNF_ATTR_LEAF, true), "[,,,,,,,,,1]");
    EXPECT_EQ(bare.GenerateQnfAttribute(target(1, 570), ML_QNF_ATTR_LEAF, true), "");
    EXPECT_EQ(bare.GenerateQnfAttribute(target(0, 350), ML_QNF_ATTR_LEAF, true), "");
}

TEST(MlQnfAttribute, FieldRules) {
    const st_import_param mac = target(1, 933);
    FakeLeaf e(ML_TYPE_CHARACTER, "x");
    // When the first two values are both -1 the result is empty, even though a size of 14 and a
    // colour of 1 are set.
    e.SetAttribute(MakeAttribute(-1, -1, 14, 1, 0));
    EXPECT_EQ(e.GenerateQnfAttribute(mac, 0, true), "") << "nothing to say, size not looked at";
    // Style 33 suppresses the face: the same face value 2 is written as the sixth field once the
    // style is 2.
    e.SetAttribute(MakeAttribute(33, 2, -1, -1, 0));
    EXPECT_EQ(e.GenerateQnfAttribute(mac, 0, true), "[,,,33,,,,,,1]");
    e.SetAttribute(MakeAttribute(2, 2, -1, -1, 0));
    EXPECT_EQ(e.GenerateQnfAttribute(mac, 0, true), "[,,,2,,2,,,,1]");
    e.SetAttribute(MakeAttribute(2, 2, 10.5, 2, 0));
    EXPECT_EQ(e.GenerateQnfAttribute(mac, 0, false), "[,,,2,,2,,2,,1]");
    EXPECT_EQ(e.GenerateQnfAttribute(target(0, 933), 0, true), "[,,,2,,2,10.5,2,,]");
    // An infinite size has no usable number, so its field stays blank while the colour after it is
    // still written.
    e.SetAttribute(MakeAttribute(2, 2, std::numeric_limits<double>::infinity(), 2, 0));
    EXPECT_EQ(e.GenerateQnfAttribute(target(0, 933), 0, true), "[,,,2,,2,,2,,]");

    const struct {
        int16_t platform, version;
        const char* expected;
    } gates[] = {
        {0, 369, "[,,,2,,,,,,]"},   {0, 370, "[7,,,2,,,,,,]"}, {1, 569, "[,,,2,,,,,,1]"},
        {1, 570, "[7,,,2,,,,,,1]"}, {2, 933, "[,,,2,,,,,,]"},
    };
    // The leading 7 appears from version 370 on platform 0 and from 570 on platform 1, while
    // platform 2 omits it even at 933. The second value is 0 and stays blank throughout.
    e.SetAttribute(MakeAttribute(2, -1, -1, -1, 0, 7, 0));
    for (const auto& g : gates)
        EXPECT_EQ(e.GenerateQnfAttribute(target(g.platform, g.version), 0, true), g.expected)
            << g.platform << " " << g.version;
}

// A record passed as an argument is written literally, so -1 and 0 appear where a leaf's own
// record would give blanks. Passing false as the last argument still blanks the size field alone.
TEST(MlQnfAttribute, GivenRecordWritesSizeFaceAndColourWhateverTheirValues) {
    FakeLeaf e(ML_TYPE_FENCE, "");
    const CMlAttribute side = MakeAttribute(2, 1, -1.0, -1, 0);
    EXPECT_EQ(e.GenerateQnfAttribute(target(1, 933), side, 0, true), "[,,,2,,1,-1,-1,0,1]");
    EXPECT_EQ(e.GenerateQnfAttribute(target(1, 933), side, 0, false), "[,,,2,,1,,-1,0,1]");
}

} // namespace
