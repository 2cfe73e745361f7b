// Match set-up, the shelf, drink draws and transformations, rerolls and the lock-in bonus.

#include <algorithm>
#include <map>

#include "Fixture.hpp"

namespace zolva::test {
namespace {

using ShelfTest = MatchFixture;

// The pattern in force here asks for two strong glasses and one weak one. The deal places the
// strong ones first, and strong means an alcohol of 5 or more, so the index alone tells what to
// expect.
TEST_F(ShelfTest, NewMatchFillsTheHandAndDealsAShelf) {
    Start();
    EXPECT_EQ(m->phase, Phase::Shelf);
    EXPECT_EQ(m->myPicks, 1);
    EXPECT_EQ(m->famPicks, 1);
    EXPECT_FLOAT_EQ(m->soulCoins, 1.0f);
    EXPECT_EQ(m->hand.size(), 3u);  // StartCards of player level 0
    EXPECT_EQ(m->shelf.size(), 3u);
    EXPECT_EQ(m->strongCount, 2);
    EXPECT_EQ(m->weakCount, 1);
    for (int i = 0; i < 3; ++i) {
        const bool strong = i < 2;
        EXPECT_EQ(m->shelf[i].drink->alcohol >= 5, strong) << i;
        EXPECT_FALSE(m->shelf[i].revealed);
        EXPECT_EQ(m->shelf[i].name, m->shelf[i].drink->name);
    }
    // The addresses are compared, not the cards: the match works on the player's own hand, so a
    // card added or dropped through either is seen by both.
    EXPECT_EQ(&m->hand, &P().hand);
}

// The cut is made at match set-up. Eight cards against a hand limit of 5 lose the last three, so
// the order of the hand decides what survives.
TEST_F(ShelfTest, HandAboveTheLimitDropsTheNewestCards) {
    Start();
    P().hand = {1, 2, 3, 4, 5, 6, 7, 8};
    Restart();
    EXPECT_EQ(m->hand, (std::vector<int>{1, 2, 3, 4, 5}));
}

// Effects of souls held for the next battle are combined: the limit gets 5 + 1 = 6, the coin
// factor becomes 1.0 x 1.5 x 0.5 = 0.75. The unknown id between them is passed over. Set-up
// empties the list, so a second start does not apply them again.
TEST_F(ShelfTest, NextBattleSoulsApplyOnceInOrder) {
    SoulDef a;
    a.id = "SOUL_A";
    a.nextMax = 5;
    a.nextReq = -3;
    a.nextFree = 2;
    a.coinMult = 1.5f;
    a.boosts = {{50, 3.0f}};
    a.drawCount = 2;
    // Card 9 is the one choice, so both draws must give 9 whatever the generator returns.
    a.drawFrom = {{9, 1}};
    SoulDef b;
    b.id = "SOUL_B";
    b.nextMax = 1;
    b.coinMult = 0.5f;
    b.drawCount = 3;  // nothing to draw from: no cards
    rules.souls = {a, b};
    Start();
    P().hand = {4, 4};
    P().nextSouls = {"SOUL_A", "NO_SUCH_SOUL", "SOUL_B"};
    Restart();
    EXPECT_EQ(m->maxMod, 6);
    EXPECT_EQ(m->reqOffset, -3);
    EXPECT_EQ(m->freeChanges, 2);
    EXPECT_FLOAT_EQ(m->soulCoins, 0.75f);
    ASSERT_EQ(m->boosts.size(), 1u);
    EXPECT_EQ(m->boosts[0].drink, 50);
    // Earlier cards first, then the soul's cards; StartCards 3 is already met.
    EXPECT_EQ(m->hand, (std::vector<int>{4, 4, 9, 9}));
    EXPECT_TRUE(P().nextSouls.empty());
    EXPECT_EQ(m->PlayerMax(), 36);

    // Soul cards before the random ones that fill the hand up to StartCards.
    rules.souls[0].drawCount = 1;
    P().hand.clear();
    P().nextSouls = {"SOUL_A"};
    Restart();
    ASSERT_EQ(m->hand.size(), 3u);
    EXPECT_EQ(m->hand[0], 9);
    EXPECT_TRUE(m->hand[1] >= 1 && m->hand[1] <= 3 && m->hand[2] >= 1 && m->hand[2] <= 3);
}

// freeBonus comes from a soul the player keeps, unlike nextFree, which is spent at set-up. The
// soul is handed over after Start, so the match is started again to count it.
TEST_F(ShelfTest, OwnedSoulsGiveFreeChanges) {
    SoulDef s;
    s.id = "SOUL_FREE";
    s.freeBonus = 2;
    rules.souls = {s};
    Start();
    P().souls = {"SOUL_FREE"};
    Restart();
    EXPECT_EQ(m->freeChanges, 2);
}

TEST_F(ShelfTest, LimitsFollowLevelRoundAndHardMode) {
    rules.levels[0].famMax = {30, 31, 32};
    Start();
    P().round = 1;
    EXPECT_EQ(m->FamMax(), 31);
    EXPECT_EQ(m->TableLevel(), 2);
    P().hard = true;
    EXPECT_EQ(m->FamMax(), 46);  // 31 x 1.5 = 46.5, truncated
    // Hard mode raises the Fam's limit but not the player's, which moves with maxMod: 30 - 4 = 26.
    EXPECT_EQ(m->PlayerMax(), 30);
    m->maxMod = -4;
    EXPECT_EQ(m->PlayerMax(), 26);
}

// Rule 1 doubles and rule 2 triples, and together they multiply in either order. Rule 19 puts a
// price of 100 on a trick, scaled by the same multiplier: with 1, 2 and 19 it is 100 x 2 x 3 =
// 600. Without rule 19 tricks cost nothing.
TEST_F(ShelfTest, MultiplierAndTrickCostFollowTheRulesInForce) {
    Start();
    struct Case {
        std::vector<int> rule;
        int mult;
        int trickCost;
    };
    const Case cases[] = {
        {{}, 1, 0},     {{1}, 2, 0},       {{2}, 3, 0},          {{2, 1}, 6, 0},
        {{19}, 1, 100}, {{1, 19}, 2, 200}, {{1, 2, 19}, 6, 600},
    };
    for (const Case& c : cases) {
        m->rule = c.rule;
        EXPECT_EQ(m->Mult(), c.mult);
        EXPECT_EQ(m->TrickCost(), c.trickCost);
    }
}

// The alcohol is first divided by the multiplier, and the multiplier comes back at the end, with
// fractions dropped on the way. That is why 99 under a multiplier of 6 gives 16 x 6 = 96 and not
// 99. A house special adds 5.
TEST_F(ShelfTest, LockInBonus) {
    Start();
    struct Case {
        std::vector<int> alcohols;
        std::vector<int> rule;
        float soulCoins;
        int drink;
        // Counted in tenths, so that 1.5 stays a whole number: a pair of equal alcohols gives 15,
        // three give 20 and no repeat gives 10.
        int typeTimes10;
        int bonus;
    };
    const Case cases[] = {
        {{4, 4, 9}, {}, 1.0f, 10, 15, 25},     // 17 x 1.5 = 25.5
        {{3, 3, 3, 7}, {}, 1.0f, 10, 20, 32},  // 16 x 2
        {{9}, {}, 1.0f, 10, 10, 9},            // one glass: factor 1
        {{4, 4, 9}, {}, 0.5f, 10, 15, 12},     // 25 x 0.5 = 12.5
        {{9, 2}, {}, 1.0f, 50, 10, 21},        // two house specials: 11 + 10
        {{16, 16}, {1}, 1.0f, 10, 15, 48},     // base 8 + 8, x 1.5 = 24, x 2
        {{99}, {1, 2}, 1.0f, 10, 10, 96},      // 99 / 6 = 16, x 6
        {{}, {}, 1.0f, 10, 10, 0},
    };
    for (const Case& c : cases) {
        m->rule = c.rule;
        m->soulCoins = c.soulCoins;
        Shelf(c.alcohols, c.drink);
        EXPECT_EQ(m->TypeBonusTimes10(), c.typeTimes10) << ::testing::PrintToString(c.alcohols);
        EXPECT_EQ(m->Bonus(), c.bonus) << ::testing::PrintToString(c.alcohols);
    }
    m->rule = {1, 2};
    Shelf({99});
    EXPECT_EQ(m->BaseScore(), 16);
}

TEST_F(ShelfTest, GlassesAreCappedAt99) {
    rules.patterns = {{1, 0, 1}};
    Start();
    P().drinks = {70};  // alcohol 40
    // 40 x 2 x 3 = 240 is cut to 99; with rule 1 alone 40 x 2 = 80 fits and is kept. The
    // multiplier is applied while dealing, so the changed rule needs a new deal to show.
    m->rule = {1, 2};
    m->Deal();
    ASSERT_EQ(m->shelf.size(), 1u);
    EXPECT_EQ(m->shelf[0].alcohol, 99);
    m->rule = {1};
    m->Deal();
    EXPECT_EQ(m->shelf[0].alcohol, 80);
}

// A glass of drink 120 takes the Fam's alcohol at the time of the deal, then the multiplier. With
// the Fam at 7 and rule 1 that is 7 x 2 = 14.
TEST_F(ShelfTest, Rule6TurnsDrink20IntoTheFamsAlcohol) {
    rules.patterns = {{3, 0, 1}};
    Start();
    P().drinks = {20};
    m->rule = {6};
    m->Deal();
    for (const Glass& g : m->shelf) {
        EXPECT_EQ(g.drink->id, 120);
        EXPECT_EQ(g.alcohol, 0);  // a fresh battle: the Fam is sober
    }
    m->fam = 7;
    m->rule = {6, 1};
    m->Deal();
    for (const Glass& g : m->shelf) EXPECT_EQ(g.alcohol, 14);
}

TEST_F(ShelfTest, Rule11TurnsEveryGlassAndComesFirst) {
    rules.patterns = {{2, 2, 1}};
    Start();
    m->rule = {11, 4, 8};
    // The generator is a plain value, so a copy marks a position in its sequence; DrawsBetween
    // then counts the steps taken since.
    Rng before = m->rng;
    m->Deal();
    // A pattern pick and one pick per glass; rule 11 decides before any percent test.
    EXPECT_EQ(DrawsBetween(before, m->rng), 5);
    EXPECT_EQ(m->shelf[0].drink->id, 40);
    EXPECT_EQ(m->shelf[1].drink->id, 40);
    EXPECT_EQ(m->shelf[2].drink->id, 30);
    EXPECT_EQ(m->shelf[3].drink->id, 30);
    EXPECT_EQ(m->shelf[2].alcohol, 3);
}

// The number of draws is part of the behaviour: one too many or too few would shift what the
// generator gives to everything after it. Rule 4 turns a weak drink into 40 without a draw but
// tests a strong one; rule 6 turns drink 20 into 120 without a draw.
TEST_F(ShelfTest, TransformDrawsOnlyWhenAStepIsReached) {
    Start();
    const DrinkDef& weak = run->Drink(10);
    const DrinkDef& strong = run->Drink(20);
    struct Case {
        std::vector<int> rule;
        bool strong;
        bool unlock30;
        int draws;
    };
    const Case cases[] = {
        {{}, true, false, 0},   {{}, false, false, 0},  {{}, false, true, 1},  {{4}, false, false, 0},
        {{4}, true, false, 1},  {{8}, false, false, 1}, {{3}, true, false, 0}, {{6}, true, false, 0},
        {{3}, false, false, 1},  // a failed rule-3 test finds no drink 30 to try next
    };
    for (const Case& c : cases) {
        P().drinks = c.unlock30 ? std::vector<int>{10, 20, 30} : std::vector<int>{10, 20};
        m->rule = c.rule;
        Rng before = m->rng;
        const DrinkDef& out = m->Transform(c.strong ? strong : weak, c.strong);
        EXPECT_EQ(DrawsBetween(before, m->rng), c.draws) << ::testing::PrintToString(c.rule) << c.strong;
        if (c.rule == std::vector<int>{4} && !c.strong) {
            EXPECT_EQ(out.id, 40);
        }
        if (c.rule == std::vector<int>{6}) {
            EXPECT_EQ(out.id, 120);
        }
    }
    // A failed rule-3 test goes on to the drink-30 test, which draws again.
    P().drinks = {10, 20, 30};
    m->rule = {3};
    int twoDraws = 0;
    for (int k = 0; k < 200; ++k) {
        Rng before = m->rng;
        const int id = m->Transform(weak, false).id;
        const int draws = DrawsBetween(before, m->rng);
        if (draws == 2) ++twoDraws;
        EXPECT_TRUE(draws == 1 ? id == 30 : draws == 2) << k;
    }
    EXPECT_GT(twoDraws, 100);  // 70 % of the first tests fail
}

TEST_F(ShelfTest, EachTransformFollowsItsOwnDraw) {
    // Every call replayed on a copy of the generator: the outcome each draw must give, so a rate
    // a point off or two outcomes swapped fail at the first draw they change.
    Start();
    const DrinkDef& weak = run->Drink(10);
    const DrinkDef& strong = run->Drink(20);
    struct Case {
        const char* what;
        std::vector<int> rule;
        std::vector<int> drinks;
        bool strong;
        // The reference matters: draws made here advance the replayed generator, which is later
        // compared with the match's own. In the last case the second test runs after a failed
        // first one, so it takes one draw or two, as Transform does.
        int (*expected)(Rng&);
    };
    const Case cases[] = {
        {"drink 30 unlocked: 30 %",
         {},
         {10, 20, 30},
         false,
         [](Rng& r) { return r.Below(100) < 30 ? 30 : 10; }},
        {"rule 3: 30 %", {3}, {10, 20}, false, [](Rng& r) { return r.Below(100) < 30 ? 30 : 10; }},
        {"rule 4, strong: 20 %", {4}, {10, 20}, true, [](Rng& r) { return r.Below(100) < 20 ? 40 : 20; }},
        {"rule 8: a half each", {8}, {10, 20}, false, [](Rng& r) { return r.Below(2) == 1 ? 40 : 20; }},
        {"rule 3, then drink 30's own test",
         {3},
         {10, 20, 30},
         false,
         [](Rng& r) { return r.Below(100) < 30 || r.Below(100) < 30 ? 30 : 10; }},
    };
    for (const Case& c : cases) {
        P().drinks = c.drinks;
        m->rule = c.rule;
        for (int k = 0; k < 2000; ++k) {
            Rng replay = m->rng;
            const int expected = c.expected(replay);
            ASSERT_EQ(m->Transform(c.strong ? strong : weak, c.strong).id, expected)
                << c.what << ", call " << k;
            // Equal results are not enough; both generators must also stand at the same place, or
            // the next call would start from another draw.
            ASSERT_EQ(DrawsBetween(replay, m->rng), 0) << c.what << ", call " << k;
        }
    }
}

TEST_F(ShelfTest, DrinkDrawWeightsAndFallbacks) {
    Start();
    // No strong drink unlocked: drink 20 without a draw; weak likewise drink 10.
    P().drinks = {10};
    Rng before = m->rng;
    EXPECT_EQ(m->DrawDrink(true).id, 20);
    EXPECT_EQ(DrawsBetween(before, m->rng), 0);
    P().drinks = {20, 30, 40};  // 30 and 40 are transform-only
    EXPECT_EQ(m->DrawDrink(false).id, 10);
    EXPECT_EQ(DrawsBetween(before, m->rng), 0);

    // House specials weigh 1, others 2; boosts multiply.
    P().drinks = {20, 50};
    struct Case {
        std::vector<DrinkBoost> boosts;
        double special;
    };
    // Drink 20 weighs 2 and the special 50 weighs 1, giving 1/3. A boost of 4 makes it 4 / (4 +
    // 2); two boosts of 2 multiply to the same 4. A boost of 0 takes drink 20 out of the draw.
    const Case cases[] = {
        {{}, 1.0 / 3}, {{{50, 4.0f}}, 2.0 / 3}, {{{50, 2.0f}, {50, 2.0f}}, 2.0 / 3}, {{{20, 0.0f}}, 1.0}};
    for (const Case& c : cases) {
        m->boosts = c.boosts;
        int hits = 0;
        const int n = 4000;
        for (int k = 0; k < n; ++k) hits += m->DrawDrink(true).id == 50 ? 1 : 0;
        EXPECT_NEAR(double(hits) / n, c.special, 0.03);
    }
}

TEST_F(ShelfTest, DrinkDrawIsTheWeightedPickOfTheRun) {
    Start();
    P().drinks = {20, 50, 10, 70, 40, 60};
    m->boosts = {{70, 3.0f}};
    for (int k = 0; k < 300; ++k) {
        const bool strong = k % 2 == 0;
        if (k == 150) {
            P().drinks.push_back(30);  // the candidates follow the unlocked list
            m->boosts = {{50, 0.0f}};
        }
        if (k == 230) m->boosts = {{70, -1.0f}};  // a negative weight raises the remainder again
        // Candidates keep the order of the unlocked list, because the same draw can land on
        // another drink when the order changes.
        std::vector<const DrinkDef*> candidates;
        for (int id : P().drinks) {
            const DrinkDef& d = run->Drink(id);
            if (!d.transformOnly && (d.alcohol >= 5) == strong) candidates.push_back(&d);
        }
        const Rng before = run->rng;
        const DrinkDef* expected = run->Weighted(candidates, [&](const DrinkDef* d) {
            float w = d->special ? 1.0f : 2.0f;
            for (const DrinkBoost& b : m->boosts) {
                if (b.drink == d->id) w *= b.mult;
            }
            return w;
        });
        // The pick above has drawn from the run's generator, so it is put back; DrawDrink then
        // starts from the same place.
        run->rng = before;
        EXPECT_EQ(&m->DrawDrink(strong), expected) << k;
    }
}

// The match must follow the run at once, with no restart between the steps: a limit remembered
// from an earlier step would fail at a later check.
TEST_F(ShelfTest, LimitsFollowTheRunAsItChanges) {
    SoulDef big;
    big.id = "SOUL_BIG";
    big.maxBonus = 5;
    big.handBonus = 2;
    SoulDef small;
    small.id = "SOUL_SMALL";
    small.maxBonus = 1;
    rules.souls = {big, small};
    Start();
    m->maxMod = -3;
    const auto same = [&](const char* when) {
        EXPECT_EQ(m->PlayerMax(), run->BaseMax() - 3) << when;
        EXPECT_EQ(m->HandLimit(), run->HandLimit()) << when;
    };
    same("fresh");
    P().souls = {"SOUL_BIG"};
    same("one soul");
    P().souls = {"SOUL_BIG", "NO_SUCH", "SOUL_SMALL"};
    same("two souls");
    P().souls[0] = "SOUL_SMALL";
    same("a soul replaced in place");
    P().xp = 100;
    same("a player level up");
    P().hard = true;
    same("hard mode");
    P().souls.clear();
    same("no souls");
    // The 100 xp no longer reaches level 1, so the base is 30 again, less 3 from maxMod.
    EXPECT_EQ(m->PlayerMax(), 27);  // hard mode needs 150 for level 1
}

TEST_F(ShelfTest, AnEmptyPatternGivesAnEmptyShelf) {
    rules.patterns = {{0, 0, 1}};
    Start();
    EXPECT_TRUE(m->shelf.empty());
    EXPECT_EQ(m->Bonus(), 0);
    m->LockIn();
    EXPECT_EQ(m->phase, Phase::Pick);
    EXPECT_TRUE(m->glasses.empty());
}

// The price is 15 times the rerolls made since the deal: 0, 15, 30, 45. Starting from 50 coins,
// the first three leave 50, 35 and 5.
TEST_F(ShelfTest, RerollPricesRise) {
    Start();
    P().coins = 50;
    m->Reroll();  // the first is free
    EXPECT_EQ(P().coins, 50);
    EXPECT_EQ(m->shelfRerolls, 1);
    EXPECT_EQ(m->RerollCost(), 15);
    m->Reroll();
    EXPECT_EQ(P().coins, 35);
    EXPECT_EQ(m->RerollCost(), 30);
    m->Reroll();
    EXPECT_EQ(P().coins, 5);
    EXPECT_EQ(m->RerollCost(), 45);
    const auto shelfBefore = m->shelf.size();
    Rng before = m->rng;
    m->Reroll();  // too few coins: nothing
    EXPECT_EQ(P().coins, 5);
    EXPECT_EQ(m->shelfRerolls, 3);
    EXPECT_EQ(m->shelf.size(), shelfBefore);
    EXPECT_EQ(DrawsBetween(before, m->rng), 0);
    P().coins = 45;  // exactly the price
    m->Reroll();
    EXPECT_EQ(P().coins, 0);
    EXPECT_EQ(m->shelfRerolls, 4);
    // A new deal starts the price over.
    m->Deal();
    EXPECT_EQ(m->RerollCost(), 0);
}

TEST_F(ShelfTest, RerollPriceBelow10CountsAs10) {
    rules.levels[0].rerollCost = 0;
    Start();
    m->shelfRerolls = 2;
    EXPECT_EQ(m->RerollCost(), 20);
}

TEST_F(ShelfTest, LockInPaysAndShufflesTheShelfOntoTheTable) {
    rules.patterns = {{3, 2, 1}};
    Start();
    // 990 + 25 would be 1015; coins stop at 999, while lastBonus keeps the full 25.
    P().coins = 990;
    Shelf({4, 4, 9});
    // The third glass gets a flag and a name of its own: the name must travel with it to the
    // table, while the flag must be cleared, since glasses start face down there.
    m->shelf[2].revealed = true;
    m->shelf[2].name = "nine";
    Rng shuffle = m->rng;
    m->LockIn();
    EXPECT_EQ(m->lastBonus, 25);
    EXPECT_EQ(P().coins, 999);
    EXPECT_EQ(m->phase, Phase::Pick);
    ASSERT_EQ(m->glasses.size(), 3u);
    // The same draws replayed: n from 3 down to 2, a draw below n, swap n-1 and j.
    std::vector<int> order = {0, 1, 2};
    for (int n = 3; n >= 2; --n) std::swap(order[n - 1], order[shuffle.Below(n)]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m->glasses[i].alcohol, m->shelf[order[i]].alcohol);
        EXPECT_EQ(m->glasses[i].name, m->shelf[order[i]].name);
        EXPECT_FALSE(m->glasses[i].revealed);
    }
    EXPECT_EQ(DrawsBetween(shuffle, m->rng), 0);
    // Only once, and only from the shelf.
    m->LockIn();
    EXPECT_EQ(P().coins, 999);
    m->Reroll();
    EXPECT_EQ(m->phase, Phase::Pick);
}

TEST_F(ShelfTest, ShelvesAreTranslatedWhenMade) {
    Start();
    m->text = [](const std::string& key) { return "<" + key + ">"; };
    m->Deal();
    for (const Glass& g : m->shelf) EXPECT_EQ(g.name, "<" + g.drink->name + ">");
}

TEST_F(ShelfTest, GlassNamesOutliveTheirMatchAndFollowTheTranslator) {
    // Without a translator a glass names its drink's key; with one it keeps the translation.
    // Either way a copy stays whole after the match that made it is gone.
    Start();
    m->LockIn();
    const std::vector<Glass> keyed = m->glasses;
    m->text = [](const std::string& key) { return "a long translated name for " + key; };
    m->Deal();
    const std::vector<Glass> translated = m->shelf;
    m->text = nullptr;
    m->Deal();
    Glass renamed = m->shelf[0];
    renamed.name = "renamed";
    const Glass renamedCopy = renamed;
    // The match goes before the names are read. A glass that borrowed its text from the match or
    // its translator would fail from here on.
    m.reset();

    ASSERT_FALSE(keyed.empty());
    for (const Glass& g : keyed) EXPECT_EQ(g.name, g.drink->name);
    for (const Glass& g : translated) EXPECT_EQ(g.name, "a long translated name for " + g.drink->name);
    EXPECT_EQ(renamedCopy.name, "renamed");
}

// The bar drink puts 1 on both drinkers and on the gauge and is then used up, so the flag is off
// afterwards and cannot count twice.
TEST_F(ShelfTest, StartBonus) {
    Start();
    P().barDrink = true;
    m->StartBonus();
    EXPECT_EQ(m->player, 1);
    EXPECT_EQ(m->fam, 1);
    EXPECT_EQ(m->gauge, 1);
    EXPECT_FALSE(P().barDrink);
}

}  // namespace
}  // namespace zolva::test
