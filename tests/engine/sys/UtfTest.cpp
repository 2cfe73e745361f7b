/*
 * Checks decoding, encoding and indexing of text across UTF-8 bytes, code points and UTF-16 units.
 * Expected values are written out by hand, so the three ways of counting can be compared for the
 * same text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sys/Utf.hpp"

namespace zolva {
namespace {

// What each piece of UTF-8 reads as: every ill-formed piece is one replacement character.
TEST(Utf, DecodesEachBrokenPieceAsOneReplacement) {
    // units is the length in UTF-16, where a character above U+FFFF takes two: the second case has
    // three code points but 1 + 1 + 2 = 4 units.
    struct Case {
        const char* what;
        std::string in;
        std::u32string out;
        int units;
    } cases[] = {
        {"ascii", "ab", U"ab", 2},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600", 4},
        {"a lone trail byte", "a\x80z", U"a\uFFFDz", 3},
        {"a sequence cut short by a letter", "\xE2\x82z", U"\uFFFDz", 2},
        {"a sequence cut short by the end", "z\xF0\x9F\x98", U"z\uFFFD", 2},
        {"an overlong form", "\xC0\x80", U"\uFFFD\uFFFD", 2},
        {"an encoded surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", 3},
        {"a byte no character starts with", "\xFF", U"\uFFFD", 1},
        {"nothing", "", U"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.what;
        EXPECT_EQ(Utf16Length(c.in), c.units) << c.what;
    }
    const std::u32string all = U"a\u00E9\u20AC\U0001F600";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(all)), all);
    EXPECT_EQ(EncodeUtf8(U"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Utf, CutsOnlyBetweenCharactersAndIndexesUtf16ByCodePoint) {
    const std::string text = "a\xF0\x9F\x8D\xB8z";  // a, a cocktail (two units), z
    struct Case {
        int units;
        std::size_t cut;
    } cuts[] = {{0, 0}, {1, 1}, {2, 5}, {3, 5}, {4, 6}, {9, 6}};
    // The cocktail fills bytes 1 to 4 and units 1 and 2. Two units would split it, so the cut
    // moves on to byte 5, and a count past the end stops at the length, 6.
    for (const Case& c : cuts) EXPECT_EQ(Utf8CutAfter16(text, c.units), c.cut) << c.units;
    EXPECT_EQ(Utf8CutAfter16("\xE2\x82z", 1), 2u) << "a broken piece is cut whole";

    std::vector<int> index;
    const std::u16string u = ToUtf16(U"a\U0001F378z", &index);
    EXPECT_EQ(u, u"a\U0001F378z");
    // One entry for each UTF-16 unit, holding its code point's index: both halves of the pair say
    // 1.
    EXPECT_EQ(index, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_TRUE(Utf8Trail('\x80'));
    EXPECT_FALSE(Utf8Trail('\xC3'));
    EXPECT_FALSE(Utf8Trail('a'));
}

}  // namespace
}  // namespace zolva
