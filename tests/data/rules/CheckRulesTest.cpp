// The check every program runs on the rules before playing them: lists the engine indexes must
// have entries, and numbers stay where no sum, product or loop of the rules can run away.

#include <gtest/gtest.h>
#include "DefaultContentDir.hpp"

#include <climits>
#include <fstream>
#include <sstream>

#include "base/Json.hpp"
#include "data/Rules.hpp"

namespace zolva {
namespace {

// The least the rules engine can play.
const char* kPlayable = R"({
  "players": [{"alcoholMax": 30, "handLimit": 5, "startCards": 3, "lp": 2}],
  "levels": [{"famMax": [30, 40], "tableLevel": [1, 2]}],
  "drinks": [{"id": 10, "alcohol": 2}],
  "patterns": [{"strong": 2, "weak": 1, "weight": 1}],
  "tricks": [{"id": 1, "required": [0]}]
})";

struct Case {
    const char* pointer;  // a JSON pointer into kPlayable
    Json value;
    const char* problem;
};

TEST(CheckRules, RefusesWhatTheRulesEngineCannotPlay) {
    // The unchanged rules must pass first; otherwise a case below could report a problem that was
    // there before its change.
    ASSERT_EQ(CheckRules(FromJson<RulesData>(kPlayable, "rules")), "");
    // Each case breaks one thing in kPlayable. tableLevel shrinks to one entry while famMax keeps
    // two, which breaks the rule of one per round. Where a list holds a good entry before the bad
    // one, as in souls[1] and cards[1], the message must carry the index of the second.
    const Case cases[] = {
        {"/players", Json::array(), "players is empty"},
        {"/levels", Json::array(), "levels is empty"},
        {"/drinks", Json::array(), "drinks is empty"},
        {"/patterns", Json::array(), "patterns is empty"},
        {"/tricks", Json::array(), "tricks is empty"},
        {"/levels/0/famMax", Json::array(), "levels[0].famMax is empty"},
        {"/levels/0/tableLevel", Json::array({1}),
         "levels[0].tableLevel: expected 2 entries (one per round, as famMax), found 1"},
        {"/patterns/0/strong", 100000000, "patterns[0].strong: expected 0 to 20, found 100000000"},
        {"/patterns/0/weak", -1, "patterns[0].weak: expected 0 to 20, found -1"},
        {"/players/0/handLimit", INT_MAX, "players[0].handLimit: expected 0 to 99, found 2147483647"},
        {"/players/0/alcoholMax", 10000, "players[0].alcoholMax: expected 0 to 9999, found 10000"},
        {"/players/0/xp", -1, "players[0].xp: expected 0 to 1000000, found -1"},
        {"/levels/0/famMax/1", INT_MAX, "levels[0].famMax[1]: expected 0 to 9999, found 2147483647"},
        {"/levels/0/comboChance", 1.5, "levels[0].comboChance: expected 0 to 1, found 1.5"},
        {"/drinks/0/alcohol", 100, "drinks[0].alcohol: expected -99 to 99, found 100"},
        {"/tricks/0/extra", Json::array({1, INT_MIN}),
         "tricks[0].extra[1]: expected -9999 to 9999, found -2147483648"},
        {"/hardFamMax", 1e30, "hardFamMax: expected 0 to 100, found 1e+30"},
        {"/souls", Json::parse(R"([{"id": "S"}, {"id": "T", "drawCount": 1000}])"),
         "souls[1].drawCount: expected 0 to 99, found 1000"},
        {"/souls", Json::parse(R"([{"boosts": [{"drink": 10, "mult": -2}]}])"),
         "souls[0].boosts[0].mult: expected 0 to 100, found -2"},
        {"/drinks/0/cards", Json::parse(R"([{"trick": 1, "weight": 1}, {"trick": 1, "weight": -3}])"),
         "drinks[0].cards[1].weight: expected 0 to 1000000, found -3"},
        {"/levels/0/fam", Json::parse(R"([{"id": 1, "cost": 10000}])"),
         "levels[0].fam[0].cost: expected 0 to 9999, found 10000"},
    };
    for (const Case& c : cases) {
        // Parsed anew for each case, so that no change carries over.
        Json j = Json::parse(kPlayable);
        // A key that kPlayable lacks, such as /souls or /hardFamMax, is created by the assignment;
        // an existing one is replaced.
        j[Json::json_pointer(c.pointer)] = c.value;
        // Going through text again makes the value pass FromJson and its type checks before
        // CheckRules sees it. The result names only the place, without the source name.
        EXPECT_EQ(CheckRules(FromJson<RulesData>(j.dump(), "rules")), c.problem) << c.pointer;
    }
    // Ids and numbers that are only compared take any value.
    Json j = Json::parse(kPlayable);
    j["drinks"][0]["id"] = INT_MIN;
    j["levels"][0]["reqWins"] = INT_MAX;
    // The braces build a JSON array. It must keep two entries to match famMax, because the count
    // is checked even though the values are not.
    j["levels"][0]["tableLevel"] = {INT_MIN, INT_MAX};
    EXPECT_EQ(CheckRules(FromJson<RulesData>(j.dump(), "rules")), "");
}

TEST(CheckRules, ParseRulesNamesTheSourceOfEveryRefusal) {
    EXPECT_NO_THROW(ParseRules(kPlayable, "rules"));
    // A refusal can come from the parser with line and column, from the record reader with a path,
    // or from the rules check; each arrives as a JsonError led by the source name. A missing
    // players list reads as empty, so {} and an empty list give the same message.
    const std::pair<const char*, const char*> cases[] = {
        {"{}", "rules: players is empty"},
        {R"({"players": []})", "rules: players is empty"},
        {R"({"playerMax": 1e400})",
         "rules: line 1, column 15: expected a number a double can hold, found 1e400"},
        {R"({"levels": "all"})", "rules: levels: expected an array, found a string (\"all\")"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ParseRules(text, "rules");
            FAIL() << text;
        } catch (const JsonError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST(CheckRules, TheShippedRulesPass) {
    std::ifstream in(std::string(ZOLVA_DEFAULT_CONTENT_DIR) + "/rules.json");
    std::stringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the text empty, so the test stops here and not on a
    // parse error.
    ASSERT_FALSE(text.str().empty());
    EXPECT_NO_THROW(ParseRules(text.str(), "rules"));
}

}  // namespace
}  // namespace zolva
