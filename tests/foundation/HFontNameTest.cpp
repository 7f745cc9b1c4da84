// The font name of a glyph record: shared texts copied by address, names of
// their own copied and freed, every write replacing the whole text.
#include <gtest/gtest.h>

#include <string>

#include "foundation/HCharInfo.h"
#include "foundation/HFontName.h"
#include "foundation/HString.h"

namespace {

TEST(HFontName, SharedNamesAreOneTextAndWritesNeverReachIt) {
    HFontName a;
    EXPECT_TRUE(a.is_empty());
    EXPECT_STREQ(a.c_str(), "");
    EXPECT_EQ(a.length(), 0);

    a = "Times New Roman";
    ASSERT_TRUE(a.is_shared());
    HFontName b(a), c;
    c = HString("Times New Roman");
    EXPECT_EQ(b.c_str(), a.c_str()) << "a copy shares the text";
    EXPECT_EQ(c.c_str(), a.c_str()) << "the same text from elsewhere is the same shared text";
    EXPECT_TRUE(a == c);
    EXPECT_EQ(a.compare(c), 0);

    // Writing one name leaves the others and the shared text as they were.
    b = "Courier";
    EXPECT_EQ(a.view(), "Times New Roman");
    EXPECT_EQ(b.view(), "Courier");
    EXPECT_LT(b.compare(a), 0);
    EXPECT_GT(a.compare(b), 0);
    EXPECT_TRUE(a != b);
    const unsigned char pascal[] = {5, 'A', 'r', 'i', 'a', 'l'};
    EXPECT_TRUE(c.copy(pascal));
    EXPECT_EQ(c, "Arial");
    EXPECT_EQ(a, "Times New Roman");
    EXPECT_FALSE(c.copy(nullptr));
    EXPECT_EQ(c, "Arial");
    const unsigned char none[] = {0};
    EXPECT_TRUE(c.copy(none));
    EXPECT_TRUE(c.is_empty());

    // An empty text and null empty the name; a name given its own text stays whole.
    b = "";
    EXPECT_TRUE(b.is_empty());
    b = a;
    b = static_cast<const char*>(nullptr);
    EXPECT_TRUE(b.is_empty());
    b = a;
    b = b.view();
    EXPECT_EQ(b, a);

    HFontName moved(std::move(a));
    EXPECT_TRUE(a.is_empty());
    EXPECT_EQ(moved, "Times New Roman");
}

TEST(HFontName, LongNamesKeepTextsOfTheirOwn) {
    const std::string text(300, 'x');
    HFontName a(text);
    EXPECT_FALSE(a.is_shared());
    EXPECT_EQ(a.view(), text);
    HFontName b(a);
    EXPECT_FALSE(b.is_shared());
    EXPECT_NE(b.c_str(), a.c_str()) << "a copy of an own text is a text of its own";
    EXPECT_TRUE(a == b);
    a = "Geneva";
    EXPECT_EQ(b.view(), text);
    const HFontName& same = b;
    b = same; // assigning a name its own text keeps it
    EXPECT_EQ(b.view(), text);
    b = std::string_view(b.view()).substr(0, 10); // the new text from the old one's block
    EXPECT_EQ(b.view(), std::string(10, 'x'));

    unsigned char pascal[256];
    HFontName longer(std::string(300, 'y'));
    EXPECT_FALSE(longer.to_pascal(pascal));
    EXPECT_EQ(pascal[0], 255);
    EXPECT_TRUE(a.to_pascal(pascal));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]), "Geneva");
}

TEST(HFontName, GlyphRecordCopiesKeepTheirNames) {
    HCharInfo a;
    a.name = "Font Nobody Has";
    a.code = 'x';
    HCharInfo b(a);
    EXPECT_EQ(b.name, "Font Nobody Has");
    EXPECT_EQ(b.code, 'x');
    b.name.empty();
    EXPECT_EQ(a.name, "Font Nobody Has");
}

} // namespace
