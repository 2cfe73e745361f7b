// Tricks: ranks and requirements, when a card can be played, and each trick's effect.

#include <stdexcept>

#include "Fixture.hpp"

namespace zolva::test {
namespace {

// Tests start from a fresh match with an empty hand and 100 coins, so hands and prices can be
// checked exactly. The low gauge keeps the end of a turn from bringing a rule offer.
struct TricksTest : MatchFixture {
    void SetUp() override {
        Start();
        m->gauge = -100;
        P().hand.clear();
        P().coins = 100;
    }
    // The table is laid and the player may play cards.
    void Ready(std::vector<int> hand, std::vector<int> table = {3, 4, 5}) {
        P().hand = std::move(hand);
        Table(table);
    }
};

// Rank is the highest index, up to the cap in ranks[1], whose requirement the player's alcohol
// meets; -1 means not even the first is met. Needed reports the first requirement after
// adjustment. Rule 9 adds 20, so 5 becomes 25. An offset of -5 turns the steps into 0, 5 and 10,
// so a player at 12 with cap 2 reaches rank 2.
TEST_F(TricksTest, RankIsTheHighestMetRankWithinTheCap) {
    TrickOf(rules, 1).required = {5, 10, 15};
    struct Case {
        int cap, player;
        std::vector<int> rule;
        int reqOffset;
        int rank, needed;
    };
    const Case cases[] = {
        {1, 12, {}, 0, 1, 5},  {0, 12, {}, 0, 0, 5},  {1, 4, {}, 0, -1, 5},   {2, 15, {}, 0, 2, 5},
        {2, 14, {}, 0, 1, 5},  {5, 99, {}, 0, 2, 5},  {1, 25, {9}, 0, 0, 25}, {1, 24, {9}, 0, -1, 25},
        {1, 12, {}, -5, 1, 0}, {2, 12, {}, -5, 2, 0}, {2, 2, {}, 3, -1, 8},
    };
    for (const Case& c : cases) {
        P().ranks[1] = c.cap;
        m->player = c.player;
        m->rule = c.rule;
        m->reqOffset = c.reqOffset;
        Ready({1});
        EXPECT_EQ(m->Rank(1), c.rank) << "cap " << c.cap << " player " << c.player;
        EXPECT_EQ(m->Needed(1), c.needed) << "cap " << c.cap << " player " << c.player;
        EXPECT_EQ(m->CanUse(0), c.rank >= 0);
    }
}

// With fromMax the requirement is counted from the player's limit: 30 - 5 = 25, and -40 gives -10,
// which even a sober player meets. The reference t points into the rules the match reads, so a
// change takes effect without a restart.
TEST_F(TricksTest, RequirementsFromTheLimit) {
    TrickDef& t = TrickOf(rules, 2);
    t.fromMax = true;
    t.required = {-5};
    m->rule = {9};  // does not touch requirements counted from the limit
    m->reqOffset = 7;
    EXPECT_EQ(m->Needed(2), 25);
    m->player = 24;
    EXPECT_EQ(m->Rank(2), -1);
    m->player = 25;
    EXPECT_EQ(m->Rank(2), 0);
    t.required = {-40};
    m->player = 0;
    EXPECT_EQ(m->Rank(2), 0);
    EXPECT_EQ(m->Needed(2), -10);
}

TEST_F(TricksTest, AnUnknownTrickIsAnError) {
    try {
        m->Trick(42);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "trick 42");
    }
    EXPECT_THROW(m->Rank(0), std::invalid_argument);
    EXPECT_EQ(m->Trick(7).id, 7);
    // A card no trick has is never playable, and asking does not fail.
    Ready({0, 42, 2});
    EXPECT_FALSE(m->CanUse(0));
    EXPECT_FALSE(m->CanUse(1));
    EXPECT_TRUE(m->CanUse(2));
}

TEST_F(TricksTest, WhenACardCanBePlayed) {
    Ready({2, 5, 7});
    EXPECT_TRUE(m->CanUse(0));
    EXPECT_FALSE(m->CanUse(3));
    EXPECT_FALSE(m->CanUse(-1));

    // sealedCards holds hand positions, limitTrick a trick id: sealing 1 blocks card 5, while
    // limiting to 5 leaves that same card as the playable one.
    m->sealedCards = {1};
    EXPECT_FALSE(m->CanUse(1));
    EXPECT_TRUE(m->CanUse(2));
    m->sealedCards.clear();

    m->limitTrick = 5;
    EXPECT_FALSE(m->CanUse(0));
    EXPECT_TRUE(m->CanUse(1));
    m->limitTrick = 0;

    m->rule = {1, 19};  // 200 coins a card
    P().coins = 199;
    EXPECT_FALSE(m->CanUse(0));
    P().coins = 200;
    EXPECT_TRUE(m->CanUse(0));
    m->rule.clear();

    // Two picks are allowed so that the first does not complete the turn; the table is still open
    // when the card is refused.
    m->myPicks = 2;
    m->Pick(0);
    ASSERT_EQ(m->picked.size(), 1u);
    EXPECT_FALSE(m->CanUse(0));  // one glass picked: no more cards this turn

    for (Phase phase : {Phase::Shelf, Phase::Target, Phase::Discard, Phase::FamRule, Phase::RoundWon}) {
        Ready({2});
        m->phase = phase;
        EXPECT_FALSE(m->CanUse(0)) << PhaseName(phase);
        m->Use(0);
        EXPECT_EQ(P().hand.size(), 1u);
    }
}

// Seals are positions, so they must move with the hand. Cards 12 and 15 are sealed: removing
// position 2 leaves 12 at 1 and shifts 15 from 4 to 3. Removing 12 itself drops its seal and
// shifts the other to 2. A position outside the hand changes nothing.
TEST_F(TricksTest, RemovingACardKeepsTheSealsOnTheSameCards) {
    P().hand = {11, 12, 13, 14, 15, 16};
    m->sealedCards = {1, 4};
    m->RemoveCard(2);
    EXPECT_EQ(P().hand, (std::vector<int>{11, 12, 14, 15, 16}));
    EXPECT_EQ(m->sealedCards, (std::vector<int>{1, 3}));
    m->RemoveCard(1);
    EXPECT_EQ(m->sealedCards, (std::vector<int>{2}));
    m->RemoveCard(9);
    EXPECT_EQ(P().hand.size(), 4u);
}

TEST_F(TricksTest, UsePaysRemovesAndLogs) {
    m->rule = {19};
    P().coins = 250;
    P().ranks[2] = 2;
    // At 10 alcohol and cap 2 the card runs at rank 2, shown as Lv.3 because the log counts from
    // 1. At 0 the same card has rank 0: Lv.1 and a halveChance of 50.
    m->player = 10;
    m->text = [](const std::string& key) { return "<" + key + ">"; };
    Ready({2, 7});
    m->Use(0);
    EXPECT_EQ(P().coins, 150);
    EXPECT_EQ(P().hand, (std::vector<int>{7}));
    EXPECT_EQ(m->log, "<TRICK_2> Lv.3");
    EXPECT_EQ(m->myPicks, 2);
    EXPECT_EQ(m->halveChance, 0);  // rank 2's parameter
    EXPECT_EQ(m->phase, Phase::Pick);

    m->text = nullptr;
    m->player = 0;
    Ready({2});
    m->Use(0);
    EXPECT_EQ(m->log, "TRICK_2 Lv.1");
    EXPECT_EQ(m->halveChance, 50);
}

TEST_F(TricksTest, CoolDown) {
    m->player = 10;
    Ready({3, 3, 3});
    m->Use(0);
    EXPECT_EQ(m->player, 5);
    EXPECT_EQ(m->maxMod, -2);
    EXPECT_EQ(m->coolOffUses, 1);
    m->Use(0);
    EXPECT_EQ(m->player, 0);
    EXPECT_EQ(m->maxMod, -4);
    EXPECT_FALSE(m->overused);
    m->xpGain = 9;
    const int xp = P().xp;
    m->Use(0);  // the third in a battle, whatever the alcohol
    EXPECT_TRUE(m->overused);
    EXPECT_EQ(P().xp, xp + 9);
    EXPECT_EQ(m->phase, Phase::Pick);

    Start();
    m->maxMod = -28;
    Ready({3});
    m->Use(0);  // the limit falls to 0
    EXPECT_TRUE(m->overused);

    // Raising the player to the lowered limit or past it busts him, one below does not.
    TrickOf(rules, 3).param = {5};
    TrickOf(rules, 3).extra = {-2};
    // The limit falls from 30 to 28 before the bust test, so 23 + 5 = 28 loses although it is
    // under the old limit.
    for (const auto& [player, busts] : {std::pair{24, true}, std::pair{23, true}, std::pair{22, false}}) {
        Start();
        m->gauge = -100;
        m->player = player;
        Ready({3});
        m->Use(0);  // player + 5 against 28
        EXPECT_FALSE(m->overused);
        EXPECT_EQ(m->phase, busts ? Phase::Lost : Phase::Pick) << player << " + 5";
    }
}

TEST_F(TricksTest, DemonBlessingMultipliesUpTo99) {
    Ready({4, 4}, {40, 10});
    m->Use(0);
    EXPECT_EQ(m->phase, Phase::Target);
    EXPECT_EQ(m->targeting, 4);
    EXPECT_FALSE(m->CanUse(0));
    // While a trick waits for its target, Pick aims it; a position off the table is ignored and
    // the trick keeps waiting.
    m->Pick(5);
    EXPECT_EQ(m->phase, Phase::Target);
    m->Pick(0);
    EXPECT_EQ(m->phase, Phase::Pick);
    EXPECT_EQ(m->targeting, 0);
    EXPECT_EQ(m->glasses[0].alcohol, 99);
    EXPECT_TRUE(m->glasses[0].revealed);
    EXPECT_EQ(m->log, "g0 x3");
    EXPECT_TRUE(m->picked.empty());  // aiming is not a pick: more cards may follow
    EXPECT_TRUE(m->CanUse(0));
}

TEST_F(TricksTest, CoinTossIsNotCapped) {
    bool saw40 = false, saw30 = false;
    for (uint64_t seed = 1; seed < 40 && !(saw30 && saw40); ++seed) {
        Start(seed);
        m->gauge = -100;
        m->rule = {1, 2};
        Ready({8}, {5, 5});
        m->Use(0);
        // Copied after Use and before the aim: the toss happens when the glass is chosen, not when
        // the card is played.
        Rng replay = m->rng;
        const int expected = replay.Below(2) == 0 ? 30 : 40;
        m->Pick(1);
        const Glass& g = m->glasses[1];
        EXPECT_EQ(g.drink->id, expected);
        EXPECT_EQ(m->coinResult, expected);
        EXPECT_TRUE(g.revealed);
        EXPECT_EQ(g.name, "DRINK_" + std::to_string(expected));
        EXPECT_EQ(m->log, g.name);
        // Under a multiplier of 6, 40 x 6 = 240 stays above the 99 that a dealt glass is held to,
        // and 3 x 6 gives 18.
        EXPECT_EQ(g.alcohol, expected == 40 ? 240 : 18);
        saw40 |= expected == 40;
        saw30 |= expected == 30;
    }
    EXPECT_TRUE(saw40 && saw30);
}

TEST_F(TricksTest, CheckRevealsTheTargetAndMaybeAnother) {
    P().ranks[1] = 1;
    m->player = 5;  // rank 1: 100 % for a second glass
    Ready({1}, {1, 2, 3});
    m->Use(0);
    m->Pick(1);
    EXPECT_TRUE(m->glasses[0].revealed);  // the first still hidden, in table order
    EXPECT_TRUE(m->glasses[1].revealed);
    EXPECT_FALSE(m->glasses[2].revealed);
    EXPECT_EQ(m->log, "g1");

    m->player = 0;  // rank 0: 0 %, the draw is made all the same
    Ready({1}, {1, 2, 3});
    m->Use(0);
    // Making the draw even at 0 % keeps the generator in step whatever the rank.
    Rng before = m->rng;
    m->Pick(2);
    EXPECT_EQ(DrawsBetween(before, m->rng), 1);
    EXPECT_FALSE(m->glasses[0].revealed);
    EXPECT_TRUE(m->glasses[2].revealed);
}

TEST_F(TricksTest, MadnessBell) {
    P().ranks[5] = 2;
    m->player = 10;  // rank 2: 100 %
    Ready({5});
    m->Use(0);
    EXPECT_EQ(m->famPicks, 2);
    EXPECT_EQ(m->log, "TRICK_5 Lv.3");
    m->player = 0;  // rank 0: 0 %
    Ready({5});
    m->famPicks = 1;
    m->Use(0);
    EXPECT_EQ(m->famPicks, 1);
    EXPECT_EQ(m->log, "TRICK_5 Lv.1 - failed");
}

// Aiming this card ends the turn at once: the glass leaves the table, the player drinks nothing,
// and the Fam drinks one of the others, so 4 cannot come up.
TEST_F(TricksTest, BreakthroughRemovesTheGlassAndSkipsTheDrink) {
    Ready({6}, {3, 4, 5});
    m->Use(0);
    m->Pick(1);
    EXPECT_EQ(m->turn, 1);
    EXPECT_EQ(m->player, 0);
    EXPECT_FALSE(m->lastDrank);
    EXPECT_TRUE(m->lastFamDrink == 3 || m->lastFamDrink == 5) << m->lastFamDrink;
    EXPECT_EQ(m->log.substr(0, 6), "-  |  ");
    EXPECT_EQ(P().hand, (std::vector<int>{1, 1}));
    EXPECT_EQ(m->phase, Phase::Shelf);

    // Nine cards are asked for, but with two still in hand and a limit of 5 three fit. With one of
    // the two glasses gone the Fam must drink the 4.
    TrickOf(rules, 6).extra = {9};
    Ready({6, 2, 2}, {3, 4});
    m->Use(0);
    m->Pick(0);
    EXPECT_EQ(m->lastFamDrink, 4);
    EXPECT_EQ(P().hand, (std::vector<int>{2, 2, 1, 1, 1}));  // up to the hand limit
}

TEST_F(TricksTest, DopingAndKissTakeTheRank) {
    P().ranks[7] = 2;
    P().ranks[9] = 1;
    m->player = 7;
    Ready({7, 9});
    m->Use(0);
    EXPECT_EQ(m->doping, 2);
    m->Use(0);
    // kiss holds the rank plus one, so rank 1 is stored as 2 and 0 is free to mean no kiss.
    EXPECT_EQ(m->kiss, 2);
}

TEST_F(TricksTest, ResetShotAddsItsExtraCountOfTrickOnes) {
    // With room in the hand, the number of trick-1 cards is the rank's extra, not its percent.
    P().ranks[10] = 1;
    // The card 2 left in the hand is redrawn and can become another card, so the check starts at
    // position 1, behind it.
    for (const auto& [player, added] : {std::pair{0, 1}, std::pair{5, 2}}) {
        m->player = player;
        Ready({10, 2});
        m->Use(0);
        ASSERT_EQ(P().hand.size(), size_t(1 + added)) << "rank " << added - 1;
        for (int k = 1; k <= added; ++k) EXPECT_EQ(P().hand[size_t(k)], 1);
    }
}

TEST_F(TricksTest, ResetShotRedrawsTheHand) {
    Ready({10, 2, 3, 4, 5});
    Rng before = m->rng;
    m->Use(0);
    // A drink and a card for each of the four cards left, then the percent draw.
    EXPECT_EQ(DrawsBetween(before, m->rng), 9);
    ASSERT_EQ(P().hand.size(), 5u);
    EXPECT_EQ(P().hand.back(), 1);  // rank 0: 100 %, one trick-1 card, room for it
    for (int card : P().hand) EXPECT_TRUE(card >= 1 && card <= 7) << card;
}

// The phase decides, not the field: a targeting value left over outside Target must not touch a
// glass, and it is not cleared either.
TEST_F(TricksTest, AimOutsideTargetDoesNothing) {
    Ready({}, {3, 4});
    m->targeting = 4;
    m->Aim(0);
    EXPECT_EQ(m->glasses[0].alcohol, 3);
    EXPECT_EQ(m->targeting, 4);
}

}  // namespace
}  // namespace zolva::test
