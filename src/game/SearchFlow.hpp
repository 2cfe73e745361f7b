#pragma once
// The search's flow: entering the bar, walking in, spots, souls, keys and the way back.

#include <array>
#include <optional>
#include <string>

#include "data/Rules.hpp"

namespace zolva {

// The score board's eight lines (two headings, then her and your drink, limit and gain) and
// whether the gains show.
struct BoardText {
    std::array<std::string, 8> lines;
    bool gains = false;
};

struct SearchFlowState {
    // The souls point into the rules, which outlive every search.
    const SoulDef* soulShown = nullptr;    // the soul being met: the soul screen is up, the bar frozen
    std::string soulSpot;                  // the spot of the soul being met
    const SoulDef* currentSoul = nullptr;  // the soul being swallowed, for the scripts
    std::optional<std::string> bunnySpot;  // where the rabbit sits in this search
    bool walkingIn = false;                // walking from the entrance to the table
    bool cardHint = false;                 // the soul screen's hint card is open
};

}  // namespace zolva
