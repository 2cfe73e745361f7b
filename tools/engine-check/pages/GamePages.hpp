#pragma once
// What the pages that draw the game's own screens share: a controller over the shipped content and
// an empty data folder, and pixel counts in the centred 1600 × 900 group.

#include <memory>

#include "Check.hpp"
#include "game/Game.hpp"

namespace zolva::check {

// The shipped rules and palette, no language chosen yet; the data folder is empty, so that no save
// on this machine changes what a page shows.
std::shared_ptr<Game> PageGame(Context& ctx);

// Pixels of a group rectangle that pass `test`.
template <class Test>
int CountInGroup(const Image& img, Rect r, Test test) {
    const float scale = img.height / 900.0f;
    const float left = (img.width / scale - 1600) / 2;
    int n = 0;
    for (int y = int(r.y * scale); y < int((r.y + r.h) * scale); ++y)
        for (int x = int((left + r.x) * scale); x < int((left + r.x + r.w) * scale); ++x)
            n += test(img.At(x, y));
    return n;
}

inline bool Lit(const Color& c) {
    return c.r > 0.15f || c.g > 0.15f || c.b > 0.15f;
}

}  // namespace zolva::check
