#include "data/Progress.hpp"

#include <algorithm>
#include <set>
#include <string_view>

#include "data/Rules.hpp"

namespace zolva {

namespace {

bool IsTrick(const RulesData& rules, int id) {
    return std::any_of(rules.tricks.begin(), rules.tricks.end(),
                       [&](const TrickDef& t) { return t.id == id; });
}

std::string CheckTricks(const std::vector<int>& list, const char* name, const RulesData& rules) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (!IsTrick(rules, list[i]))
            return std::string(name) + "[" + std::to_string(i) + "]: unknown trick " +
                   std::to_string(list[i]);
    }
    return {};
}

// A counter the game adds to (experience, wins, lives lost, nights): far above anything reached,
// with room below the int's end for whatever a battle adds.
constexpr int kMaxTally = 1000000000;
constexpr size_t kMaxNextSouls = 100;

std::string CheckTally(const char* name, int v) {
    if (v < 0) return std::string(name) + ": " + std::to_string(v) + " is negative";
    if (v > kMaxTally)
        return std::string(name) + ": " + std::to_string(v) + " is above " + std::to_string(kMaxTally);
    return {};
}

// Owned souls add their bonuses once each; the game never lists one twice.
std::string CheckUnique(const std::vector<std::string>& list, const char* name) {
    std::set<std::string_view> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!seen.insert(list[i]).second)
            return std::string(name) + "[" + std::to_string(i) + "]: \"" + list[i] + "\" is listed twice";
    }
    return {};
}

}  // namespace

std::string CheckProgress(const Progress& p, const RulesData& rules) {
    if (p.level < 0 || p.level >= int(rules.levels.size()))
        return "level: " + std::to_string(p.level) + " is not a level (0 to " +
               std::to_string(int(rules.levels.size()) - 1) + ")";
    const LevelDef& level = rules.levels[p.level];
    if (p.round < 0 || p.round >= int(level.famMax.size()))
        return "round: " + std::to_string(p.round) + " is not a round of level " + std::to_string(p.level);
    if (p.coins < 0 || p.coins > 999) return "coins: " + std::to_string(p.coins) + " is outside 0 to 999";
    const std::pair<const char*, int> tallies[] = {
        {"xp", p.xp}, {"wins", p.wins}, {"livesLost", p.livesLost}, {"nights", p.nights}};
    for (const auto& [name, v] : tallies)
        if (auto e = CheckTally(name, v); !e.empty()) return e;
    if (auto e = CheckTricks(p.hand, "hand", rules); !e.empty()) return e;
    if (auto e = CheckTricks(p.seenCards, "seenCards", rules); !e.empty()) return e;
    if (auto e = CheckTricks(p.newCards, "newCards", rules); !e.empty()) return e;
    for (size_t i = 0; i < p.ranks.size(); ++i) {
        if (p.ranks[i] < 0)
            return "ranks[" + std::to_string(i) + "]: negative rank " + std::to_string(p.ranks[i]);
        if (p.ranks[i] > limits::kCount)
            return "ranks[" + std::to_string(i) + "]: rank " + std::to_string(p.ranks[i]) + " is above " +
                   std::to_string(limits::kCount);
    }
    if (auto e = CheckUnique(p.souls, "souls"); !e.empty()) return e;
    // A soul taken twice before a battle counts twice in it, so repeats are allowed here; a search
    // places a handful of souls, and each entry multiplies the next battle's coins and draws cards.
    if (p.nextSouls.size() > kMaxNextSouls)
        return "nextSouls: " + std::to_string(p.nextSouls.size()) + " entries, more than " +
               std::to_string(kMaxNextSouls);
    return {};
}

}  // namespace zolva
