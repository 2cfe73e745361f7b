#pragma once
// The room built from the "scene" resource: objects, materials, colliders and flipbooks.

#include <array>
#include <map>
#include <memory>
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

struct BarSceneState {
    // Textures by identity, then tint and cutoff: equal exactly when the arguments of Mat are.
    using MatKey = std::tuple<const Texture*, std::array<float, 4>, float>;

    Object* root = nullptr;  // the object "Bar" everything of the bar hangs under
    std::shared_ptr<const SceneData> data;
    Camera* cam = nullptr;
    // The room's colliders and the walker, declared after them so it is destroyed first.
    std::unique_ptr<CollisionWorld> world;
    std::unique_ptr<CharacterBody> body;
    Object* walker = nullptr;  // follows the body, for whoever looks for it in the scene
    ShaderPtr unlit;
    ShaderPtr opaque;  // for pictures without holes; null without the shader (unlit then serves)
    std::map<std::string, TexturePtr> textures;  // missing ones are kept as null
    std::map<MatKey, MaterialPtr> materials;
    std::unordered_map<const Frame*, MeshPtr> quads;
    std::vector<LoopingSprite> animated;
    std::array<Object*, 3> glasses{};  // null without the scene's glass flipbook
    std::array<Anim, 3> liquid{};
    Object* fam = nullptr;  // the quad "vazovav" that shows the Fam's video
    MaterialPtr famMaterial;
    std::vector<Object*> skulls;  // candle places along the table
    std::map<std::string, Object*> keyProps;
    Object* rack = nullptr;  // the chained shelf

    // Set up here for the walking, grading and board units.
    Quat baseRot = Identity();
    float baseFov = 50;
    float sensitivity = 1;
    std::string glowKey;  // the spot list the glows were last built from
    int candlesLit = -1;
    std::array<Object*, 2> liquids{};  // the board's tubes: hers, then the player's
    std::array<float, 2> fill{}, shownFill{};
    float peekAt = -10;
    float peekFor = 1.9f;

    static constexpr float Lens = 58.7f;              // seated and walking field of view
    static constexpr Vec3 SeatEye{0, 1.75f, -0.12f};  // the player's eye at the table
    static constexpr float ReadTime = 0.9f, GatherTime = 0.3f, PileTime = 0.3f, SpreadTime = 0.35f;
    static constexpr float ShuffleSeconds = 1.85f;  // the four shuffle phases together
    static constexpr float RestroomFloor = -5.58f;
    static constexpr float RackUp = 3.05f, RackDown = 1.61f;
    static constexpr float LiquidHeight = 0.39f;  // a full board tube
    static constexpr float PeekSeconds = 1.9f;
    // The board's text rows.
    static constexpr std::array<float, 4> RowY{0.092f, 0.013f, -0.084f, -0.158f};
    static constexpr std::array<float, 4> RowHeight{0.024f, 0.07f, 0.05f, 0.042f};
};

}  // namespace zolva
