/*
 * Turns a string and a font into a textured quad for the scene. BakePlain lays out lines in pixels
 * and rasterises them into a white image whose alpha is the glyph coverage. Refresh decides
 * whether a new bake is needed, runs the given baker or BakePlain, uploads the result into the
 * glyph texture and sizes the quad from the image. Callers should use the quad and glyphs only
 * after Refresh returns true.
 */
#include "engine/scene/Text3D.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/sys/Utf.hpp"

namespace zolva {

std::optional<BakedText> BakePlain(const FontFile& font, std::string_view utf8, int pixelsPerEm,
                                   TextAlign align) {
    const auto* data = reinterpret_cast<const unsigned char*>(font.bytes.data());
    int offset = stbtt_GetFontOffsetForIndex(data, font.faceIndex);
    stbtt_fontinfo info;
    if (offset < 0 || !stbtt_InitFont(&info, data, offset)) return std::nullopt;
    float scale = stbtt_ScaleForMappingEmToPixels(&info, float(std::max(pixelsPerEm, 1)));
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Descent is negative below the baseline, so subtracting it adds height: 800, -200 and 90 at
    // scale 0.03 give 32.7 pixels.
    float lineHeight = (ascent - descent + gap) * scale;

    // Starting with one line means widths is never empty, which max_element below relies on. A
    // trailing newline adds an empty line that still takes up height.
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back().push_back(c);
    }
    std::vector<float> widths;
    for (const auto& line : lines) {
        float w = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            int adv, lsb;
            stbtt_GetCodepointHMetrics(&info, int(line[i]), &adv, &lsb);
            w += adv * scale;
            // Kerning applies between neighbours only, so the last character adds none. The
            // drawing loop advances in the same way, which keeps the measured width true for
            // alignment.
            if (i + 1 < line.size())
                w += stbtt_GetCodepointKernAdvance(&info, int(line[i]), int(line[i + 1])) * scale;
        }
        widths.push_back(w);
    }
    const int pad = 2;
    BakedText out;
    out.em = float(pixelsPerEm);
    // A widest line of 50.3 pixels gives 51 + 4 = 55, leaving a two-pixel border on each side.
    out.width = int(std::ceil(*std::max_element(widths.begin(), widths.end()))) + 2 * pad;
    out.height = int(std::ceil(lineHeight * float(lines.size()))) + 2 * pad;
    // Past this no GPU takes the texture; the text is cut off instead.
    const int maxSide = 4096;
    out.width = std::min(out.width, maxSide);
    out.height = std::min(out.height, maxSide);
    std::vector<std::uint8_t> cover(std::size_t(out.width) * out.height, 0);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float maxW = float(out.width - 2 * pad);
        float x = pad + (align == TextAlign::Left     ? 0
                         : align == TextAlign::Center ? (maxW - widths[l]) / 2
                                                      : maxW - widths[l]);
        float baseline = pad + float(l) * lineHeight + ascent * scale;
        const auto& line = lines[l];
        for (std::size_t i = 0; i < line.size(); ++i) {
            int cp = int(line[i]);
            int adv, lsb;
            stbtt_GetCodepointHMetrics(&info, cp, &adv, &lsb);
            int x0, y0, x1, y1;
            // The fraction of x goes into rasterising and the whole part into placement, so x =
            // 12.5 draws the glyph shifted by 0.5 from column 12. The box offsets x0 and y0 are
            // relative to the pen, and y0 is usually negative because rows grow downwards.
            float fx = x - std::floor(x);
            stbtt_GetCodepointBitmapBoxSubpixel(&info, cp, scale, scale, fx, 0, &x0, &y0, &x1, &y1);
            int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                std::vector<std::uint8_t> glyph(std::size_t(gw) * gh);
                stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), gw, gh, gw, scale, scale, fx, 0, cp);
                int ox = int(std::floor(x)) + x0, oy = int(std::lround(baseline)) + y0;
                for (int gy = 0; gy < gh; ++gy)
                    for (int gx = 0; gx < gw; ++gx) {
                        int px = ox + gx, py = oy + gy;
                        if (px < 0 || py < 0 || px >= out.width || py >= out.height) continue;
                        auto& dst = cover[std::size_t(py) * out.width + px];
                        // Boxes of neighbouring glyphs can overlap; taking the larger coverage
                        // keeps an empty part of one from erasing the other.
                        dst = std::max(dst, glyph[std::size_t(gy) * gw + gx]);
                    }
            }
            x += adv * scale;
            if (i + 1 < line.size()) x += stbtt_GetCodepointKernAdvance(&info, cp, int(line[i + 1])) * scale;
        }
    }
    out.rgba.resize(cover.size() * 4);
    for (std::size_t i = 0; i < cover.size(); ++i) {
        out.rgba[i * 4] = out.rgba[i * 4 + 1] = out.rgba[i * 4 + 2] = 255;
        out.rgba[i * 4 + 3] = cover[i];
    }
    return out;
}

bool Text3D::Refresh(const TextBaker& baker) {
    if (!font || text.empty()) {
        quad.reset();
        bakedText.clear();
        bakedFont.reset();
        return false;
    }
    // Only inputs that shape the image or quad are compared. Colour and material are left out, as
    // the draw collection reads them afresh each time.
    if (quad && bakedText == text && bakedFont == font && bakedSize == fontSize &&
        bakedChar == characterSize && bakedAnchor == anchor && bakedAlign == align)
        return true;
    bakedText = text;
    bakedFont = font;
    bakedSize = fontSize;
    bakedChar = characterSize;
    bakedAnchor = anchor;
    bakedAlign = align;
    // The clamp limits only the raster size. The unit below still uses the full fontSize, so
    // larger text keeps its scene size and is just drawn from a coarser image.
    const int em = std::clamp(fontSize, 1, 512);
    auto baked = baker ? baker(*font, text, em, align) : BakePlain(*font, text, em, align);
    if (!baked || baked->width <= 0 || baked->height <= 0) {
        // Without a quad the early return above cannot match, so the next call tries the bake
        // again.
        quad.reset();
        return false;
    }
    if (!glyphs) glyphs = std::make_shared<Texture>(1, 1, Wrap::Clamp);
    glyphs->name = "text " + text;
    glyphs->SetPixels(baked->width, baked->height, std::move(baked->rgba));

    // With fontSize 40, characterSize 1 and an em of 40 pixels, a pixel is 0.1 units and an image
    // 200 pixels wide becomes 20 units.
    float unit =
        float(fontSize) * characterSize / 10.f / (baked->em > 0 ? baked->em : 1.f);  // scene units per pixel
    float w = float(baked->width) * unit, h = float(baked->height) * unit;
    // The anchor's number is read as row * 3 + column: 4 is row 1, column 1, giving left = -w/2
    // and top = h/2, which centres the quad on the origin.
    int a = static_cast<int>(anchor);
    float left = (a % 3 == 0) ? 0 : (a % 3 == 1) ? -w / 2 : -w;
    float top = (a / 3 == 0) ? 0 : (a / 3 == 1) ? h / 2 : h;
    if (!quad) quad = std::make_shared<Mesh>();
    quad->name = "text";
    quad->positions = {{left, top - h, 0}, {left + w, top - h, 0}, {left + w, top, 0}, {left, top, 0}};
    quad->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both triangles run clockwise with x to the right and y up, and share the diagonal from
    // bottom left to top right.
    quad->subMeshes = {{0, 2, 1, 0, 3, 2}};
    quad->Changed();
    return true;
}

}  // namespace zolva
