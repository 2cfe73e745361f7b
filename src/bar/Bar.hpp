#pragma once
// The 3D bar: a small owner of its units (src/bar, src/look, src/ink), each of which keeps its own
// state and offers methods. The bar builds them in order, steps them after every frame and keeps
// the names the controller calls; the controller owns the bar, and the bar never calls it.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bar/Props.hpp"
#include "bar/Scene.hpp"
#include "bar/Walk.hpp"
#include "ink/Ink.hpp"
#include "look/Board.hpp"
#include "look/Look.hpp"

namespace zolva {

class Engine;

class Bar {
public:
    using SoundFn = std::function<void(const std::string&)>;

    // The bar's objects live in `engine`'s scene, which must outlive it.
    explicit Bar(Engine& engine);
    Bar(const Bar&) = delete;
    Bar& operator=(const Bar&) = delete;

    Engine& engine;

private:
    SoundFn sound;  // before the units that play through it

public:
    // The units, in the order they are made: each only calls those above it.
    BarScene scene;  // the room, its caches and colliders
    BarInk ink;      // the second post pass
    BarLook look;    // the grading, lights and candles
    BarBoard board;  // the score board and the peek at it
    BarWalk walk;    // the camera, walking and looking
    BarProps props;  // glasses, effects, ghosts, keys, the rabbit, the shelf, the Fam's quad

    // Plays a named sound (footsteps, the shelf); nothing plays until one is given.
    void OnSound(SoundFn play) { sound = std::move(play); }
    // Builds the room from the "scene" resource and everything on it; once, after the main camera
    // exists.
    void Build();
    // The after-frame step: flipbooks, ghosts, lights and board, glasses, walking, then the camera.
    void AfterTick();

    // The camera and walking.
    void Seat() { walk.Seat(); }
    void Focus() { walk.Focus(); }
    void FocusOn(Vec3 point) { walk.FocusOn(point); }
    void Walk(bool restart) { walk.Walk(restart); }
    void Warp(const std::string& tag) { walk.Warp(tag); }
    void Place(std::span<const float> ue) { walk.Place(ue); }
    void Turn(float uePitch, float ueYaw) { walk.Turn(uePitch, ueYaw); }
    void Offset(std::span<const float> v, float seconds) { walk.Offset(v, seconds); }
    void Fov(float horizontal) { walk.Fov(horizontal); }
    void Shake(float seconds) { walk.Shake(seconds); }
    void ResetCamera() { walk.ResetCamera(); }
    Vec3 Eye() const { return walk.Eye(); }
    Vec3 Feet() const { return walk.Feet(); }
    bool Walking() const { return walk.Walking(); }
    std::optional<Vec3> SpotPosition(const std::string& id) const { return scene.SpotPosition(id); }
    std::optional<std::string> Looking(const std::vector<std::string>& ids) const {
        return walk.Looking(ids);
    }

    // The props.
    void Glasses(bool visible) { props.Glasses(visible); }
    void Select(int i, bool on) { props.Select(i, on); }
    void Effect(int glass, const std::string& id) { props.Effect(glass, id); }
    void Shuffle() { props.Shuffle(); }
    bool NumbersShowing() const { return props.NumbersShowing(); }
    bool Shuffling() const { return props.Shuffling(); }
    std::optional<Vec2> GlassOnScreen(int i) const { return props.GlassOnScreen(i); }
    void Ghosts(const std::vector<std::pair<std::string, std::string>>& list) { props.Ghosts(list); }
    std::pair<TexturePtr, Rect> SoulArt(const std::string& id) const { return props.SoulArt(id); }
    void Rack(bool down) { props.Rack(down); }
    // The Fam's video on her quad, where the walking unit has her stand.
    void Vazovav(const TexturePtr& video, bool visible) { props.Vazovav(video, visible, walk.FamAt()); }
    void Keys(const std::vector<std::string>& owned) { props.Keys(owned); }
    void Bunny(const std::optional<std::string>& spot) { props.Bunny(spot); }

    // The look and the board.
    void Effects(int level) { look.Effects(level); }
    void Grade(int level, float drunkness, bool restroom) { look.Grade(level, drunkness, restroom); }
    void Glows(const std::vector<std::pair<std::string, bool>>& list) { look.Glows(list); }
    void Candles(int lit) { look.Candles(lit); }
    void Board(float hers, float yours, int gauge, float tilt) { board.Levels(hers, yours, gauge, tilt); }
    void Score(const FontPtr& font, const std::array<std::string, 8>& text, bool gains) {
        board.Score(font, text, gains);
    }
    void NoScore() { board.NoScore(); }
    void Peek(float seconds) { board.Peek(seconds); }
};

}  // namespace zolva
