#pragma once
// The records of the "scene" resource: the bar's room as placed things. Each list uses only some
// fields of `Placed`; the rest stay empty.

#include <cstddef>
#include <string>
#include <vector>

#include "base/Fields.hpp"

namespace zolva {

// One flipbook frame: a small textured mesh in a plane, every three vertices one triangle.
struct Frame {
    std::string t;          // texture "tex/" + t
    std::vector<float> v;   // x, y pairs
    std::vector<float> uv;  // u, v pairs, one per vertex
    ZOLVA_FIELDS(t, v, uv)
};

struct Placed {
    std::string m;         // mesh "mesh/" + m
    std::string g;         // group: "interact", "life", "board"
    std::string t;         // texture "tex/" + t
    std::string id;        // looked up by the flipbook, spot and soul lookups
    std::string tag;       // warp name
    std::vector<float> p;  // position x, y, z in scene coordinates
    std::vector<float> q;  // rotation as a quaternion x, y, z, w
    std::vector<float> s;  // scale x, y, z
    std::vector<Frame> frames;
    float fps = 0;  // below 1 counts as 1
    float yaw = 0;  // a warp's facing in degrees
    ZOLVA_FIELDS(m, g, t, id, tag, p, q, s, frames, fps, yaw)
};

struct SceneData {
    std::vector<Placed> meshes;
    std::vector<Placed> sprites;
    std::vector<Placed> glasses;  // element 1 is the middle glass
    std::vector<Placed> warps;
    std::vector<Placed> spots;
    std::vector<Placed> ghosts;
    std::vector<Placed> glows;
    std::vector<Placed> effects;
    Placed glass;  // the fallback flipbook; without the key no glasses are built
    // Whether the text had a "glass" object: an empty record looks the same as an absent one.
    // ReadScene sets it; it is not a key of its own.
    bool hasGlass = false;
    ZOLVA_FIELDS(meshes, sprites, glasses, warps, spots, ghosts, glows, effects, glass)
};

// Bounds of the scene's lists, far above what the bar holds (a few dozen of each).
inline constexpr size_t kMaxScenePlaced = 2048;       // entries of one list
inline constexpr size_t kMaxSceneFrames = 256;        // frames of one flipbook
inline constexpr size_t kMaxFrameCoordinates = 8192;  // numbers in one frame's `v`

// The "scene" resource from its JSON text; throws JsonError naming `source` and the JSON path, also
// for a list longer than its bound.
SceneData ReadScene(const std::string& text, const std::string& source);

}  // namespace zolva
