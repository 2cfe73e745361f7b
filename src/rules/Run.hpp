#pragma once
// The progression over a whole game: the progress, the rules, the one generator, and everything
// derived from them about the player.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Progress.hpp"
#include "data/Rules.hpp"
#include "rules/Rng.hpp"
#include "rules/Search.hpp"

namespace zolva {

class Run {
public:
    static constexpr int MaxCoins = 999;
    static constexpr int MaxGlass = 99;
    static constexpr int SelfDestructUses = 3;
    static constexpr int StartCoins = 100;

    const RulesData& data;
    Progress p;
    Rng rng;

    // With no progress a fresh one with 100 coins; a progress without drinks gets a new game.
    Run(const RulesData& d, const Progress* progress, uint64_t seed);
    Run(const RulesData& d, Progress progress, uint64_t seed);

    void NewGame();
    static void CarryOver(const Progress& from, Progress& to);

    const LevelDef& Level() const { return data.levels[p.level]; }
    int PlayerLevel() const { return LevelOf(p.xp); }
    int BaseMax() const;
    int HandLimit() const;
    int StartCards() const;
    int FreeChanges() const;
    int MaxLives() const;
    int SpecialCount() const;

    void Earn(int n);
    int XpFor(int level) const;
    int LevelOf(int xp, int& into, int& need) const;
    int LevelOf(int xp) const {
        int into, need;
        return LevelOf(xp, into, need);
    }
    const SoulDef* Soul(const std::string& id) const;
    int RankCap(int trick) const {
        return trick >= 0 && trick < int(p.ranks.size()) ? p.ranks[size_t(trick)] : 0;
    }
    // A drink by id; an id no drink has gives the first drink of the list.
    const DrinkDef& Drink(int id) const {
        for (const auto& d : data.drinks) {
            if (d.id == id) return d;
        }
        return data.drinks.front();
    }
    void Unlock(int drink);
    void GrantKey(const std::string& id);
    bool Advance(bool lastWin);
    bool HasKey(const std::string& id) const;

    // Search (Search.cpp).
    static bool Match(const std::string& appearOn, bool win);
    bool Eligible(const SoulDef& s, bool win) const;
    SearchState StartSearch(bool win, int alcohol);
    std::vector<const SpotDef*> Spots(const SearchState& state) const;
    const KeyDef* KeyAt(const std::string& spot, bool win) const;
    bool AcceptSoul(SearchState& state, const std::string& spot);

    template <class Pick>
    int Passive(Pick pick) const {
        int sum = 0;
        for (const auto& id : p.souls) {
            if (const SoulDef* s = Soul(id)) sum += pick(*s);
        }
        return sum;
    }

    // One generator draw per pick; items of weight 0 are never picked unless all are 0, and then
    // the last one is. The list must not be empty.
    template <class T, class Weight>
    const T& Weighted(const std::vector<T>& items, Weight weight) {
        float total = 0;
        bool falling = true;
        for (const T& item : items) {
            const float w = static_cast<float>(weight(item));
            total += w;
            falling = falling && w >= 0;
        }
        double remainder = rng.RealTimes(total);
        return items[FirstBelowZero(
            remainder, items.size(),
            [&](size_t i) { return static_cast<double>(static_cast<float>(weight(items[i]))); },
            falling && std::isfinite(total))];
    }

    // Subtracts weight(0), weight(1), ... from `remainder` in order and gives the first index at
    // which it went below zero, or the last index when it never did. When `falling` (no weight is
    // negative and the total is finite) the remainder only goes down, so that index is the number
    // of steps at which it was still at or above zero: counting them needs no branch on the
    // random outcome, which would be mispredicted about every other pick.
    template <class Weight>
    static size_t FirstBelowZero(double remainder, size_t count, Weight weight, bool falling) {
        if (falling) {
            size_t above = 0;
            for (size_t i = 0; i < count; ++i) {
                remainder -= weight(i);
                above += remainder >= 0 ? 1 : 0;
            }
            return std::min(above, count - 1);
        }
        for (size_t i = 0; i < count; ++i) {
            remainder -= weight(i);
            if (remainder < 0) return i;
        }
        return count - 1;
    }

private:
    void Init(uint64_t seed);
};

}  // namespace zolva
