#pragma once
// The first post pass: grading, lights and candles.

#include <string>
#include <utility>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"
#include "engine/scene/Object.hpp"

namespace zolva {

// glowKey, candlesLit and skulls are the scene unit's; square is the props unit's.
struct LookState {
    MaterialPtr grade;         // both post passes draw through it
    int lookPass = -1;         // the grading pass in the camera's post list; -1 before BuildLook
                               // it draws shader pass 0, pass 2 while the image swims or blocks, or
                               // pass 3 (grading and ink in one) at the highest quality otherwise
    int quality = 2;           // the last Effects level
    bool swimming = false;     // the last Grade asked for the drunken swim or the blocks
    MaterialPtr glowMaterial;  // every light copies it
    TexturePtr spotTexture, flameTexture;
    static inline TexturePtr Soft;  // the soft spot, shared with the GUI's fireflies
    std::vector<Object*> glows;
    std::vector<Object*> candles;  // flames and halos
};

}  // namespace zolva
