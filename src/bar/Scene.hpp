#pragma once
// The room built from the "scene" resource: objects, materials, colliders and flipbooks.

namespace zolva {

struct BarSceneState {};

}  // namespace zolva
