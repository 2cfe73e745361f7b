/*
 * Bakes a text into one RGBA picture for the scene, using the text system's layout and glyph
 * atlas. BakeShaped lays the text out unwrapped, sizes the picture from the layout and copies each
 * glyph's coverage out of its atlas page. ShapedBaker wraps this as a callback and turns to
 * BakePlain when the font resource cannot be loaded.
 */
#include <cmath>

#include "engine/text/Text.hpp"

namespace zolva {

std::optional<BakedText> BakeShaped(TextSystem& text, std::string_view fontName, std::string_view utf8,
                                    int pixelsPerEm, TextAlign align) {
    TextStyle style;
    style.font = text.LoadFont(fontName);
    if (!style.font) return std::nullopt;
    style.size = static_cast<float>(std::max(pixelsPerEm, 1));
    style.wrap = false;
    const TextLayout& layout = text.Layout(utf8, style, 0);
    BakedText out;
    out.em = style.size;
    // Added on the left and the right: an em of 64 gives 16 pixels on each side.
    const int pad = static_cast<int>(std::ceil(style.size * 0.25f));  // room for slanted or overhanging ink
    out.width = static_cast<int>(std::ceil(layout.width)) + 2 * pad;
    out.height = static_cast<int>(std::ceil(layout.height));
    // The size is already set here but rgba stays empty, so a text without ink gives a result
    // without pixels.
    if (layout.glyphs.empty() || out.width <= 0 || out.height <= 0) return out;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (size_t i = 0; i < out.rgba.size(); i += 4) out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;
    const float inner = static_cast<float>(out.width - 2 * pad);
    for (const PlacedGlyph& g : layout.glyphs) {
        int px = static_cast<int>(std::lround(g.size));
        AtlasGlyph a = text.Glyph(g, px);
        if (a.w == 0 || a.page < 0) continue;
        const TextLine& line = layout.lines[g.line];
        float free = inner - line.width;
        float lineX = align == TextAlign::Center ? free / 2 : align == TextAlign::Right ? free : 0;
        // Glyph positions start at the line's left edge, so alignment is added here, measured
        // against the widest line.
        int x0 = pad + static_cast<int>(std::lround(lineX + g.x)) + a.left;
        int y0 = static_cast<int>(std::lround(g.y)) - a.top;
        // Fetched after Glyph, which may add a page and so move the whole vector.
        const AtlasPage& page = text.Pages()[a.page];
        for (int y = 0; y < a.h; ++y) {
            int ty = y0 + y;
            if (ty < 0 || ty >= out.height) continue;
            for (int x = 0; x < a.w; ++x) {
                int tx = x0 + x;
                if (tx < 0 || tx >= out.width) continue;
                uint8_t cover = page.rgba[(static_cast<size_t>(a.y + y) * page.width + a.x + x) * 4 + 3];
                uint8_t& dst = out.rgba[(static_cast<size_t>(ty) * out.width + tx) * 4 + 3];
                // Neighbouring bitmaps can overlap; keeping the larger coverage stops one glyph's
                // empty corner from erasing another's ink.
                dst = std::max(dst, cover);
            }
        }
    }
    return out;
}

TextBaker ShapedBaker(TextSystem& text) {
    return [&text](const FontFile& font, std::string_view utf8, int pixelsPerEm, TextAlign align) {
        auto baked = BakeShaped(text, font.name, utf8, pixelsPerEm, align);
        return baked ? baked : BakePlain(font, utf8, pixelsPerEm, align);
    };
}

}  // namespace zolva
