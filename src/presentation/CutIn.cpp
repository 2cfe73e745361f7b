/*
 * Builds the cut-in key for the match's rules by gathering the cut-in names of their skills,
 * ordering them and joining at most two.
 */
#include "presentation/TurnShow.hpp"

#include <algorithm>

#include "game/Game.hpp"

namespace zolva {

std::string TurnShow::CutInKey() const {
    const Match* match = game_.match.get();
    const RulesData* data = game_.data.get();
    std::vector<std::string> keys;
    if (match) {
        for (int id : match->rule) {
            auto it = std::find_if(data->famSkills.begin(), data->famSkills.end(),
                                   [&](const FamDef& f) { return f.id == id; });
            // Rules without a skill, or whose skill has no cut-in, add nothing.
            if (it != data->famSkills.end() && !it->cutIn.empty()) keys.push_back(it->cutIn);
        }
    }
    if (keys.empty()) return "None";
    if (keys.size() == 1) return keys[0];
    // A key outside the order sorts before all three; equal ranks keep the rules' order.
    auto rank = [](const std::string& k) {
        if (k == "Bottle") return 1;
        if (k == "Rule") return 2;
        if (k == "Card") return 3;
        return 0;
    };
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    // Only the first two count after sorting: Card, Rule and Bottle in any order give
    // "BottleRule".
    return keys[0] + keys[1];
}

}  // namespace zolva
