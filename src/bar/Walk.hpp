#pragma once
// The camera, walking and looking.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bar/Scene.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/render/Types.hpp"

namespace zolva {

class BarBoard;
class Engine;

// Angles in degrees, distances in metres, times in seconds of the engine clock.
class BarWalk {
public:
    using SoundFn = std::function<void(const std::string&)>;

    static constexpr float Lens = 58.7f;  // seated and walking field of view
    static constexpr float RestroomFloor = -5.58f;

    // `board` pulls the camera during a peek; `sound` plays the footsteps.
    BarWalk(Engine& engine, BarScene& scene, const BarBoard& board, const SoundFn& sound)
        : engine(engine), scene(scene), board(board), sound(sound) {}
    BarWalk(const BarWalk&) = delete;
    BarWalk& operator=(const BarWalk&) = delete;

    // The walker and its body in the room's colliders, still until a search starts.
    void Build();
    // The after-frame step: look and move the body unless frozen, then place the camera.
    void AfterTick();
    // Sit at the table, or lean in towards it; both leave walking.
    void Seat();
    void Focus();
    // Leaves walking and looks closely at `point`, backing off from what stands in front of it.
    void FocusOn(Vec3 point);
    // Starts walking, at the search's starting place when `restart`.
    void Walk(bool restart);
    // Teleports the body to the named warp; an unknown tag does nothing.
    void Warp(const std::string& tag);
    // Puts the body at a position given in the authoring frame; facing is kept.
    void Place(std::span<const float> ue);
    // Sets the facing from authoring-frame pitch and yaw.
    void Turn(float uePitch, float ueYaw);
    // Sets the walking facing as it is kept: yaw, and pitch positive down.
    void Face(float yaw, float pitch);
    // Eases the camera to an authoring-frame offset (forward, right, up[, nod]) over `seconds`.
    void Offset(std::span<const float> v, float seconds);
    // Overrides the field of view by the horizontal angle of a 16:9 picture; 0 or less restores it.
    void Fov(float horizontal);
    void Shake(float seconds);
    // Drops sway, nods, offsets, the field-of-view override and shaking.
    void ResetCamera();
    // Progress of the current offset ease, smoothed, 0 to 1.
    float Eased() const;
    // The camera-local offset the current ease starts from.
    Vec3 OffsetFrom() const { return offsetFrom; }
    // Places the camera from its base pose or the body, then offsets, shake, peek and sway.
    void Pose();
    // Moves the fixed (not walking) camera position.
    void PlaceCamera(Vec3 position) { basePos = position; }
    Vec3 Eye() const;
    Vec3 Feet() const;
    // The spot among `ids` (or "Vazovav") in reach and best in view, if any.
    std::optional<std::string> Looking(const std::vector<std::string>& ids) const;
    bool Walking() const { return walking; }

    // Walking and looking input is ignored while frozen; the controller sets it each frame.
    void Freeze(bool on) { frozen = on; }
    bool Frozen() const { return frozen; }
    // The on-screen stick this frame.
    void SetStick(Vec2 v) { move = v; }
    Vec2 Stick() const { return move; }
    // Look movement since the last walking step; a unit turns 0.3 degrees.
    void SetLook(Vec2 v) { look = v; }
    void AddLook(Vec2 v) { look = look + v; }
    Vec2 LookInput() const { return look; }
    // The strength of the drunken sway.
    void SetDrunk(float strength) { drunk = strength; }
    float Drunk() const { return drunk; }
    // Where the Fam stands at her table.
    void SetFamAt(float x) { famX = x; }
    float FamAt() const { return famX; }
    void SetSensitivity(float s) { sensitivity = s; }
    float Sensitivity() const { return sensitivity; }
    void SetInvert(bool on) { invert = on; }
    bool Inverted() const { return invert; }
    float Yaw() const { return yaw; }
    float Pitch() const { return pitch; }
    // Walking phase in radians: one footstep per half turn.
    float Bob() const { return bob; }
    // Seconds of shaking left.
    float Shaking() const { return shake; }
    const CharacterBody* Body() const { return body.get(); }
    // Follows the body, for whoever looks for it in the scene.
    Object* Walker() const { return walker; }

private:
    // The walking part of the after-frame step: look, then move the body and play its footsteps.
    void WalkStep();

    Engine& engine;
    BarScene& scene;
    const BarBoard& board;
    const SoundFn& sound;
    std::unique_ptr<CharacterBody> body;
    Object* walker = nullptr;
    bool walking = false;  // the camera rides on the body
    bool frozen = false;
    float yaw = 0;
    float pitch = 0;  // positive looks down, within [-55, 60]
    float bob = 0;
    Vec2 move{0};
    Vec2 look{0};
    bool invert = false;
    float sensitivity = 1;
    Vec3 basePos{0};  // the camera's fixed pose when not walking
    Quat baseRot = Identity();
    float baseFov = 50;
    float fov = 0;                    // overrides baseFov when above 0
    Vec3 offsetFrom{0}, offsetTo{0};  // the eased camera-local offset
    float nodFrom = 0, nodTo = 0;     // the eased extra pitch
    float offsetAt = -10, offsetTime = 0;
    float shake = 0;
    float drunk = 0;
    float famX = 0;
};

}  // namespace zolva
