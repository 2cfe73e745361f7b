/*
 * Keeps the CPU copy of an image and records which part of it changed. Every edit that takes
 * effect raises the revision, forgets the cached least alpha, and either flags the whole image or
 * grows a dirty box. An uploader has to read Changed before MarkUploaded, which clears that
 * record. Once TakePixels has emptied the buffer, region and pixel edits do nothing until
 * SetPixels fills it again.
 */
#include "engine/render/Texture.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zolva {

Texture::Texture(int w, int h, Wrap wrap_, Filter filter_)
    : wrap(wrap_), filter(filter_), width(std::max(w, 1)), height(std::max(h, 1)) {
    // Sides below 1 were raised to 1, so there is at least one pixel; the image starts as
    // transparent black.
    pixels.assign(std::size_t(width) * height * 4, 0);
}

void Texture::SetPixels(int w, int h, const std::uint8_t* rgba) {
    width = std::max(w, 1);
    height = std::max(h, 1);
    std::size_t n = std::size_t(width) * height * 4;
    if (rgba && w > 0 && h > 0)
        pixels.assign(rgba, rgba + n);  // written once, not blanked first
    else
        pixels.assign(n, 0);
    ++revision;
    dirtyWhole = true;
    released = false;
    leastAlpha = -1;
}

void Texture::SetPixels(int w, int h, std::vector<std::uint8_t> rgba) {
    // The buffer is taken over without a copy only when its size fits exactly, so 2 × 3 needs 24
    // bytes; anything else gives a blank image.
    if (w > 0 && h > 0 && rgba.size() == std::size_t(w) * h * 4) {
        width = w;
        height = h;
        pixels = std::move(rgba);
        ++revision;
        dirtyWhole = true;
        released = false;
        leastAlpha = -1;
    } else {
        SetPixels(w, h, nullptr);
    }
}

void Texture::UpdateRegion(int x, int y, int w, int h, const std::uint8_t* rgba) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    if (x0 >= x1 || y0 >= y1 || !rgba || released) return;
    leastAlpha = -1;
    // With x = -2 and w = 5, x0 is 0 and x1 is 3, so each row skips two source pixels and copies
    // 12 bytes. The source stride stays the unclipped w.
    for (int row = y0; row < y1; ++row)
        std::memcpy(&pixels[(std::size_t(row) * width + x0) * 4],
                    rgba + (std::size_t(row - y) * w + (x0 - x)) * 4, std::size_t(x1 - x0) * 4);
    ++revision;
    Touch(x0, y0, x1, y1);
}

void Texture::SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (x < 0 || y < 0 || x >= width || y >= height || released) return;
    leastAlpha = -1;
    std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
    ++revision;
    Touch(x, y, x + 1, y + 1);
}

void Texture::Touch(int x0, int y0, int x1, int y1) {
    if (dirtyWhole) return;
    // An empty box is replaced, not merged, since its zeros would stretch the union to the
    // top-left corner. Later edits do merge: (0,0)-(4,4) and (10,2)-(12,6) give (0,0)-(12,6).
    if (dirtyX1 <= dirtyX0 || dirtyY1 <= dirtyY0) {
        dirtyX0 = x0, dirtyY0 = y0, dirtyX1 = x1, dirtyY1 = y1;
        return;
    }
    dirtyX0 = std::min(dirtyX0, x0);
    dirtyY0 = std::min(dirtyY0, y0);
    dirtyX1 = std::max(dirtyX1, x1);
    dirtyY1 = std::max(dirtyY1, y1);
}

Texture::Dirty Texture::Changed() const {
    if (dirtyWhole) return {true, 0, 0, width, height};
    if (dirtyX1 <= dirtyX0 || dirtyY1 <= dirtyY0) return {};
    return {false, dirtyX0, dirtyY0, dirtyX1 - dirtyX0, dirtyY1 - dirtyY0};
}

void Texture::MarkUploaded() {
    dirtyWhole = false;
    dirtyX0 = dirtyY0 = dirtyX1 = dirtyY1 = 0;
}

std::uint8_t Texture::LeastAlpha() const {
    if (leastAlpha < 0) {
        std::uint8_t least = 255;
        for (std::size_t i = 3; i < pixels.size(); i += 4) least = std::min(least, pixels[i]);
        leastAlpha = least;
    }
    return static_cast<std::uint8_t>(leastAlpha);
}

std::vector<std::uint8_t> Texture::TakePixels() {
    LeastAlpha();  // scanned while there is something to scan
    released = true;
    return std::exchange(pixels, {});
}

std::uint32_t Texture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || released) return 0;
    const std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
    // Red lands in the top byte whatever the machine's byte order: 255, 128, 0, 255 gives
    // 0xFF8000FF.
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

TexturePtr WhiteTexture() {
    static TexturePtr white = [] {
        auto t = std::make_shared<Texture>(1, 1);
        t->name = "white";
        t->SetPixel(0, 0, 255, 255, 255, 255);
        return t;
    }();
    return white;
}

}  // namespace zolva
