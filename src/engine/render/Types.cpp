/*
 * Turns three angles in degrees into one quaternion; the rightmost factor of the product acts
 * first.
 */
#include "engine/render/Types.hpp"

namespace zolva {

Quat Euler(float pitchX, float yawY, float rollZ) {
    Quat qx = glm::angleAxis(glm::radians(pitchX), Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(glm::radians(yawY), Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(glm::radians(rollZ), Vec3(0, 0, 1));
    return qy * qx * qz;
}

}  // namespace zolva
