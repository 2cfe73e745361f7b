#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Sheet.hpp"

namespace zolva::sheet {
namespace {

Picture Solid(std::string label, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Picture p{std::move(label), w, h, {}};
    for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, 255});
    return p;
}

std::vector<std::uint8_t> At(const Picture& s, int x, int y) {
    const std::uint8_t* p = &s.rgba[(std::size_t(y) * s.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Ink dots in the label strip of the tile whose left edge is `left` (the strip's background is dark).
int InkDots(const Picture& s, int left, int top, int width) {
    int n = 0;
    for (int y = top; y < top + kLabelHeight; ++y)
        for (int x = left; x < left + width; ++x) n += At(s, x, y)[0] > 128;
    return n;
}

TEST(ContactSheet, TilesGoLeftToRightThenDownAndKeepTheFirstAspect) {
    const Picture s =
        Make({Solid("A", 40, 20, 255, 0, 0), Solid(" ", 40, 20, 0, 0, 255), Solid("B", 10, 10, 0, 255, 0)},
             {.columns = 2, .tileWidth = 16});
    // Gap 4 around tiles 16 wide and 8 high (the first picture's 2:1), each with its label strip.
    ASSERT_EQ(s.width, 4 + 2 * (16 + 4));
    ASSERT_EQ(s.height, 4 + 2 * (8 + kLabelHeight + 4));
    ASSERT_EQ(s.rgba.size(), std::size_t(s.width) * s.height * 4);
    EXPECT_EQ(At(s, 4 + 8, 4 + 4), (std::vector<std::uint8_t>{255, 0, 0}));
    EXPECT_EQ(At(s, 24 + 8, 4 + 4), (std::vector<std::uint8_t>{0, 0, 255}));
    const int row2 = 4 + 8 + kLabelHeight + 4;
    EXPECT_EQ(At(s, 4 + 8, row2 + 4), (std::vector<std::uint8_t>{0, 255, 0}));
    // The gap between the tiles stays background.
    EXPECT_EQ(At(s, 22, 8)[0], At(s, 0, 0)[0]);
    EXPECT_GT(InkDots(s, 4, 4 + 8, 16), 0);
    EXPECT_EQ(InkDots(s, 24, 4 + 8, 16), 0);
}

TEST(ContactSheet, ShrinkingAveragesTheCoveredPixels) {
    Picture stripes{"", 2, 1, {0, 0, 0, 255, 255, 255, 255, 255}};
    const Picture s = Make({stripes}, {.columns = 1, .tileWidth = 1});
    EXPECT_EQ(At(s, 4, 4), (std::vector<std::uint8_t>{127, 127, 127}));
}

TEST(ContactSheet, NothingToShowMakesNoSheet) {
    EXPECT_EQ(Make({}, {}).width, 0);
}

}  // namespace
}  // namespace zolva::sheet
