#pragma once
// The camera, walking and looking.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bar/Scene.hpp"
#include "engine/render/Types.hpp"

namespace zolva {

// Angles in degrees, distances in metres, times in seconds of the engine clock. The body, the
// camera, baseRot, baseFov and sensitivity are the scene unit's.
struct BarWalkState {
    bool walking = false;  // the camera rides on the body
    bool frozen = false;   // walking and looking input is ignored; the controller sets it each frame
    float yaw = 0;
    float pitch = 0;  // positive looks down, within [-55, 60]
    float bob = 0;    // walking phase in radians: one footstep per half turn
    Vec2 move{0};     // the on-screen stick this frame
    Vec2 look{0};     // look movement since the last walking step; a unit turns 0.3 degrees
    bool invert = false;
    Vec3 basePos{0};                  // the camera's fixed position when not walking
    float fov = 0;                    // overrides baseFov when above 0
    Vec3 offsetFrom{0}, offsetTo{0};  // the eased camera-local offset
    float nodFrom = 0, nodTo = 0;     // the eased extra pitch
    float offsetAt = -10, offsetTime = 0;
    float shake = 0;  // seconds of shaking left
    float drunk = 0;  // strength of the drunken sway
    float famX = 0;   // where the Fam stands at her table
    std::function<void(const std::string&)> sound;
};

}  // namespace zolva
