/*
 * Tests text layout and what hangs on it: font lookup, line breaking, markup, the glyph atlas and
 * the baking of text to bitmaps. Most tests load a font through TextSystem, put it in a TextStyle
 * and read the TextLayout that Layout returns. That layout is a cached object held by reference,
 * and glyphs from it are passed to Glyph to get their place on an atlas page. The tests use the
 * real content folder and sample texts, apart from two near the end that build small font folders
 * of their own.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/Content.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "engine/text/Text.hpp"

namespace zolva {
namespace {

std::string FontDir() {
    return JoinPath(ContentDir(), "font");
}

// One object for each language code, holding texts by key. The "text" entry is the running text
// that the wrapping tests use.
nlohmann::json Samples() {
    return nlohmann::json::parse(ReadFile(ZOLVA_SAMPLES));
}

// body and head are resource names for LoadFont, not file names: they carry no extension.
struct LangFonts {
    const char* code;
    const char* body;
    const char* head;
};

const LangFonts kLanguages[] = {
    {"ja", "font/ShipporiAntiqueB1-Regular", "font/NotoSerifJP-Black"},
    {"en", "font/Oswald-Medium", "font/NotoSerif-Black"},
    {"zh-hans", "font/MiSans-Demibold", "font/NotoSerifSC-Black"},
    {"zh-hant", "font/MiSansTC-Demibold", "font/NotoSerifTC-Black"},
    {"ko", "font/MinSans-SemiBold", "font/NotoSerifKR-Black"},
    {"fr", "font/Oswald-Medium", "font/NotoSerif-Black"},
    {"de", "font/Oswald-Medium", "font/NotoSerif-Black"},
    {"pl", "font/Oswald-Medium", "font/NotoSerif-Black"},
    {"ru", "font/Oswald-Medium", "font/NotoSerif-Black"},
    {"pt-br", "font/Oswald-Medium", "font/NotoSerif-Black"},
    {"es", "font/Oswald-Medium", "font/NotoSerif-Black"},
    {"es-419", "font/Oswald-Medium", "font/NotoSerif-Black"},
    {"it", "font/Oswald-Medium", "font/NotoSerif-Black"},
    {"tr", "font/Oswald-Medium", "font/NotoSerif-Black"},
    {"th", "font/MiSansThai-Demibold", "font/NotoSerifThai-Black"},
};

// Each name is laid out in each language's fonts, so every font pair needs the glyphs of all these
// scripts, through fallbacks where its own face lacks them.
const char* kDisplayNames[] = {"日本語",   "English",        "简体中文", "繁體中文",
                               "한국어",   "Français",       "Deutsch",  "Polski",
                               "Русский",  "Português (BR)", "Español",  "Español (Latinoamérica)",
                               "Italiano", "Türkçe",         "ไทย"};

class TextTest : public ::testing::Test {
protected:
    // content stands before text because text is built from it. Members are made in this order and
    // destroyed in reverse, so text is gone before the content it uses.
    Content content{ContentDir()};
    TextSystem text{content};
    // An unknown font name leaves s.font null, so tests that loop over many fonts check it before
    // they lay anything out.
    TextStyle Style(const char* font, float size, const char* lang = "") {
        TextStyle s;
        s.font = text.LoadFont(font);
        s.size = size;
        s.lang = lang;
        return s;
    }
    // first and last count code points in the layout's own text, with last one past the end. That
    // text has its markup removed, so these numbers do not fit the string passed to Layout.
    std::u32string LineText(const TextLayout& l, int i) {
        return l.text.substr(l.lines[i].first, l.lines[i].last - l.lines[i].first);
    }
};

TEST_F(TextTest, EveryLanguageShowsItsSamplesAndAllLanguageNamesWithoutMissingGlyphs) {
    auto samples = Samples();
    for (const auto& lang : kLanguages) {
        SCOPED_TRACE(lang.code);
        for (const char* font : {lang.body, lang.head}) {
            TextStyle s = Style(font, 26, lang.code);
            ASSERT_NE(s.font, nullptr) << font;
            // Goes through whatever keys the language has, so a sample added to the file is
            // covered without a change here.
            for (const auto& [key, value] : samples[lang.code].items()) {
                const TextLayout& l = text.Layout(value.get<std::string>(), s, 700);
                EXPECT_EQ(l.missingGlyphs, 0) << font << " " << key;
                EXPECT_FALSE(l.glyphs.empty());
            }
            // The language buttons show every language's own name in the current font.
            for (const char* name : kDisplayNames)
                EXPECT_EQ(text.Layout(name, s, 400).missingGlyphs, 0) << name;
            // No glyph id 0 (the empty box) may be placed.
            const TextLayout& l = text.Layout(samples[lang.code]["text"].get<std::string>(), s, 700);
            for (const auto& g : l.glyphs) EXPECT_NE(g.glyph, 0u);
        }
    }
}

// The text tables, once they exist: every text of a language has glyphs in that language's fonts.
// When this fails, re-run tools/fonts/subset.py so the fonts take the new characters.
TEST_F(TextTest, EveryTextTableShowsWithoutMissingGlyphs) {
    // Counts the tables found, so that a content folder without any reports a skip instead of a
    // pass that checked nothing.
    int tables = 0;
    for (const auto& lang : kLanguages) {
        std::string path = JoinPath(ContentDir(), std::string("Text/text_") + lang.code + ".json");
        if (!FileExists(path)) continue;
        ++tables;
        auto table = nlohmann::json::parse(ReadFile(path));
        for (const char* font : {lang.body, lang.head}) {
            TextStyle s = Style(font, 26, lang.code);
            // Table texts may hold tags, which would otherwise be laid out and checked as plain
            // characters.
            s.richText = true;
            ASSERT_NE(s.font, nullptr);
            // "k" and "v" run side by side, the text at i belonging to the key at i. The keys
            // serve just the failure message, so a list that is too short prints "?" instead of
            // being read past its end.
            const auto& keys = table.value("k", nlohmann::json::array());
            const auto& values = table.value("v", nlohmann::json::array());
            for (size_t i = 0; i < values.size(); ++i) {
                if (!values[i].is_string()) continue;
                EXPECT_EQ(text.Layout(values[i].get<std::string>(), s, 800).missingGlyphs, 0)
                    << lang.code << " " << font << " " << (i < keys.size() ? keys[i].dump() : "?");
            }
        }
    }
    if (tables == 0) GTEST_SKIP() << "no text tables yet";
}

TEST_F(TextTest, MissingCharacterIsCountedAndAnUnknownFontIsNull) {
    // A and B are in the font, so the count of 1 belongs to the hieroglyph alone.
    TextStyle s = Style("font/Oswald-Medium", 20);
    // An Egyptian hieroglyph no shipped font has.
    EXPECT_EQ(text.Layout("A\U00013000B", s, 500).missingGlyphs, 1);
    // A name that leads to no font gives null rather than an exception, whatever the name looks
    // like.
    EXPECT_EQ(text.LoadFont("font/NoSuchFont"), nullptr);
    EXPECT_EQ(text.LoadFont("font/../../etc/passwd"), nullptr);
}

TEST_F(TextTest, LatinWrapsAtSpacesWithinTheWidth) {
    TextStyle s = Style("font/Oswald-Medium", 20, "en");
    const std::string t = "one two three four five six seven eight nine ten";
    // The box is far wider than the text, so this measures the unbroken line that the widths below
    // are taken from.
    const TextLayout& wide = text.Layout(t, s, 10000);
    ASSERT_EQ(wide.lines.size(), 1u);
    // Copied out as a number, so the later layouts do not depend on this one staying around.
    const float full = wide.width;
    for (float frac : {0.3f, 0.5f, 0.8f}) {
        SCOPED_TRACE(frac);
        const TextLayout& l = text.Layout(t, s, full * frac);
        // Pieces no wider than a fraction of the whole must be at least so many: 0.3 needs 4
        // lines, 0.5 needs 2 and 0.8 needs 2.
        EXPECT_GE(l.lines.size(), static_cast<size_t>(std::ceil(1 / frac)));
        for (size_t i = 0; i < l.lines.size(); ++i) {
            EXPECT_LE(l.lines[i].width, full * frac + 0.01f);
            std::u32string line = LineText(l, static_cast<int>(i));
            // The space at a break stays with the line before it, so a new line begins with a
            // word.
            EXPECT_NE(line.front(), U' ');
            // Lines end at a word's end: a space or the text's end follows.
            if (i + 1 < l.lines.size()) {
                EXPECT_EQ(line.back(), U' ');
            }
        }
        // Lines follow each other at one line height; the measured height is their sum.
        const float lh = l.lines[0].height;
        // One size is used throughout, so the tops are plain multiples of the line height.
        // MeasureHeight must agree with the lines that Layout made for the same width.
        for (size_t i = 0; i < l.lines.size(); ++i) EXPECT_FLOAT_EQ(l.lines[i].top, lh * i);
        EXPECT_FLOAT_EQ(text.MeasureHeight(t, s, full * frac), lh * l.lines.size());
    }
    // Without wrapping the width is no limit, and even 50 leaves one line.
    s.wrap = false;
    EXPECT_EQ(text.Layout(t, s, 50).lines.size(), 1u);
}

TEST_F(TextTest, HardBreaksAndEmptyText) {
    TextStyle s = Style("font/Oswald-Medium", 20);
    // Two breaks in a row keep an empty line between them, and a break at the end opens one more
    // line. Text with no characters has no line at all, and so no height.
    EXPECT_EQ(text.Layout("a\n\nb", s, 500).lines.size(), 3u);
    EXPECT_EQ(text.Layout("a\n", s, 500).lines.size(), 2u);
    const TextLayout& empty = text.Layout("", s, 500);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.height, 0);
}

TEST_F(TextTest, OverlongWordIsCutAndKeepsEveryCharacter) {
    TextStyle s = Style("font/Oswald-Medium", 20);
    // The word offers no place to break, so it is cut wherever the width runs out. Joining the
    // pieces must give the word back, with no hyphen added and no letter lost.
    const TextLayout& l = text.Layout("Supercalifragilistic", s, 40);
    EXPECT_GT(l.lines.size(), 2u);
    std::u32string joined;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        EXPECT_LE(l.lines[i].width, 40.01f);
        joined += LineText(l, static_cast<int>(i));
    }
    EXPECT_EQ(joined, U"Supercalifragilistic");
    // A box narrower than one letter still takes one letter a line instead of looping.
    EXPECT_EQ(text.Layout("abc", s, 1).lines.size(), 3u);
}

TEST_F(TextTest, JapaneseAndChineseBreakBetweenCharactersButNotBeforeClosingPunctuation) {
    auto samples = Samples();
    for (const char* code : {"ja", "zh-hans", "zh-hant"}) {
        SCOPED_TRACE(code);
        // The result is used without a check against the end, so each code in the loop has to be
        // in kLanguages.
        const auto& lang = *std::find_if(std::begin(kLanguages), std::end(kLanguages),
                                         [&](const LangFonts& l) { return std::string(l.code) == code; });
        const std::string t = samples[code]["text"].get<std::string>();
        // Several sizes and widths move the line ends to different characters, so that punctuation
        // gets the chance to fall on a break.
        for (auto [size, width] :
             {std::pair{24.0f, 200.0f}, {24.0f, 333.0f}, {24.0f, 480.0f}, {28.0f, 720.0f}}) {
            TextStyle s = Style(lang.body, size, code);
            const TextLayout& l = text.Layout(t, s, width);
            EXPECT_GT(l.lines.size(), 2u);
            for (size_t i = 0; i < l.lines.size(); ++i) {
                EXPECT_LE(l.lines[i].width, width + 0.01f);
                std::u32string line = LineText(l, static_cast<int>(i));
                ASSERT_FALSE(line.empty());
                // Closing marks, the long vowel mark and small kana belong to the character before
                // them. A line starting with one means that the break rules were not applied.
                for (char32_t bad : {U'。', U'、', U'，', U'」', U'”', U'？', U'ー', U'ょ', U'ッ'})
                    EXPECT_NE(line.front(), bad);
                // The mirror case: an opening quote belongs to what follows and must not be left
                // behind at a line's end.
                for (char32_t bad : {U'「', U'“'}) EXPECT_NE(line.back(), bad);
            }
            // Full lines are filled: CJK text is not broken only at its rare spaces.
            EXPECT_GT(l.lines[0].width, width - 2 * size);
        }
    }
}

TEST_F(TextTest, ThaiBreaksBetweenWords) {
    // สวัสดี (6 code points) and ครับ: a break after the first word, none inside it.
    std::vector<int> b = LineBreaks(U"สวัสดีครับ", "th");
    // Breaks are given as code point offsets. Thai writes no spaces between words, so offset 6 can
    // only come from knowing the words.
    EXPECT_NE(std::find(b.begin(), b.end(), 6), b.end());
    for (int inside = 1; inside < 6; ++inside) EXPECT_EQ(std::find(b.begin(), b.end(), inside), b.end());
    // The text's end counts as a break as well: 6 + 4 code points make 10.
    EXPECT_EQ(b.back(), 10);

    TextStyle s = Style("font/MiSansThai-Demibold", 24, "th");
    const std::string t = Samples()["th"]["text"].get<std::string>();
    const TextLayout& l = text.Layout(t, s, 300);
    EXPECT_GT(l.lines.size(), 3u);
    for (size_t i = 0; i < l.lines.size(); ++i) {
        std::u32string line = LineText(l, static_cast<int>(i));
        EXPECT_LE(l.lines[i].width, 300.01f);
        // A line never starts with a vowel sign or tone mark that belongs to the previous consonant.
        char32_t c = line.front();
        // These ranges are the Thai vowel signs written above or below a consonant, the tone and
        // other marks above it, and sara am, which also attaches to what stands before it.
        bool mark =
            c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) || c == 0x0E33;
        EXPECT_FALSE(mark) << i;
    }
}

TEST_F(TextTest, KoreanWrapsAtSpacesNotInsideWords) {
    TextStyle s = Style("font/MinSans-SemiBold", 24, "ko");
    const std::string t = Samples()["ko"]["text"].get<std::string>();
    for (float width : {250.0f, 330.0f, 720.0f}) {
        const TextLayout& l = text.Layout(t, s, width);
        ASSERT_GT(l.lines.size(), 1u);
        // last is one past the line, so last - 1 is its final character. The final line is left
        // out because it ends with the text, not at a space.
        for (size_t i = 0; i + 1 < l.lines.size(); ++i)
            EXPECT_EQ(l.text[l.lines[i].last - 1], U' ') << width << " " << i;
    }
    // A word wider than the box is still cut.
    EXPECT_GT(text.Layout("카운터너머에서팜이잔세개를", s, 60).lines.size(), 2u);
}

TEST_F(TextTest, ThaiMarksStackOnTheirConsonant) {
    // ที่: the vowel and the tone mark sit over the consonant, so the cluster is one advance wide.
    TextStyle s = Style("font/MiSansThai-Demibold", 40, "th");
    // Measured alone, the consonant gives the width that the stacked cluster must match.
    const TextLayout& one = text.Layout("ท", s, 1000);
    const TextLayout& stacked = text.Layout("ที่", s, 1000);
    // Three code points become three glyphs. The two marks are placed but add nothing to the
    // line's width.
    EXPECT_EQ(stacked.glyphs.size(), 3u);
    EXPECT_NEAR(stacked.width, one.width, 0.01f);
}

TEST_F(TextTest, NineAlignmentsPlaceLinesAndBlock) {
    TextStyle s = Style("font/Oswald-Medium", 20);
    // A single layout serves all nine cases: the anchor is passed to LineX and BlockY when a
    // position is asked for, not stored in the lines.
    const TextLayout& l = text.Layout("ab", s, 200);
    const float w = l.lines[0].width, h = l.height;
    struct Case {
        TextAnchor a;
        float x, y;
    };
    // For a box of 200 by 100, the first half of the anchor's name picks y and the second picks x:
    // MiddleRight puts the line at x = 200 - w and the block at y = (100 - h) / 2.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::UpperCenter, (200 - w) / 2, 0},
        {TextAnchor::UpperRight, 200 - w, 0},
        {TextAnchor::MiddleLeft, 0, (100 - h) / 2},
        {TextAnchor::MiddleCenter, (200 - w) / 2, (100 - h) / 2},
        {TextAnchor::MiddleRight, 200 - w, (100 - h) / 2},
        {TextAnchor::LowerLeft, 0, 100 - h},
        {TextAnchor::LowerCenter, (200 - w) / 2, 100 - h},
        {TextAnchor::LowerRight, 200 - w, 100 - h},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(l.LineX(0, 200, c.a), c.x) << static_cast<int>(c.a);
        EXPECT_FLOAT_EQ(l.BlockY(100, c.a), c.y) << static_cast<int>(c.a);
    }
}

TEST(Markup, TagsBecomeSpansAndBadTagsStayText) {
    // spans counts runs of one style: "a<b>b</b>c" has three, while tags nested around the same
    // letter give one.
    struct Case {
        const char32_t* in;
        const char32_t* text;
        int spans;
    };
    // A tag that is unknown or has a bad value stays in the text, and its closing tag stays with
    // it. A closing tag that does not match the open one is kept as text too, and a tag left open
    // lasts to the end. Empty input gives no span, not one empty span.
    const Case cases[] = {
        {U"plain", U"plain", 1},
        {U"a<b>b</b>c", U"abc", 3},
        {U"<i><b>x</b></i>", U"x", 1},
        {U"<color=#ff000080>r</color>", U"r", 1},
        {U"<size=40>big</size>", U"big", 1},
        {U"<q>x</q>", U"<q>x</q>", 1},
        {U"<b>x</i>", U"x</i>", 1},
        {U"<color=#zz0000>x</color>", U"<color=#zz0000>x</color>", 1},
        {U"<size=-3>x", U"<size=-3>x", 1},
        {U"1 < 2 > 0", U"1 < 2 > 0", 1},
        {U"<b>open", U"open", 1},
        {U"", U"", 0},
    };
    for (const auto& c : cases) {
        MarkupText m = ParseMarkup(c.in);
        EXPECT_EQ(m.text, c.text) << EncodeUtf8(c.in);
        EXPECT_EQ(static_cast<int>(m.spans.size()), c.spans) << EncodeUtf8(c.in);
    }
    MarkupText m =
        ParseMarkup(U"a<b>b<i>c</i></b><color=#ff000080>d</color><size=40>e</size><color=red>f</color>");
    // The letters a to f each end up in a span of their own, in that order, so the index names the
    // letter.
    ASSERT_EQ(m.spans.size(), 6u);
    EXPECT_FALSE(m.spans[0].bold);
    EXPECT_TRUE(m.spans[1].bold && !m.spans[1].italic);
    // Nested tags add up: c keeps the bold of the outer tag.
    EXPECT_TRUE(m.spans[2].bold && m.spans[2].italic);
    EXPECT_TRUE(m.spans[3].hasColor);
    EXPECT_FLOAT_EQ(m.spans[3].color.r, 1);
    // Eight digits carry the opacity last: hex 80 is 128, about 0.5 of 255.
    EXPECT_NEAR(m.spans[3].color.a, 128 / 255.0f, 1e-6);
    // The bold closed before this span must not leak into it.
    EXPECT_FALSE(m.spans[3].bold);
    EXPECT_FLOAT_EQ(m.spans[4].size, 40);
    // Colour names are understood as well as hex values, and red has no green in it.
    EXPECT_TRUE(m.spans[5].hasColor && m.spans[5].color.g == 0);
}

TEST_F(TextTest, HiddenTailKeepsItsPlaceAndLargerSizeRaisesTheLine) {
    TextStyle s = Style("font/Oswald-Medium", 20);
    // Without this the colour tag would be laid out as visible characters.
    s.richText = true;
    s.anchor = TextAnchor::UpperCenter;
    // The typewriter hides the untyped rest with a transparent colour: the visible part does not move.
    const TextLayout& full = text.Layout("Hello there", s, 500);
    // The tag splits the text between two letters. The hidden part is still laid out and counts
    // towards the width, so a centred line does not shift while it is being typed.
    const TextLayout& typed = text.Layout("Hel<color=#00000000>lo there</color>", s, 500);
    ASSERT_EQ(full.glyphs.size(), typed.glyphs.size());
    for (size_t i = 0; i < full.glyphs.size(); ++i) EXPECT_FLOAT_EQ(full.glyphs[i].x, typed.glyphs[i].x);
    EXPECT_FLOAT_EQ(full.LineX(0, 500, s.anchor), typed.LineX(0, 500, s.anchor));
    // Glyph 3 is the first hidden letter and glyph 2 the last typed one. tagged tells a colour
    // given in the text from the style's own, which has to hold even for a fully transparent
    // colour.
    EXPECT_TRUE(typed.glyphs[3].tagged);
    EXPECT_EQ(typed.glyphs[3].color.a, 0);
    EXPECT_FALSE(typed.glyphs[2].tagged);

    const TextLayout& big = text.Layout("a<size=40>b</size>", s, 500);
    // The largest size in a line sets its height: 40 is twice the style's 20.
    EXPECT_NEAR(big.height, 2 * full.height, 0.01f);
    EXPECT_FLOAT_EQ(big.glyphs[1].size, 40);
}

TEST_F(TextTest, ItalicUsesTheItalicFaceOrSlantsTheGlyphs) {
    TextStyle s = Style("font/Oswald-Medium", 20);
    // Italic is met in one of two ways: a glyph from a real italic face has its own flag off,
    // while a glyph from a face without one keeps the flag on and is slanted when drawn.
    s.italic = true;
    const TextLayout& latin = text.Layout("Italic", s, 500);
    ASSERT_FALSE(latin.glyphs.empty());
    EXPECT_FALSE(latin.glyphs[0].italic);  // the italic face needs no slant
    TextStyle j = Style("font/ShipporiAntiqueB1-Regular", 20, "ja");
    j.italic = true;
    const TextLayout& ja = text.Layout("日本語", j, 500);
    ASSERT_FALSE(ja.glyphs.empty());
    EXPECT_TRUE(ja.glyphs[0].italic);
    // The slanted bitmap differs from the upright one.
    PlacedGlyph upright = ja.glyphs[0];
    upright.italic = false;
    // The two differ in the italic flag alone, so the atlas must treat them as different glyphs.
    // Slanting pushes the top sideways, which makes the bitmap wider.
    AtlasGlyph a = text.Glyph(ja.glyphs[0], 40), b = text.Glyph(upright, 40);
    EXPECT_GT(a.w, b.w);
}

TEST_F(TextTest, LayoutsAreCachedPerTextAndStyle) {
    TextStyle s = Style("font/Oswald-Medium", 20);
    // Comparing addresses shows that the second call returned the stored object and not an equal
    // copy.
    const TextLayout* a = &text.Layout("cached", s, 100);
    EXPECT_EQ(a, &text.Layout("cached", s, 100));
    // The colour is applied when drawing, so a hovered button's new colour needs no new layout.
    s.color = {1, 0, 0, 1};
    EXPECT_EQ(a, &text.Layout("cached", s, 100));
    s.size = 21;
    EXPECT_NE(a, &text.Layout("cached", s, 100));
    s.size = 20;
    s.wrap = false;
    EXPECT_NE(a, &text.Layout("cached", s, 100));
    // The three are size 20 wrapped, size 21 wrapped and size 20 unwrapped. The new colour added
    // none. The fixture is made anew for each test, so the count starts at zero.
    EXPECT_EQ(text.CachedLayouts(), 3u);
}

TEST(GlyphAtlas, GrowsByPagesAndEvictsOnlyPagesUnusedThisFrame) {
    SetLogEcho(false);
    // Pages of 64 pixels, two at most, so that a short sample text already forces pages to be
    // reused.
    TextSystem text(FontDir(), AtlasLimits{64, 2});
    TextStyle s;
    s.font = text.LoadFont("font/ShipporiAntiqueB1-Regular");
    ASSERT_NE(s.font, nullptr);
    const std::string t = Samples()["ja"]["text"].get<std::string>();
    const TextLayout& l = text.Layout(t, s, 10000);
    ASSERT_GT(l.glyphs.size(), 40u);
    // Each frame draws four different glyphs at 16 px: about nine fit on a 64 px page.
    size_t maxPages = 0;
    // Takes four glyphs at a time and leaves out a last group that is not full, so start + 3 stays
    // inside the list.
    for (size_t start = 0; start + 4 <= l.glyphs.size(); start += 4) {
        std::vector<AtlasGlyph> used;
        for (size_t i = start; i < start + 4; ++i) used.push_back(text.Glyph(l.glyphs[i], 16));
        // Everything drawn this frame is still where it was put.
        for (size_t i = start; i < start + 4; ++i) {
            // Asking a second time must give the same place. If a page in use this frame could be
            // cleared, glyphs already queued for drawing would show other letters.
            AtlasGlyph again = text.Glyph(l.glyphs[i], 16);
            EXPECT_EQ(again.page, used[i - start].page);
            EXPECT_EQ(again.x, used[i - start].x);
            EXPECT_EQ(again.y, used[i - start].y);
            ASSERT_GE(again.page, 0);
            // The glyph's pixels are there: some ink inside its box.
            const AtlasPage& p = text.Pages()[again.page];
            // Adds up the fourth byte of each pixel, the opacity, over the glyph's box, since a
            // right position alone would not prove that the bitmap was copied.
            int ink = 0;
            for (int y = 0; y < again.h; ++y)
                for (int x = 0; x < again.w; ++x)
                    ink += p.rgba[((again.y + y) * p.width + again.x + x) * 4 + 3];
            EXPECT_GT(ink, 0);
        }
        maxPages = std::max(maxPages, text.Pages().size());
        // Ends the frame, after which pages that the next four glyphs do not use may be cleared.
        text.NextFrame();
    }
    EXPECT_LE(maxPages, 2u);
    // Glyphs leave the cache with their page, so fewer remain than were drawn.
    EXPECT_LT(text.CachedGlyphs(), l.glyphs.size());
    uint64_t evictions = 0;
    // A page's generation rises when it is cleared, so the sum tells whether clearing happened at
    // all.
    for (const auto& p : text.Pages()) evictions += p.generation;
    EXPECT_GT(evictions, 0u);
}

TEST(GlyphAtlas, OneFrameNeedingMoreThanTheLimitGoesOverAndShrinksBack) {
    SetLogEcho(false);
    // One page is allowed, but the glyphs below need more within a single frame. None of them may
    // be dropped, so the atlas goes past its limit for that frame.
    TextSystem text(FontDir(), AtlasLimits{64, 1});
    TextStyle s;
    s.font = text.LoadFont("font/ShipporiAntiqueB1-Regular");
    const TextLayout& l = text.Layout("日本語のテキストをたくさん", s, 10000);
    std::vector<AtlasGlyph> used;
    for (const auto& g : l.glyphs) used.push_back(text.Glyph(g, 24));
    EXPECT_GT(text.Pages().size(), 1u);
    // Growing must not move what was placed earlier in the frame.
    for (size_t i = 0; i < l.glyphs.size(); ++i) EXPECT_EQ(text.Glyph(l.glyphs[i], 24).page, used[i].page);
    // Two frames pass in which no glyph is asked for, after which the extra pages have to be gone.
    text.NextFrame();
    text.NextFrame();
    EXPECT_EQ(text.Pages().size(), 1u);
}

}  // namespace
}  // namespace zolva

namespace zolva {
namespace {

// The score board's 3D text bakes through the shaping text system, fallbacks and aliases included.
TEST(TextBaker, BakesShapedTextForAliasedFonts) {
    Content content(ContentDir());
    TextSystem text(content);
    // The plain one-line case gives the size that the two-line text is measured against.
    auto one = BakeShaped(text, "font/NotoSerifJP-Black", "12", 64, TextAlign::Left);
    auto two = BakeShaped(text, "font/NotoSerifJP-Black", "12\n日本語 ABC", 64, TextAlign::Center);
    ASSERT_TRUE(one && two);
    EXPECT_GT(two->width, one->width);
    // Two lines are twice as high, with 2 pixels of slack for rounding to whole pixels.
    EXPECT_NEAR(two->height, 2 * one->height, 2);
    EXPECT_FLOAT_EQ(one->em, 64);
    // Starts at the fourth byte and moves by four, so it counts the pixels that are more than half
    // opaque.
    int ink = 0;
    for (size_t i = 3; i < two->rgba.size(); i += 4) ink += two->rgba[i] > 128;
    EXPECT_GT(ink, 1000);
    // Thai marks and a heading font that falls back to Latin digits.
    auto thai = BakeShaped(text, "font/NotoSerifThai-Black", "ที่ 42", 48, TextAlign::Left);
    ASSERT_TRUE(thai);
    EXPECT_EQ(text.Layout("ที่ 42", TextStyle{text.LoadFont("font/NotoSerifThai-Black"), 48}, 0).missingGlyphs,
              0);
    // An unknown font gives no bitmap at all rather than an empty one.
    EXPECT_FALSE(BakeShaped(text, "font/Nothing", "x", 32, TextAlign::Left));

    // An aliased resource as a font file for the scene's text: the shaped baker shapes it.
    FontPtr file = text.FontFileOf("font/NotoSerifKR-Black");
    ASSERT_NE(file, nullptr);
    // The file carries the resource name it was asked for, not the name of a file on disk.
    EXPECT_EQ(file->name, "font/NotoSerifKR-Black");
    EXPECT_GT(file->bytes.size(), 1000u);
    EXPECT_EQ(text.FontFileOf("font/Nothing"), nullptr);
    // Going through the scene's font file has to give the very same pixels as naming the font
    // directly.
    auto viaScene = ShapedBaker(text)(*file, "한국어", 40, TextAlign::Left);
    auto direct = BakeShaped(text, "font/NotoSerifKR-Black", "한국어", 40, TextAlign::Left);
    ASSERT_TRUE(viaScene && direct);
    EXPECT_EQ(viaScene->rgba, direct->rgba);
}

}  // namespace
}  // namespace zolva

namespace zolva {
namespace {

// The text system opens only what the content door hands it: an alias table it cannot trust gives
// no font and a message naming the table and the place, and a face linked from outside is not opened.
TEST(TextThroughTheDoor, FontsAreTheDoorsFilesOnly) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("zolva-text-door-" + std::to_string(::getpid()));
    // A sibling of the content folder, not a child, so the link made below really leads out of it.
    const fs::path outside = dir.string() + "-outside";
    fs::remove_all(dir);
    fs::remove_all(outside);
    fs::create_directories(dir / "font");
    fs::create_directories(outside);
    // The same valid font is used inside and outside, so the linked one can be refused just for
    // where it lies, not for what it holds.
    const std::string real = JoinPath(ContentDir(), "font/NotoSansCondensed-Medium.ttf");
    fs::copy_file(real, dir / "font/Body.ttf");
    fs::copy_file(real, outside / "Body.ttf");
    fs::create_symlink(outside / "Body.ttf", dir / "font/Linked.ttf");
    // One good entry and three bad ones: no file list, a string where an object belongs, and a
    // file that leads out of the folder.
    WriteFileAtomic((dir / "font/fonts.json").string(), R"({"fonts": {
        "font/Oswald-Medium": {"files": ["Body.ttf"]},
        "font/Empty": {},
        "font/Word": "x",
        "font/Outside": {"files": ["Linked.ttf"]}}})");
    std::vector<std::string> lines;
    SetLogEcho(false);
    // The listener writes into lines by reference, so it is removed again while lines still
    // exists.
    const int listener = AddLogListener([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    {
        // The inner scope ends content and text before their folder is deleted.
        Content content(dir.string());
        TextSystem text(content);
        // The good entry still loads, so a bad neighbour in the table does not spoil the whole
        // table.
        EXPECT_NE(text.LoadFont("font/Oswald-Medium"), nullptr);
        for (const char* name : {"font/Empty", "font/Word", "font/Outside"}) {
            // Cleared for each name, so the messages searched below belong to this load.
            lines.clear();
            EXPECT_EQ(text.LoadFont(name), nullptr) << name;
            std::string all;
            for (const auto& l : lines) all += l + "\n";
            // Every refusal names the font. The reason differs: a bad entry is pointed to by its
            // place in the table, while the linked file is reported as lying outside.
            EXPECT_NE(all.find("no font " + std::string(name)), std::string::npos) << all;
            if (std::string(name) != "font/Outside")
                EXPECT_NE(all.find("font/fonts.json: fonts." + std::string(name)), std::string::npos) << all;
            else
                EXPECT_NE(all.find("outside its folder"), std::string::npos) << all;
        }
    }
    RemoveLogListener(listener);
    SetLogEcho(true);
    fs::remove_all(dir);
    fs::remove_all(outside);
}

}  // namespace
}  // namespace zolva

namespace zolva {
namespace {

// A fallback face is read only when a character first needs it: Latin text never touches the CJK
// file, and a fallback that cannot be read is warned about once, when it is first needed.
TEST(TextFallbacks, AreOpenedWhenAGlyphFirstNeedsThem) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zolva-text-later-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "font");
    fs::copy_file(JoinPath(ContentDir(), "font/NotoSansCondensed-Medium.ttf"), dir / "font/Body.ttf");
    fs::copy_file(JoinPath(ContentDir(), "font/NotoSansCJKJP-Medium.otf"), dir / "font/Cjk.otf");
    // The content starts with the mark of an OpenType font but has none of its tables, so the file
    // exists and can be read, and fails just when it is opened as a face.
    WriteFileAtomic((dir / "font/Broken.otf").string(), "OTTO and nothing a face needs");
    // The order matters: the broken file comes first, so a character missing from the body font
    // has to pass it before it reaches the CJK face.
    WriteFileAtomic((dir / "font/fonts.json").string(), R"({"fonts": {
        "font/Body": {"files": ["Body.ttf"]}}, "fallback": ["Broken.otf", "Cjk.otf"]})");
    std::vector<std::string> lines;
    SetLogEcho(false);
    const int listener = AddLogListener([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    // Counts the warnings so far and never resets them, so an unchanged number later means that no
    // new one came.
    auto unreadable = [&] {
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("font file unreadable") != std::string::npos;
        });
    };
    {
        Content content(dir.string());
        TextSystem text(content);
        const Font* body = text.LoadFont("font/Body");
        ASSERT_NE(body, nullptr);
        // The body face covers these letters, so no fallback has to be tried.
        EXPECT_EQ(text.Layout("Hello", TextStyle{body, 30}, 0).missingGlyphs, 0);
        EXPECT_EQ(unreadable(), 0) << "no fallback was read for Latin text";
        EXPECT_EQ(text.Layout("日本", TextStyle{body, 30}, 0).missingGlyphs, 0) << "the CJK face draws them";
        EXPECT_EQ(unreadable(), 1) << "the broken one, tried first, once";
        // A new character sends the search through the fallbacks again. The failure is remembered,
        // so the count stays at 1.
        EXPECT_EQ(text.Layout("語", TextStyle{body, 30}, 0).missingGlyphs, 0);
        EXPECT_EQ(unreadable(), 1);
    }
    RemoveLogListener(listener);
    SetLogEcho(true);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zolva
