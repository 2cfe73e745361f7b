// The shelf: pattern, drink draw, transformations, rerolls and the lock-in.

#include <algorithm>
#include <utility>

#include "rules/Match.hpp"

namespace zolva {

void Match::Deal() {
    shelfRerolls = 0;
    FillShelf();
}

void Match::FillShelf() {
    const PatternDef* pattern = nullptr;
    if (!data.patterns.empty()) {
        pattern = &run.Weighted(data.patterns, [](const PatternDef& d) { return float(d.weight); });
    }
    Recycle(glasses);
    Recycle(shelf);
    strongCount = pattern ? pattern->strong : 0;
    weakCount = pattern ? pattern->weak : 0;

    const int mult = Mult();
    for (int i = 0; i < strongCount + weakCount; ++i) {
        const bool strong = i < strongCount;
        const DrinkDef& d = Transform(DrawDrink(strong), strong);
        const int alcohol = d.id == ids::kDrinkFamLevel ? fam : d.alcohol;
        Glass& g = NewGlass(shelf);
        g.drink = &d;
        g.alcohol = std::min(Run::MaxGlass, alcohol * mult);
        Translate(d.name, g.name);
        g.revealed = false;
    }

    picked.clear();
    famPicks = 1;
    myPicks = 1;
    doping = 0;
    kiss = 0;
    halveChance = 0;
    targeting = 0;
    phase = Phase::Shelf;
}

const DrinkDef& Match::DrawDrink(bool strong) {
    drinkPool_.clear();
    for (int id : p.drinks) {
        const DrinkDef& d = run.Drink(id);
        if (d.transformOnly) continue;
        if (strong != (d.alcohol >= 5)) continue;
        drinkPool_.push_back(&d);
    }
    if (drinkPool_.empty()) return run.Drink(strong ? ids::kDrinkStrong : ids::kDrinkWeak);
    return *run.Weighted(drinkPool_, [this](const DrinkDef* d) {
        float weight = d->special ? 1.0f : 2.0f;
        for (const DrinkBoost& b : boosts) {
            if (b.drink == d->id) weight *= b.mult;
        }
        return weight;
    });
}

const DrinkDef& Match::Transform(const DrinkDef& d, bool strong) {
    using namespace ids;
    if (InForce(11)) return run.Drink(strong ? kDrinkTransformB : kDrinkTransformA);
    if (InForce(4) && !strong && d.id == kDrinkWeak) return run.Drink(kDrinkTransformB);
    if (InForce(4) && strong && rng.Below(100) < 20) return run.Drink(kDrinkTransformB);
    if (InForce(6) && d.id == kDrinkStrong) return run.Drink(kDrinkFamLevel);
    if (InForce(8) && !strong) return run.Drink(rng.Below(2) == 1 ? kDrinkTransformB : kDrinkStrong);
    if (InForce(3) && !strong && rng.Below(100) < 30) return run.Drink(kDrinkTransformA);
    if (d.id == kDrinkWeak &&
        std::find(p.drinks.begin(), p.drinks.end(), kDrinkTransformA) != p.drinks.end() &&
        rng.Below(100) < 30) {
        return run.Drink(kDrinkTransformA);
    }
    return d;
}

void Match::Reroll() {
    if (phase != Phase::Shelf) return;
    const int cost = RerollCost();
    if (p.coins < cost) return;
    p.coins -= cost;
    shelfRerolls += 1;
    FillShelf();
}

void Match::LockIn() {
    if (phase != Phase::Shelf) return;
    lastBonus = Bonus();
    run.Earn(lastBonus);

    Recycle(glasses);
    for (const Glass& s : shelf) {
        Glass& g = NewGlass(glasses);
        g.drink = s.drink;
        g.alcohol = s.alcohol;
        g.name = s.name;
        g.revealed = false;
    }
    for (int n = int(glasses.size()); n >= 2; --n) {
        const int j = rng.Below(n);
        if (j != n - 1) std::swap(glasses[n - 1], glasses[j]);
    }
    phase = Phase::Pick;
}

void Match::StartBonus() {
    player = 1;
    fam = 1;
    gauge = 1;
    p.barDrink = false;
}

}  // namespace zolva
