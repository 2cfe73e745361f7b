#pragma once
// The scene: the root object, the main camera, and the model instancing the content loader feeds.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Camera.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Text3D.hpp"

namespace zolva {

// A mesh resource as loaded from a .glb: a tree of nodes with local poses, meshes and materials.
struct ModelNode {
    std::string name;
    Vec3 position{0};
    Quat rotation = Identity();
    Vec3 scale{1};
    MeshPtr mesh;                        // may be null
    std::vector<MaterialPtr> materials;  // one per sub-mesh
    std::vector<int> children;           // indices into Model::nodes
};

struct Model {
    std::string name;
    std::vector<ModelNode> nodes;
    std::vector<int> roots;
};
using ModelPtr = std::shared_ptr<const Model>;

class Scene {
public:
    Scene();
    ~Scene();

    Object& Root() { return *root; }
    Object& Create(std::string name, Object* parent = nullptr);

    // The camera that renders the frame: set explicitly, else the first active object tagged
    // "MainCamera" with a camera.
    Camera* MainCamera();
    void SetMainCamera(Camera* cam) { mainCamera = cam; }

    // Builds the model's nodes as objects under `parent`, each with its own local pose; a model
    // with one root gives that root's object, several roots are grouped under one object named
    // after the model. Materials are shared with the model (replace them to change one instance).
    Object& Instantiate(const Model& model, Object& parent);

    // Every active renderer object in draw order (depth-first), for the backends.
    template <class F>
    void VisitActive(F&& f) {
        VisitActiveFrom(*root, f);
    }

    // Bakes the glyphs of the objects' 3D text; empty for the plain built-in baker.
    TextBaker textBaker;
    double time = 0;      // seconds since start, the frame clock (set by the frame loop)
    float deltaTime = 0;  // seconds of the last frame

private:
    friend class Object;
    template <class F>
    static void VisitActiveFrom(Object& o, F& f) {
        if (!o.active) return;
        f(o);
        for (std::size_t i = 0; i < o.Children().size(); ++i) VisitActiveFrom(*o.Children()[i], f);
    }
    void Forget(Object* o);

    std::unique_ptr<Object> root;
    Camera* mainCamera = nullptr;
};

}  // namespace zolva
