#pragma once
// Text in the scene: a string in a font at a character size, anchored and aligned, drawn as one
// textured quad in the object's xy plane facing −z, like a sign read from the front.
// Sizes: one em is fontSize × characterSize / 10 scene units; the text is rasterised at
// `fontSize` pixels per em. The glyph image comes from the baker the scene is given (the engine
// gives it its text system's shaping one); without one the plain one below serves.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"

namespace zolva {

// A font file's bytes, as loaded by name from "font/".
struct FontFile {
    std::string name;
    std::string bytes;
    int faceIndex = 0;
};
using FontPtr = std::shared_ptr<const FontFile>;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextAlign { Left, Center, Right };

// White glyphs with coverage in alpha, rows top to bottom, lines laid out with `align`.
struct BakedText {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    float em = 0;  // pixels per em the image was made at
};

using TextBaker = std::function<std::optional<BakedText>(const FontFile& font, std::string_view utf8,
                                                         int pixelsPerEm, TextAlign align)>;

// The built-in baker (stb_truetype: no shaping, kerning only).
std::optional<BakedText> BakePlain(const FontFile& font, std::string_view utf8, int pixelsPerEm,
                                   TextAlign align);

struct Text3D {
    std::string text;
    FontPtr font;
    int fontSize = 13;
    float characterSize = 1;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlign align = TextAlign::Left;
    Color color{1, 1, 1, 1};
    MaterialPtr material;  // optional override; gets _MainTex (the glyphs) and _Color

    // Rebuilds the glyph texture and quad with `baker` (BakePlain when empty) when text, font, size
    // or alignment changed since the last call. The renderers call it before drawing; returns false
    // when there is nothing to draw.
    bool Refresh(const TextBaker& baker);
    MeshPtr Quad() const { return quad; }
    TexturePtr Glyphs() const { return glyphs; }

private:
    std::string bakedText;
    FontPtr bakedFont;
    int bakedSize = -1;
    float bakedChar = -1;
    TextAnchor bakedAnchor{};
    TextAlign bakedAlign{};
    MeshPtr quad;
    TexturePtr glyphs;
};

}  // namespace zolva
