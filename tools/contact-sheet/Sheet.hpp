#pragma once
// A contact sheet: pictures scaled into a grid of equal tiles, each labelled under it in a small
// built-in pixel font, so a tour's screenshots can be looked over at once.

#include <cstdint>
#include <string>
#include <vector>

namespace zolva::sheet {

struct Picture {
    std::string label;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
};

struct Layout {
    int columns = 4;
    int tileWidth = 320;  // the tile's height follows the first picture's aspect
};

// Lines of the label strip under a tile, and the font's scale in pixels per dot.
inline constexpr int kLabelScale = 2;
inline constexpr int kLabelHeight = 7 * kLabelScale + 6;

// The sheet for `pictures` in order, left to right and top to bottom; empty for no pictures.
Picture Make(const std::vector<Picture>& pictures, const Layout& layout);

}  // namespace zolva::sheet
