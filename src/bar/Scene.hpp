#pragma once
// The room built from the "scene" resource: objects, materials, colliders and flipbooks, with the
// caches the bar's other units build their pictures with.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "data/Scene.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Object.hpp"

namespace zolva {

class Engine;

// A flipbook playing on one object's renderer.
struct Anim {
    Object* root = nullptr;  // destroyed when a one-shot flipbook ends
    MeshRenderer* renderer = nullptr;
    const Placed* book = nullptr;  // its frames and fps; null when the scene has no such book
    float time = 0;                // seconds since it started
    bool select = false;           // the glass is picked
};

// A looping sprite, stepped on the shared clock after every frame.
struct LoopingSprite {
    Object* sprite = nullptr;  // whoever destroys the object drops the entry too
    std::shared_ptr<const Placed> book;
    float brightness = 1;  // the grey its frames are tinted with
};

class BarScene {
public:
    // Textures by identity, then tint and cutoff: equal exactly when the arguments of Mat are.
    using MatKey = std::tuple<const Texture*, std::array<float, 4>, float>;
    // Told of each placed mesh once its model is instantiated, before its materials are replaced.
    using MeshHook = std::function<void(Object& made, const Placed& entry)>;

    static constexpr Vec3 SeatEye{0, 1.75f, -0.12f};  // the player's eye at the table

    // The room's objects live in `engine`'s scene, which must outlive it.
    explicit BarScene(Engine& engine) : engine(engine) {}
    BarScene(const BarScene&) = delete;
    BarScene& operator=(const BarScene&) = delete;

    // Loads the "scene" resource and builds the camera, the meshes, glows and sprites; once, after
    // the main camera exists. A broken or missing scene leaves an empty room.
    void Build(const MeshHook& placed);
    // The invisible solid boxes: the floors and the restroom's walls.
    void BuildSolids();
    // A scene vector and quaternion (x, y, z, w) as written, with no conversion.
    static Vec3 V(std::span<const float> a);
    static Quat Q(std::span<const float> a);
    // "tex/" + name, loaded on first request; a missing one stays missing.
    TexturePtr Tex(const std::string& name);
    // Only what Tex already loaded (or found missing); none for a name it never saw.
    std::optional<TexturePtr> Loaded(const std::string& name) const;
    // The shared unlit material for this texture, tint and alpha cutoff.
    MaterialPtr Mat(const TexturePtr& texture, Color tint, float cutoff);
    // The tint of a textured mesh and the colour of an untextured one, by the mesh's name.
    static Color Mood(std::string_view name);
    static Color Plain(std::string_view name);
    // A new unit square in the horizontal plane.
    static MeshPtr FlatSquare();
    // A sprite under `parent` showing `s`'s flipbook; several frames make it loop.
    Object& MakeSprite(std::shared_ptr<const Placed> s, Object& parent, Color tint);
    // Shows one frame on the renderer, building its mesh on first use.
    void Show(MeshRenderer& renderer, const Frame& frame, Color tint);
    // The effect flipbook `id`, else the glass flipbook; null when the scene has neither.
    const Placed* Book(const std::string& id) const;
    Anim NewAnim(const std::string& id, Object& parent, float size);
    // Advances by one frame's time; false once a non-looping flipbook has run past its end.
    bool Step(Anim& a, bool loop);
    // Shows every looping sprite's frame for the engine's time.
    void StepSprites();
    // Stops stepping the looping sprites right under `parent`, which is about to go.
    void DropSprites(const Object* parent);
    std::optional<Vec3> SpotPosition(const std::string& id) const;
    static bool InHerRoom(Vec3 p);

    // The object "Bar" everything of the bar hangs under; null before Build.
    Object* Root() const { return root; }
    Camera* Cam() const { return cam; }
    // The scene as read: empty when it could not be; null before Build.
    const SceneData* Data() const { return data.get(); }
    // Whether Build read a scene at all.
    bool Read() const { return read; }
    CollisionWorld* World() const { return world.get(); }
    const ShaderPtr& Unlit() const { return unlit; }
    // Null without the shader: unlit then serves.
    const ShaderPtr& Opaque() const { return opaque; }
    const std::map<MatKey, MaterialPtr>& Materials() const { return materials; }
    const std::unordered_map<const Frame*, MeshPtr>& Quads() const { return quads; }
    const std::vector<LoopingSprite>& Sprites() const { return animated; }

private:
    Engine& engine;
    Object* root = nullptr;
    std::shared_ptr<const SceneData> data;
    bool read = false;
    Camera* cam = nullptr;
    // The room's colliders; the walking unit's body must go before them.
    std::unique_ptr<CollisionWorld> world;
    ShaderPtr unlit;
    ShaderPtr opaque;  // for pictures without holes; null without the shader (unlit then serves)
    std::map<std::string, TexturePtr> textures;  // missing ones are kept as null
    std::map<MatKey, MaterialPtr> materials;
    std::unordered_map<const Frame*, MeshPtr> quads;
    std::vector<LoopingSprite> animated;
};

}  // namespace zolva
