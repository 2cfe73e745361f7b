/*
 * Joins the index lists of a mesh's sub-meshes into one, so the whole mesh becomes a single
 * collider with one id.
 */
#include "engine/physics/MeshCollider.hpp"

#include <vector>

namespace zolva {

int AddMeshCollider(CollisionWorld& world, const Mesh& mesh, const glm::mat4& worldMatrix,
                    std::uint64_t tag) {
    std::vector<std::uint32_t> all;
    for (const auto& sub : mesh.subMeshes) all.insert(all.end(), sub.begin(), sub.end());
    return world.AddMesh(mesh.positions, all, worldMatrix, tag);
}

}  // namespace zolva
