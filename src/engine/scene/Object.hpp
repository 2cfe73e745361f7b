#pragma once
// Scene objects: a tree of named objects with a local pose, an active flag and optional parts (a
// mesh renderer, a 3D text, a camera, and components other concerns attach, such as colliders or
// post passes). The scene owns the root; parents own their children.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Types.hpp"

namespace zolva {

class Scene;
class Object;
struct Camera;
struct Text3D;

// The mesh holder and renderer of an object: one material per sub-mesh (the last one repeats).
struct MeshRenderer {
    MeshPtr mesh;
    std::vector<MaterialPtr> materials;
    bool enabled = true;
};

// Base of the parts other concerns attach to objects (colliders, post passes, players).
struct Component {
    virtual ~Component() = default;
    Object* owner = nullptr;
};

class Object {
public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    bool active = true;
    std::string tag;

    Vec3 localPosition{0};
    Quat localRotation = Identity();
    Vec3 localScale{1};

    Scene& GetScene() const { return scene; }
    Object* Parent() const { return parent; }
    const std::vector<std::unique_ptr<Object>>& Children() const { return children; }

    // A new child at the identity local pose under this object.
    Object& AddChild(std::string childName);
    // Moves this object under `newParent` (null: the scene root), keeping its world pose when asked.
    void SetParent(Object* newParent, bool keepWorld = true);
    // Destroys this object and its children now; `this` is invalid afterwards. The root cannot go.
    void Destroy();

    // Active here and in every ancestor.
    bool ActiveInHierarchy() const;

    Mat4 LocalMatrix() const;
    Mat4 WorldMatrix() const;
    Vec3 WorldPosition() const;
    Quat WorldRotation() const;
    Vec3 LossyScale() const;
    void SetWorldPosition(Vec3 p);
    void SetWorldRotation(Quat q);
    Vec3 Forward() const { return WorldRotation() * Vec3(0, 0, 1); }
    Vec3 Up() const { return WorldRotation() * Vec3(0, 1, 0); }
    Vec3 Right() const { return WorldRotation() * Vec3(1, 0, 0); }
    Vec3 TransformPoint(Vec3 local) const { return Vec3(WorldMatrix() * Vec4(local, 1)); }
    // The world-space box around this object's renderer mesh (its own bounds turned, scaled and
    // moved), or none without a mesh.
    std::optional<Bounds> WorldBounds() const;

    // Direct child by name (first match), or any descendant depth-first with Find.
    Object* Child(std::string_view childName) const;
    Object* Find(std::string_view descendantName) const;
    // This object and every descendant, depth-first, parents before children.
    template <class F>
    void Visit(F&& f) {
        f(*this);
        for (std::size_t i = 0; i < children.size(); ++i) children[i]->Visit(f);
    }

    // Parts.
    MeshRenderer& Renderer();  // made on first use
    MeshRenderer* FindRenderer() { return renderer.get(); }
    Text3D& Text();  // made on first use
    Text3D* FindText() { return text.get(); }
    Camera& AddCamera();
    Camera* FindCamera() { return camera.get(); }

    template <class T>
    T& Add() {
        auto c = std::make_shared<T>();
        c->owner = this;
        components[typeid(T)] = c;
        return *c;
    }
    template <class T>
    T* Get() const {
        auto it = components.find(typeid(T));
        return it == components.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    void Remove() {
        components.erase(typeid(T));
    }

private:
    friend class Scene;
    Scene& scene;
    Object* parent = nullptr;
    std::vector<std::unique_ptr<Object>> children;
    std::unique_ptr<MeshRenderer> renderer;
    std::unique_ptr<Text3D> text;
    std::unique_ptr<Camera> camera;
    std::unordered_map<std::type_index, std::shared_ptr<Component>> components;
};

}  // namespace zolva
