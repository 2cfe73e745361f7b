#pragma once
// The first post pass: grading, lights and candles.

#include <string>
#include <utility>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"
#include "engine/scene/Object.hpp"

namespace zolva {

class BarInk;
class BarScene;
class Engine;

class BarLook {
public:
    // The ink pass is added after the grading's and switched with the quality.
    BarLook(Engine& engine, BarScene& scene, BarInk& ink) : engine(engine), scene(scene), ink(ink) {}
    BarLook(const BarLook&) = delete;
    BarLook& operator=(const BarLook&) = delete;

    // Takes a candle place along the table while the room is built.
    void AddSkull(Object& skull) { skulls.push_back(&skull); }
    // The post passes, the light material, the square and the light textures; once, after the room.
    void Build();
    // A 64 x 64 soft spot whose upper half narrows by `top` (1 keeps it round).
    static TexturePtr Radial(float strength, float top);
    // Switches the post passes by the settings' quality (0 low, 1 medium, 2 high).
    void Effects(int level);
    void Grade(int level, float drunkness, bool restroom);
    // A glowing quad at `at` with its own copy of the light material.
    Object& Light(const std::string& name, const TexturePtr& texture, Color colour, Vec3 at, Vec2 size);
    // One glow per listed (spot id, soul waiting) pair; rebuilt only when the list changes.
    void Glows(const std::vector<std::pair<std::string, bool>>& list);
    // Shows `lit` candles along the skulls; rebuilt only when the count changes.
    void Candles(int lit);
    // Turns the glows and candles to the camera and flickers the flames.
    void TurnToCamera();

    // Both post passes draw through it.
    const MaterialPtr& Grading() const { return grade; }
    // The grading pass in the camera's post list; -1 before Build. It draws shader pass 0, pass 2
    // while the image swims or blocks, or pass 3 (grading and ink in one) at the highest quality.
    int LookPass() const { return lookPass; }
    // The last Effects level.
    int Quality() const { return quality; }
    // A vertical unit quad facing -z, for standees and lights; null before Build.
    const MeshPtr& Square() const { return square; }
    // The soft round spot, which the GUI's fireflies use too, and the narrowed flame.
    const TexturePtr& SpotTexture() const { return spotTexture; }
    const TexturePtr& FlameTexture() const { return flameTexture; }
    // Every light copies it.
    const MaterialPtr& GlowMaterial() const { return glowMaterial; }
    const std::vector<Object*>& GlowObjects() const { return glows; }
    // Flames and halos.
    const std::vector<Object*>& CandleObjects() const { return candles; }
    const std::vector<Object*>& Skulls() const { return skulls; }

private:
    // Which shader pass each post pass draws and which run, from the quality and the last grading.
    void ChoosePasses();
    // Destroys the objects and their materials and empties the list.
    static void Clear(std::vector<Object*>& list);

    Engine& engine;
    BarScene& scene;
    BarInk& ink;
    MaterialPtr grade;
    int lookPass = -1;
    int quality = 2;
    bool swimming = false;     // the last Grade asked for the drunken swim or the blocks
    MaterialPtr glowMaterial;  // every light copies it
    MeshPtr square;
    TexturePtr spotTexture, flameTexture;
    std::vector<Object*> glows;
    std::string glowKey;          // the spot list the glows were last built from
    std::vector<Object*> skulls;  // candle places along the table
    std::vector<Object*> candles;
    int candlesLit = -1;
};

}  // namespace zolva
