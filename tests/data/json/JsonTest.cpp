/*
 * Feeds JSON text to FromJson and pins down what lands in the records and the exact wording of the
 * refusals. The parser enforces number range and nesting depth and reports line and column; the
 * record readers after it report a path such as levels[3].famMax[1]. ToJson is checked by writing
 * a Progress and reading it back. CheckProgress then judges values of the right type against a
 * small set of rules and returns an empty string when it finds no problem.
 */
#include <gtest/gtest.h>

#include "base/Json.hpp"
#include "data/Progress.hpp"
#include "data/Rules.hpp"
#include "data/Settings.hpp"

namespace zolva {
namespace {

TEST(JsonRecords, AbsentKeysLeaveEmptyValuesAndUnknownKeysAreIgnored) {
    // The second drink has null for its cards: the list reads that as empty instead of refusing
    // the type, and the flag left out stays false.
    auto rules = FromJson<RulesData>(R"({
        "hardFamMax": 1.5,
        "drinks": [{"id": 10, "alcohol": 3, "mystery": [1, 2]}, {"id": 20, "cards": null}],
        "levels": [{"famMax": [20, 25]}],
        "unused": {"deep": true}
    })",
                                     "rules");
    EXPECT_FLOAT_EQ(rules.hardFamMax, 1.5f);
    EXPECT_EQ(rules.playerMax, 0);
    ASSERT_EQ(rules.drinks.size(), 2u);
    EXPECT_EQ(rules.drinks[0].alcohol, 3);
    EXPECT_TRUE(rules.drinks[0].name.empty());
    EXPECT_TRUE(rules.drinks[1].cards.empty());
    EXPECT_FALSE(rules.drinks[1].special);
    ASSERT_EQ(rules.levels.size(), 1u);
    EXPECT_EQ(rules.levels[0].famMax, (std::vector<int>{20, 25}));
    EXPECT_TRUE(rules.levels[0].reqKeys.empty());
    EXPECT_EQ(rules.levels[0].rerollCost, 0);
    EXPECT_TRUE(rules.souls.empty());
}

TEST(JsonRecords, NestedRecordsAndListsOfRecordsAreFilled) {
    auto rules = FromJson<RulesData>(R"({"souls": [{"id": "S1", "coinMult": 1.25,
        "drawFrom": [{"trick": 3, "weight": 2}], "boosts": [{"drink": 30, "mult": 2}],
        "levels": [1, 3], "unique": true}]})",
                                     "rules");
    ASSERT_EQ(rules.souls.size(), 1u);
    const SoulDef& s = rules.souls[0];
    EXPECT_EQ(s.id, "S1");
    EXPECT_FLOAT_EQ(s.coinMult, 1.25f);
    ASSERT_EQ(s.drawFrom.size(), 1u);
    EXPECT_EQ(s.drawFrom[0].trick, 3);
    EXPECT_EQ(s.drawFrom[0].weight, 2);
    ASSERT_EQ(s.boosts.size(), 1u);
    EXPECT_FLOAT_EQ(s.boosts[0].mult, 2.0f);
    EXPECT_EQ(s.levels, (std::vector<int>{1, 3}));
    EXPECT_TRUE(s.unique);
}

struct BadCase {
    const char* json;
    const char* message;  // what the error must say
    // GoogleTest finds this by argument-dependent lookup; without it a failing case would print
    // the raw bytes of the struct.
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.message; }
};

class JsonErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(JsonErrors, NameTheResourceThePathAndWhatWasExpected) {
    try {
        FromJson<RulesData>(GetParam().json, "rules");
        // Reached only when FromJson returns. FAIL leaves the test by returning, not by throwing,
        // so the catch below never sees it.
        FAIL() << "no error for " << GetParam().json;
    } catch (const JsonError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// Columns count from 1: in {"playerMax": 1e400} the brace, quoted key, colon and space fill
// columns 1 to 14, so the number starts at 15. 1e400 is too big for a double and fails in parsing,
// with line and column; 1e39 fits a double but not a float, which ends near 3.4e38, so it fails
// later, with its path. 4294967296 is 2 to the 32nd, too wide for a 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonErrors,
    ::testing::Values(
        BadCase{R"({"levels": [{}, {}, {}, {"famMax": [20, "x"]}]})",
                "rules: levels[3].famMax[1]: expected an integer, found a string (\"x\")"},
        BadCase{R"({"hardFamMax": "high"})",
                "rules: hardFamMax: expected a number, found a string (\"high\")"},
        BadCase{R"({"drinks": {"id": 1}})", "rules: drinks: expected an array, found an object"},
        BadCase{R"({"drinks": [{"special": 1}]})",
                "rules: drinks[0].special: expected true or false, found an "
                "integer (1)"},
        BadCase{R"({"drinks": [{"alcohol": 2.5}]})",
                "rules: drinks[0].alcohol: expected an integer, found a "
                "number (2.5)"},
        BadCase{R"({"drinks": [{"alcohol": 4294967296}]})",
                "rules: drinks[0].alcohol: expected a 32-bit "
                "integer, found an integer (4294967296)"},
        BadCase{R"({"souls": [{"name": 7}]})",
                "rules: souls[0].name: expected a string, found an integer (7)"},
        BadCase{R"({"levels": [5]})", "rules: levels[0]: expected an object, found an integer (5)"},
        BadCase{R"([1, 2])", "rules: (top): expected an object, found an array"},
        BadCase{"{\"drinks\": [\n  {\"id\": 1,}\n]}",
                "rules: not JSON at line 2, column 12: unexpected '}'; expected string literal"},
        BadCase{
            "",
            "rules: not JSON at line 1, column 1: unexpected end of input; expected '[', '{', or a literal"},
        BadCase{R"({"playerMax": 1e400})",
                "rules: line 1, column 15: expected a number a double can hold, found 1e400"},
        BadCase{"{\n  \"levels\": [{\"famMax\": [-2e999]}]}",
                "rules: line 2, column 26: expected a number a double can hold, found -2e999"},
        BadCase{R"({"hardFamMax": 1e39})",
                "rules: hardFamMax: expected a 32-bit number, found a number (1e+39)"},
        BadCase{R"({"drinks": [{"cards": [{"weight": -4e38}]}]})",
                "rules: drinks[0].cards[0].weight: expected an integer, found a number (-4e+38)"}));

// Every reader parses through jsonio::Parse, so one depth limit covers saves, rules, settings,
// tables and scripts alike.
std::string Nested(int depth, const std::string& inner = "0") {
    // Nested(2) gives [[0]]: depth counts the brackets, not the inner value. It must not be
    // negative, since the cast would make a huge length.
    return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
}

TEST(JsonDepth, NestingUpToTheLimitReadsAndOneMoreIsRefusedWithItsPlace) {
    EXPECT_NO_THROW(jsonio::Parse(Nested(jsonio::kMaxDepth), "deep"));
    // The enclosing object takes one level, so 63 arrays inside it bring the total to the limit of
    // 64.
    EXPECT_NO_THROW(jsonio::Parse(R"({"hand": )" + Nested(jsonio::kMaxDepth - 1) + "}", "deep"));
    struct Case {
        std::string text;
        const char* message;
    };
    // The column is that of the bracket opening level 65. After {"a": the object is level 1 and
    // the array at column 6 is level 2, so level 65 sits at 6 + 63 = 69; after "hand": the first
    // array is at column 8, giving 71. Texts that never close their brackets still get the depth
    // error, because it comes before the end of input.
    const Case cases[] = {
        {Nested(jsonio::kMaxDepth + 1),
         "deep: line 1, column 65: expected at most 64 nested arrays and objects, found more"},
        // The save of the report: brackets in strings do not count, the place is the line's.
        {"{\"tips\": [\"[[[[{{{{\"],\n\"hand\":" + Nested(5000) + ",\"level\":0}",
         "deep: line 2, column 71: expected at most 64 nested arrays and objects, found more"},
        {std::string(400000, '['),
         "deep: line 1, column 65: expected at most 64 nested arrays and objects, found more"},
        {"{\"a\":" + std::string(100, '['),
         "deep: line 1, column 69: expected at most 64 nested arrays and objects, found more"},
    };
    for (const Case& c : cases) {
        try {
            jsonio::Parse(c.text, "deep");
            FAIL() << c.text.substr(0, 40);
        } catch (const JsonError& e) {
            // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
            // addresses.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // An error before the depth is reached is reported as itself.
    EXPECT_THROW(
        {
            try {
                jsonio::Parse("[1 2" + Nested(100), "deep");
            } catch (const JsonError& e) {
                // rfind from position 0 can match only at the start, so a result of 0 means the
                // message begins with this text. Column 4 is the 2, which stands where a comma or
                // bracket was due.
                EXPECT_EQ(std::string(e.what()).rfind("deep: not JSON at line 1, column 4", 0), 0u)
                    << e.what();
                // Rethrown so that the surrounding EXPECT_THROW still sees the exception it waits
                // for.
                throw;
            }
        },
        JsonError);
}

TEST(JsonDepth, RecordReadersRefuseDeepNestingWithTheirSource) {
    const std::string deep = R"({"hand":)" + Nested(5000) + R"(,"level":0})";
    EXPECT_THROW(FromJson<Progress>(deep, "save.json"), JsonError);
    EXPECT_THROW(FromJson<Settings>(R"({"lang":)" + Nested(200) + "}", "settings.json"), JsonError);
    try {
        FromJson<TextSet>(R"({"k":)" + Nested(70, "\"x\"") + "}", "Text/text_en");
        FAIL();
    } catch (const JsonError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Text/text_en: line 1, column ", 0), 0u) << e.what();
    }
}

TEST(JsonRecords, IntegralFloatsReadAsIntegers) {
    auto d = FromJson<DrinkDef>(R"({"id": 10.0, "alcohol": -3})", "drink");
    EXPECT_EQ(d.id, 10);
    EXPECT_EQ(d.alcohol, -3);
}

TEST(JsonRecords, ProgressIsWrittenInDeclaredOrderAndReadsBack) {
    Progress p;
    p.level = 2;
    p.coins = 340;
    p.hard = true;
    p.hand = {3, 3, 5};
    p.keys = {"KEY_SILVER"};
    p.ranks.assign(11, 0);
    p.ranks[4] = 2;
    const std::string text = ToJson(p);
    // The first keys, in declared order, and lists as arrays.
    EXPECT_EQ(
        text.rfind(R"({"level":2,"round":0,"wins":0,"coins":340,"xp":0,"livesLost":0,"approved":false,)", 0),
        0u);
    EXPECT_NE(text.find(R"("hand":[3,3,5])"), std::string::npos);
    // The closing brace right after the list shows that nextSouls comes last and that an empty
    // list is written as [], not left out.
    EXPECT_NE(text.find(R"("nextSouls":[]})"), std::string::npos);
    Progress back = FromJson<Progress>(text, "save.json");
    // Comparing the texts covers the written fields together: had coins not been read back, the
    // second text would lack the 340.
    EXPECT_EQ(ToJson(back), text);
}

TEST(JsonRecords, SettingsDefaultsHoldWhenKeysAreAbsent) {
    auto s = FromJson<Settings>(R"({"lang": "de", "fps": 30})", "settings.json");
    EXPECT_EQ(s.lang, "de");
    EXPECT_EQ(s.fps, 30);
    EXPECT_FLOAT_EQ(s.music, 0.6f);
    EXPECT_FLOAT_EQ(s.effects, 0.8f);
    EXPECT_EQ(s.quality, 2);
    EXPECT_EQ(s.textSpeed, 1);
}

// Level 0 has three rounds, one per famMax entry, and level 1 has one. The trick ids skip 2 and 4,
// so the cases below have an unknown id between known ones.
RulesData SmallRules() {
    return FromJson<RulesData>(R"({"levels": [{"famMax": [20, 25, 30]}, {"famMax": [30]}],
        "tricks": [{"id": 1}, {"id": 3}, {"id": 5}]})",
                               "rules");
}

TEST(CheckProgress, AcceptsAPlayableSave) {
    Progress p;
    p.level = 0;
    p.round = 2;
    p.hand = {1, 5};
    EXPECT_EQ(CheckProgress(p, SmallRules()), "");
}

TEST(CheckProgress, RefusesValuesTheGameCannotUse) {
    const RulesData rules = SmallRules();
    struct Case {
        void (*change)(Progress&);
        const char* problem;
    };
    // Several cases sit one step past a bound: level 2 of two levels, coins 1000 over 999, 101
    // entries over 100. Round 1 exists on level 0 but not on level 1, so the check must use the
    // level's own famMax. A duplicate is reported at its second place.
    const Case cases[] = {
        {[](Progress& p) { p.level = 2; }, "level: 2 is not a level (0 to 1)"},
        {[](Progress& p) { p.level = -1; }, "level: -1 is not a level (0 to 1)"},
        {[](Progress& p) { p.round = 3; }, "round: 3 is not a round of level 0"},
        {[](Progress& p) {
             p.level = 1;
             p.round = 1;
         },
         "round: 1 is not a round of level 1"},
        {[](Progress& p) {
             p.hand = {1, 4};
         },
         "hand[1]: unknown trick 4"},
        {[](Progress& p) { p.coins = 1000; }, "coins: 1000 is outside 0 to 999"},
        {[](Progress& p) { p.xp = -5; }, "xp: -5 is negative"},
        {[](Progress& p) { p.xp = 2147483647; }, "xp: 2147483647 is above 1000000000"},
        {[](Progress& p) { p.wins = 1000000001; }, "wins: 1000000001 is above 1000000000"},
        {[](Progress& p) { p.livesLost = -1; }, "livesLost: -1 is negative"},
        {[](Progress& p) { p.nights = 2147483647; }, "nights: 2147483647 is above 1000000000"},
        {[](Progress& p) {
             p.ranks = {0, 2147483647};
         },
         "ranks[1]: rank 2147483647 is above 99"},
        {[](Progress& p) {
             p.ranks = {0, -1};
         },
         "ranks[1]: negative rank -1"},
        {[](Progress& p) {
             p.souls = {"A", "B", "A"};
         },
         "souls[2]: \"A\" is listed twice"},
        {[](Progress& p) { p.nextSouls.assign(101, "B"); }, "nextSouls: 101 entries, more than 100"},
        {[](Progress& p) { p.seenCards = {9}; }, "seenCards[0]: unknown trick 9"},
    };
    for (const auto& c : cases) {
        // A fresh Progress for each case keeps one change from carrying over into the next.
        Progress p;
        c.change(p);
        EXPECT_EQ(CheckProgress(p, rules), c.problem);
    }
}

}  // namespace
}  // namespace zolva
