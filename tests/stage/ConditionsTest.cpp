/*
 * Checks how the game stage answers named script conditions. Each test builds a fresh World, puts
 * progress, battle or dialogue state into it, and then asks Game::Condition about a script node,
 * or lets a Story evaluate a node list. Condition returns the plain answer; turning it round
 * through the node's b flag happens one layer up, in Story::All. Random conditions draw from
 * game.shared, so tests copy that generator beforehand and compare the next values to count draws.
 * The closing tests hold the registered names, the vocabulary and the script name lists to each
 * other.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Vocabulary.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/host/Engine.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/SearchFlow.hpp"
#include "presentation/Fam.hpp"
#include "presentation/TurnShow.hpp"
#include "screens/Notes.hpp"
#include "stage/Conditions.hpp"
#include "stage/Dialogue.hpp"
#include "stage/Stage.hpp"
#include "stage/Vocabulary.hpp"

namespace zolva {
namespace {

// Four levels; the last is the challenge level with ten rounds.
RulesData Rules() {
    RulesData r;
    r.players = {PlayerLevelDef{.lp = 3}};
    r.drinks = {DrinkDef{.id = 10, .alcohol = 2}, DrinkDef{.id = 20, .alcohol = 8}};
    // Level indices are zero-based, so i == 3 is the last level. Tests that set level to 3 rely on
    // it having ten rounds, where the other levels have three.
    for (int i = 0; i < 4; ++i) {
        LevelDef level;
        // The parentheses matter: they make a vector of that many entries, each 20, while braces
        // would make a two-element list. The 20 is the limit behind the overkill rows, where fam
        // at 30 is limit + 10 and 29 is one short.
        level.famMax = std::vector<int>(i == 3 ? 10 : 3, 20);
        // Sized from famMax so that each round index has an entry in both vectors.
        level.tableLevel = std::vector<int>(level.famMax.size(), 2);
        r.levels.push_back(level);
    }
    // Only level 1 asks for wins and keys together. Level 0 keeps the default, which the "reqWins
    // 0" rows use to show that one win is still required there.
    r.levels[1].reqWins = 2;
    r.levels[1].reqKeys = {"KEY_SILVER", "KEY_GOLD"};
    // Level 2 is the only one given returnWins, so the row that sets five wins without changing
    // the level still expects no return of keys.
    r.levels[2].returnWins = 2;
    const char* cutIns[] = {"", "Card", "Bottle", "Rule", "Odd"};
    // Ids run from 1 to 14, so rule 14 exists and 99 does not. Ids 5 and 10 are divisible by five
    // and get an empty cut-in, which gives the tests known rules without a key as well as an
    // unknown rule.
    for (int id = 1; id <= 14; ++id) r.famSkills.push_back(FamDef{.id = id, .cutIn = cutIns[id % 5]});
    return r;
}

// A complete headless game for one test case. Member order matters: game is constructed with
// engine, so engine must be declared first, and being destroyed in reverse order it also outlives
// game. The constructor installs the rules and a run but no match, so the "no match" rows can test
// that state.
struct World {
    std::shared_ptr<RulesData> rules = std::make_shared<RulesData>(Rules());
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    World() {
        Progress p;
        p.drinks = {10, 20};
        game.data = rules;
        game.run = std::make_unique<Run>(*rules, &p, 1u);
    }
    // Setups must write through here, because this is the progress held by the run and not the
    // local one used in the constructor.
    Progress& P() { return game.run->p; }
    // Creates the match on the first call and returns the same one afterwards. Calling it is
    // therefore a state change in itself: a row whose setup is just w.M() tests a match with
    // default values. Rows that need another level set it before the first call, so the match is
    // built from the run as already changed.
    Match& M() {
        if (!game.match) game.match = std::make_unique<Match>(*game.run);
        return *game.match;
    }
};

// Her idle phase is the phase of the row answering "Idle".
std::shared_ptr<const AnimSet> IdleRow(int phase) {
    // Filled as a mutable set, then moved into a shared const one, the form SetAnims is given. The
    // single row makes the phase predictable: -3 is expected to read as 0, and 2 as 2.
    AnimSet set;
    set.rows = {AnimRow{.tag = "Idle", .anim = "Idle", .maxA = 1000, .maxL = 100, .phase = phase}};
    return std::make_shared<const AnimSet>(std::move(set));
}

// One table entry: setup changes a fresh World, node is the question, and holds is the answer
// expected straight from Game::Condition, before any negation. The text in what is printed on
// failure to identify the row.
struct Row {
    const char* what;
    std::function<void(World&)> setup;
    Node node;
    bool holds;
};

// Shorthand for a condition node: type, string operand, number, comparison operator. Number comes
// before operator here, although the initializer lists op before n, because designated
// initializers must follow the order in which Node declares its fields. An empty op means
// equality, and b stays at its default.
Node N(std::string t, std::string s = "", float n = 0, std::string op = "") {
    return Node{.t = std::move(t), .s = std::move(s), .op = std::move(op), .n = n};
}

// Setup for rows that ask about an untouched World, including those that need the match to be
// absent.
void Nothing(World&) {}

// Covers conditions that can be answered without a match, and the fallback when one is missing:
// numeric battle conditions compare against 0, yes-or-no ones are false, and the cut-in is "None".
TEST(Conditions, Table) {
    // Several rows pin conversions. GameLevel counts from one, so level index 2 compares as 3.
    // RemainLife is the 3 lives from Rules minus livesLost, held at 0: losing 1 leaves 2, and
    // losing 5 gives 0, not -2. EndingAchieved cuts 5.7 down to id 5. Leading question marks in a
    // condition name do not change the answer, but letter case does.
    const std::vector<Row> rows = {
        {"flag clear", Nothing, N("FamInRoom"), false},
        {"flag set", [](World& w) { w.P().famRoom = true; }, N("FamInRoom"), true},
        {"morning talk", [](World& w) { w.P().morningTalk = true; }, N("FamRoomMorningTalk"), true},
        {"bar drink", [](World& w) { w.P().barDrink = true; }, N("BarDrinkUsed"), true},
        {"seen help", [](World& w) { w.P().seenHelp = true; }, N("SeenFirstPlayHelp"), true},
        {"one night: 1 is not enough", [](World& w) { w.P().nights = 1; }, N("OneNightEnding"), false},
        {"one night: 2", [](World& w) { w.P().nights = 2; }, N("OneNightEnding"), true},
        {"level advanced", [](World& w) { w.game.matchFlow->SetLevelAdvanced(true); }, N("LevelAdvanced"),
         true},
        {"after retry", [](World& w) { w.game.matchFlow->SetAfterRetry(true); }, N("AfterRetry"), true},
        {"lose search without a win", Nothing, N("LoseSearch"), true},
        {"no lose search after a win", [](World& w) { w.game.searchFlow->SetSearchWin(true); },
         N("LoseSearch"), false},
        {"has key", [](World& w) { w.P().keys = {"KEY_A"}; }, N("HasKey", "KEY_A"), true},
        {"has key with question marks", [](World& w) { w.P().keys = {"KEY_A"}; }, N("???HasKey", "KEY_A"),
         true},
        {"lacks key", [](World& w) { w.P().keys = {"KEY_A"}; }, N("?HasKey", "KEY_B"), false},
        {"names are case-sensitive", [](World& w) { w.P().keys = {"KEY_A"}; }, N("haskey", "KEY_A"), false},
        {"ever acquired key", [](World& w) { w.P().keys = {"KEY_A"}; }, N("EverAcquiredKey", "KEY_A"), true},
        {"tip", [](World& w) { w.P().tips = {"Memo000"}; }, N("TipAcquired", "Memo000"), true},
        {"fragment", [](World& w) { w.P().keys = {"KEY_VAZOVAV_FRAGMENT"}; }, N("SoulEnduresRecall"), true},
        {"two escape souls",
         [](World& w) {
             // ICE02 is missing. Two of the three ids are not enough.
             w.P().souls = {"SOULS_UNIQUE_ICE01", "SOULS_UNIQUE_ICE03"};
         },
         N("HasEscapeSpecialSoul"), false},
        {"three escape souls",
         [](World& w) {
             // All three ids are present, out of order and with an unrelated entry among them, so
             // neither order nor extra souls may affect the answer.
             w.P().souls = {"SOULS_UNIQUE_ICE03", "X", "SOULS_UNIQUE_ICE01", "SOULS_UNIQUE_ICE02"};
         },
         N("HasEscapeSpecialSoul"), true},
        {"ending by truncated id", [](World& w) { w.P().endings = {5}; }, N("EndingAchieved", "", 5.7f),
         true},
        {"ending of another id", [](World& w) { w.P().endings = {5}; }, N("EndingAchieved", "", 6), false},
        {"ending this run", [](World& w) { w.P().runEndings = {2}; }, N("EndingReachedThisRun", "", 2), true},
        {"result index", [](World& w) { w.game.dialogue->SetLastResult(2); }, N("ResultIndex", "", 2), true},
        {"result index other", [](World& w) { w.game.dialogue->SetLastResult(1); }, N("ResultIndex", "", 2),
         false},
        {"game level 3+ at level index 1", [](World& w) { w.P().level = 1; },
         N("GameLevel", "", 3, "GreaterOrEqual"), false},
        {"game level 3+ at level index 2", [](World& w) { w.P().level = 2; },
         N("GameLevel", "", 3, "GreaterOrEqual"), true},
        {"game level equal", [](World& w) { w.P().level = 2; }, N("GameLevel", "", 3), true},
        {"bgm level", [](World& w) { w.P().bgmLevel = 4; }, N("ChallengeBGMLevel", "", 4), true},
        {"lives left", [](World& w) { w.P().livesLost = 1; }, N("RemainLife", "", 2), true},
        {"lives never negative: equal 0", [](World& w) { w.P().livesLost = 5; }, N("RemainLife", "", 0),
         true},
        {"lives never negative: less 0", [](World& w) { w.P().livesLost = 5; },
         N("RemainLife", "", 0, "Less"), false},
        {"arg never set compares 0", Nothing, N("ArgInt", "FamSkillID", 0), true},
        {"arg never set is not true", Nothing, N("ArgBool", "FamSkillID"), false},
        {"arg set", [](World& w) { w.game.flows->SetArg("FamSkillID", 4); },
         N("ArgInt", "FamSkillID", 3, "Greater"), true},
        {"arg bool 0", [](World& w) { w.game.flows->SetArg("Flag", 0); }, N("ArgBool", "Flag"), false},
        {"arg bool 2", [](World& w) { w.game.flows->SetArg("Flag", 2); }, N("ArgBool", "Flag"), true},
        {"idle phase below 0 counts 0", [](World& w) { w.game.fam->SetAnims(IdleRow(-3)); },
         N("CurrentPhase", "", 0), true},
        {"idle phase", [](World& w) { w.game.fam->SetAnims(IdleRow(2)); },
         N("CurrentPhase", "", 1, "Greater"), true},
        {"no idle row is phase 0", Nothing, N("CurrentPhase", "", 0), true},
        {"challenge mode off", [](World& w) { w.P().level = 2; }, N("ChallengeMode"), false},
        {"challenge mode on the last level", [](World& w) { w.P().level = 3; }, N("ChallengeMode"), true},
        {"advance 5 rounds",
         [](World& w) {
             // Round is a zero-based index. From 4, skipping five gives 9, which is still below
             // the ten rounds of this level, and 400 coins is exactly the price.
             w.P().level = 3;
             w.P().coins = 400;
             w.P().round = 4;
         },
         N("ChallengeCanAdvance5"), true},
        {"advance 5 rounds: too far",
         [](World& w) {
             // Same coins as the row before, but 5 + 5 = 10 is no longer below ten, so the round
             // limit alone refuses the skip.
             w.P().level = 3;
             w.P().coins = 400;
             w.P().round = 5;
         },
         N("ChallengeCanAdvance5"), false},
        {"advance 5 rounds: 399 coins",
         [](World& w) {
             // One coin short of 400. The round is left at its start, where a skip of five would
             // fit.
             w.P().level = 3;
             w.P().coins = 399;
         },
         N("ChallengeCanAdvance5"), false},
        {"advance 10 rounds needs 800",
         [](World& w) {
             w.P().level = 3;
             w.P().coins = 799;
         },
         N("ChallengeCanAdvance10"), false},
        {"advance 10 rounds: 10 rounds are not fewer than 10",
         [](World& w) {
             // The coins suffice, but from the start 0 + 10 = 10 lies past the last index, 9. The
             // target round has to be strictly below the number of rounds.
             w.P().level = 3;
             w.P().coins = 800;
         },
         N("ChallengeCanAdvance10"), false},
        {"reqWins 0 needs one win", Nothing, N("AdvanceConditionMetOnWin"), false},
        {"reqWins 0 with one win", [](World& w) { w.P().wins = 1; }, N("AdvanceConditionMetOnWin"), true},
        {"wins without keys",
         [](World& w) {
             // The two wins meet reqWins, but KEY_GOLD is missing. Wins and the full set of keys
             // are both required.
             w.P().level = 1;
             w.P().wins = 2;
             w.P().keys = {"KEY_SILVER"};
         },
         N("AdvanceConditionMetOnWin"), false},
        {"wins and keys",
         [](World& w) {
             // The keys are held in the opposite order to reqKeys, so the check must not depend on
             // order.
             w.P().level = 1;
             w.P().wins = 2;
             w.P().keys = {"KEY_GOLD", "KEY_SILVER"};
         },
         N("AdvanceConditionMetOnWin"), true},
        {"last level: before the last round",
         [](World& w) {
             // Index 8 is the ninth of ten rounds. On the last level the round decides, so even 99
             // wins do not count.
             w.P().level = 3;
             w.P().round = 8;
             w.P().wins = 99;
         },
         N("AdvanceConditionMetOnWin"), false},
        {"last level: the last round",
         [](World& w) {
             // Index 9 is the tenth and last round. No wins are set, which shows that the win
             // count is not consulted here.
             w.P().level = 3;
             w.P().round = 9;
         },
         N("AdvanceConditionMetOnWin"), true},
        {"keys return: no returnWins", [](World& w) { w.P().wins = 5; }, N("KeyItemsReturnOnWin"), false},
        {"keys return: enough wins",
         [](World& w) {
             w.P().level = 2;
             w.P().wins = 2;
         },
         N("KeyItemsReturnOnWin"), true},
        {"memo left", Nothing, N("RabbitHasMemo"), true},
        {"every memo read",
         [](World& w) {
             // Marks each note as read except the PaintingMemo ones and LustSoul. The expected
             // false shows that those exceptions do not count as memos still to be had.
             for (auto id : kNoteIds)
                 if (!id.starts_with("PaintingMemo") && id != "LustSoul") w.P().tips.emplace_back(id);
         },
         N("RabbitHasMemo"), false},
        {"cut-in None without a match", Nothing, N("FamTrickCutIn", "None"), true},
        {"cut-in NotEqual None", Nothing, N("FamTrickCutIn", "None", 0, "NotEqual"), false},
        {"cut-in other key", Nothing, N("FamTrickCutIn", "Bottle"), false},
        {"no match: overuse", Nothing, N("TrickOveruse"), false},
        {"no match: turn compares 0", Nothing, N("CurrentTurn", "", 0), true},
        {"no match: table level compares 0", Nothing, N("FamTableLevel", "", 1, "Less"), true},
        {"no match: limit percent compares 0", Nothing, N("PlayerLimitPercent", "", 0), true},
        {"no match: overkill", Nothing, N("FamOverkill"), false},
        {"no match: trip death", Nothing, N("TripDeath"), false},
        {"unknown name", Nothing, N("NoSuchCondition"), false},
        {"empty name", Nothing, N(""), false},
    };
    // A new World for each row keeps one setup from leaking into the next.
    for (const Row& row : rows) {
        World w;
        row.setup(w);
        EXPECT_EQ(w.game.Condition(row.node), row.holds) << row.what;
        // Asks again with b set and expects the same answer. If Condition applied b itself,
        // Story::All would negate a second time and cancel it out.
        Node negated = row.node;
        negated.b = true;
        EXPECT_EQ(w.game.Condition(negated), row.holds) << row.what << ": the stage never reads b";
    }
}

// The same scheme for conditions that read a running match. Each setup calls M(), which creates
// the match, and the fields it then sets feed the answer.
TEST(Conditions, BattleTable) {
    const std::vector<Row> rows = {
        {"overuse", [](World& w) { w.M().overused = true; }, N("TrickOveruse"), true},
        {"no overuse", [](World& w) { w.M(); }, N("TrickOveruse"), false},
        {"spits", [](World& w) { w.M().spits = true; }, N("KeyItemSpitOnWin"), true},
        {"rule 14 in force",
         [](World& w) {
             // Rule 14 stands second, so the whole list has to be searched, not just its first
             // entry.
             w.M().rule = {3, 14};
         },
         N("FamDefeatSealedOnCheer"), true},
        {"rule 14 not in force", [](World& w) { w.M().rule = {3}; }, N("FamDefeatSealedOnCheer"), false},
        {"overkill at limit + 10", [](World& w) { w.M().fam = 30; }, N("FamOverkill"), true},
        {"no overkill at limit + 9", [](World& w) { w.M().fam = 29; }, N("FamOverkill"), false},
        {"retreat on level index 2",
         [](World& w) {
             // With fam at 30 the overkill condition is met. This row and the next two keep that
             // value and change just the level: index 2 leads to a retreat, while index 1 and the
             // last level do not.
             w.P().level = 2;
             w.M().fam = 30;
         },
         N("FamRetreatOnWin"), true},
        {"no retreat on level index 1",
         [](World& w) {
             w.P().level = 1;
             w.M().fam = 30;
         },
         N("FamRetreatOnWin"), false},
        {"no retreat on the last level",
         [](World& w) {
             w.P().level = 3;
             w.M().fam = 30;
         },
         N("FamRetreatOnWin"), false},
        {"turn", [](World& w) { w.M().turn = 3; }, N("CurrentTurn", "", 3, "GreaterOrEqual"), true},
        {"turn before", [](World& w) { w.M().turn = 2; }, N("CurrentTurn", "", 3, "GreaterOrEqual"), false},
        {"table level", [](World& w) { w.M(); }, N("FamTableLevel", "", 2), true},
        {"player at 80% of the limit",
         [](World& w) {
             // 16 * 100 / 20 is exactly 80, so the boundary value itself satisfies GreaterOrEqual.
             w.M().maxMod = 20;
             w.M().player = 16;
         },
         N("PlayerLimitPercent", "", 80, "GreaterOrEqual"), true},
        {"player just short of 80%, truncated",
         [](World& w) {
             // 16 * 100 / 21 is about 76.19 and has to equal 76, so the percentage is cut to a
             // whole number before it is compared.
             w.M().maxMod = 21;
             w.M().player = 16;
         },
         N("PlayerLimitPercent", "", 76), true},
        {"player below 80%",
         [](World& w) {
             w.M().maxMod = 21;
             w.M().player = 16;
         },
         N("PlayerLimitPercent", "", 80, "GreaterOrEqual"), false},
        {"no limit compares 0",
         [](World& w) {
             // With a limit of 0 there is nothing to divide by. The percentage counts as 0 even
             // though the player stands at 5.
             w.M().maxMod = 0;
             w.M().player = 5;
         },
         N("PlayerLimitPercent", "", 0), true},
        {"no lost match: no trip death", [](World& w) { w.M(); }, N("TripDeath"), false},
        {"cut-in of one rule", [](World& w) { w.M().rule = {1}; }, N("FamTrickCutIn", "Card"), true},
        {"cut-in pair in order",
         [](World& w) {
             // The rules are listed Card then Bottle, yet the key reads "BottleCard": the parts
             // follow a ranking of their own, not the order of the rule list.
             w.M().rule = {1, 2};
         },
         N("FamTrickCutIn", "BottleCard"), true},
        {"cut-in: at least one",
         [](World& w) {
             // Rule 5 has an empty cut-in and adds nothing, so the key is "Card". Comparing
             // NotEqual with "None" thus asks whether at least one cut-in exists.
             w.M().rule = {5, 1};
         },
         N("FamTrickCutIn", "None", 0, "NotEqual"), true},
        {"cut-in: rules without a key",
         [](World& w) {
             // Rules 5 and 10 have empty cut-ins and 99 is not in famSkills. Such entries are
             // skipped without error, and a key with no parts becomes "None".
             w.M().rule = {5, 10, 99};
         },
         N("FamTrickCutIn", "None"), true},
    };
    for (const Row& row : rows) {
        World w;
        row.setup(w);
        EXPECT_EQ(w.game.Condition(row.node), row.holds) << row.what;
    }
}

// The expected keys fit a fixed ranking of Odd, Bottle, Rule, Card, of which the first two parts
// are kept. For {1, 3, 2} the candidates rank Bottle, Rule, Card, so Card is dropped and
// "BottleRule" remains. Repeats are not merged: 1 and 6 both give Card, hence "CardCard".
TEST(Conditions, CutInKeyOrdersAndKeepsTwo) {
    struct Case {
        std::vector<int> rules;
        const char* key;
    };
    // Rule id % 5: 1 Card, 2 Bottle, 3 Rule, 4 Odd, 0 none.
    const std::vector<Case> cases = {
        {{}, "None"},
        {{5}, "None"},
        {{3}, "Rule"},
        {{1, 3}, "RuleCard"},
        {{1, 3, 2}, "BottleRule"},
        {{4, 2}, "OddBottle"},
        {{1, 6}, "CardCard"},
        {{99, 2}, "Bottle"},
    };
    for (const auto& c : cases) {
        World w;
        w.M().rule = c.rules;
        EXPECT_EQ(w.game.turnShow->CutInKey(), c.key);
    }
}

// After a loss by overkill the condition is a chance draw: 50 in 100, or 5 in 100 once ending 5
// has been achieved. Running many fixed seeds covers both outcomes without making the test depend
// on luck.
TEST(Conditions, TripDeathDrawsOnceAfterALossByOverkill) {
    for (bool endingFive : {false, true}) {
        for (uint64_t seed = 1; seed < 40; ++seed) {
            World w;
            w.M().lostByOverkill = true;
            if (endingFive) w.P().endings = {5};
            w.game.shared.Seed(seed);
            // The copy must be taken after seeding and before the condition is asked. It then
            // predicts the draw, and if both generators give the same next value, the condition
            // consumed exactly one.
            Rng copy = w.game.shared;
            const bool expected = copy.Below(100) < (endingFive ? 5 : 50);
            EXPECT_EQ(w.game.Condition(N("TripDeath")), expected);
            EXPECT_EQ(w.game.shared.Next(), copy.Next()) << "exactly one draw";
        }
    }
    // TripDeath would draw in this state, but FamInRoom comes first and is false. Story::All has
    // to stop there, because evaluating the rest would shift the shared sequence for later draws.
    World w;
    w.M().lostByOverkill = true;
    Story story(ScriptSet{}, w.game);
    Script s;
    s.nodes = {Node{.t = "FamInRoom"}, Node{.t = "TripDeath"}};
    Rng before = w.game.shared;
    EXPECT_FALSE(story.All(s, {0, 1}));
    EXPECT_EQ(w.game.shared.Next(), before.Next()) << "a list that fails earlier draws nothing";
}

// Cmp takes the integer on the left and the node's number on the right. An empty or unknown
// operator means equality.
TEST(Conditions, Comparisons) {
    struct Case {
        int x;
        const char* op;
        float n;
        bool holds;
    };
    // The number is not cut to an integer here: 3 differs from 3.5, and 4 is greater than 3.9. The
    // last case shows that the integer is converted to float: 16777217 is 2^24 + 1, which a float
    // cannot hold, so it rounds to 16777216 and compares equal.
    const std::vector<Case> cases = {
        {3, "", 3, true},
        {3, "", 3.5f, false},
        {3, "Anything", 3, true},
        {3, "NotEqual", 3, false},
        {3, "NotEqual", 2.9f, true},
        {2, "Less", 3, true},
        {3, "Less", 3, false},
        {3, "LessOrEqual", 3, true},
        {4, "LessOrEqual", 3, false},
        {4, "Greater", 3.9f, true},
        {3, "Greater", 3, false},
        {3, "GreaterOrEqual", 3, true},
        {2, "GreaterOrEqual", 3, false},
        {16777217, "", 16777216, true},  // single precision
    };
    for (const auto& c : cases) EXPECT_EQ(Cmp(c.x, c.op, c.n), c.holds) << c.x << " " << c.op << " " << c.n;
}

// Negation is applied by Story::All to the plain answer. An unknown name answers false, so with b
// set it passes instead of stopping the list.
TEST(Conditions, NegationIsTheInterpretersThroughTheGameStage) {
    World w;
    Story story(ScriptSet{}, w.game);
    Script s;
    s.nodes = {Node{.t = "NoSuchCondition", .b = true}, Node{.t = "FamInRoom", .b = true}};
    EXPECT_TRUE(story.All(s, {0})) << "an unknown name negated is true";
    EXPECT_TRUE(story.All(s, {0, 1}));
    // Setting the flag makes FamInRoom true and its negation false, so the list that passed a
    // moment ago now fails at its second node.
    w.P().famRoom = true;
    EXPECT_FALSE(story.All(s, {0, 1}));
}

// Without a match the answer is false before chance comes into it, so the shared generator must
// still give the same next value as the copy.
TEST(Conditions, TripDeathDrawsNothingWithoutALostMatch) {
    World w;
    Rng before = w.game.shared;
    EXPECT_FALSE(w.game.Condition(N("TripDeath")));
    EXPECT_EQ(w.game.shared.Next(), before.Next());
}

TEST(Conditions, RollStaysInRangeAndUsesTheSharedSource) {
    World w;
    // Copied before the rolls. If Roll used the run's generator, a thousand draws would have moved
    // it away from this copy.
    Rng runBefore = w.game.run->rng;
    for (int i = 0; i < 1000; ++i) {
        int r = w.game.Roll(10000);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 10000);
    }
    EXPECT_EQ(w.game.run->rng.Next(), runBefore.Next()) << "the run's generator is untouched";
}

// The skip price steps from 400 for nine rounds to 800 for ten. NoteKey has three forms: Memo ids
// keep their digits, PaintingMemo ids keep theirs under another prefix, and LustSoul maps to a
// fixed key.
TEST(Conditions, NotesAndRoundSkipCost) {
    EXPECT_EQ(Dialogue::RoundSkipCost(9), 400);
    EXPECT_EQ(Dialogue::RoundSkipCost(10), 800);
    EXPECT_EQ(Notes::NoteKey("Memo000"), "SYS_MEMO_000");
    EXPECT_EQ(Notes::NoteKey("PaintingMemo02"), "SYS_DIALOGUE_FEMMEART_02");
    EXPECT_EQ(Notes::NoteKey("LustSoul"), "SYS_MEMO_150");
    World w;
    EXPECT_EQ(w.game.notes->NextNote(), "Memo000");
    // Memo120 is read ahead of Memo090. NextNote must return the earlier gap rather than continue
    // after the highest note read.
    w.P().tips = {"Memo000", "Memo120"};
    EXPECT_EQ(w.game.notes->NextNote(), "Memo090");
}

TEST(Stage, EveryConditionOfTheVocabularyIsAnsweredAndNoOther) {
    World w;
    std::vector<std::string> vocabulary;
    for (const Word& word : Vocabulary())
        if (word.kind == WordKind::Condition) vocabulary.emplace_back(word.name);
    // Conditions() is expected in sorted order, so the names from the vocabulary are sorted before
    // comparing. Equality works both ways: a word with no registered answer fails, and so does a
    // registered name that is not a condition word.
    std::sort(vocabulary.begin(), vocabulary.end());
    EXPECT_EQ(w.game.stage.Conditions(), vocabulary);
    // The linter reads the same list.
    EXPECT_EQ(script::ConditionNames().size(), vocabulary.size());
    // The groups must stay apart: no command name may also be a condition, and the types handled
    // by the interpreter itself must not appear in the vocabulary.
    for (const auto& name : script::CommandNames()) EXPECT_FALSE(IsWord(name, WordKind::Condition)) << name;
    for (const auto& name : script::InterpreterTypes()) EXPECT_EQ(FindWord(name), nullptr) << name;
}

TEST(Stage, RegisteringANameOutsideTheVocabularyOrTwiceIsRefused) {
    StageTable table;
    // These lambdas capture nothing, so they convert to plain function pointers. That is what lets
    // the lookups below be compared with == and with nullptr.
    ConditionFn yes = [](Game&, const Node&) { return true; };
    CommandFn none = [](Game&, const Node&) { return Seq{}; };
    EXPECT_THROW(table.Condition("NoSuchCondition", yes), std::logic_error);
    EXPECT_THROW(table.Condition("Dialogue", yes), std::logic_error) << "a command is not a condition";
    EXPECT_THROW(table.Command("HasKey", none), std::logic_error) << "a condition is not a command";
    EXPECT_THROW(table.Command("RadialBlur", none), std::logic_error) << "presentation is not game-side";
    // The first registration succeeds and the second throws, even with the same function, so a
    // repeated name is never silently replaced.
    table.Condition("HasKey", yes);
    EXPECT_THROW(table.Condition("HasKey", yes), std::logic_error);
    // AddGlass may be registered on both sides, whereas RadialBlur is accepted only as
    // presentation. Looking it up as a command therefore gives nullptr, not the presentation
    // function.
    table.Command("AddGlass", none);
    table.Presentation("AddGlass", none);  // a game command that hands its node on
    table.Presentation("RadialBlur", none);
    EXPECT_EQ(table.FindCondition("HasKey"), yes);
    EXPECT_EQ(table.FindCommand("RadialBlur"), nullptr);
    EXPECT_EQ(table.FindPresentation("RadialBlur"), none);
}

TEST(Vocabulary, NamesAreUniqueAndFieldsAreNodeFields) {
    // The complete set of field names a word may declare. A new node field used by the vocabulary
    // has to be added here too.
    const std::set<std::string> fields = {"s", "s2", "l", "l0", "l1", "l2", "v", "n", "m", "b", "op"};
    std::set<std::string> names;
    for (const Word& word : Vocabulary()) {
        // insert reports false in second when the name was already present, so one pass both
        // collects the names and detects duplicates. The inner set does the same for the fields of
        // a single word.
        EXPECT_TRUE(names.insert(std::string(word.name)).second) << word.name;
        std::set<std::string> seen;
        for (const FieldUse& f : word.fields) {
            EXPECT_TRUE(fields.count(std::string(f.field))) << word.name << " reads " << f.field;
            EXPECT_TRUE(seen.insert(std::string(f.field)).second)
                << word.name << " lists " << f.field << " twice";
        }
    }
    // The vectors are compared element by element, so the order of the fields is part of the
    // expectation. A word without text keys gives an empty list.
    EXPECT_EQ(script::TextKeyFields("ShowEnding"), (std::vector<std::string>{"s2", "l0", "l1"}));
    EXPECT_EQ(script::TextKeyFields("WaitChoice"), (std::vector<std::string>{"l"}));
    EXPECT_TRUE(script::TextKeyFields("PlayBGM").empty());
}

}  // namespace
}  // namespace zolva
