#pragma once
// The order every backend draws the scene in: active renderers and 3D texts depth-first, opaque and
// cut-out ones first in that order (by render queue), then blended ones back to front from the camera.

#include <vector>

#include "engine/scene/Scene.hpp"

namespace zolva {

struct DrawItem {
    const Object* object = nullptr;
    MeshPtr mesh;
    int subMesh = 0;
    MaterialPtr material;  // null: the built-in default
    Blend blend = Blend::Opaque;
    Mat4 world{1};
    bool text = false;
    TexturePtr textGlyphs;  // for texts: the glyph image, the main texture
    Color textColor{1};
};

// Texts without a material of their own draw with the default shader, alpha blended.
std::vector<DrawItem> CollectDraws(Scene& scene, const Camera& camera);

}  // namespace zolva
