// The shelf: pattern, drink draw, transformations, rerolls and the lock-in.

#include <algorithm>
#include <cmath>
#include <utility>

#include "rules/Match.hpp"

namespace zolva {

namespace {

// A short list compared in line: this runs for every glass of every shelf.
bool SameList(const std::vector<int>& a, const std::vector<int>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace

// Starts the reroll count afresh. Reroll calls FillShelf directly instead, so its count keeps
// rising for as long as the player stays on this shelf.
void Match::Deal() {
    shelfRerolls = 0;
    FillShelf();
}

void Match::FillShelf() {
    const PatternDef* pattern = nullptr;
    if (!data.patterns.empty()) {
        pattern = &run.Weighted(data.patterns, [](const PatternDef& d) { return float(d.weight); });
    }
    // The table empties; its glasses wait whole for the next lock-in.
    if (!glasses.empty()) {
        // An empty spare takes the old glasses by swap, and LockIn swaps them back when the table
        // is next laid.
        if (tableSpare_.empty()) {
            glasses.swap(tableSpare_);
        } else {
            Resize(glasses, 0);
        }
    }
    strongCount = pattern ? pattern->strong : 0;
    weakCount = pattern ? pattern->weak : 0;
    // Every glass of the shelf is written over below, so its old ones are reused in place.
    Resize(shelf, size_t(std::max(0, strongCount + weakCount)));

    const int mult = Mult();
    RefreshPools();
    const unsigned inForce = RulesInForce();
    const bool hasTransformA = Unlocked(ids::kDrinkTransformA);
    // Strong glasses fill the front of the shelf: with 2 strong and 3 weak, indexes 0 and 1 are
    // strong and 2 to 4 weak.
    for (int i = 0; i < strongCount + weakCount; ++i) {
        const bool strong = i < strongCount;
        const DrinkDef& d = Transform(DrawFromPool(strong), strong, inForce, hasTransformA);
        // This drink has no fixed strength; it copies fam as it stands now. With fam 7 and Mult 2
        // the glass holds 14, unless MaxGlass is lower.
        const int alcohol = d.id == ids::kDrinkFamLevel ? fam : d.alcohol;
        Glass& g = shelf[i];
        g.drink = &d;
        g.alcohol = std::min(Run::MaxGlass, alcohol * mult);
        NameAfter(d, g);
        g.revealed = false;
    }

    // Trick effects set during the Pick phase last until the next shelf. Back at these values,
    // each side takes one glass and no special effect is pending.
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
    RefreshPools();
    return DrawFromPool(strong);
}

void Match::RefreshPools() {
    // The pools stay valid while the drinks and boosts match the saved copies, position by
    // position. Any difference, even in order alone, rebuilds both pools.
    bool same = SameList(poolDrinks_, p.drinks) && poolBoosts_.size() == boosts.size();
    for (size_t i = 0; same && i < boosts.size(); ++i) {
        same = poolBoosts_[i].drink == boosts[i].drink && poolBoosts_[i].mult == boosts[i].mult;
    }
    if (same) return;
    poolDrinks_ = p.drinks;
    poolBoosts_ = boosts;
    for (DrinkPool* pool : {&strongPool_, &weakPool_}) {
        pool->drinks.clear();
        pool->weights.clear();
        pool->total = 0;
        pool->falling = true;
    }
    poolSpecials_ = 0;
    for (int id : p.drinks) {
        const DrinkDef& d = run.Drink(id);
        // Specials are counted before the transformOnly test, so a drink that can't be drawn still
        // adds to the count that rule eligibility uses.
        poolSpecials_ += d.special ? 1 : 0;
        if (d.transformOnly) continue;
        // The split is by the drink's own alcohol: 4 goes to the weak pool, 5 to the strong one.
        DrinkPool& pool = d.alcohol >= 5 ? strongPool_ : weakPool_;
        // Specials start at half the weight of ordinary drinks, and boosts on the same drink
        // multiply. Boosts of 1.5 and 2 turn 1 into 3 and 2 into 6.
        float weight = d.special ? 1.0f : 2.0f;
        for (const DrinkBoost& b : boosts) {
            if (b.drink == d.id) weight *= b.mult;
        }
        pool.drinks.push_back(&d);
        pool.weights.push_back(weight);
        pool.total += weight;
        // The flag holds while no weight can raise the remainder as weights are taken off it. A
        // negative or NaN weight clears it, as does a total that isn't finite.
        pool.falling = pool.falling && weight >= 0;
    }
    for (DrinkPool* pool : {&strongPool_, &weakPool_})
        pool->falling = pool->falling && std::isfinite(pool->total);
}

// Run.Weighted over the pool, step for step, with the weights worked out once.
const DrinkDef& Match::DrawFromPool(bool strong) {
    const DrinkPool& pool = strong ? strongPool_ : weakPool_;
    // An empty pool falls back to the plain drink of its kind without using up a random number.
    if (pool.drinks.empty()) return run.Drink(strong ? ids::kDrinkStrong : ids::kDrinkWeak);
    const double remainder = rng.RealTimes(pool.total);
    const float* weights = pool.weights.data();
    // drinks and weights are filled in step, so the index found in the weights is also the index
    // of the drink.
    return *pool.drinks[Run::FirstBelowZero(
        remainder, pool.drinks.size(), [weights](size_t i) { return double(weights[i]); }, pool.falling)];
}

// Sets one bit per rule: rules 3 and 11 give 8 + 2048 = 2056. Ids outside 0 to 31 are left out,
// since shifting by them would be undefined.
unsigned Match::RulesInForce() const {
    unsigned mask = 0;
    for (int id : rule) {
        if (id >= 0 && id < 32) mask |= 1u << id;
    }
    return mask;
}

const DrinkDef& Match::Transform(const DrinkDef& d, bool strong) {
    return Transform(d, strong, RulesInForce(), Unlocked(ids::kDrinkTransformA));
}

bool Match::Unlocked(int drink) const {
    return std::find(p.drinks.begin(), p.drinks.end(), drink) != p.drinks.end();
}

const DrinkDef& Match::Transform(const DrinkDef& d, bool strong, unsigned inForce, bool hasTransformA) {
    using namespace ids;
    const auto on = [inForce](int id) { return (inForce >> id & 1u) != 0; };
    // The order is a priority list: the first rule that applies returns at once. A failed roll
    // falls through, so a strong drink that misses the 20 in 100 of rule 4 can still be changed by
    // rule 6. Moving a test also changes which random numbers are used.
    if (inForce != 0) {
        if (on(11)) return run.Drink(strong ? kDrinkTransformB : kDrinkTransformA);
        if (on(4) && !strong && d.id == kDrinkWeak) return run.Drink(kDrinkTransformB);
        if (on(4) && strong && rng.Below(100) < 20) return run.Drink(kDrinkTransformB);
        if (on(6) && d.id == kDrinkStrong) return run.Drink(kDrinkFamLevel);
        // Rule 8 replaces every weak drink that gets this far, so rule 3 below has an effect only
        // when rule 8 is off.
        if (on(8) && !strong) return run.Drink(rng.Below(2) == 1 ? kDrinkTransformB : kDrinkStrong);
        if (on(3) && !strong && rng.Below(100) < 30) return run.Drink(kDrinkTransformA);
    }
    if (d.id == kDrinkWeak && hasTransformA && rng.Below(100) < 30) {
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

    // The shuffle's swaps are made on the shelf order first, so each glass is copied once, to
    // where it ends up: the same draws give the same table as swapping the copies.
    const int count = int(shelf.size());
    order_.resize(size_t(count));
    for (int i = 0; i < count; ++i) order_[i] = i;
    // Each pass settles the last open place with a pick from those still open. For three glasses,
    // drawing 0 and then 1 gives the order 2, 1, 0, so the table starts with the shelf's last
    // glass.
    for (int n = count; n >= 2; --n) {
        const int j = rng.Below(n);
        std::swap(order_[n - 1], order_[j]);
    }
    if (glasses.empty()) glasses.swap(tableSpare_);
    Resize(glasses, shelf.size());
    for (int i = 0; i < count; ++i) {
        const Glass& s = shelf[order_[i]];
        Glass& g = glasses[i];
        g.drink = s.drink;
        g.alcohol = s.alcohol;
        g.name = s.name;
        g.revealed = false;
    }
    phase = Phase::Pick;
}

// gauge starts at 1, so with Mult at 1 and nothing else moving it, the second EndTurn brings it to
// 3 and draws an offer.
void Match::StartBonus() {
    player = 1;
    fam = 1;
    gauge = 1;
    p.barDrink = false;
}

}  // namespace zolva
