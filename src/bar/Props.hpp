#pragma once
// The props on and around the table: glasses, the Fam's quad, ghosts, keys, the rabbit, the shelf.

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bar/Scene.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"
#include "engine/scene/Object.hpp"

namespace zolva {

// The glasses, their liquids, the Fam's quad, the key props and the shelf are the scene unit's;
// famX is the walking unit's.
struct BarPropsState {
    std::vector<Anim> bursts;        // one-shot effects, dropped when they end
    float shuffle = 0;               // seconds of the glass shuffle left
    std::vector<Object*> ghosts;     // the soul pictures now shown at spots
    Object* bunny = nullptr;         // the toy rabbit standee
    bool rackDown = false;           // where the shelf should be
    MeshPtr square;                  // a vertical unit quad facing -z, for standees and lights
    bool dollMissing = false;        // the rabbit's missing picture was reported
    std::set<std::string> reported;  // flipbook and soul ids already reported missing
};

}  // namespace zolva
