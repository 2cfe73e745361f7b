#pragma once
// The order every backend draws the scene in: active renderers and 3D texts, opaque and cut-out ones
// first, near to far from the camera, then blended ones far to near; a lower render queue goes
// before a higher one in both.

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

// Whether any of mesh bounds `b` can be seen through `worldViewProj` (its world, the camera's view
// and projection): a drawing backend skips the draws that cannot.
bool InView(const Bounds& b, const Mat4& worldViewProj);

}  // namespace zolva
