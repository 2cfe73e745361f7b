#pragma once
// Maths and small value types shared by the scene, the renderer and the GUI draw list.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zolva {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a; values over 1 brighten

// x, y, width, height; in canvas units for the GUI, pixels where a function says so.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    bool operator==(const Rect&) const = default;
};

inline Quat Identity() {
    return Quat(1, 0, 0, 0);
}

// Rotation by Euler angles in degrees, applied z, then x, then y (yaw last), as the bar's camera uses.
Quat Euler(float pitchX, float yawY, float rollZ);

}  // namespace zolva
