#pragma once
// Trophies: watching for them, awarding them and their toasts.

#include <array>
#include <deque>
#include <string>
#include <utility>

namespace zolva {

struct TrophyState {
    std::deque<std::string> trophyToasts;  // keys waiting for their toast
    std::string trophyShown;               // the key on the toast now
    float trophyAt = -10;                  // so the first toast shows at once

    // The trophy of ending e (1 to 11); entry 0 is never used.
    static constexpr std::array<int, 12> EndingTrophy = {0, 5, 6, 7, 33, 9, 10, 11, 12, 13, 14, 24};
    // Drink id and the trophy for having it unlocked or on the shelf.
    static constexpr std::array<std::pair<int, int>, 10> DrinkTrophy = {{
        {30, 4},
        {40, 22},
        {50, 15},
        {60, 21},
        {70, 17},
        {80, 20},
        {90, 16},
        {100, 18},
        {110, 19},
        {120, 23},
    }};
};

}  // namespace zolva
