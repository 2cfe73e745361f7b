#include "engine/scene/Camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Object.hpp"

namespace zolva {

Mat4 Camera::View() const {
    if (!owner) return Mat4(1);
    // Scale is ignored: a camera sees with its position and rotation only.
    Mat4 world = glm::translate(Mat4(1), owner->WorldPosition()) * glm::mat4_cast(owner->WorldRotation());
    return glm::inverse(world);
}

Mat4 Camera::Projection(float aspect) const {
    float n = nearPlane > 0 ? nearPlane : 0.01f;
    float f = farPlane > n ? farPlane : n + 1;
    return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0 ? aspect : 1.f, n, f);
}

}  // namespace zolva
