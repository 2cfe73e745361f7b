/*
 * Builds meshes from flat lists and keeps their bounds and revision in step with the vertex data.
 */
#include "engine/render/Mesh.hpp"

#include <algorithm>

namespace zolva {

void Mesh::Changed() {
    if (positions.empty()) {
        bounds = {};
    } else {
        // Starts from a real vertex, not zero: a mesh spanning x 5 to 8 must get a minimum of 5,
        // not 0.
        bounds.min = bounds.max = positions[0];
        for (const Vec3& p : positions) {
            bounds.min = glm::min(bounds.min, p);
            bounds.max = glm::max(bounds.max, p);
        }
    }
    ++revision;
}

MeshPtr MakeMesh(std::vector<Vec3> positions, std::vector<Vec2> uvs, std::vector<std::uint32_t> triangles) {
    auto m = std::make_shared<Mesh>();
    m->positions = std::move(positions);
    // A uv list of another length cannot pair up with the positions, so it is dropped and uvs stay
    // empty.
    if (uvs.size() == m->positions.size()) m->uvs = std::move(uvs);
    // Indices past the vertex list and a trailing partial triangle would read outside the buffers.
    std::vector<std::uint32_t> tris;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (triangles[i] < m->positions.size() && triangles[i + 1] < m->positions.size() &&
            triangles[i + 2] < m->positions.size())
            tris.insert(tris.end(), {triangles[i], triangles[i + 1], triangles[i + 2]});
    }
    m->subMeshes.push_back(std::move(tris));
    m->Changed();
    return m;
}

}  // namespace zolva
