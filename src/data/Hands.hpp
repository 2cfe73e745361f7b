#pragma once
// The records of the "hands" resource: the player's hand animations, drawn as sprites.

#include <string>
#include <vector>

#include "base/Fields.hpp"

namespace zolva {

// One hand animation: frame images "hands/" + name + "_" + number from 0, placed in the hands' own
// layout before scaling.
struct Hand {
    std::string name;
    int frames = 0;
    int x = 0, y = 0;
    int w = 0, h = 0;
    ZOLVA_FIELDS(name, frames, x, y, w, h)
};

struct HandSet {
    std::vector<Hand> hands;
    ZOLVA_FIELDS(hands)
};

// More frames than a hand animation could show in the seconds a gesture lasts: content that says
// so is broken, not merely long.
constexpr int MaxHandFrames = 600;

}  // namespace zolva
