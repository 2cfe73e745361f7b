// Fam rules: eligibility, the offer draw, changing an offer and accepting it.

#include <map>

#include "Fixture.hpp"

namespace zolva::test {
namespace {

FamWeight Entry(int id, int cost, float weight = 1.0f, bool famScale = false) {
    FamWeight e;
    e.id = id;
    e.cost = cost;
    e.weight = weight;
    e.famScale = famScale;
    return e;
}

// The weight is the same for each combo, so when a level lists several, none is favoured. With
// random set, the tests pass 0 for both ids and the cost.
ComboDef Combo(int a, int b, int cost, bool random = false) {
    ComboDef c;
    c.a = a;
    c.b = b;
    c.cost = cost;
    c.weight = 1.0f;
    c.random = random;
    return c;
}

// The match is already running when a test edits the rules through Level() or Rule(), and the
// tests count on it seeing those edits at once. Rule() indexes by id - 1, which holds because
// MakeRules adds ids 1 to 19 in order; 99 must not be passed to it. Offer() puts an offer up
// without a draw and clears the rerolls, so the price of a change starts from base.
struct FamRulesTest : MatchFixture {
    void SetUp() override { Start(); }
    LevelDef& Level() { return rules.levels[0]; }
    FamDef& Rule(int id) { return rules.famSkills[id - 1]; }
    void Offer(std::vector<int> ids, int base = 0) {
        m->offer = std::move(ids);
        m->offerBase = base;
        m->rerolls = 0;
        m->phase = Phase::FamRule;
    }
};

TEST_F(FamRulesTest, Eligibility) {
    const std::vector<int> none;
    EXPECT_TRUE(m->Allowed(3, nullptr));
    EXPECT_FALSE(m->Allowed(99, nullptr));
    EXPECT_EQ(m->Fam(99), nullptr);
    EXPECT_EQ(m->Fam(4)->id, 4);

    Rule(3).enabled = false;
    EXPECT_FALSE(m->Allowed(3, nullptr));
    Rule(3).enabled = true;

    // Each requirement is set alone and cleared again, so a refusal can only come from the one
    // under test. Drink 50 is the special drink in the fixture's rules.
    Rule(3).reqSpecial = 1;
    EXPECT_FALSE(m->Allowed(3, nullptr));
    run->Unlock(50);
    EXPECT_TRUE(m->Allowed(3, nullptr));
    Rule(3).reqSpecial = 0;

    // A limit of 29 has no exact half, so the values 14 and 15 fall on either side of 50 percent.
    Level().famMax = {29, 29, 29};
    Rule(3).reqFamPct = 50;
    m->fam = 14;  // 1400 / 29 = 48
    EXPECT_FALSE(m->Allowed(3, nullptr));
    m->fam = 15;  // 51
    EXPECT_TRUE(m->Allowed(3, nullptr));
    Rule(3).reqFamPct = 0;

    Rule(3).reqDrinks = {20, 30};
    EXPECT_FALSE(m->Allowed(3, nullptr));
    run->Unlock(30);
    EXPECT_TRUE(m->Allowed(3, nullptr));

    // The second argument lists rules to keep out: naming 3 bars it, while naming another rule or
    // none leaves it allowed.
    const std::vector<int> three = {3}, four = {4};
    EXPECT_FALSE(m->Allowed(3, &three));
    EXPECT_TRUE(m->Allowed(3, &four));
    EXPECT_TRUE(m->Allowed(3, &none));
}

TEST_F(FamRulesTest, ChangingTheOnlyAllowedRuleChargesAndOffersItAgain) {
    Level().fam = {Entry(5, 30), Entry(99, 5)};  // 99 is no rule: never allowed
    P().coins = 100;
    // This gauge makes EndTurn lead to a Fam rule, so the offer and its base come from a real draw
    // instead of Offer().
    m->gauge = 2;
    m->phase = Phase::Pick;
    m->EndTurn();
    ASSERT_EQ(m->phase, Phase::FamRule);
    EXPECT_EQ(m->offer, (std::vector<int>{5}));
    EXPECT_EQ(m->offerBase, 30);
    EXPECT_EQ(m->ChangeCost(), 30);
    // Refusing 5 leaves no other candidate, so the draw falls back to 5 rather than coming up
    // empty. The price is the base times one more than the rerolls: 30 * 1 now, 30 * 2 next.
    m->Change();
    EXPECT_EQ(P().coins, 70);
    EXPECT_EQ(m->rerolls, 1);
    EXPECT_EQ(m->offer, (std::vector<int>{5}));
    EXPECT_EQ(m->ChangeCost(), 60);
    EXPECT_EQ(m->phase, Phase::FamRule);
}

TEST_F(FamRulesTest, FreeChangesComeFirstThenThePriceRises) {
    // Equal costs keep the base at 30 whichever rule is drawn, so only the number of changes moves
    // the price.
    Level().fam = {Entry(5, 30), Entry(10, 30)};
    P().coins = 200;
    m->freeChanges = 2;
    Offer({5}, 30);
    std::vector<int> paid;
    for (int k = 0; k < 4; ++k) {
        const int before = P().coins;
        EXPECT_EQ(m->ChangeCost(), k < 2 ? 0 : 30 * (k - 1));
        m->Change();
        paid.push_back(before - P().coins);
    }
    EXPECT_EQ(paid, (std::vector<int>{0, 0, 30, 60}));
    EXPECT_EQ(m->freeChanges, 0);
    // Free changes do not count as rerolls. After two paid ones the next costs 30 * 3 = 90, so the
    // 89 coins set below are one short.
    EXPECT_EQ(m->rerolls, 2);

    // Not enough coins: nothing, not even a draw.
    P().coins = 89;
    const auto offer = m->offer;
    // A copy, so it stays at this state while the match's own generator may move on.
    Rng before = m->rng;
    m->Change();
    EXPECT_EQ(P().coins, 89);
    EXPECT_EQ(m->offer, offer);
    EXPECT_EQ(DrawsBetween(before, m->rng), 0);
}

TEST_F(FamRulesTest, RefusedRulesStayOutWhileOthersAreAllowed) {
    // Costs of 0 keep all ten changes free. With two rules the offer must swap between 5 and 10
    // each time, so a rule refused earlier has to be able to return.
    Level().fam = {Entry(5, 0), Entry(10, 0)};
    Offer({5});
    for (int k = 0; k < 10; ++k) {
        const int refused = m->offer[0];
        m->Change();
        ASSERT_EQ(m->offer.size(), 1u);
        EXPECT_NE(m->offer[0], refused);
    }
}

TEST_F(FamRulesTest, FamScaleDoublesTheWeightFromHalfHerLimit) {
    Level().fam = {Entry(5, 0, 1.0f, true), Entry(10, 0, 1.0f, false)};
    // Her limit is 30 here. At 14 the weights are 1 to 1, so rule 5 takes half the draws; at 15
    // its weight becomes 2 against 1, which gives 2 / 3.
    for (const auto& [fam, share] : std::map<int, double>{{14, 0.5}, {15, 2.0 / 3}}) {
        m->fam = fam;
        int scaled = 0;
        const int n = 3000;
        for (int k = 0; k < n; ++k) scaled += m->NewOffer(nullptr) == std::vector<int>{5} ? 1 : 0;
        // The standard deviation of a share over 3000 draws is about 0.009, so 0.03 leaves room
        // for chance yet tells 0.5 from 0.67.
        EXPECT_NEAR(double(scaled) / n, share, 0.03) << fam;
    }
}

TEST_F(FamRulesTest, CombosAndTheirDraws) {
    Level().fam = {Entry(5, 20), Entry(10, 30), Entry(16, 40)};
    struct Case {
        std::vector<ComboDef> combos;
        float chance;
        int draws;
        size_t size;
        // -2 means the cost of the single rule picked, and 0 or more is the exact base.
        int base;  // -1: the sum of the two picked costs
    };
    // The draw counts pin the order of work: the chance is rolled only if some combo is usable,
    // and a failed roll still costs its draw before the single pick. A fixed combo brings its own
    // price, 77 and not 20 + 30.
    const Case cases[] = {
        {{}, 1.0f, 1, 1, -2},                      // no combo: no roll
        {{Combo(5, 99, 9)}, 1.0f, 1, 1, -2},       // rule 99 is not allowed: no combo
        {{Combo(5, 10, 77)}, 1.0f, 2, 2, 77},      // the roll, the combo
        {{Combo(5, 10, 77)}, 0.0f, 2, 1, -2},      // the roll fails: one pick
        {{Combo(0, 0, 0, true)}, 1.0f, 4, 2, -1},  // roll, combo, two picks
    };
    for (const Case& c : cases) {
        Level().combos = c.combos;
        Level().comboChance = c.chance;
        Rng before = m->rng;
        const std::vector<int> offer = m->NewOffer(nullptr);
        EXPECT_EQ(DrawsBetween(before, m->rng), c.draws);
        // Stops the test on a wrong size, since the checks below index into the offer.
        ASSERT_EQ(offer.size(), c.size);
        if (c.base == 77) {
            EXPECT_EQ(offer, (std::vector<int>{5, 10}));
        }
        const std::map<int, int> cost = {{5, 20}, {10, 30}, {16, 40}};
        if (c.base >= 0) {
            EXPECT_EQ(m->offerBase, c.base);
        }
        if (c.base == -1) {
            EXPECT_NE(offer[0], offer[1]);
            EXPECT_EQ(m->offerBase, cost.at(offer[0]) + cost.at(offer[1]));
        }
        if (c.base == -2) {
            EXPECT_EQ(m->offerBase, cost.at(offer[0]));
        }
    }
    // A random combo over a single candidate offers it alone.
    Level().fam = {Entry(5, 20)};
    // The chance is still 1 from the last case, so the combo is taken, but there is no second rule
    // to pair with 5.
    Level().combos = {Combo(0, 0, 0, true)};
    EXPECT_EQ(m->NewOffer(nullptr), (std::vector<int>{5}));
    EXPECT_EQ(m->offerBase, 20);
    // Nothing allowed at all: an empty offer without a draw.
    Level().fam = {Entry(99, 20)};
    // The random combo is still in place, yet with no candidates not even its chance is rolled.
    Rng before = m->rng;
    EXPECT_TRUE(m->NewOffer(nullptr).empty());
    EXPECT_EQ(m->offerBase, 0);
    EXPECT_EQ(DrawsBetween(before, m->rng), 0);
}

TEST_F(FamRulesTest, AcceptPutsTheOfferInForceAndDeals) {
    // Leftovers from an earlier rule and deal, set so that each reset can be seen. Rule 5 has no
    // effect of its own, so the changes below come from accepting as such.
    m->rule = {1, 2};
    m->sealedCards = {0};
    m->limitTrick = 3;
    m->log = "x";
    m->shelfRerolls = 2;
    Offer({5});
    m->Accept();
    EXPECT_EQ(m->rule, (std::vector<int>{5}));
    EXPECT_EQ(m->Mult(), 1);
    EXPECT_EQ(m->phase, Phase::Shelf);
    EXPECT_EQ(m->shelfRerolls, 0);
    EXPECT_TRUE(m->log.empty());
    EXPECT_TRUE(m->sealedCards.empty());
    EXPECT_EQ(m->limitTrick, 0);
    for (const Glass& g : m->shelf) EXPECT_EQ(g.alcohol, g.drink->alcohol);  // the old multiplier is gone
}

TEST_F(FamRulesTest, AcceptanceEffects) {
    // An odd value shows the rounding: 25 / 2 gives 12.
    m->fam = 25;
    Offer({6});
    m->Accept();
    EXPECT_EQ(m->fam, 12);

    // With no card to give up, rule 15 grants no buff. Offer() is needed before each Accept, which
    // has moved the match on to the shelf.
    P().hand.clear();
    Offer({15});
    m->Accept();
    EXPECT_TRUE(m->buffs.empty());

    P().drinks = {20};  // every random card is card 3
    P().hand = {1, 2, 4};
    Offer({7});
    m->Accept();
    EXPECT_EQ(P().hand, (std::vector<int>{3, 3, 3}));

    P().drinks = {10, 20};
    P().hand = {11, 12, 13, 14};
    Offer({15, 12, 18});
    // Works out the expected result on a copy of the generator, so the draws must come in the same
    // order as in Accept: one of four cards to lose, one of the three left for the limit, then a
    // toss for each card left. The limit is a card's id, while the sealed entries are positions in
    // the shortened hand.
    Rng replay = m->rng;
    std::vector<int> hand = P().hand;
    hand.erase(hand.begin() + replay.Below(4));
    const int limit = hand[replay.Below(3)];
    std::vector<int> sealed;
    for (int i = 0; i < 3; ++i) {
        if (replay.Below(2) == 0) sealed.push_back(i);
    }
    m->Accept();
    EXPECT_EQ(P().hand, hand);
    EXPECT_EQ(m->buffs, (std::vector<Buff>{{1, 2}}));
    EXPECT_EQ(m->limitTrick, limit);
    EXPECT_EQ(m->sealedCards, sealed);
}

TEST_F(FamRulesTest, OutsideTheOfferNothingHappens) {
    // Both calls would show if they went through: accepting rule 6 would halve 20 to 10, and a
    // change would cost 10 coins. Only the phase stands in their way.
    P().coins = 100;
    m->offer = {6};
    m->offerBase = 10;
    m->fam = 20;
    m->phase = Phase::Shelf;
    m->Accept();
    m->Change();
    EXPECT_TRUE(m->rule.empty());
    EXPECT_EQ(m->fam, 20);
    EXPECT_EQ(P().coins, 100);
}

}  // namespace
}  // namespace zolva::test
