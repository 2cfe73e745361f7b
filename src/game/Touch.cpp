#include <algorithm>
#include <cmath>
#include <vector>

#include "bar/Bar.hpp"
#include "engine/host/Engine.hpp"
#include "game/Game.hpp"

namespace zolva {

namespace {

// New touches in the top band belong to the pause button and the skip button.
constexpr float kTopBand = 130;
// The stick's zone: the left part of the screen.
constexpr float kStickZone = 0.42f;
// Look drags are scaled as on a 720-line screen, so a swipe turns as far on every screen.
constexpr float kLookGain = 0.6f * 720;

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

float Game::Units() const {
    return engine.CanvasScale();
}

// A backend that reports no safe area has the whole screen safe.
float Game::EdgeLeft() const {
    const Rect& safe = engine.input.safeArea;
    return safe.w > 0 ? safe.x / Units() : 0;
}

float Game::EdgeRight() const {
    const Rect& safe = engine.input.safeArea;
    if (safe.w <= 0) return 0;
    const float width = static_cast<float>(engine.GetBackend().Width());
    return (width - (safe.x + safe.w)) / Units();
}

Vec2 Game::StickHome() const {
    return {EdgeLeft() + 215, 690};
}

Vec2 Game::ActHome() const {
    const float width = static_cast<float>(engine.GetBackend().Width()) / Units();
    return {width - EdgeRight() - 220, 660};
}

bool Game::Roaming() const {
    return ((view == View::Search && !busy) || walkingIn) && !Modal() && soulShown == nullptr && helpPage < 0;
}

void Game::TouchInput() {
    pushed = Vec2{0};
    const Input& in = engine.input;
    const float height = static_cast<float>(engine.GetBackend().Height());
    if (in.touches.empty()) {
        if (in.mouseHeld[0] || in.mouseUp[0]) {
            Pointer(MouseFinger, {in.mousePosition.x, height - in.mousePosition.y}, in.mouseDown[0],
                    in.mouseHeld[0]);
        } else {
            moveFinger = -1;
            lookFinger = -1;
        }
    } else {
        for (const Touch& t : in.touches) {
            const bool held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled;
            Pointer(t.id, {t.position.x, height - t.position.y}, t.phase == TouchPhase::Began, held);
        }
    }
    if (bar) bar->walk.SetStick(pushed);
}

// What the act button opens (the soul screen's hands, a choice) lies under it: the press that acted
// must not reach the GUI pass too, or its release would answer at once.
void Game::TakePress(int id) {
    const float u = Units();
    const bool touch = id != MouseFinger;
    std::vector<GuiEvent>& events = engine.input.events;
    const auto press = std::find_if(events.begin(), events.end(), [&](const GuiEvent& e) {
        return e.type == GuiEventType::MouseDown && e.button == 0 && e.touch == touch &&
               Length(e.position / u - ActHome()) <= ActReach;
    });
    if (press != events.end()) events.erase(press);
}

void Game::Pointer(int id, Vec2 at, bool down, bool held) {
    const float u = Units();
    const float height = static_cast<float>(engine.GetBackend().Height());
    const Vec2 canvas{at.x / u, (height - at.y) / u};

    if (down && canvas.y > kTopBand) {
        // Once a press has acted (a flow runs, a soul is on show), a second finger landing in the
        // same frame must not act again.
        if (looking && !walkingIn && Roaming() && Length(canvas - ActHome()) <= ActReach) {
            Interact(looking);
            TakePress(id);
            return;
        }
        const float width = static_cast<float>(engine.GetBackend().Width()) / u;
        if (canvas.x < kStickZone * width) {
            if (moveFinger < 0) {
                moveFinger = id;
                moveStart = at;
            }
        } else if (lookFinger < 0) {
            lookFinger = id;
            lookLast = at;
        }
    }

    if (id == moveFinger) {
        if (!held) {
            moveFinger = -1;
            if (lookFinger == id) lookFinger = -1;
            return;
        }
        Vec2 d = (at - moveStart) / (StickReach * u);
        if (const float length = Length(d); length > 1) d = d / length;
        pushed = d;
        if (lookFinger != id) return;
    }

    if (id == lookFinger) {
        if (!held) {
            lookFinger = -1;
            return;
        }
        const Vec2 moved = at - lookLast;
        if (bar) bar->walk.AddLook(Vec2(moved.x, -moved.y) * (kLookGain / height));
        lookLast = at;
    }
}

}  // namespace zolva
