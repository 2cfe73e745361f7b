#pragma once
// The player's hands, gestures and the card panels.

#include <memory>
#include <optional>
#include <string>

#include "data/Hands.hpp"

namespace zolva {

struct HandsState {
    std::shared_ptr<const HandSet> hands;  // the hand animations, loaded at start-up
    std::optional<std::string> gesture;    // the hand animation of the current gesture
    bool gestureRight = false;
    float gestureAt = -10;
    int selected = -1;  // hand position of the card in the card panel
    int helpPage = -1;  // 0 … 6
    // Seconds after a drink: the drink and the gained cards show until the first, the drink
    // itself (and the table screen hides its prompts) until the second.
    static constexpr float CardsShownUntil = 3.4f;
    static constexpr float DrinkUntil = 1.7f;
};

}  // namespace zolva
