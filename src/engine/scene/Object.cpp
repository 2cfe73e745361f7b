/*
 * Keeps the object tree and works out world poses from it on demand. No world value is cached: a
 * query climbs through the parents, so a changed local pose shows at once in all descendants, at a
 * cost that grows with depth. Parents own their children through unique_ptr, so moving or
 * destroying an object means taking its pointer out of the parent's list.
 */
#include "engine/scene/Object.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Text3D.hpp"

namespace zolva {

Object::Object(Scene& s, std::string n) : name(std::move(n)), scene(s) {}

// Defined here because the header only forward-declares Camera and Text3D, and unique_ptr needs
// the complete types to delete them.
Object::~Object() = default;

Object& Object::AddChild(std::string childName) {
    auto child = std::make_unique<Object>(scene, std::move(childName));
    child->parent = this;
    children.push_back(std::move(child));
    return *children.back();
}

void Object::SetParent(Object* newParent, bool keepWorld) {
    if (!parent) return;  // the root stays the root
    if (!newParent) newParent = &scene.Root();
    // The walk starts at the new parent itself, so passing this object is refused too.
    for (Object* p = newParent; p; p = p->parent)
        if (p == this) return;  // would make a cycle
    // The world pose is computed through the parent, so it must be read before the parent changes.
    Vec3 pos = WorldPosition();
    Quat rot = WorldRotation();
    Vec3 scl = LossyScale();
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    // Ownership is taken out of the slot first; erasing a slot that still held it would delete
    // this object.
    std::unique_ptr<Object> self = std::move(*it);
    siblings.erase(it);
    parent = newParent;
    newParent->children.push_back(std::move(self));
    if (keepWorld) {
        // The setters convert through the parent pointer, which has to be the new one by now.
        SetWorldPosition(pos);
        SetWorldRotation(rot);
        // World scale 2 under a parent of scale 4 gives local 0.5. An axis where the parent's
        // scale is 0 takes the old world scale, which avoids a division by zero.
        Vec3 ps = newParent->LossyScale();
        localScale = Vec3(ps.x != 0 ? scl.x / ps.x : scl.x, ps.y != 0 ? scl.y / ps.y : scl.y,
                          ps.z != 0 ? scl.z / ps.z : scl.z);
    }
}

void Object::Destroy() {
    if (!parent) return;
    // The scene drops its main camera pointer while the subtree still exists, so it cannot be left
    // dangling.
    Visit([&](Object& o) { scene.Forget(&o); });
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    if (it != siblings.end()) siblings.erase(it);  // deletes this
}

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->parent)
        if (!o->active) return false;
    return true;
}

Mat4 Object::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

Mat4 Object::WorldMatrix() const {
    return parent ? parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Object::WorldPosition() const {
    return parent ? Vec3(parent->WorldMatrix() * Vec4(localPosition, 1)) : localPosition;
}

Quat Object::WorldRotation() const {
    return parent ? parent->WorldRotation() * localRotation : localRotation;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate for a turned
// child under an unevenly scaled parent.
Vec3 Object::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

void Object::SetWorldPosition(Vec3 p) {
    // Undoes the parent's whole matrix: under an unrotated parent at x 10 with scale 2, world x 14
    // becomes local x 2.
    localPosition = parent ? Vec3(glm::inverse(parent->WorldMatrix()) * Vec4(p, 1)) : p;
}

void Object::SetWorldRotation(Quat q) {
    localRotation = parent ? glm::normalize(glm::inverse(parent->WorldRotation()) * q) : q;
}

std::optional<Bounds> Object::WorldBounds() const {
    if (!renderer || !renderer->mesh) return std::nullopt;
    const Bounds& b = renderer->mesh->bounds;
    Mat4 m = WorldMatrix();
    Bounds out;
    // The bits of i pick min or max on each axis, and corner 0 seeds both results. The box is
    // axis-aligned, so for a turned mesh it can be larger than the mesh.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
        Vec3 w = Vec3(m * Vec4(corner, 1));
        out.min = i ? glm::min(out.min, w) : w;
        out.max = i ? glm::max(out.max, w) : w;
    }
    return out;
}

Object* Object::Child(std::string_view childName) const {
    for (const auto& c : children)
        if (c->name == childName) return c.get();
    return nullptr;
}

Object* Object::Find(std::string_view descendantName) const {
    // A child's whole subtree is searched before its next sibling, so a deep match can win over a
    // later direct child. This object's own name is not tested.
    for (const auto& c : children) {
        if (c->name == descendantName) return c.get();
        if (Object* o = c->Find(descendantName)) return o;
    }
    return nullptr;
}

MeshRenderer& Object::Renderer() {
    if (!renderer) renderer = std::make_unique<MeshRenderer>();
    return *renderer;
}

Text3D& Object::Text() {
    if (!text) text = std::make_unique<Text3D>();
    return *text;
}

Camera& Object::AddCamera() {
    if (!camera) {
        camera = std::make_unique<Camera>();
        // Camera::View and Scene::Forget both rely on the owner.
        camera->owner = this;
    }
    return *camera;
}

}  // namespace zolva
