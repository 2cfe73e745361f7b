#pragma once
// The per-frame 2D draw list the GUI fills in its repaint pass. It is drawn after the 3D camera and
// its post passes, in order, with alpha blending (or the quad's material). Rectangles are in canvas
// units; `scale` converts them to pixels (pixels = units × scale), y grows downwards from the top.

#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"

namespace zolva {

struct GuiQuad {
    Rect rect;                // canvas units
    Rect uv{0, 0, 1, 1};      // part of the image: x, y from its top-left corner, w, h, in 0..1
    TexturePtr texture;       // null draws plain white
    Color color{1, 1, 1, 1};  // multiplies the texture
    MaterialPtr material;     // optional; its shader gets _MainTex = texture and _Color = color
    Rect clip;                // canvas units; used when `clipped`
    bool clipped = false;
    float angle = 0;  // degrees clockwise about `pivot` (canvas units)
    Vec2 pivot{0, 0};
    bool pixels = false;  // rect and clip are in pixels, the canvas scale suspended
};

struct GuiList {
    float scale = 1;  // pixels per canvas unit for this frame
    std::vector<GuiQuad> quads;

    void Clear() { quads.clear(); }
    GuiQuad& Add(const GuiQuad& q) { return quads.emplace_back(q); }
};

}  // namespace zolva
