/*
 * Paints each quad of a GUI list into the image, one pixel at a time. A quad is scaled to pixels,
 * its screen bounds are found and cut to its clip and to the image, and the centre of each pixel
 * left is mapped back into the quad to get texture coordinates. Colour, texture and the pixel
 * already there are then blended, so the order of the list decides what ends up on top. The
 * image's buffer must already hold width × height × 4 bytes, since nothing here resizes it.
 */
#include "engine/gui/GuiRaster.hpp"

#include <algorithm>
#include <cmath>

namespace zolva {

std::uint32_t GuiImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

namespace {

// A texture whose pixel buffer is too short for its size samples as white, which leaves the quad's
// own colour unchanged.
Vec4 Sample(const Texture& t, float u, float v) {
    const int w = t.Width(), h = t.Height();
    const auto& px = t.Pixels();
    if (w <= 0 || h <= 0 || px.size() < static_cast<size_t>(w) * h * 4) return Vec4(1);
    auto wrap = [&](int i, int n) {
        // The second modulo brings negative indices into range: for n = 4, index -1 gives -1, then
        // 3. Clamping would give 0.
        if (t.wrap == Wrap::Repeat) return ((i % n) + n) % n;
        return std::clamp(i, 0, n - 1);
    };
    // Texel centres lie at half coordinates. With w = 4 and u = 0.5, x is 1.5, so texels 1 and 2
    // get equal weight.
    float x = u * w - 0.5f, y = v * h - 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto at = [&](int xi, int yi) {
        const std::uint8_t* p = &px[(static_cast<size_t>(wrap(yi, h)) * w + wrap(xi, w)) * 4];
        return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    };
    Vec4 top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    Vec4 bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

}  // namespace

void RasterizeGui(const GuiList& list, GuiImage& image) {
    const float W = static_cast<float>(image.width), H = static_cast<float>(image.height);
    for (const GuiQuad& q : list.quads) {
        const float s = q.pixels ? 1.0f : list.scale;
        Rect r{q.rect.x * s, q.rect.y * s, q.rect.w * s, q.rect.h * s};
        Vec2 pivot = q.pivot * s;
        float a = q.angle * 3.14159265358979f / 180.0f;
        float c = std::cos(a), sn = std::sin(a);
        // Screen bounds of the (possibly rotated) quad.
        float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
        if (q.angle != 0) {
            float xs[4] = {r.x, r.x + r.w, r.x, r.x + r.w}, ys[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
            x0 = y0 = 1e30f;
            x1 = y1 = -1e30f;
            for (int i = 0; i < 4; ++i) {
                float dx = xs[i] - pivot.x, dy = ys[i] - pivot.y;
                float px = c * dx - sn * dy + pivot.x, py = sn * dx + c * dy + pivot.y;
                x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
            }
        }
        // The clip stays aligned to the screen and is not turned with the quad, so trimming the
        // bounds is enough.
        if (q.clipped) {
            Rect cl{q.clip.x * s, q.clip.y * s, q.clip.w * s, q.clip.h * s};
            x0 = std::max(x0, cl.x), y0 = std::max(y0, cl.y);
            x1 = std::min(x1, cl.x + cl.w), y1 = std::min(y1, cl.y + cl.h);
        }
        int ix0 = std::max(0, static_cast<int>(std::floor(x0))),
            iy0 = std::max(0, static_cast<int>(std::floor(y0)));
        int ix1 = std::min(image.width, static_cast<int>(std::ceil(x1)));
        int iy1 = std::min(image.height, static_cast<int>(std::ceil(y1)));
        // Zero sizes must be skipped here because the loop below divides by r.w and r.h.
        if (r.w == 0 || r.h == 0 || ix0 >= ix1 || iy0 >= iy1 || x0 >= W || y0 >= H) continue;
        for (int y = iy0; y < iy1; ++y) {
            for (int x = ix0; x < ix1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                // Turns the pixel centre by the opposite angle, so the test below can use the
                // unrotated rectangle.
                if (q.angle != 0) {
                    float dx = px - pivot.x, dy = py - pivot.y;
                    px = c * dx + sn * dy + pivot.x;
                    py = -sn * dx + c * dy + pivot.y;
                }
                float u = (px - r.x) / r.w, v = (py - r.y) / r.h;
                // The far edges are excluded, so two upright quads sharing an edge do not both
                // paint a pixel on it.
                if (u < 0 || v < 0 || u >= 1 || v >= 1) continue;
                Vec4 src = q.color;
                if (q.texture) src *= Sample(*q.texture, q.uv.x + u * q.uv.w, q.uv.y + v * q.uv.h);
                src = glm::clamp(src, Vec4(0), Vec4(1));
                std::uint8_t* d = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
                float da = d[3] / 255.0f, sa = src.a;
                // Half-transparent white over opaque black gives oa = 0.5 + 1 * 0.5 = 1 and oc =
                // 0.5, stored as 128.
                float oa = sa + da * (1 - sa);
                for (int k = 0; k < 3; ++k) {
                    float dc = d[k] / 255.0f;
                    float oc = oa > 0 ? (src[k] * sa + dc * da * (1 - sa)) / oa : 0;
                    d[k] = static_cast<std::uint8_t>(std::lround(std::clamp(oc, 0.0f, 1.0f) * 255));
                }
                d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
            }
        }
    }
}

}  // namespace zolva
