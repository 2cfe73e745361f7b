#include "data/Progress.hpp"

#include <algorithm>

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

}  // namespace

std::string CheckProgress(const Progress& p, const RulesData& rules) {
    if (p.level < 0 || p.level >= int(rules.levels.size()))
        return "level: " + std::to_string(p.level) + " is not a level (0 to " +
               std::to_string(int(rules.levels.size()) - 1) + ")";
    const LevelDef& level = rules.levels[p.level];
    if (p.round < 0 || p.round >= int(level.famMax.size()))
        return "round: " + std::to_string(p.round) + " is not a round of level " + std::to_string(p.level);
    if (p.coins < 0 || p.coins > 999) return "coins: " + std::to_string(p.coins) + " is outside 0 to 999";
    if (p.xp < 0) return "xp: " + std::to_string(p.xp) + " is negative";
    if (p.wins < 0) return "wins: " + std::to_string(p.wins) + " is negative";
    if (p.livesLost < 0) return "livesLost: " + std::to_string(p.livesLost) + " is negative";
    if (auto e = CheckTricks(p.hand, "hand", rules); !e.empty()) return e;
    if (auto e = CheckTricks(p.seenCards, "seenCards", rules); !e.empty()) return e;
    if (auto e = CheckTricks(p.newCards, "newCards", rules); !e.empty()) return e;
    for (size_t i = 0; i < p.ranks.size(); ++i) {
        if (p.ranks[i] < 0)
            return "ranks[" + std::to_string(i) + "]: negative rank " + std::to_string(p.ranks[i]);
    }
    return {};
}

}  // namespace zolva
