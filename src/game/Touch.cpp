#include "game/Touch.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bar/Bar.hpp"
#include "engine/host/Engine.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/SearchFlow.hpp"
#include "overlays/Hands.hpp"
#include "screens/Menus.hpp"
#include "ui/Screens.hpp"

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

float TouchControls::Units() const {
    return game_.engine.CanvasScale();
}

// A backend that reports no safe area has the whole screen safe.
float TouchControls::EdgeLeft() const {
    const Rect& safe = game_.engine.input.safeArea;
    return safe.w > 0 ? safe.x / Units() : 0;
}

float TouchControls::EdgeRight() const {
    const Rect& safe = game_.engine.input.safeArea;
    if (safe.w <= 0) return 0;
    const float width = static_cast<float>(game_.engine.GetBackend().Width());
    return (width - (safe.x + safe.w)) / Units();
}

Vec2 TouchControls::StickHome() const {
    return {EdgeLeft() + 215, 690};
}

Vec2 TouchControls::ActHome() const {
    const float width = static_cast<float>(game_.engine.GetBackend().Width()) / Units();
    return {width - EdgeRight() - 220, 660};
}

bool TouchControls::Roaming() const {
    const Game& g = game_;
    return ((g.screens->Base() == View::Search && !g.flows->Busy()) || g.searchFlow->WalkingIn()) &&
           !g.screens->Modal() && g.searchFlow->SoulShown() == nullptr && g.hands->HelpPage() < 0;
}

void TouchControls::TouchInput() {
    pushed_ = Vec2{0};
    const Input& in = game_.engine.input;
    const float height = static_cast<float>(game_.engine.GetBackend().Height());
    if (in.touches.empty()) {
        if (in.mouseHeld[0] || in.mouseUp[0]) {
            Pointer(MouseFinger, {in.mousePosition.x, height - in.mousePosition.y}, in.mouseDown[0],
                    in.mouseHeld[0]);
        } else {
            moveFinger_ = -1;
            lookFinger_ = -1;
        }
    } else {
        for (const Touch& t : in.touches) {
            const bool held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled;
            Pointer(t.id, {t.position.x, height - t.position.y}, t.phase == TouchPhase::Began, held);
        }
    }
    if (game_.bar) game_.bar->walk.SetStick(pushed_);
}

// What the act button opens (the soul screen's hands, a choice) lies under it: the press that acted
// must not reach the GUI pass too, or its release would answer at once.
void TouchControls::TakePress(int id) {
    const float u = Units();
    const bool touch = id != MouseFinger;
    std::vector<GuiEvent>& events = game_.engine.input.events;
    const auto press = std::find_if(events.begin(), events.end(), [&](const GuiEvent& e) {
        return e.type == GuiEventType::MouseDown && e.button == 0 && e.touch == touch &&
               Length(e.position / u - ActHome()) <= ActReach;
    });
    if (press != events.end()) events.erase(press);
}

void TouchControls::Pointer(int id, Vec2 at, bool down, bool held) {
    const float u = Units();
    const float height = static_cast<float>(game_.engine.GetBackend().Height());
    const Vec2 canvas{at.x / u, (height - at.y) / u};

    if (down && canvas.y > kTopBand) {
        // Once a press has acted (a flow runs, a soul is on show), a second finger landing in the
        // same frame must not act again.
        if (game_.searchFlow->Looking() && !game_.searchFlow->WalkingIn() && Roaming() &&
            Length(canvas - ActHome()) <= ActReach) {
            game_.searchFlow->Interact(game_.searchFlow->Looking());
            TakePress(id);
            return;
        }
        const float width = static_cast<float>(game_.engine.GetBackend().Width()) / u;
        if (canvas.x < kStickZone * width) {
            if (moveFinger_ < 0) {
                moveFinger_ = id;
                moveStart_ = at;
            }
        } else if (lookFinger_ < 0) {
            lookFinger_ = id;
            lookLast_ = at;
        }
    }

    if (id == moveFinger_) {
        if (!held) {
            moveFinger_ = -1;
            if (lookFinger_ == id) lookFinger_ = -1;
            return;
        }
        Vec2 d = (at - moveStart_) / (StickReach * u);
        if (const float length = Length(d); length > 1) d = d / length;
        pushed_ = d;
        if (lookFinger_ != id) return;
    }

    if (id == lookFinger_) {
        if (!held) {
            lookFinger_ = -1;
            return;
        }
        const Vec2 moved = at - lookLast_;
        if (game_.bar) game_.bar->walk.AddLook(Vec2(moved.x, -moved.y) * (kLookGain / height));
        lookLast_ = at;
    }
}

}  // namespace zolva
