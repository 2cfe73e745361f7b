/*
 * Checks the rules of a run, from its stored progress to its random draws, against a small rule
 * set parsed from JSON. Each fixture test builds a run over those rules, mostly writes the public
 * progress `p` directly to reach a situation, calls one or two methods and reads `p` or the result
 * back. Expected numbers come from the JSON, so changing a row there means reworking the tests
 * that use it. The tests on random picks run a second generator in step with the run's own, which
 * shows both what was picked and how many draws it took.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "base/Json.hpp"
#include "rules/Run.hpp"

namespace zolva {
namespace {

// Rows 1 and 2 need 100 and 150 experience (hard: 120 and 200).
const char* kRules = R"({
  "drinks": [{"id": 10, "alcohol": 2}, {"id": 20, "alcohol": 6}, {"id": 30, "alcohol": 4, "special": true},
             {"id": 40, "alcohol": 8, "special": true}],
  "levels": [
    {"famMax": [20, 25, 30]},
    {"famMax": [30, 35], "reqKeys": ["KEY_A"], "reqWins": 1, "loseKeys": ["KEY_B"]},
    {"famMax": [40], "loseKeys": ["KEY_A"], "needApproval": true, "returnWins": 2, "returnKeys": ["KEY_R"]},
    {"famMax": [50]},
    {"famMax": [60, 70, 80, 90]}
  ],
  "players": [
    {"alcoholMax": 20, "handLimit": 4, "startCards": 3, "lp": 1},
    {"xp": 100, "xpHard": 120, "alcoholMax": 24, "handLimit": 5, "startCards": 6, "lp": 2},
    {"xp": 150, "xpHard": 200, "alcoholMax": 28, "handLimit": 6, "startCards": 3, "lp": 3}
  ],
  "souls": [{"id": "S_MAX", "maxBonus": 3, "handBonus": 1}, {"id": "S_FREE", "freeBonus": 2, "maxBonus": 1}],
  "keys": [{"id": "KEY_A", "unlocks": [30, 40]}, {"id": "KEY_B"}, {"id": "KEY_A", "unlocks": [40, 10]},
           {"id": "KEY_R", "unlocks": [40]}]
})";

// Googletest makes a new fixture object for each test, so the JSON is parsed anew and no test sees
// rules changed by another.
class RunTest : public ::testing::Test {
protected:
    RulesData rules = FromJson<RulesData>(kRules, "rules");
};

TEST_F(RunTest, AFreshRunStartsANewGameWithAHundredCoins) {
    // The name is qualified because ::testing::Test has a member called Run, which an unqualified
    // name would find first inside a TEST_F body.
    zolva::Run run(rules, nullptr, 1);
    EXPECT_EQ(run.p.coins, 100);
    // Drinks 10 and 20 are the two in the rules without the special flag; 30 and 40 have to be
    // unlocked.
    EXPECT_EQ(run.p.drinks, (std::vector<int>{10, 20}));
    EXPECT_EQ(run.p.ranks, std::vector<int>(11, 0));
    EXPECT_EQ(run.p.level, 0);
    EXPECT_EQ(run.p.round, 0);
}

// An empty drink list marks the passed progress as having no game under way. Level, souls and hand
// are then cleared, while coins, experience and trophies survive.
TEST_F(RunTest, AProgressWithoutDrinksIsResetButKeepsCoinsAndExperience) {
    Progress p;
    p.coins = 500;
    p.xp = 130;
    p.level = 3;
    p.souls = {"S_MAX"};
    p.hand = {1, 2};
    p.trophies = {"TROPHY_01"};
    zolva::Run run(rules, &p, 1);
    EXPECT_EQ(run.p.coins, 500);
    EXPECT_EQ(run.p.xp, 130);
    EXPECT_EQ(run.p.level, 0);
    EXPECT_TRUE(run.p.souls.empty());
    EXPECT_TRUE(run.p.hand.empty());
    EXPECT_EQ(run.p.trophies, (std::vector<std::string>{"TROPHY_01"}));
    EXPECT_EQ(run.p.drinks, (std::vector<int>{10, 20}));
}

TEST_F(RunTest, NewGameResetsThePerGamePartOnly) {
    zolva::Run run(rules, nullptr, 1);
    Progress& p = run.p;
    // Every field gets a value different from its reset state, so a field that NewGame misses
    // shows up in the checks below.
    p.level = p.round = p.wins = p.livesLost = p.nights = p.bgmLevel = 2;
    p.inSearch = p.barDrink = p.morningTalk = p.approved = p.famRoom = true;
    p.seenHelp = p.famWon = p.searchWin = p.hard = true;
    p.searchDrunk = 9;
    p.runEndings = {1};
    p.endings = {1, 2};
    p.keys = {"KEY_A"};
    p.souls = p.nextSouls = {"S_MAX"};
    p.drinks = {10, 20, 30};
    p.ranks[3] = 2;
    p.tips = {"T"};
    run.NewGame();
    EXPECT_EQ(p.level + p.round + p.wins + p.livesLost + p.nights + p.bgmLevel, 0);
    EXPECT_FALSE(p.inSearch || p.barDrink || p.morningTalk || p.approved || p.famRoom);
    // These four flags and searchDrunk outlive a new game, unlike the five flags checked above.
    EXPECT_TRUE(p.seenHelp && p.famWon && p.searchWin && p.hard);
    EXPECT_EQ(p.searchDrunk, 9);
    EXPECT_TRUE(p.runEndings.empty() && p.keys.empty() && p.souls.empty() && p.nextSouls.empty());
    EXPECT_EQ(p.endings, (std::vector<int>{1, 2}));
    EXPECT_EQ(p.tips, (std::vector<std::string>{"T"}));
    EXPECT_EQ(p.drinks, (std::vector<int>{10, 20}));
    EXPECT_EQ(p.ranks, std::vector<int>(11, 0));
}

// Source and target hold different coins, level and keys, so the last three checks prove that the
// target's own values stay. runEndings is carried over here although NewGame clears it.
TEST_F(RunTest, CarryOverMovesTheLifetimeRecordsOnly) {
    Progress from, to;
    from.xp = 700;
    from.coins = 12;
    from.endings = {3};
    from.runEndings = {3};
    from.tips = {"T1"};
    from.paintings = {"FamRoomPainting"};
    from.seenCards = {1, 2};
    from.newCards = {2};
    from.helps = {"HELP_000"};
    from.trophies = {"TROPHY_02"};
    from.keys = {"KEY_A"};
    to.coins = 55;
    to.level = 1;
    to.keys = {"KEY_B"};
    zolva::Run::CarryOver(from, to);
    EXPECT_EQ(to.xp, 700);
    EXPECT_EQ(to.endings, from.endings);
    EXPECT_EQ(to.runEndings, from.runEndings);
    EXPECT_EQ(to.tips, from.tips);
    EXPECT_EQ(to.paintings, from.paintings);
    EXPECT_EQ(to.seenCards, from.seenCards);
    EXPECT_EQ(to.newCards, from.newCards);
    EXPECT_EQ(to.helps, from.helps);
    EXPECT_EQ(to.trophies, from.trophies);
    EXPECT_EQ(to.coins, 55);
    EXPECT_EQ(to.level, 1);
    EXPECT_EQ(to.keys, (std::vector<std::string>{"KEY_B"}));
}

// Each row's experience is the cost of that step, not a running total. Level 2 therefore starts at
// 100 + 150 = 250, or at 120 + 200 = 320 in hard mode. `into` is what is left after the steps paid
// for, and `need` is the cost of the next one, 0 at the last row.
TEST_F(RunTest, PlayerLevelFromExperience) {
    struct Case {
        int xp;
        bool hard;
        int level, into, need;
    };
    const Case cases[] = {
        {0, false, 0, 0, 100},     {99, false, 0, 99, 100},  {100, false, 1, 0, 150},
        {249, false, 1, 149, 150}, {250, false, 2, 0, 0},    {9999, false, 2, 9749, 0},
        {100, true, 0, 100, 120},  {250, true, 1, 130, 200}, {320, true, 2, 0, 0},
    };
    zolva::Run run(rules, nullptr, 1);
    for (const auto& c : cases) {
        run.p.hard = c.hard;
        // Starting at -1 exposes an output that was never written, since 0 is a valid answer for
        // both.
        int into = -1, need = -1;
        EXPECT_EQ(run.LevelOf(c.xp, into, need), c.level) << c.xp << (c.hard ? " hard" : "");
        EXPECT_EQ(into, c.into) << c.xp;
        EXPECT_EQ(need, c.need) << c.xp;
    }
}

TEST_F(RunTest, DerivedValuesFollowLevelAndOwnedSouls) {
    zolva::Run run(rules, nullptr, 1);
    run.p.xp = 100;  // level 1
    EXPECT_EQ(run.PlayerLevel(), 1);
    EXPECT_EQ(run.BaseMax(), 24);
    EXPECT_EQ(run.HandLimit(), 5);
    EXPECT_EQ(run.StartCards(), 5);  // capped by the hand limit
    EXPECT_EQ(run.MaxLives(), 2);
    EXPECT_EQ(run.FreeChanges(), 0);
    // Bonuses add up over the owned souls, and an id the rules lack adds nothing. The maximum
    // becomes 24 + 3 + 1 = 28 and the hand limit 5 + 1 = 6, which now lets through all 6 start
    // cards of the row.
    run.p.souls = {"S_MAX", "NO_SUCH_SOUL", "S_FREE"};
    EXPECT_EQ(run.BaseMax(), 28);
    EXPECT_EQ(run.HandLimit(), 6);
    EXPECT_EQ(run.StartCards(), 6);
    EXPECT_EQ(run.FreeChanges(), 2);
    EXPECT_EQ(run.Passive([](const SoulDef& s) { return s.maxBonus * 10; }), 40);
}

TEST_F(RunTest, EarnClampsToTheCoinRange) {
    zolva::Run run(rules, nullptr, 1);
    run.p.coins = 30;
    run.Earn(-50);
    EXPECT_EQ(run.p.coins, 0);
    run.p.coins = 700;
    run.Earn(500);
    EXPECT_EQ(run.p.coins, 999);
    run.Earn(-1);
    EXPECT_EQ(run.p.coins, 998);
    // Rewards come from products that can reach the int's ends.
    run.Earn(INT_MAX);
    // 998 + INT_MAX does not fit in an int, so the sum has to be widened or limited before it is
    // clamped to 999.
    EXPECT_EQ(run.p.coins, 999);
    run.p.coins = 5;
    run.Earn(INT_MIN);
    EXPECT_EQ(run.p.coins, 0);
}

TEST_F(RunTest, LookupsAndUnlocks) {
    zolva::Run run(rules, nullptr, 1);
    EXPECT_EQ(run.Drink(30).alcohol, 4);
    EXPECT_EQ(run.Drink(999).id, 10);  // the first drink stands in for an unknown id
    EXPECT_EQ(run.Soul("S_FREE")->freeBonus, 2);
    EXPECT_EQ(run.Soul("nope"), nullptr);
    // There are 11 ranks, so 0 to 10 are valid indexes; those on either side give 0 instead of
    // reading outside the list.
    EXPECT_EQ(run.RankCap(-1), 0);
    run.p.ranks[10] = 3;
    EXPECT_EQ(run.RankCap(10), 3);
    EXPECT_EQ(run.RankCap(11), 0);
    run.Unlock(30);
    run.Unlock(30);
    EXPECT_EQ(run.p.drinks, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(run.SpecialCount(), 1);
    run.p.drinks.push_back(777);  // counts as the first drink, which is not special
    EXPECT_EQ(run.SpecialCount(), 1);
}

// The rules list KEY_A twice, with drinks 30, 40 and 40, 10. Both entries apply, but 40 is added
// once and 10 is already owned. A key the rules do not list is still stored.
TEST_F(RunTest, GrantingAKeyUnlocksTheDrinksOfEveryMatchingKeyOnce) {
    zolva::Run run(rules, nullptr, 1);
    run.GrantKey("KEY_A");
    run.GrantKey("KEY_A");
    EXPECT_EQ(run.p.keys, (std::vector<std::string>{"KEY_A"}));
    EXPECT_EQ(run.p.drinks, (std::vector<int>{10, 20, 30, 40}));
    run.GrantKey("KEY_UNLISTED");
    EXPECT_EQ(run.p.keys.back(), "KEY_UNLISTED");
}

// Level 0 has three famMax entries, hence three rounds and three wins needed. Advance does not
// count wins itself: with 2 set, two calls passing true still do not finish the level.
TEST_F(RunTest, AdvanceNeedsEveryRoundWonWithoutRequiredKeys) {
    zolva::Run run(rules, nullptr, 1);
    run.p.wins = 2;
    run.p.round = 1;
    EXPECT_FALSE(run.Advance(true));
    EXPECT_EQ(run.p.round, 2);
    EXPECT_FALSE(run.Advance(true));
    EXPECT_EQ(run.p.round, 2);  // never past the last round
    EXPECT_FALSE(run.Advance(false));
    EXPECT_EQ(run.p.round, 2);
    run.p.wins = 3;
    run.p.livesLost = 1;
    run.p.approved = true;
    // The argument is false here, yet the level is finished: the stored wins decide, not the
    // result passed in.
    EXPECT_TRUE(run.Advance(false));
    EXPECT_EQ(run.p.level, 1);
    EXPECT_EQ(run.p.round + run.p.wins + run.p.livesLost, 0);
    EXPECT_FALSE(run.p.approved);
}

// Level 1 has two rounds, but with required keys its reqWins of 1 replaces the need to win them
// all. One win without KEY_A only moves to the next round.
TEST_F(RunTest, AdvanceWithRequiredKeysNeedsTheKeysAndReqWins) {
    zolva::Run run(rules, nullptr, 1);
    run.p.level = 1;
    run.p.wins = 1;
    EXPECT_FALSE(run.Advance(true));
    EXPECT_EQ(run.p.round, 1);
    run.GrantKey("KEY_A");
    // KEY_B is in the loseKeys of level 1, the one being left. It must survive, which shows that
    // the list of the level entered is the one applied.
    run.GrantKey("KEY_B");
    EXPECT_TRUE(run.Advance(true));
    EXPECT_EQ(run.p.level, 2);
    // The new level's loseKeys are taken away.
    EXPECT_EQ(run.p.keys, (std::vector<std::string>{"KEY_B"}));
}

// Two wins cover the single round and reach returnWins, so KEY_R is granted even though the
// missing approval still holds the level back.
TEST_F(RunTest, AdvanceWaitsForApprovalAndGrantsReturnKeys) {
    zolva::Run run(rules, nullptr, 1);
    run.p.level = 2;
    run.p.wins = 2;
    EXPECT_FALSE(run.Advance(true));
    EXPECT_EQ(run.p.keys, (std::vector<std::string>{"KEY_R"}));
    run.p.approved = true;
    EXPECT_TRUE(run.Advance(true));
    EXPECT_EQ(run.p.level, 3);
}

// The five levels have indexes 0 to 4, and 4 is the challenge level. Five wins are more than level
// 3 needs, so only its place before the last level stops the advance.
TEST_F(RunTest, TheRegularGameEndsBeforeTheChallengeLevel) {
    zolva::Run run(rules, nullptr, 1);
    run.p.level = 3;  // second-to-last
    run.p.wins = 5;
    EXPECT_FALSE(run.Advance(true));
    EXPECT_EQ(run.p.level, 3);
}

TEST_F(RunTest, WeightedPickTakesOneDrawAndHonoursZeroWeights) {
    zolva::Run run(rules, nullptr, 7);
    const std::vector<int> zeros = {0, 0, 0};
    const std::vector<int> weights = {1, 0, 3};
    std::map<int, int> seen;
    Rng copy = run.rng;
    for (int i = 0; i < 2000; ++i) {
        // Weighted returns a reference into the list it was given, so the address tells which item
        // was picked. All-zero weights give the last item and still use up a draw.
        EXPECT_EQ(&run.Weighted(zeros, [](int w) { return float(w); }), &zeros.back());
        copy.Next();
        ++seen[int(&run.Weighted(weights, [](int w) { return float(w); }) - weights.data())];
        copy.Next();
    }
    EXPECT_EQ(run.rng.Next(), copy.Next());  // exactly one draw per pick
    EXPECT_EQ(seen.count(1), 0u);
    // Weights 1 and 3 of 4 give about 500 and 1500 of the 2000 picks; the bounds leave wide room
    // around that.
    EXPECT_GT(seen[0], 350);
    EXPECT_GT(seen[2], 1300);
}

// The weighted pick as its rule states it: one real draw times the summed weights, then the
// weights subtracted in order until the remainder is below zero; the last item when it never is.
size_t ReferencePick(Rng& rng, const std::vector<float>& weights) {
    // The sum is kept in float while the remainder is double. For 3e38, 3e38, 1 the float sum
    // becomes infinite, so the remainder never drops below zero and the last item is taken.
    float total = 0;
    for (float w : weights) total += w;
    double remainder = rng.Real() * double(total);
    for (size_t i = 0; i < weights.size(); ++i) {
        remainder -= double(weights[i]);
        // The comparison is strict, so a remainder of exactly 0 does not pick a zero weight. With
        // 3, -1, 2, 1 the total is 5: a remainder of 3.5 goes to 0.5, 1.5, then -0.5, which picks
        // index 2.
        if (remainder < 0) return i;
    }
    return weights.size() - 1;
}

TEST_F(RunTest, WeightedPickMatchesItsRuleStepForStep) {
    // Whole, fractional, zero, negative (the remainder rises again) and overflowing weights.
    const std::vector<std::vector<float>> lists = {
        {1},        {2, 2, 1, 2},      {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, {0, 0, 5, 0}, {0, 0, 0}, {3, -1, 2, 1},
        {-2, 1, 1}, {3e38f, 3e38f, 1}, {1e-30f, 1e-30f, 2e-30f}};
    for (size_t l = 0; l < lists.size(); ++l) {
        zolva::Run run(rules, nullptr, 100 + l);
        // Copied after the run is built, so both generators start from the same state whatever the
        // constructor drew.
        Rng reference = run.rng;
        for (int i = 0; i < 3000; ++i) {
            const float& picked = run.Weighted(lists[l], [](float w) { return w; });
            ASSERT_EQ(size_t(&picked - lists[l].data()), ReferencePick(reference, lists[l]))
                << "list " << l << " draw " << i;
        }
    }
}

// The comparison is exact, with no tolerance, and covers subnormal, huge, negative and zero
// scales. Both generators share a seed, so RealTimes must also use as many draws as Real or the
// two drift apart.
TEST(RngTest, ScaledRealIsTheRealTimesTheScaleExactly) {
    const std::vector<float> scales = {1, 3, 7.5f, 0.1f, 1e-40f, 3e38f, -2.5f, 0, -0.0f};
    for (float scale : scales) {
        Rng a(9), b(9);
        for (int i = 0; i < 5000; ++i) ASSERT_EQ(a.RealTimes(scale), b.Real() * double(scale)) << scale;
    }
}

TEST(RngTest, SameSeedSameDrawsAndDrawsStayInRange) {
    Rng a(42), b(42), c(43);
    int same = 0;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.Below(7);
        EXPECT_EQ(x, b.Below(7));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 7);
        const double r = a.Real();
        EXPECT_EQ(r, b.Real());
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
        same += c.Below(7) == x ? 1 : 0;
        // The result is dropped on purpose: c has to make the same calls as a in each pass, so
        // that the two differ by seed alone.
        c.Real();
    }
    EXPECT_LT(same, 300);  // another seed is another sequence (about 1 in 7 agree by chance)
    // No value lies below a bound of 0, and Below answers 0 for it.
    EXPECT_EQ(a.Below(0), 0);
    EXPECT_EQ(a.Below(1), 0);
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(3, 4), 3);
}

}  // namespace
}  // namespace zolva
