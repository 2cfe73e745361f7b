// Turn resolution: picks, the drinking of a turn, busts, rewards, cards and the end of a turn.

#include <climits>

#include "Fixture.hpp"

namespace zolva::test {
namespace {

// A fresh match with an empty hand, so drawn cards can be compared exactly. Duel plays a whole
// turn: the player has one pick, so taking the first glass resolves the turn, and with one glass
// left the Fam's choice is fixed whatever the generator gives.
struct TurnTest : MatchFixture {
    void SetUp() override {
        Start();
        m->gauge = -100;  // no rule offers unless a test wants them
        P().hand.clear();
    }
    // Two glasses: the player drinks the first, the Fam the only one left.
    void Duel(int mine, int hers) {
        Table({mine, hers});
        m->Pick(0);
    }
};

// The sum is held at 0 or above and busts when it reaches the limit, not just when it passes it. 3
// - 10 counts as 0, which is under a limit of 1 but busts at a limit of 0.
TEST_F(TurnTest, BustsAtTheLimit) {
    struct Case {
        int current, drink, limit;
        bool busts;
    };
    const Case cases[] = {{25, 5, 30, true},  {25, 4, 30, false}, {25, 6, 30, true},
                          {3, -10, 1, false}, {3, -10, 0, true},  {0, 0, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Match::Busts(c.current, c.drink, c.limit), c.busts) << c.current << c.drink;
}

// The limit is 30 and overkill starts 10 past it: 25 + 14 = 39 is a plain loss, 25 + 15 = 40 an
// overkill. With three lives gone already the next bust ends the game and the count stays at 3.
TEST_F(TurnTest, PlayerBustCostsALifeOrTheGame) {
    struct Case {
        int player, glass, livesLost;
        Phase phase;
        bool overkill;
    };
    const Case cases[] = {
        {25, 5, 0, Phase::Lost, false}, {25, 4, 0, Phase::Shelf, false},    {25, 14, 2, Phase::Lost, false},
        {25, 15, 2, Phase::Lost, true}, {25, 5, 3, Phase::GameOver, false},
    };
    for (const Case& c : cases) {
        Start();
        m->gauge = -100;
        P().livesLost = c.livesLost;
        m->player = c.player;
        const int xp = P().xp;
        Duel(c.glass, 1);
        EXPECT_EQ(m->phase, c.phase) << c.player << "+" << c.glass;
        EXPECT_EQ(m->lostByOverkill, c.overkill) << c.glass;
        if (c.phase == Phase::Lost) {
            EXPECT_EQ(P().livesLost, c.livesLost + 1);
        }
        if (c.phase == Phase::GameOver) {
            EXPECT_EQ(P().livesLost, c.livesLost);
        }
        if (c.phase != Phase::Shelf) {
            EXPECT_EQ(P().xp, xp + c.glass);
            EXPECT_EQ(m->xpGain, 0);
        }
    }
}

// Both reach 30 in the same turn. The player's bust takes precedence, so there is no win and no
// reward.
TEST_F(TurnTest, BothBustingIsTheLoss) {
    m->player = 25;
    m->fam = 29;
    Duel(5, 1);
    EXPECT_EQ(m->phase, Phase::Lost);
    EXPECT_EQ(P().wins, 0);
    EXPECT_EQ(m->lastReward, 0);
}

// The reward is 2 x (player + Fam), plus 5 for each point the Fam stands over her limit of 30 once
// that is at least 10, the whole scaled by the multiplier and soulCoins. At 40 that is 2 x 60 + 5
// x 10 = 170; at 39 it is 2 x 59 = 118.
TEST_F(TurnTest, WinPaysTheReward) {
    struct Case {
        int famBefore, famGlass;
        std::vector<int> rule;
        float soulCoins;
        int reward;
    };
    const Case cases[] = {
        {25, 10, {}, 1.0f, 110},                               // 2 x (20 + 35)
        {35, 10, {}, 1.0f, 205},                               // 2 x 65 + 5 x 15
        {38, 1, {}, 1.0f, 118},                                // 9 over: no overkill
        {39, 1, {}, 1.0f, 170},                                // 10 over: 2 x 60 + 5 x 10
        {25, 10, {1}, 1.0f, 220},                              // times the multiplier
        {35, 10, {1}, 1.0f, 410},                              // overkill too: 2 x (2 x 65 + 75)
        {35, 10, {1, 2}, 1.0f, 1230},                          // 6 x 205
        {25, 10, {}, 1e30f, INT_MAX},                          // a product past the int saturates
        {25, 10, {}, 0.5f, 55},       {25, 10, {}, 0.3f, 33},  // 110 x 0.3 in single precision: 33.0000...
    };
    for (const Case& c : cases) {
        Start();
        m->gauge = -100;
        P().coins = 100;
        m->player = 20;
        m->fam = c.famBefore;
        m->rule = c.rule;
        m->soulCoins = c.soulCoins;
        Duel(0, c.famGlass);
        ASSERT_EQ(m->phase, Phase::RoundWon) << c.famBefore;
        EXPECT_EQ(m->lastReward, c.reward) << c.famBefore << "+" << c.famGlass;
        // The sum is taken in long long because 100 + INT_MAX does not fit an int.
        EXPECT_EQ(P().coins, std::min<long long>(999, 100LL + c.reward));
        EXPECT_EQ(P().wins, 1);
        EXPECT_FALSE(m->byKiss);
    }
}

TEST_F(TurnTest, WinCoinsAreCappedAndExperienceAdded) {
    P().coins = 950;
    m->xpGain = 4;
    m->player = 10;
    // 28 + 5 = 33 busts her, and 2 x (13 + 33) = 92 would take 950 coins to 1042. The experience
    // is the 4 carried in plus the 3 drunk.
    m->fam = 28;
    const int xp = P().xp;
    Duel(3, 5);
    ASSERT_EQ(m->phase, Phase::RoundWon);
    EXPECT_EQ(P().coins, 999);
    EXPECT_EQ(P().xp, xp + 7);
    EXPECT_EQ(m->xpGain, 0);
}

TEST_F(TurnTest, Rule14RaisesTheFamsBustAndDropsHer) {
    // Her limit is 30: she busts at 40, and from 30 to 39 she drops to 24 instead.
    struct Case {
        int famBefore, famGlass;
        bool busts;
        int famAfter;
    };
    const Case cases[] = {
        {20, 9, false, 29}, {28, 2, false, 24}, {28, 7, false, 24},
        {32, 7, false, 24}, {33, 7, true, 40},  {35, 9, true, 44},
    };
    for (const Case& c : cases) {
        SetUp();
        m->rule = {14};
        m->fam = c.famBefore;
        Duel(0, c.famGlass);
        EXPECT_EQ(m->phase == Phase::RoundWon, c.busts) << c.famBefore << "+" << c.famGlass;
        EXPECT_EQ(m->fam, c.famAfter) << c.famBefore << "+" << c.famGlass;
        EXPECT_EQ(m->lastFamDrink, c.famGlass);
    }
    SetUp();
    m->rule = {14};
    m->fam = 35;
    Duel(0, 5);
    // The overkill is counted from her limit of 30, not from the raised 40 at which she busts, so
    // standing at 40 still brings 5 x 10.
    EXPECT_EQ(m->lastReward, 2 * 40 + 50);
}

// Rule 13 subtracts her glass and stops at 0: 5 - 8 gives 0, 20 - 8 gives 12. lastFamDrink still
// reports the glass itself.
TEST_F(TurnTest, Rule13LowersTheFam) {
    m->rule = {13};
    m->fam = 5;
    Duel(1, 8);
    EXPECT_EQ(m->fam, 0);
    EXPECT_EQ(m->lastFamDrink, 8);
    m->fam = 20;
    Duel(1, 8);
    EXPECT_EQ(m->fam, 12);
    EXPECT_EQ(m->phase, Phase::Shelf);
}

// The rule acts when the Fam's drink is at least the player's, a tie included. The limit drops by
// 10 to 20 before the bust test, so 18 + 3 = 21 loses.
TEST_F(TurnTest, Rule17LowersTheLimitBeforeTheBustTest) {
    m->rule = {17};
    m->player = 18;
    Duel(3, 2);  // her 2 is less than his 3: no change
    EXPECT_EQ(m->maxMod, 0);
    EXPECT_EQ(m->player, 21);
    m->player = 18;
    Duel(3, 3);
    EXPECT_EQ(m->maxMod, -10);
    EXPECT_EQ(m->phase, Phase::Lost);  // 21 against 20
}

TEST_F(TurnTest, HalvingDrawsAfterTheFamsGlasses) {
    int halved = 0;
    const int n = 600;
    for (int k = 0; k < n; ++k) {
        m->player = 0;
        m->fam = 0;
        Table({7, 1});
        m->halveChance = 50;
        // The order of draws is what is tested: the Fam's pick comes first and costs a draw even
        // with one glass to choose from, and the halving draw follows. A hit turns 7 into 3, the
        // fraction dropped.
        Rng replay = m->rng;
        replay.Below(1);  // the Fam's pick from a pool of one
        const bool expectHalved = replay.Below(100) < 50;
        m->Pick(0);
        EXPECT_EQ(m->lastGain, expectHalved ? 3 : 7);
        halved += m->lastGain == 3 ? 1 : 0;
    }
    EXPECT_NEAR(double(halved) / n, 0.5, 0.07);
}

TEST_F(TurnTest, KissSendsTheGainToTheFamAndRefillsTheHand) {
    P().hand = {2, 3};
    m->player = 10;
    m->fam = 5;
    m->xpGain = 0;
    Table({8, 2});
    m->kiss = 1;  // rank 0: extra 3
    m->Pick(0);
    EXPECT_EQ(m->player, 10);
    EXPECT_EQ(m->lastGain, 0);
    // 5 + 8 from the player + 2 of her own = 15. The player gains nothing and so no experience
    // either, and his old cards are replaced by trick-1 cards rather than added to.
    EXPECT_EQ(m->fam, 15);
    EXPECT_EQ(m->lastFamDrink, 10);
    EXPECT_EQ(m->xpGain, 0);
    EXPECT_EQ(P().hand, (std::vector<int>{1, 1, 1}));

    TrickOf(rules, 9).extra = {3, 4, 9};
    m->player = 10;
    m->fam = 5;
    Table({8, 2});
    m->kiss = 3;
    m->Pick(0);
    EXPECT_EQ(P().hand.size(), 5u);  // stops at the hand limit
}

TEST_F(TurnTest, KissWinOnTheThirdLevelSpitsWithoutTheFragment) {
    struct Case {
        int level;
        bool key;
        bool spits;
    };
    // Only the third level, index 2: not the ones before it, nor the one after.
    for (const Case c : {Case{2, false, true}, Case{2, true, false}, Case{1, false, false},
                         Case{0, false, false}, Case{3, false, false}}) {
        Start();
        P().level = c.level;
        if (c.key) P().keys = {ids::kKeyFragment};
        m->fam = 25;
        Table({8, 2});
        m->kiss = 1;
        m->Pick(0);
        ASSERT_EQ(m->phase, Phase::RoundWon);
        EXPECT_TRUE(m->byKiss);
        EXPECT_EQ(m->spits, c.spits) << c.level << c.key;
    }
}

// Doping does not touch the drink of the turn it is used in; it leaves a buff of -3 for two turns.
// Then 5 - 3 = 2, and 2 - 3 is held at 0.
TEST_F(TurnTest, DopingLowersTheNextTwoDrinks) {
    Table({5, 1});
    m->doping = 3;
    m->Pick(0);
    EXPECT_EQ(m->lastGain, 5);
    ASSERT_EQ(m->buffs.size(), 1u);
    EXPECT_EQ(m->buffs[0], (Buff{-3, 2}));
    Duel(5, 1);
    EXPECT_EQ(m->lastGain, 2);
    Duel(2, 1);
    EXPECT_EQ(m->lastGain, 0);  // never below 0 for a positive drink
    EXPECT_TRUE(m->buffs.empty());
    Duel(2, 1);
    EXPECT_EQ(m->lastGain, 2);

    Table({1, 2, 3});
    // The buff is made per glass: two glasses drunk in the turn leave two of them.
    m->myPicks = 2;
    m->doping = 2;
    m->Pick(0);
    m->Pick(1);
    EXPECT_EQ(m->buffs, (std::vector<Buff>{{-2, 2}, {-2, 2}}));
}

TEST_F(TurnTest, BuffsAgeEachTurnAndSkipNonPositiveDrinks) {
    // A Buff is an amount and the turns it has left. 3 + 1 + 2 = 6 uses both, then the second runs
    // out.
    m->buffs = {{1, 2}, {2, 1}};
    Duel(3, 1);
    EXPECT_EQ(m->lastGain, 6);
    EXPECT_EQ(m->buffs, (std::vector<Buff>{{1, 1}}));
    Duel(0, 1);
    EXPECT_EQ(m->lastGain, 0);  // nothing drunk: the buff does not apply, but it ages
    EXPECT_TRUE(m->buffs.empty());
    m->player = 5;
    m->buffs = {{4, 3}};
    Duel(-3, 1);
    EXPECT_EQ(m->lastGain, -3);
    EXPECT_EQ(m->player, 2);
    EXPECT_EQ(m->xpGain, 6);  // only positive gains count
}

TEST_F(TurnTest, PicksCountOnceAndFollowTheTable) {
    Table({1, 2, 3});
    m->myPicks = 2;
    // Positions off the table and a glass already picked do not count, so the turn waits for a
    // second valid pick.
    m->Pick(7);
    m->Pick(-1);
    m->Pick(2);
    m->Pick(2);
    EXPECT_EQ(m->picked, (std::vector<int>{2}));
    EXPECT_EQ(m->phase, Phase::Pick);
    m->Pick(0);
    EXPECT_EQ(m->lastMine, 2);
    EXPECT_TRUE(m->lastDrank);
    EXPECT_EQ(m->lastGain, 4);
    EXPECT_EQ(m->log, "g0 + g2  |  g1");
    EXPECT_EQ(m->turn, 1);
}

TEST_F(TurnTest, TheFamDrinksWhatIsLeft) {
    Table({1, 2, 3});
    m->famPicks = 2;
    Rng replay = m->rng;
    m->Pick(1);
    // The pool is 0, 2 in table order; each pick removes its glass.
    const int first = replay.Below(2);
    // The first draw is a place in the pool, where place 1 holds glass 2, while second is already
    // a glass number. The sum of 4 is the same in either order, so it is the log that shows it.
    const int second = first == 0 ? 2 : 0;
    const int firstGlass = first == 0 ? 0 : 2;
    EXPECT_EQ(m->lastFamDrink, 4);
    EXPECT_EQ(m->log, "g1  |  g" + std::to_string(firstGlass) + " + g" + std::to_string(second));

    Table({4});
    m->famPicks = 2;
    m->Pick(0);
    EXPECT_EQ(m->lastFamDrink, 0);
    EXPECT_EQ(m->log, "g0  |  ");
}

TEST_F(TurnTest, OperationsOutOfPhaseDoNothing) {
    Table({1, 2});
    m->phase = Phase::Shelf;
    m->Pick(0);
    m->Resolve(false);
    EXPECT_EQ(m->turn, 0);
    m->phase = Phase::RoundWon;
    m->Pick(0);
    m->Resolve(true);
    m->Discard(0);
    EXPECT_EQ(m->turn, 0);
    EXPECT_EQ(m->phase, Phase::RoundWon);
}

TEST_F(TurnTest, DrinkingDrawsCards) {
    struct Case {
        int drink;
        std::vector<std::vector<int>> allowed;  // possible lastDrawn
    };
    const Case cases[] = {
        {20, {{3}}},
        {60, {{5}}},       // drawn card 0 is none; the special card always comes
        {70, {{1}, {2}}},  // no cards of its own: drink 10's list
        {10, {{1}, {2}}},
    };
    for (const Case& c : cases) {
        P().hand = {9};
        Table({1, 1}, c.drink);
        m->Pick(0);
        // Drinks 10 and 70 have two possible cards, so the draw is checked for membership, and the
        // hand must then be the old cards followed by what was drawn.
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), m->lastDrawn), c.allowed.end())
            << c.drink << ": " << ::testing::PrintToString(m->lastDrawn);
        std::vector<int> hand = {9};
        hand.insert(hand.end(), m->lastDrawn.begin(), m->lastDrawn.end());
        EXPECT_EQ(P().hand, hand);
    }
    // Skipping drinks nothing, draws nothing.
    Table({1}, 20);
    m->Resolve(true);
    EXPECT_FALSE(m->lastDrank);
    EXPECT_TRUE(m->lastDrawn.empty());
    EXPECT_EQ(m->log, "-  |  g0");
}

TEST_F(TurnTest, AHandAboveTheLimitWaitsForDiscards) {
    P().hand = {1, 2, 3, 4, 5};
    m->sealedCards = {4};
    Table({1, 1}, 60);  // brings card 5
    m->Pick(0);
    EXPECT_EQ(m->phase, Phase::Discard);
    EXPECT_TRUE(m->sealedCards.empty());  // seals last until the end of the turn
    // Sealed again during the wait, to see that a discard moves the seals: removing position 1
    // shifts 4 to 3. With five cards left the limit is met and the next shelf comes.
    m->sealedCards = {4};
    m->Discard(6);
    EXPECT_EQ(P().hand.size(), 6u);
    m->Discard(1);
    EXPECT_EQ(P().hand, (std::vector<int>{1, 3, 4, 5, 5}));
    EXPECT_EQ(m->sealedCards, (std::vector<int>{3}));
    EXPECT_EQ(m->phase, Phase::Shelf);
}

// An ended turn adds the multiplier to the gauge; at 3 or more an offer comes and 3 are taken off,
// the rest being kept. With rule 1 the gauge goes to 2, then 4 leaves 1, then 3 leaves 0, then 2.
TEST_F(TurnTest, TheGaugeBringsOffers) {
    struct Case {
        std::vector<int> rule;
        std::vector<int> gauges;
        std::vector<Phase> phases;
    };
    const Case cases[] = {
        {{},
         {1, 2, 0, 1, 2, 0},
         {Phase::Shelf, Phase::Shelf, Phase::FamRule, Phase::Shelf, Phase::Shelf, Phase::FamRule}},
        {{1}, {2, 1, 0, 2}, {Phase::Shelf, Phase::FamRule, Phase::FamRule, Phase::Shelf}},
        {{2}, {0, 0}, {Phase::FamRule, Phase::FamRule}},
    };
    for (const Case& c : cases) {
        m->gauge = 0;
        for (size_t k = 0; k < c.gauges.size(); ++k) {
            m->rule = c.rule;
            // An offer leaves the match in FamRule, so the phase is put back before the next turn
            // is ended.
            m->phase = Phase::Pick;
            m->EndTurn();
            EXPECT_EQ(m->gauge, c.gauges[k]) << k;
            EXPECT_EQ(m->phase, c.phases[k]) << k;
            if (m->phase == Phase::FamRule) {
                EXPECT_EQ(m->offer, (std::vector<int>{5}));
                EXPECT_EQ(m->rerolls, 0);
            }
        }
    }
    // With nothing allowed the points are spent all the same and the next shelf comes.
    rules.levels[0].fam.clear();
    m->rule.clear();
    m->gauge = 2;
    m->rerolls = 4;
    m->EndTurn();
    EXPECT_EQ(m->gauge, 0);
    EXPECT_EQ(m->rerolls, 0);
    EXPECT_EQ(m->phase, Phase::Shelf);
    EXPECT_TRUE(m->offer.empty());
}

TEST_F(TurnTest, TheEndOfATurnClearsLimitsAndSeals) {
    P().hand = {1, 2};
    m->limitTrick = 2;
    m->sealedCards = {0};
    Duel(1, 1);
    EXPECT_EQ(m->limitTrick, 0);
    EXPECT_TRUE(m->sealedCards.empty());
}

// When the match is decided a full hand does not wait for discards: the sixth card, drawn last, is
// dropped at once and the five older ones stay.
TEST_F(TurnTest, LossesAndWinsTrimTheHand) {
    P().hand = {1, 2, 3, 4, 5};
    m->player = 29;
    Duel(1, 1);  // drink 10 draws one more card, then the bust trims it
    EXPECT_EQ(m->phase, Phase::Lost);
    EXPECT_EQ(P().hand, (std::vector<int>{1, 2, 3, 4, 5}));

    Start();
    m->gauge = -100;
    P().hand = {1, 2, 3, 4, 5};
    m->fam = 29;
    Duel(1, 1);
    EXPECT_EQ(m->phase, Phase::RoundWon);
    EXPECT_EQ(P().hand, (std::vector<int>{1, 2, 3, 4, 5}));
}

// One draw picks the drink and one its card. The reset shot's draw count rests on this: four cards
// redrawn take eight draws.
TEST_F(TurnTest, RandomCardDrawsADrinkThenItsCard) {
    P().drinks = {20};
    Rng before = m->rng;
    EXPECT_EQ(m->RandomCard(), 3);
    EXPECT_EQ(DrawsBetween(before, m->rng), 2);  // even a choice of one is a draw
    P().drinks = {60};
    EXPECT_EQ(m->RandomCard(), 0);  // no card: left to the table to ignore
}

}  // namespace
}  // namespace zolva::test
