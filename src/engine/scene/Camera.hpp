#pragma once
// A perspective camera on an object. It looks along the object's +z with +y up (left-handed scene
// coordinates), clears to a colour, renders the scene and then copies the image through each
// enabled post pass in order. A post pass without a material copies the image unchanged.

#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/Types.hpp"

namespace zolva {

class Object;

struct PostPass {
    MaterialPtr material;
    int pass = 0;  // the shader pass to use
    bool enabled = true;
};

struct Camera {
    Object* owner = nullptr;
    float fov = 60;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000;
    Color clearColor{0, 0, 0, 1};
    bool depthNormals = false;  // give the post passes the scene's depth (and normals when one asks)
    bool enabled = true;
    std::vector<PostPass> post;

    Mat4 View() const;
    Mat4 Projection(float aspect) const;  // OpenGL clip space, depth -1..1
};

}  // namespace zolva
