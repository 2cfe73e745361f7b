#pragma once
// A scene mesh as a collider: every sub-mesh's triangles, placed by the object's world matrix.

#include <cstdint>

#include "engine/physics/Collision.hpp"
#include "engine/render/Mesh.hpp"

namespace zolva {

int AddMeshCollider(CollisionWorld& world, const Mesh& mesh, const glm::mat4& worldMatrix,
                    std::uint64_t tag = 0);

}  // namespace zolva
