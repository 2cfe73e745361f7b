/*
 * Paints a contact sheet into one RGBA buffer. Make works out the grid from the number of pictures
 * and the layout, fills the background, then lets Scale write each tile and Label write the name
 * beneath it. Their pixels all pass through Put, which drops those outside the sheet and makes the
 * rest opaque, so the alpha of the source pictures plays no part.
 */
#include "Sheet.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace zolva::sheet {

namespace {

constexpr std::uint8_t kBack[3] = {24, 22, 26};
constexpr std::uint8_t kInk[3] = {240, 228, 200};
// Pixels between tiles and also around the edge of the sheet.
constexpr int kGap = 4;

// 5 x 7 dots a glyph, one byte a row, the leftmost dot in bit 4.
using Glyph = std::array<std::uint8_t, 7>;

// Upper and lower case share one shape, and a character without a shape of its own gets the
// default one, so it still takes up a visible place in the label.
Glyph GlyphOf(char c) {
    static const Glyph kDigits[10] = {
        {{0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {{0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
        {{0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {{0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
        {{0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {{0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
        {{0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {{0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
        {{0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {{0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}}};
    static const Glyph kLetters[26] = {
        {{0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {{0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
        {{0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {{0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
        {{0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {{0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
        {{0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {{0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
        {{0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {{0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
        {{0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {{0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
        {{0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {{0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
        {{0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {{0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
        {{0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {{0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
        {{0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {{0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
        {{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {{0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
        {{0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {{0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
        {{0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {{0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}}};
    // The character tests are undefined for negative values, which a plain char can hold for bytes
    // above 127. The letter index also relies on isalpha accepting only A to Z, as it does in the
    // C locale.
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isdigit(u)) return kDigits[c - '0'];
    if (std::isalpha(u)) return kLetters[std::tolower(u) - 'a'];
    switch (c) {
        case ' ':
            return {};
        case '_':
            return {{0, 0, 0, 0, 0, 0, 0x1F}};
        case '-':
            return {{0, 0, 0, 0x1F, 0, 0, 0}};
        case '.':
            return {{0, 0, 0, 0, 0, 0x0C, 0x0C}};
        case '@':
            return {{0x0E, 0x11, 0x17, 0x15, 0x17, 0x10, 0x0E}};
        default:
            return {{0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}};
    }
}

// The offset is widened to size_t before the multiplication, so a large sheet does not overflow
// int. Clipping here spares the callers their own bounds checks.
void Put(Picture& s, int x, int y, const std::uint8_t* rgb) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
    std::uint8_t* p = &s.rgba[(std::size_t(y) * s.width + x) * 4];
    p[0] = rgb[0];
    p[1] = rgb[1];
    p[2] = rgb[2];
    p[3] = 255;
}

// Each output pixel is the mean of the source pixels its area covers, so small text in a
// screenshot greys out instead of breaking into noise.
void Scale(const Picture& from, Picture& to, int left, int top, int w, int h) {
    if (from.width <= 0 || from.height <= 0) return;
    for (int y = 0; y < h; ++y) {
        // Source rows y0 up to but not including y1 feed output row y. Halving 100 rows to 50, row
        // 10 averages rows 20 and 21. Enlarging 10 rows to 40, row 1 would get the empty span 0 to
        // 0, so y1 is raised to 1; this keeps n above zero in the division below.
        const int y0 = y * from.height / h, y1 = std::max(y0 + 1, (y + 1) * from.height / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * from.width / w, x1 = std::max(x0 + 1, (x + 1) * from.width / w);
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = &from.rgba[(std::size_t(sy) * from.width + sx) * 4];
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    ++n;
                }
            const std::uint8_t rgb[3] = {std::uint8_t(sum[0] / n), std::uint8_t(sum[1] / n),
                                         std::uint8_t(sum[2] / n)};
            Put(to, left + x, top + y, rgb);
        }
    }
}

void Label(Picture& s, int left, int top, int width, const std::string& text) {
    const int advance = 6 * kLabelScale;
    // A character takes 5 dots and a blank one, 6 * 2 = 12 pixels, so a 320-pixel tile has room
    // for 26. Longer names are cut there and never run into the next tile.
    const int fits = std::max(0, width / advance);
    for (int i = 0; i < int(text.size()) && i < fits; ++i) {
        const Glyph g = GlyphOf(text[i]);
        // Each set dot becomes a square of kLabelScale pixels, which makes a glyph 10 pixels wide
        // and 14 high.
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g[row] & (0x10 >> col))
                    for (int dy = 0; dy < kLabelScale; ++dy)
                        for (int dx = 0; dx < kLabelScale; ++dx)
                            Put(s, left + i * advance + col * kLabelScale + dx, top + row * kLabelScale + dy,
                                kInk);
    }
}

}  // namespace

Picture Make(const std::vector<Picture>& pictures, const Layout& layout) {
    Picture s;
    if (pictures.empty()) return s;
    // Never more columns than pictures, so three pictures in a four-column layout give a sheet
    // three tiles wide.
    const int columns = std::max(1, std::min(layout.columns, int(pictures.size())));
    // Rounds up: nine pictures in four columns need (9 + 3) / 4 = 3 rows.
    const int rows = (int(pictures.size()) + columns - 1) / columns;
    const int tw = std::max(1, layout.tileWidth);
    const Picture& first = pictures.front();
    // The first picture sets the height for all: 1920 x 1080 at a tile width of 320 gives 180.
    // Scale fills the whole tile, so a picture of another shape is stretched.
    const int th = first.width > 0 ? std::max(1, tw * first.height / first.width) : tw;
    // Four columns of 320 give 4 + 4 * 324 = 1300 pixels, the leading gap being the left edge.
    s.width = kGap + columns * (tw + kGap);
    s.height = kGap + rows * (th + kLabelHeight + kGap);
    s.rgba.resize(std::size_t(s.width) * s.height * 4);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) Put(s, x, y, kBack);
    for (int i = 0; i < int(pictures.size()); ++i) {
        const int left = kGap + (i % columns) * (tw + kGap);
        const int top = kGap + (i / columns) * (th + kLabelHeight + kGap);
        Scale(pictures[i], s, left, top, tw, th);
        // The strip is 20 pixels high and the glyphs 14, so 3 pixels stay free above and below.
        Label(s, left, top + th + 3, tw, pictures[i].label);
    }
    return s;
}

}  // namespace zolva::sheet
