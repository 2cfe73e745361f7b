#pragma once
// The controller's state that script conditions read and that no other unit declares yet, and the
// comparison of the numeric conditions.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Rng.hpp"

namespace zolva {

struct ConditionState {
    bool levelAdvanced = false;
    bool afterRetry = false;
    bool searchWin = false;
    int lastResult = 0;
    std::map<std::string, int> args;  // script arguments ("FamSkillID" while a rule is offered)
    // The Fam's idle phase as the animation unit reports it ("CurrentPhase").
    int herPhase = 0;
    // The shared random source of presentation choices and script rolls, never the run's.
    Rng shared{0x5a0c17a5u};
};

// Numeric comparison of a condition node: x against n by op, in single precision.
bool Cmp(int x, std::string_view op, float n);

// Whether the game answers the condition name (after its question marks).
bool IsConditionName(std::string_view t);
std::vector<std::string> ConditionNamesKnown();

// The condition name without its leading question marks.
std::string_view ConditionName(std::string_view t);

}  // namespace zolva
