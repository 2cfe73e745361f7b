#pragma once
// The progression over a whole game: the progress, the rules, the one generator, and everything
// derived from them about the player.

#include <algorithm>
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
    const KeyDef* Key(const std::string& id) const;
    int RankCap(int trick) const;
    const DrinkDef& Drink(int id) const;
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
        for (const T& item : items) total += static_cast<float>(weight(item));
        double remainder = rng.Real() * static_cast<double>(total);
        for (const T& item : items) {
            remainder -= static_cast<double>(static_cast<float>(weight(item)));
            if (remainder < 0) return item;
        }
        return items.back();
    }

private:
    void Init(uint64_t seed);
};

}  // namespace zolva
