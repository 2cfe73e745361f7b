#pragma once
// The props on and around the table: glasses, the Fam's quad, ghosts, keys, the rabbit, the shelf.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bar/Scene.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"
#include "engine/scene/Object.hpp"

namespace zolva {

class BarLook;
class Engine;

class BarProps {
public:
    using SoundFn = std::function<void(const std::string&)>;

    static constexpr float ReadTime = 0.9f, GatherTime = 0.3f, PileTime = 0.3f, SpreadTime = 0.35f;
    static constexpr float ShuffleSeconds = 1.85f;  // the four shuffle phases together
    static constexpr float RackUp = 3.05f, RackDown = 1.61f;

    // Standees use `look`'s square; `sound` plays the shelf's.
    BarProps(Engine& engine, BarScene& scene, const BarLook& look, const SoundFn& sound)
        : engine(engine), scene(scene), look(look), sound(sound) {}
    BarProps(const BarProps&) = delete;
    BarProps& operator=(const BarProps&) = delete;

    // Takes the key props (hidden until owned) and the shelf among the room's meshes.
    void OnMesh(Object& made, const Placed& entry);
    // The glasses (only with the scene's glass flipbook) and the Fam's quad; once, after the room.
    void Build();
    // Shows or hides the glasses; shown ones start filling again.
    void Glasses(bool visible);
    // Marks glass i as picked or not; ignored when nothing changes.
    void Select(int i, bool on);
    // A one-shot flipbook over glass `glass`, or over the middle of the table when it is below 0.
    void Effect(int glass, const std::string& id);
    void Shuffle();
    // The glasses stay where the shuffle has them.
    void StopShuffle() { shuffle = 0; }
    // The glasses' numbers can still be read during the shuffle.
    bool NumbersShowing() const;
    bool Shuffling() const;
    // Where glass i is on the screen, in pixels from the top-left; none when hidden or behind.
    std::optional<Vec2> GlassOnScreen(int i) const;
    // Replaces the soul pictures at spots by these (spot id, soul id) pairs.
    void Ghosts(const std::vector<std::pair<std::string, std::string>>& list);
    // The texture of a soul's picture and the texture coordinates its first frame covers.
    std::pair<TexturePtr, Rect> SoulArt(const std::string& id) const;
    // Where the shelf should be; lowering it plays its sound.
    void Rack(bool down);
    // Shows the Fam's video picture on her quad, for her standing at `famX`.
    void Vazovav(const TexturePtr& video, bool visible, float famX);
    // Shows exactly the key props whose key is owned.
    void Keys(const std::vector<std::string>& owned);
    // A flat picture `height` high standing at `at`.
    Object& Standee(const std::string& name, const TexturePtr& texture, Vec3 at, float height);
    // Places the toy rabbit at a spot, or removes it.
    void Bunny(const std::optional<std::string>& spot);
    // After-frame steps: the ghosts and the rabbit turned to the camera, the shelf, the liquids and
    // one-shot effects, then the shuffle.
    void TurnGhosts();
    void TurnBunny();
    void MoveRack();
    void StepLiquids();
    void StepShuffle();

    // Null without the scene's glass flipbook.
    const std::array<Object*, 3>& GlassObjects() const { return glasses; }
    const std::array<Anim, 3>& Liquids() const { return liquid; }
    // One-shot effects, dropped when they end.
    const std::vector<Anim>& Bursts() const { return bursts; }
    // Seconds of the glass shuffle left.
    float ShuffleLeft() const { return shuffle; }
    // The soul pictures now shown at spots.
    const std::vector<Object*>& GhostObjects() const { return ghosts; }
    // The toy rabbit standee.
    Object* BunnyObject() const { return bunny; }
    // The quad "vazovav" that shows the Fam's video.
    Object* FamQuad() const { return fam; }
    const MaterialPtr& FamMaterial() const { return famMaterial; }
    const std::map<std::string, Object*>& KeyProps() const { return keyProps; }
    // The chained shelf.
    Object* Shelf() const { return rack; }

private:
    Engine& engine;
    BarScene& scene;
    const BarLook& look;
    const SoundFn& sound;
    std::array<Object*, 3> glasses{};
    std::array<Anim, 3> liquid{};
    std::vector<Anim> bursts;
    float shuffle = 0;
    std::vector<Object*> ghosts;
    Object* bunny = nullptr;
    Object* fam = nullptr;
    MaterialPtr famMaterial;
    std::map<std::string, Object*> keyProps;
    Object* rack = nullptr;
    bool rackDown = false;           // where the shelf should be
    bool dollMissing = false;        // the rabbit's missing picture was reported
    std::set<std::string> reported;  // flipbook and soul ids already reported missing
};

}  // namespace zolva
