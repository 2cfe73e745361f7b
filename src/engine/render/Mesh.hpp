#pragma once
// Vertex lists with one index list per sub-mesh; each sub-mesh draws with its own material slot.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Types.hpp"

namespace zolva {

struct GpuHandle;

struct Bounds {
    Vec3 min{0}, max{0};
    Vec3 Size() const { return max - min; }
    Vec3 Centre() const { return (min + max) * 0.5f; }
};

class Mesh {
public:
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;      // empty or one per position; (0, 0) is the image's bottom-left
    std::vector<Vec3> normals;  // empty or one per position
    std::vector<Color> colors;  // empty or one per position
    std::vector<std::vector<std::uint32_t>> subMeshes;  // triangles, three indices each

    Bounds bounds;

    // Recomputes `bounds` from the positions and marks the mesh for upload; call after editing.
    void Changed();
    std::uint64_t Revision() const { return revision; }

    std::shared_ptr<GpuHandle> gpu;

private:
    std::uint64_t revision = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

// A new mesh from flat lists: positions as x, y, z, uvs as u, v (may be empty), one triangle list.
MeshPtr MakeMesh(std::vector<Vec3> positions, std::vector<Vec2> uvs, std::vector<std::uint32_t> triangles);

}  // namespace zolva
