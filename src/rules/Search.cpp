// The rules side of a search: which souls may appear, where they are placed, which spots are
// shown, where key items wait, and what taking a soul does.

#include <algorithm>
#include <string_view>

#include "rules/Run.hpp"

namespace zolva {

namespace {

template <class List, class Value>
bool Contains(const List& list, const Value& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// True when a field differs from its neutral value; AcceptSoul queues only such souls in
// nextSouls.
bool HasNextBattleEffect(const SoulDef& s) {
    return s.coinMult != 1.0f || s.nextFree != 0 || s.nextMax != 0 || s.nextReq != 0 || s.drawCount > 0 ||
           !s.boosts.empty();
}

}  // namespace

bool Run::Match(const std::string& appearOn, bool win) {
    if (appearOn.empty() || appearOn == "Both") return true;
    if (appearOn == "Win") return win;
    if (appearOn == "Lose") return !win;
    return false;
}

bool Run::Eligible(const SoulDef& s, bool win) const {
    if (s.unique && Contains(p.souls, s.id)) return false;
    if (!Match(s.appearOn, win)) return false;
    // Levels in the rules count from 1, p.level from 0.
    if (p.level + 1 < s.minLevel) return false;
    if (p.wins < s.needWins) return false;
    if (SpecialCount() < s.needSpecial) return false;
    if (!s.levels.empty() && !Contains(s.levels, p.level + 1)) return false;
    for (const auto& need : s.needSouls) {
        if (!Contains(p.souls, need)) return false;
    }
    if (!s.needTip.empty() && !Contains(p.tips, s.needTip)) return false;
    return true;
}

SearchState Run::StartSearch(bool win, int alcohol) {
    SearchState state;
    state.win = win;
    // One action fewer for each full 5 of alcohol, with at least one left: 0 gives 4, 12 gives 2,
    // 30 gives 1.
    state.count = std::max(1, 4 - alcohol / 5);

    auto freeSpots = [&](bool askLose) {
        std::vector<std::string> names;
        for (const auto& s : data.spots) {
            if (s.soul && s.script.empty() && !s.famRoom && (win || !askLose || s.whenLose))
                names.push_back(s.spot);
        }
        return names;
    };
    std::vector<std::string> free = freeSpots(true);
    // When no spot is open after a loss, the whenLose condition is dropped so that souls can still
    // be placed.
    if (free.empty()) free = freeSpots(false);

    std::vector<const SoulDef*> candidates;
    for (const auto& s : data.souls) {
        if (Eligible(s, win)) candidates.push_back(&s);
    }

    const LevelDef& level = Level();
    const int toPlace = level.soulDrop > 0 ? level.soulDrop : 3;
    // At least 1, so a soul with weight 0 or less can still be drawn.
    auto weight = [](const SoulDef* s) { return std::max(1, s->weight); };

    for (int placed = 0; placed < toPlace && !free.empty() && !candidates.empty(); ++placed) {
        const SoulDef* chosen = nullptr;
        // The first guaranteed soul in the rules' order goes ahead of the others, and choosing it
        // costs no draw.
        for (const SoulDef* s : candidates) {
            if (s->guaranteed) {
                chosen = s;
                break;
            }
        }
        if (!chosen) {
            // The class is drawn before the soul: a uniqueRate of 30 makes 30 of the 100 outcomes
            // unique. If that class has no candidates, the pick below falls back to all of them.
            const bool uniqueClass = rng.Below(100) < level.uniqueRate;
            std::vector<const SoulDef*> pool;
            for (const SoulDef* s : candidates) {
                if (s->unique == uniqueClass) pool.push_back(s);
            }
            chosen = pool.empty() ? Weighted(candidates, weight) : Weighted(pool, weight);
        }
        // Removing the soul here and its spot further down keeps a soul from being placed twice
        // and a spot from holding two.
        candidates.erase(std::find(candidates.begin(), candidates.end(), chosen));

        std::vector<std::string> preferred;
        for (const auto& name : chosen->spots) {
            if (Contains(free, name)) preferred.push_back(name);
        }
        // None of the soul's own spots is free, or it names none: any free spot will do.
        if (preferred.empty()) preferred = free;
        const std::string spot = preferred[size_t(rng.Below(int(preferred.size())))];
        free.erase(std::find(free.begin(), free.end(), spot));
        state.souls[spot] = chosen;
    }
    return state;
}

std::vector<const SpotDef*> Run::Spots(const SearchState& state) const {
    std::vector<const SpotDef*> shown;
    for (const auto& s : data.spots) {
        // The Fam's room and the rest of the bar are shown apart; the inside of the door counts as
        // part of the room whatever its famRoom says.
        const bool roomSide = s.famRoom || s.spot == spots::kFamRoomDoorInside;
        if (roomSide != state.inRoom) continue;
        if (s.spot == spots::kToiletPainting && !Contains(p.paintings, std::string(spots::kFamRoomPainting)))
            continue;
        if (s.spot == spots::kBarPainting && !Contains(p.paintings, std::string(spots::kToiletPainting)))
            continue;
        // Spots shown for their script alone. The kinds excluded here still appear when a soul or
        // a key item waits there.
        const bool visit = !s.script.empty() && Match(s.appearOn, state.win) &&
                           !(s.spot == spots::kDoorToBar && state.win) &&
                           !StartsWith(s.spot, spots::kKeyItemPrefix) &&
                           !StartsWith(s.spot, spots::kSpecialPrefix) && s.spot != spots::kStool;
        if (visit || state.souls.count(s.spot) || KeyAt(s.spot, state.win)) shown.push_back(&s);
    }
    return shown;
}

const KeyDef* Run::KeyAt(const std::string& spot, bool win) const {
    if (!win) return nullptr;
    const LevelDef& level = Level();
    // With reqWins 2 and five rounds the keys wait from the fourth win on.
    if (p.wins < std::max(level.reqWins, int(level.famMax.size()) - 1)) return nullptr;
    for (const auto& k : data.keys) {
        if (k.spot == spot && !HasKey(k.id) && Contains(level.reqKeys, k.id)) return &k;
    }
    return nullptr;
}

// Everything that can refuse comes first, so a false return leaves both the progress and the
// search unchanged. The action count is not spent here.
bool Run::AcceptSoul(SearchState& state, const std::string& spot) {
    auto it = state.souls.find(spot);
    if (it == state.souls.end() || !it->second) return false;
    const SoulDef& soul = *it->second;
    if (p.coins < soul.coin) return false;
    p.coins -= soul.coin;
    if (!Contains(p.souls, soul.id)) p.souls.push_back(soul.id);
    for (int drink : soul.unlockDrinks) Unlock(drink);
    for (int t : soul.rankUp) {
        // A rank is only raised: a rankTo of 1 leaves a rank of 2 as it is.
        if (t >= 0 && t < int(p.ranks.size())) p.ranks[size_t(t)] = std::max(p.ranks[size_t(t)], soul.rankTo);
    }
    for (const auto& key : soul.grantKeys) GrantKey(key);
    if (HasNextBattleEffect(soul)) p.nextSouls.push_back(soul.id);
    state.souls.erase(it);
    return true;
}

}  // namespace zolva
