/*
 * Owns the object tree, chooses the camera for the frame and copies loaded models into the tree.
 * Objects report back through Forget when destroyed, which keeps the main camera pointer valid.
 */
#include "engine/scene/Scene.hpp"

namespace zolva {

Scene::Scene() : root(std::make_unique<Object>(*this, "root")) {}

Scene::~Scene() {
    mainCamera = nullptr;
}

Object& Scene::Create(std::string name, Object* parent) {
    return (parent ? *parent : *root).AddChild(std::move(name));
}

// A found camera is not stored, so without an explicit one each call walks the whole tree. Visit
// cannot stop early; the check on found keeps the first match.
Camera* Scene::MainCamera() {
    if (mainCamera) return mainCamera;
    Camera* found = nullptr;
    root->Visit([&](Object& o) {
        if (!found && o.tag == "MainCamera" && o.FindCamera() && o.ActiveInHierarchy())
            found = o.FindCamera();
    });
    return found;
}

void Scene::Forget(Object* o) {
    if (mainCamera && mainCamera->owner == o) mainCamera = nullptr;
}

namespace {

Object& Build(const Model& model, int index, Object& parent) {
    const ModelNode& n = model.nodes[std::size_t(index)];
    Object& o = parent.AddChild(n.name);
    o.localPosition = n.position;
    o.localRotation = n.rotation;
    o.localScale = n.scale;
    if (n.mesh) {
        MeshRenderer& r = o.Renderer();
        r.mesh = n.mesh;
        r.materials = n.materials;
    }
    // Indices out of range are skipped, and so is a node listing itself, which would recurse
    // forever.
    for (int c : n.children)
        if (c >= 0 && std::size_t(c) < model.nodes.size() && c != index) Build(model, c, o);
    return o;
}

}  // namespace

Object& Scene::Instantiate(const Model& model, Object& parent) {
    std::vector<int> roots;
    for (int r : model.roots)
        if (r >= 0 && std::size_t(r) < model.nodes.size()) roots.push_back(r);
    // Only valid roots count: roots 0 and 99 in a model of 5 nodes give node 0's object without a
    // group. With no valid root the result is an empty group.
    if (roots.size() == 1) return Build(model, roots[0], parent);
    Object& group = parent.AddChild(model.name);
    for (int r : roots) Build(model, r, group);
    return group;
}

}  // namespace zolva
