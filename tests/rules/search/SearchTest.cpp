// Search rules: soul eligibility and placement, the spots shown, key items and taking a soul.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Json.hpp"
#include "rules/Run.hpp"

namespace zolva {
namespace {

// A coinMult of 1 is the neutral value: AcceptSoul treats any other value, even 0, as a
// next-battle effect. A soul from here is therefore eligible after a win and leaves no mark on
// nextSouls until a test edits it.
SoulDef MakeSoul(const std::string& id) {
    SoulDef s;
    s.id = id;
    s.coinMult = 1;
    s.weight = 1;
    return s;
}

// Leaves script empty, which matters because StartSearch puts souls only on spots without a
// script. With whenLose set, the spot is one of those a lost battle prefers.
SpotDef SoulSpot(const std::string& name, bool whenLose = false) {
    SpotDef s;
    s.spot = name;
    s.soul = true;
    s.whenLose = whenLose;
    return s;
}

// The script is what lets Spots list the place with no soul on it. It also bars StartSearch from
// placing a soul there.
SpotDef VisitSpot(const std::string& name, const std::string& appearOn = "") {
    SpotDef s;
    s.spot = name;
    s.script = "CS_" + name;
    s.appearOn = appearOn;
    return s;
}

// Two levels (the second is the challenge level) and a player table; tests add souls and spots.
RulesData BaseRules() {
    RulesData d;
    DrinkDef weak;
    weak.id = 10;
    weak.alcohol = 2;
    DrinkDef strong;
    strong.id = 20;
    strong.alcohol = 7;
    DrinkDef special;
    special.id = 51;
    special.alcohol = 3;
    // Drink 51 is the one house special, so needSpecial counts it, and the key fixtures use it as
    // the drink a key unlocks.
    special.special = true;
    d.drinks = {weak, strong, special};
    LevelDef level;
    // Four entries make a level of four rounds. The key tests rely on this: three wins are the
    // least that opens a key there.
    level.famMax = {20, 22, 24, 26};
    level.tableLevel = {1, 1, 1, 1};
    // Both levels are copies, so a test that edits levels[0] changes only the level a new run
    // starts on.
    d.levels = {level, level};
    PlayerLevelDef row;
    row.alcoholMax = 20;
    row.handLimit = 5;
    row.lp = 2;
    d.players = {row};
    return d;
}

// Keeps the order of the list, so comparing the result with a vector checks the order of the spots
// as well as which ones are shown.
std::vector<std::string> Names(const std::vector<const SpotDef*>& spots) {
    std::vector<std::string> names;
    for (const SpotDef* s : spots) names.push_back(s->spot);
    return names;
}

TEST(SearchMatch, AppearOnAgainstTheBattleOutcome) {
    struct Case {
        const char* appearOn;
        bool win, expected;
    };
    // Empty and "Both" accept either outcome. An unknown word or a different letter case is not
    // read as "no condition": "Sometimes" and "win" are refused even after a win.
    const Case cases[] = {{"", true, true},      {"", false, true},     {"Both", true, true},
                          {"Both", false, true}, {"Win", true, true},   {"Win", false, false},
                          {"Lose", true, false}, {"Lose", false, true}, {"Sometimes", true, false},
                          {"win", true, false}};
    for (const auto& c : cases)
        EXPECT_EQ(zolva::Run::Match(c.appearOn, c.win), c.expected) << c.appearOn << " " << c.win;
}

TEST(SearchEligible, EachConditionKeepsTheSoulOut) {
    RulesData d = BaseRules();
    d.souls = {MakeSoul("OTHER")};
    zolva::Run run(d, nullptr, 1);
    run.p.level = 1;  // shown as level 2
    run.p.wins = 2;
    run.p.souls = {"OTHER"};
    run.p.tips = {"Memo010"};
    // With 51 as the only special among the three, needSpecial 1 is met and needSpecial 2 is one
    // short.
    run.p.drinks = {10, 20, 51};  // one house special

    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. Each edits a
        // fresh plain soul, so a refusal can only come from the condition under test.
        void (*edit)(SoulDef&);
        bool win, expected;
    };
    const Case cases[] = {
        {"plain", [](SoulDef&) {}, true, true},
        {"unique and owned", [](SoulDef& s) { s.unique = true, s.id = "OTHER"; }, true, false},
        {"owned but not unique", [](SoulDef& s) { s.id = "OTHER"; }, true, true},
        {"unique, not owned", [](SoulDef& s) { s.unique = true; }, true, true},
        {"win only after a loss", [](SoulDef& s) { s.appearOn = "Win"; }, false, false},
        {"lose only after a loss", [](SoulDef& s) { s.appearOn = "Lose"; }, false, true},
        {"minLevel equal", [](SoulDef& s) { s.minLevel = 2; }, true, true},
        {"minLevel above", [](SoulDef& s) { s.minLevel = 3; }, true, false},
        {"needWins met", [](SoulDef& s) { s.needWins = 2; }, true, true},
        {"needWins short", [](SoulDef& s) { s.needWins = 3; }, true, false},
        {"needSpecial met", [](SoulDef& s) { s.needSpecial = 1; }, true, true},
        {"needSpecial short", [](SoulDef& s) { s.needSpecial = 2; }, true, false},
        {"levels holds 2",
         [](SoulDef& s) {
             s.levels = {1, 2};
         },
         true, true},
        {"levels lacks 2",
         [](SoulDef& s) {
             // The list holds 1, which is the stored run.p.level, but not 2, the level as shown.
             // Expecting a refusal proves that the shown number is the one looked up.
             s.levels = {1, 3};
         },
         true, false},
        {"needSouls owned", [](SoulDef& s) { s.needSouls = {"OTHER"}; }, true, true},
        {"needSouls missing",
         [](SoulDef& s) {
             // One of the two is owned and the soul is still refused, so every entry in needSouls
             // has to be owned, not just one.
             s.needSouls = {"OTHER", "NOPE"};
         },
         true, false},
        {"needTip held", [](SoulDef& s) { s.needTip = "Memo010"; }, true, true},
        {"needTip missing", [](SoulDef& s) { s.needTip = "Memo020"; }, true, false},
    };
    for (const auto& c : cases) {
        SoulDef s = MakeSoul("S");
        c.edit(s);
        EXPECT_EQ(run.Eligible(s, c.win), c.expected) << c.what;
    }
}

TEST(SearchStart, ActionsFallWithTheAlcoholOfTheBattle) {
    RulesData d = BaseRules();
    zolva::Run run(d, nullptr, 1);
    // The counts fit 4 minus alcohol / 5 in whole numbers, with a floor of 1: 9 gives 4 - 1 = 3,
    // 14 gives 4 - 2 = 2, and 60 would give -8 but stays at 1. The pairs sit on both sides of each
    // step.
    const std::pair<int, int> cases[] = {{0, 4},  {4, 4},  {5, 3},  {9, 3}, {10, 2},
                                         {12, 2}, {14, 2}, {15, 1}, {60, 1}};
    for (auto [alcohol, count] : cases) EXPECT_EQ(run.StartSearch(true, alcohol).count, count) << alcohol;
    SearchState s = run.StartSearch(false, 3);
    EXPECT_FALSE(s.win);
    EXPECT_FALSE(s.inRoom);
    EXPECT_TRUE(run.StartSearch(true, 3).win);
}

TEST(SearchStart, PlacesAsManySoulsAsTheLevelDropsSpotsAndSoulsAllow) {
    struct Case {
        int soulDrop, spots, souls, expected;
    };
    // A soulDrop of 0 or below stands for 3. The result is then the smallest of drop, spots and
    // souls: {0, 2, 6} gives min(3, 2, 6) = 2, and {5, 6, 6} gives 5.
    const Case cases[] = {{0, 6, 6, 3}, {-1, 6, 6, 3}, {2, 6, 6, 2}, {5, 6, 6, 5},
                          {0, 2, 6, 2}, {0, 6, 1, 1},  {4, 0, 6, 0}, {4, 6, 0, 0}};
    for (const auto& c : cases) {
        RulesData d = BaseRules();
        d.levels[0].soulDrop = c.soulDrop;
        for (int i = 0; i < c.spots; ++i) d.spots.push_back(SoulSpot("Spot" + std::to_string(i)));
        for (int i = 0; i < c.souls; ++i) d.souls.push_back(MakeSoul("S" + std::to_string(i)));
        zolva::Run run(d, nullptr, 7);
        SearchState s = run.StartSearch(true, 0);
        EXPECT_EQ(int(s.souls.size()), c.expected) << c.soulDrop << " " << c.spots << " " << c.souls;
        std::set<const SoulDef*> distinct;
        // The map is keyed by spot, so one spot cannot hold two souls, but one soul could sit on
        // two spots. The set drops repeated pointers, and equal sizes rule that out.
        for (const auto& [spot, soul] : s.souls) distinct.insert(soul);
        EXPECT_EQ(distinct.size(), s.souls.size()) << "a soul is placed once";
    }
}

TEST(SearchStart, OnlySoulSpotsWithoutScriptsOutsideTheRoomAreFree) {
    RulesData d = BaseRules();
    // Five drops and five souls leave the spots as the only limit, so the count of placed souls
    // equals the count of free spots.
    d.levels[0].soulDrop = 5;
    SpotDef scripted = SoulSpot("Scripted");
    scripted.script = "CS_Scripted";
    SpotDef room = SoulSpot("InRoom");
    room.famRoom = true;
    SpotDef noSoul = SoulSpot("NoSoul");
    noSoul.soul = false;
    // Each of the first three breaks exactly one condition: a script, being in the room, or soul
    // switched off. Dropping any one of those checks would raise the count above 1.
    d.spots = {scripted, room, noSoul, SoulSpot("Free")};
    for (int i = 0; i < 5; ++i) d.souls.push_back(MakeSoul("S" + std::to_string(i)));
    zolva::Run run(d, nullptr, 3);
    SearchState s = run.StartSearch(true, 0);
    ASSERT_EQ(s.souls.size(), 1u);
    EXPECT_EQ(s.souls.begin()->first, "Free");
}

TEST(SearchStart, AfterALossOnlyLoseSoulsOnWhenLoseSpots) {
    RulesData d = BaseRules();
    // Four drops would fill all four spots, so finding just two souls shows that the whenLose
    // spots limit the placement.
    d.levels[0].soulDrop = 4;
    d.spots = {SoulSpot("A"), SoulSpot("LoseA", true), SoulSpot("B"), SoulSpot("LoseB", true)};
    SoulDef win = MakeSoul("WIN");
    win.appearOn = "Win";
    SoulDef lose = MakeSoul("LOSE");
    lose.appearOn = "Lose";
    SoulDef both = MakeSoul("BOTH");
    both.appearOn = "Both";
    SoulDef any = MakeSoul("ANY");
    // After a loss LOSE, BOTH and ANY are all eligible and compete for two spots. Only WIN is
    // ruled out, so the loop checks for its absence and not for particular winners.
    d.souls = {win, lose, both, any};
    for (uint64_t seed = 0; seed < 20; ++seed) {
        zolva::Run run(d, nullptr, seed);
        SearchState s = run.StartSearch(false, 0);
        ASSERT_EQ(s.souls.size(), 2u) << "two whenLose spots";
        for (const auto& [spot, soul] : s.souls) {
            EXPECT_TRUE(spot == "LoseA" || spot == "LoseB") << spot;
            EXPECT_NE(soul->id, "WIN");
        }
    }
    // With no whenLose spot at all, a loss uses every free spot.
    d.spots = {SoulSpot("A"), SoulSpot("B")};
    // Three souls are eligible and four drops allowed, so the two ordinary spots are the limit and
    // both must be filled.
    zolva::Run run(d, nullptr, 5);
    EXPECT_EQ(run.StartSearch(false, 0).souls.size(), 2u);
}

TEST(SearchStart, GuaranteedSoulsComeFirstInRulesOrderWithoutAChoiceDraw) {
    RulesData d = BaseRules();
    d.levels[0].soulDrop = 2;
    // A rate strictly between 0 and 100 would need a class draw if a random pick took place. The
    // two guaranteed souls use up both drops, so none should happen.
    d.levels[0].uniqueRate = 50;
    d.spots = {SoulSpot("A"), SoulSpot("B"), SoulSpot("C")};
    SoulDef heavy = MakeSoul("HEAVY");
    // Listed first and very heavy, this soul would win nearly any weighted pick, so its absence
    // shows that guaranteed souls are served before random ones.
    heavy.weight = 1000;
    SoulDef g1 = MakeSoul("G1");
    g1.guaranteed = true;
    g1.spots = {"B"};
    SoulDef g2 = MakeSoul("G2");
    g2.guaranteed = true;
    d.souls = {heavy, g1, g2};
    zolva::Run run(d, nullptr, 11);
    // Copies the generator before StartSearch uses it. The copy can then replay the same draws,
    // and it must make them in the same order and with the same bounds.
    Rng expected = run.rng;
    SearchState s = run.StartSearch(true, 0);
    ASSERT_EQ(s.souls.size(), 2u);
    ASSERT_TRUE(s.souls.count("B"));
    EXPECT_EQ(s.souls["B"]->id, "G1") << "its preferred spot";
    // The only draws were the two spot draws: one below 1 for G1, one below 2 for G2.
    expected.Below(1);
    // G1 has taken B, so A and C remain in rules order: a draw of 0 means A and 1 means C.
    const int g2Spot = expected.Below(2);
    EXPECT_EQ(s.souls[g2Spot == 0 ? "A" : "C"]->id, "G2");
    // If both generators give the same next number, StartSearch made as many draws as the replay.
    // An extra class or weight draw would put them out of step.
    EXPECT_EQ(run.rng.Next(), expected.Next());
}

TEST(SearchStart, UniqueRateChoosesTheClassAndFallsBackWhenItIsEmpty) {
    RulesData d = BaseRules();
    d.levels[0].soulDrop = 1;
    d.spots = {SoulSpot("A")};
    SoulDef u = MakeSoul("UNIQUE");
    u.unique = true;
    SoulDef plain = MakeSoul("PLAIN");
    plain.weight = 0;  // counts as 1
    d.souls = {u, plain};
    for (uint64_t seed = 0; seed < 10; ++seed) {
        // With a rate of 100 every roll from 0 to 99 is below it, and with 0 none is, so the class
        // is fixed whatever the seed.
        d.levels[0].uniqueRate = 100;
        zolva::Run always(d, nullptr, seed);
        EXPECT_EQ(always.StartSearch(true, 0).souls["A"]->id, "UNIQUE");
        d.levels[0].uniqueRate = 0;
        zolva::Run never(d, nullptr, seed);
        EXPECT_EQ(never.StartSearch(true, 0).souls["A"]->id, "PLAIN");
    }
    // At any rate between, each search's class follows its own draw: below the rate, unique.
    for (int rate : {1, 37, 99}) {
        d.levels[0].uniqueRate = rate;
        for (uint64_t seed = 0; seed < 300; ++seed) {
            zolva::Run run(d, nullptr, seed);
            Rng replay = run.rng;
            // The class roll must be the first draw of the search for this replay to hold. At rate
            // 37, rolls 0 to 36 ask for a unique soul and 37 to 99 for a plain one.
            const char* expected = replay.Below(100) < rate ? "UNIQUE" : "PLAIN";
            ASSERT_EQ(run.StartSearch(true, 0).souls["A"]->id, expected)
                << "rate " << rate << ", seed " << seed;
        }
    }
    // Only unique souls eligible and the draw asks for the other class: the whole list is used.
    d.souls = {u};
    // Rate 0 always asks for the non-unique class, which is empty here. The drop must not be lost
    // for that, so the unique soul is still placed.
    d.levels[0].uniqueRate = 0;
    zolva::Run run(d, nullptr, 2);
    EXPECT_EQ(run.StartSearch(true, 0).souls["A"]->id, "UNIQUE");
}

TEST(SearchStart, WeightsDecideTheRandomPickAndOwnedUniqueSoulsNeverReturn) {
    RulesData d = BaseRules();
    d.levels[0].soulDrop = 1;
    d.spots = {SoulSpot("A")};
    SoulDef light = MakeSoul("LIGHT");
    SoulDef heavy = MakeSoul("HEAVY");
    heavy.weight = 9;
    SoulDef owned = MakeSoul("OWNED");
    owned.unique = true;
    // If ownership were ignored, this weight would swamp the others, so even a rare slip would
    // show up in 400 searches.
    owned.weight = 1000;
    SoulDef zero = MakeSoul("ZERO");
    zero.weight = 0;  // counts as 1
    d.souls = {light, heavy, owned, zero};
    std::map<std::string, int> seen;
    for (uint64_t seed = 0; seed < 400; ++seed) {
        Progress p;
        p.souls = {"OWNED"};
        p.drinks = {10, 20};
        // Eleven entries match the size of the rank table that the accept tests expect, with
        // tricks 0 to 10.
        p.ranks.assign(11, 0);
        zolva::Run run(d, p, seed);
        seen[run.StartSearch(true, 0).souls["A"]->id]++;
    }
    EXPECT_EQ(seen["OWNED"], 0);
    // The eligible weights are 1 + 9 + 1 = 11, so HEAVY should come up about 400 * 9 / 11 = 327
    // times and the other two about 36 times each. The bounds are loose enough for random spread
    // yet still tell 9 from 1.
    EXPECT_GT(seen["HEAVY"], 280);
    EXPECT_GT(seen["LIGHT"], 10);
    EXPECT_GT(seen["ZERO"], 10);
}

TEST(SearchStart, PreferredSpotsThatAreTakenFallBackToAnyFreeSpot) {
    RulesData d = BaseRules();
    d.levels[0].soulDrop = 2;
    d.spots = {SoulSpot("A"), SoulSpot("B"), SoulSpot("C")};
    SoulDef first = MakeSoul("FIRST");
    first.guaranteed = true;
    first.spots = {"C"};
    SoulDef second = MakeSoul("SECOND");
    second.guaranteed = true;
    // Both preferences fail: C is already taken by FIRST, which comes earlier in the rules, and
    // "Nowhere" is not a spot at all. Neither may cost the soul its placement.
    second.spots = {"C", "Nowhere"};
    d.souls = {first, second};
    std::set<std::string> fallbacks;
    for (uint64_t seed = 0; seed < 40; ++seed) {
        zolva::Run run(d, nullptr, seed);
        SearchState s = run.StartSearch(true, 0);
        ASSERT_EQ(s.souls.size(), 2u);
        EXPECT_EQ(s.souls["C"]->id, "FIRST");
        for (const auto& [spot, soul] : s.souls)
            if (soul->id == "SECOND") fallbacks.insert(spot);
    }
    // Seeing both A and B over the seeds shows that the fallback is a draw, not simply the first
    // free spot.
    EXPECT_EQ(fallbacks, (std::set<std::string>{"A", "B"})) << "drawn from every free spot";
}

// KEY_A and KEY_B share one spot, so their order can be tested, while KEY_C has a spot of its own
// but is not in reqKeys. Tests may still edit d before they build their Run.
class SearchKeys : public ::testing::Test {
protected:
    SearchKeys() {
        d = BaseRules();
        d.levels[0].reqKeys = {"KEY_A", "KEY_B"};
        d.levels[0].reqWins = 1;  // four rounds: three wins are needed anyway
        KeyDef a;
        a.id = "KEY_A";
        a.spot = "KeyItemSpot01";
        a.unlocks = {51};
        KeyDef b;
        b.id = "KEY_B";
        b.spot = "KeyItemSpot01";
        KeyDef elsewhere;
        elsewhere.id = "KEY_C";  // not required by the level
        elsewhere.spot = "KeyItemSpot02";
        d.keys = {a, b, elsewhere};
        SpotDef k1;
        k1.spot = "KeyItemSpot01";
        k1.script = "CS_Key";
        SpotDef k2;
        k2.spot = "KeyItemSpot02";
        d.spots = {k1, k2};
    }
    RulesData d;
};

TEST_F(SearchKeys, FoundOnlyAfterAWinWithEnoughWinsAndOnlyWhatTheLevelNeeds) {
    zolva::Run run(d, nullptr, 1);
    // Two wins meet reqWins of 1 but are only half of the four rounds. The key needs three, so the
    // larger of the two demands applies.
    run.p.wins = 2;
    EXPECT_EQ(run.KeyAt("KeyItemSpot01", true), nullptr) << "2 wins of 4 rounds";
    run.p.wins = 3;
    ASSERT_NE(run.KeyAt("KeyItemSpot01", true), nullptr);
    EXPECT_EQ(run.KeyAt("KeyItemSpot01", true)->id, "KEY_A");
    EXPECT_EQ(run.KeyAt("KeyItemSpot01", false), nullptr) << "never after a loss";
    EXPECT_EQ(run.KeyAt("KeyItemSpot02", true), nullptr) << "the level does not list it";
    EXPECT_EQ(run.KeyAt("Elsewhere", true), nullptr);
    // Once KEY_A is held, the same spot offers KEY_B, and after that nothing. KeyAt itself hands
    // nothing over: asking twice gives KEY_A both times.
    run.GrantKey("KEY_A");
    ASSERT_NE(run.KeyAt("KeyItemSpot01", true), nullptr);
    EXPECT_EQ(run.KeyAt("KeyItemSpot01", true)->id, "KEY_B") << "the next key not yet held";
    run.GrantKey("KEY_B");
    EXPECT_EQ(run.KeyAt("KeyItemSpot01", true), nullptr);
}

TEST_F(SearchKeys, ReqWinsAboveTheRoundsDecides) {
    // Now reqWins exceeds the three wins that the rounds demand: 4 wins would satisfy the rounds
    // but not the level, and 5 satisfy both.
    d.levels[0].reqWins = 5;
    zolva::Run run(d, nullptr, 1);
    run.p.wins = 4;
    EXPECT_EQ(run.KeyAt("KeyItemSpot01", true), nullptr);
    run.p.wins = 5;
    EXPECT_NE(run.KeyAt("KeyItemSpot01", true), nullptr);
}

TEST_F(SearchKeys, KeySpotsAreShownOnlyWhileAKeyOrSoulWaits) {
    zolva::Run run(d, nullptr, 1);
    SearchState s;
    s.win = true;
    EXPECT_TRUE(run.Spots(s).empty()) << "a script does not make a key spot a visit spot";
    run.p.wins = 3;
    EXPECT_EQ(Names(run.Spots(s)), std::vector<std::string>{"KeyItemSpot01"});
    // Dropping back to 0 wins hides the key again, so the soul alone accounts for the one spot
    // shown next.
    run.p.wins = 0;
    SoulDef soul = MakeSoul("S");
    // The state holds a bare pointer and does not own the soul, so the local has to stay alive for
    // as long as Spots may read the state.
    s.souls["KeyItemSpot02"] = &soul;
    EXPECT_EQ(Names(run.Spots(s)), std::vector<std::string>{"KeyItemSpot02"});
}

TEST(SearchSpots, SidesPaintingsAndVisitRules) {
    RulesData d = BaseRules();
    SpotDef roomSpot = VisitSpot("RoomDresser");
    roomSpot.famRoom = true;
    SpotDef special = VisitSpot("SpecialPoint01");
    SpotDef stool = VisitSpot("Stool");
    SpotDef soulOnly = SoulSpot("Jukebox");
    // The expected lists follow this order, since Spots keeps the order of the rules. Moving an
    // entry here means changing the lists below.
    d.spots = {VisitSpot("Window"),
               VisitSpot("FamRoomDoorInside"),
               roomSpot,
               VisitSpot("ToiletPainting"),
               VisitSpot("BarPainting"),
               VisitSpot("DoorToBar"),
               special,
               stool,
               soulOnly,
               VisitSpot("Mirror", "Lose"),
               VisitSpot("Balcony", "Win")};
    zolva::Run run(d, nullptr, 1);
    SearchState s;
    s.win = true;
    // After a win DoorToBar is hidden although its own appearOn is empty, and both paintings are
    // hidden because no painting is held. The special point and the stool are left out despite
    // their scripts.
    EXPECT_EQ(Names(run.Spots(s)), (std::vector<std::string>{"Window", "Balcony"}));
    s.win = false;
    EXPECT_EQ(Names(run.Spots(s)), (std::vector<std::string>{"Window", "DoorToBar", "Mirror"}));

    // Paintings open one after another: holding FamRoomPainting shows the ToiletPainting spot, and
    // holding ToiletPainting shows BarPainting and no longer its own spot.
    run.p.paintings = {"FamRoomPainting"};
    EXPECT_EQ(Names(run.Spots(s)),
              (std::vector<std::string>{"Window", "ToiletPainting", "DoorToBar", "Mirror"}));
    run.p.paintings = {"ToiletPainting"};
    EXPECT_EQ(Names(run.Spots(s)),
              (std::vector<std::string>{"Window", "BarPainting", "DoorToBar", "Mirror"}));

    // Entering the room swaps the whole list. FamRoomDoorInside belongs to this side without
    // having famRoom set, while RoomDresser gets there through the flag.
    s.inRoom = true;
    EXPECT_EQ(Names(run.Spots(s)), (std::vector<std::string>{"FamRoomDoorInside", "RoomDresser"}));

    // Spots that are never visit spots show while a soul waits there.
    s.inRoom = false;
    s.win = true;
    run.p.paintings.clear();
    SoulDef soul = MakeSoul("S");
    s.souls["Jukebox"] = &soul;
    s.souls["SpecialPoint01"] = &soul;
    s.souls["Stool"] = &soul;
    // This spot was hidden after a win as a visit spot, but a waiting soul brings it back, at its
    // usual place in the rules order.
    s.souls["DoorToBar"] = &soul;
    EXPECT_EQ(Names(run.Spots(s)), (std::vector<std::string>{"Window", "DoorToBar", "SpecialPoint01", "Stool",
                                                             "Jukebox", "Balcony"}));
}

class SearchAccept : public ::testing::Test {
protected:
    SearchAccept() {
        d = BaseRules();
        KeyDef key;
        key.id = "KEY_X";
        key.spot = "KeyItemSpot01";
        key.unlocks = {51};
        d.keys = {key};
        SoulDef lasting = MakeSoul("LASTING");
        lasting.coin = 50;
        lasting.maxBonus = 3;
        // The three tricks cover three outcomes of rankTo 2: trick 4 is already higher and stays,
        // trick 2 rises to 2, and trick 42 lies outside the table and must neither be written nor
        // make it grow.
        lasting.rankUp = {4, 2, 42};
        lasting.rankTo = 2;
        // Drink 30 has no DrinkDef in these rules and is still expected among the player's drinks
        // afterwards.
        lasting.unlockDrinks = {20, 30};
        lasting.grantKeys = {"KEY_X"};
        SoulDef next = MakeSoul("NEXT");
        next.coin = 10;
        next.nextMax = 4;
        d.souls = {lasting, next};
    }
    // Iterates by reference because the state keeps the address of the soul inside d.souls, so
    // that vector must not be resized while the state is in use. An unknown id gives a state with
    // no souls.
    SearchState With(const std::string& id, const std::string& spot) {
        SearchState s;
        for (const auto& soul : d.souls)
            if (soul.id == id) s.souls[spot] = &soul;
        return s;
    }
    RulesData d;
};

TEST_F(SearchAccept, PaysAndAppliesTheOneTimeEffects) {
    zolva::Run run(d, nullptr, 1);
    run.p.coins = 60;
    run.p.ranks[4] = 3;
    SearchState s = With("LASTING", "Jukebox");
    // Read before the purchase, so the later check isolates the soul's maxBonus of 3 from whatever
    // the starting maximum is.
    const int before = run.BaseMax();
    EXPECT_TRUE(run.AcceptSoul(s, "Jukebox"));
    EXPECT_EQ(run.p.coins, 10);
    EXPECT_EQ(run.p.souls, std::vector<std::string>{"LASTING"});
    EXPECT_EQ(run.p.drinks, (std::vector<int>{10, 20, 30, 51})) << "soul's drinks, then the key's";
    EXPECT_EQ(run.p.ranks[4], 3) << "a cap never falls";
    EXPECT_EQ(run.p.ranks[2], 2);
    EXPECT_EQ(run.p.ranks.size(), 11u) << "trick 42 is past the table";
    EXPECT_EQ(run.p.keys, std::vector<std::string>{"KEY_X"});
    EXPECT_TRUE(run.p.nextSouls.empty()) << "no next-battle effect";
    // AcceptSoul removes the soul from the state it was given, which is why the second call on the
    // same spot finds nothing to take.
    EXPECT_TRUE(s.souls.empty());
    EXPECT_EQ(run.BaseMax(), before + 3);
    EXPECT_FALSE(run.AcceptSoul(s, "Jukebox")) << "taken already";
}

TEST_F(SearchAccept, ExactlyThePriceIsEnough) {
    zolva::Run run(d, nullptr, 1);
    run.p.coins = 50;
    SearchState s = With("LASTING", "Jukebox");
    EXPECT_TRUE(run.AcceptSoul(s, "Jukebox"));
    EXPECT_EQ(run.p.coins, 0);
}

TEST_F(SearchAccept, TooFewCoinsLeavesEverythingAsItWas) {
    zolva::Run run(d, nullptr, 1);
    run.p.coins = 40;
    SearchState s = With("LASTING", "Jukebox");
    // A full copy, not a reference, so that comparing the JSON of both shows a change in any field
    // written there, not only in the coins.
    const Progress before = run.p;
    EXPECT_FALSE(run.AcceptSoul(s, "Jukebox"));
    EXPECT_EQ(run.p.coins, 40);
    EXPECT_EQ(ToJson(run.p), ToJson(before));
    EXPECT_EQ(s.souls.size(), 1u) << "the soul stays on its spot";
    EXPECT_FALSE(run.AcceptSoul(s, "Elsewhere"));
}

TEST_F(SearchAccept, TakenTwiceCountsOnceAsOwnedButTwiceForTheNextBattle) {
    zolva::Run run(d, nullptr, 1);
    run.p.coins = 100;
    // Two separate states stand for two searches. NEXT is not unique, so owning it does not stop a
    // second purchase at the full price: 100 - 10 - 10 = 80.
    SearchState a = With("NEXT", "A");
    SearchState b = With("NEXT", "B");
    EXPECT_TRUE(run.AcceptSoul(a, "A"));
    EXPECT_TRUE(run.AcceptSoul(b, "B"));
    EXPECT_EQ(run.p.souls, std::vector<std::string>{"NEXT"});
    // Ownership is kept without repeats, but nextSouls keeps one entry per purchase, so the second
    // one is not lost.
    EXPECT_EQ(run.p.nextSouls, (std::vector<std::string>{"NEXT", "NEXT"}));
    EXPECT_EQ(run.p.coins, 80);
}

TEST_F(SearchAccept, EveryNextBattleFieldMarksTheSoul) {
    struct Case {
        const char* what;
        void (*edit)(SoulDef&);
        bool next;
    };
    // The fields have different tests: coinMult counts when it is not 1, nextMax and nextReq count
    // even when negative, but drawCount only above 0. Bonuses that last, such as maxBonus, do not
    // count.
    const Case cases[] = {
        {"none", [](SoulDef&) {}, false},
        {"coinMult", [](SoulDef& s) { s.coinMult = 1.5f; }, true},
        {"coinMult absent (0)", [](SoulDef& s) { s.coinMult = 0; }, true},
        {"nextFree", [](SoulDef& s) { s.nextFree = 1; }, true},
        {"nextMax negative", [](SoulDef& s) { s.nextMax = -2; }, true},
        {"nextReq", [](SoulDef& s) { s.nextReq = -3; }, true},
        {"drawCount", [](SoulDef& s) { s.drawCount = 1; }, true},
        {"drawCount negative", [](SoulDef& s) { s.drawCount = -1; }, false},
        {"boosts",
         [](SoulDef& s) {
             s.boosts = {DrinkBoost{20, 2}};
         },
         true},
        {"lasting only", [](SoulDef& s) { s.maxBonus = 5, s.freeBonus = 1; }, false},
    };
    for (const auto& c : cases) {
        RulesData rules = BaseRules();
        SoulDef soul = MakeSoul("S");
        c.edit(soul);
        rules.souls = {soul};
        zolva::Run run(rules, nullptr, 1);
        SearchState s;
        // Points at the soul stored in the rules, not at the local that was copied into them.
        s.souls["A"] = &rules.souls[0];
        ASSERT_TRUE(run.AcceptSoul(s, "A")) << c.what;
        EXPECT_EQ(run.p.nextSouls.size(), c.next ? 1u : 0u) << c.what;
    }
}

}  // namespace
}  // namespace zolva
