#pragma once
// A small rules set made in code, so these tests do not move when the shipped content is
// rebalanced, and helpers to put a match into a given state.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/Rules.hpp"
#include "rules/Match.hpp"
#include "rules/Run.hpp"

namespace zolva::test {

inline DrinkDef MakeDrink(int id, int alcohol, std::vector<CardWeight> cards, bool special = false,
                          bool transformOnly = false, int specialCard = 0) {
    DrinkDef d;
    d.id = id;
    d.alcohol = alcohol;
    d.cards = std::move(cards);
    d.special = special;
    d.transformOnly = transformOnly;
    d.specialCard = specialCard;
    d.name = "DRINK_" + std::to_string(id);
    return d;
}

inline TrickDef MakeTrick(int id, std::vector<int> required, std::vector<int> param, std::vector<int> extra) {
    TrickDef t;
    t.id = id;
    t.name = "TRICK_" + std::to_string(id);
    t.required = std::move(required);
    t.param = std::move(param);
    t.extra = std::move(extra);
    return t;
}

inline RulesData MakeRules() {
    RulesData d;
    d.hardFamMax = 1.5f;
    d.drinks = {
        MakeDrink(10, 2, {{1, 1}, {2, 1}}),
        MakeDrink(20, 8, {{3, 1}}),
        MakeDrink(30, 3, {{4, 1}}, false, true),
        MakeDrink(40, 40, {{5, 1}}, false, true),
        MakeDrink(120, 0, {{6, 1}}, false, true),
        MakeDrink(50, 9, {{7, 1}}, true),
        MakeDrink(60, 4, {{0, 1}}, false, false, 5),  // yields no drawn card, always card 5
        MakeDrink(70, 40, {}),                        // no cards: drink 10's list
    };
    d.patterns = {{2, 1, 1}};

    LevelDef level;
    level.famMax = {30, 30, 30};
    level.tableLevel = {1, 2, 3};
    level.rerollCost = 15;
    level.fam = {{5, 30, 1.0f, false}};  // rule 5 has no effect of its own
    d.levels = {level, level, level, level};

    d.tricks = {
        MakeTrick(1, {0, 5, 10}, {0, 100, 100}, {0, 0, 0}),
        MakeTrick(2, {0, 5, 10}, {50, 25, 0}, {0, 0, 0}),
        MakeTrick(3, {0, 5, 10}, {-5, -10, -15}, {-2, -4, -6}),
        MakeTrick(4, {0, 5, 10}, {3, 4, 5}, {0, 0, 0}),
        MakeTrick(5, {0, 5, 10}, {0, 50, 100}, {0, 0, 0}),
        MakeTrick(6, {0, 5, 10}, {100, 100, 100}, {2, 2, 3}),
        MakeTrick(7, {0, 5, 10}, {0, 0, 0}, {0, 0, 0}),
        MakeTrick(8, {0, 5, 10}, {0, 0, 0}, {0, 0, 0}),
        MakeTrick(9, {0, 5, 10}, {0, 0, 0}, {3, 4, 5}),
        MakeTrick(10, {0, 5, 10}, {100, 100, 100}, {1, 2, 3}),
    };
    for (int id = 1; id <= 19; ++id) {
        FamDef f;
        f.id = id;
        f.enabled = true;
        f.name = "FAM_" + std::to_string(id);
        d.famSkills.push_back(f);
    }
    d.players = {{0, 0, 30, 5, 3, 3}, {100, 150, 40, 6, 3, 3}};
    return d;
}

inline TrickDef& TrickOf(RulesData& d, int id) {
    for (auto& t : d.tricks)
        if (t.id == id) return t;
    throw std::logic_error("fixture lacks trick");
}

// Generator draws spent between two states of a generator: how many Next() calls take `before`
// to `after`, up to a bound (-1 when not reached).
inline int DrawsBetween(Rng before, const Rng& after, int bound = 64) {
    for (int n = 0; n <= bound; ++n) {
        Rng a = after;
        Rng b = before;
        bool same = true;
        for (int k = 0; k < 4 && same; ++k) same = a.Next() == b.Next();
        if (same) return n;
        before.Next();
    }
    return -1;
}

struct MatchFixture : ::testing::Test {
    RulesData rules = MakeRules();
    std::unique_ptr<zolva::Run> run;
    std::unique_ptr<Match> m;

    void Start(uint64_t seed = 1) {
        m.reset();
        run = std::make_unique<zolva::Run>(rules, nullptr, seed);
        m = std::make_unique<Match>(*run);
    }

    // Builds a fresh match over the current progress (keeping hand, souls and coins).
    void Restart() {
        m.reset();
        m = std::make_unique<Match>(*run);
    }

    // Puts these glasses on the table, hidden, in this order, and waits for the player's pick.
    void Table(const std::vector<int>& alcohols, int drinkId = 10) {
        m->glasses.clear();
        for (size_t i = 0; i < alcohols.size(); ++i) {
            Glass g;
            g.drink = &run->Drink(drinkId);
            g.alcohol = alcohols[i];
            g.name = "g" + std::to_string(i);
            m->glasses.push_back(g);
        }
        m->picked.clear();
        m->phase = Phase::Pick;
    }

    void Shelf(const std::vector<int>& alcohols, int drinkId = 10) {
        m->shelf.clear();
        for (int a : alcohols) {
            Glass g;
            g.drink = &run->Drink(drinkId);
            g.alcohol = a;
            g.name = "s";
            m->shelf.push_back(g);
        }
    }

    Progress& P() { return run->p; }
};

}  // namespace zolva::test
