#pragma once
// A player's hands on the whole program over the shipped room: each frame it turns and walks the
// player towards a target by input events only (a finger on the floating stick and one dragging
// the view, the mouse's left button on the stick and its right button looking, or the keyboard
// with mouse look), reading where the player stands and faces but never placing anyone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "WholeGame.hpp"
#include "engine/audio/HeadlessAudio.hpp"
#include "game/SearchFlow.hpp"
#include "game/Touch.hpp"

namespace zolva::test {

class ShippedRoom : public OwnDataDir {
protected:
    ShippedRoom() : OwnDataDir("zolva-walk") {}
};

// How often the effects source played that sound.
inline int Played(Program& p, const std::string& sound) {
    int n = 0;
    for (const AudioRecord& r : static_cast<HeadlessAudio&>(p.engine.Audio()).Records())
        if (r.kind == AudioRecord::Kind::Once && r.clip == "snd/" + sound) ++n;
    return n;
}

enum class Hands { Touch, Mouse, Keys };

inline const char* HandsName(Hands h) {
    return h == Hands::Touch ? "touch" : h == Hands::Mouse ? "mouse" : "keys";
}

inline float WrapDegrees(float d) {
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

class RoomWalker {
public:
    explicit RoomWalker(Program& program) : p(program) {}

    Hands hands = Hands::Touch;

    // The turn, in degrees, that faces `at` from where the player stands.
    float TurnTo(Vec3 at) const {
        const Vec3 feet = p.game.bar->Feet();
        return WrapDegrees(glm::degrees(std::atan2(at.x - feet.x, at.z - feet.z)) - p.game.bar->walk.Yaw());
    }
    float DistanceTo(Vec3 at) const {
        const Vec3 feet = p.game.bar->Feet();
        return std::hypot(at.x - feet.x, at.z - feet.z);
    }

    // One frame of input: turn the view by about `degrees` and push forward by `push` (0 to 1).
    void Step(float degrees, float push) {
        HeadlessBackend& s = p.Screen();
        const float u = p.engine.CanvasScale();
        const float sensitivity = std::max(0.01f, p.game.bar->walk.Sensitivity());
        const float lookUnits = degrees / (0.3f * sensitivity);
        const Vec2 stickDown = kStickDown * u;
        const Vec2 stickAt = stickDown + Vec2(0, -push * TouchControls::StickReach * u);
        switch (hands) {
            case Hands::Touch: {
                if (!stickHeld) {
                    Finger(1, TouchPhase::Began, stickDown);
                    stickHeld = true;
                } else {
                    Finger(1, TouchPhase::Moved, stickAt);
                }
                // A drag of one pixel turns 0.6 x 720 / height look units.
                const float dx = lookUnits * static_cast<float>(s.Height()) / (0.6f * 720);
                if (!lookHeld) {
                    lookAt = kLookDown * u;
                    Finger(2, TouchPhase::Began, lookAt);
                    lookHeld = true;
                } else if (lookAt.x + dx < kLookSpan.x * u || lookAt.x + dx > kLookSpan.y * u) {
                    Finger(2, TouchPhase::Ended, lookAt);  // the edge: lift, to put it down again
                    lookHeld = false;
                } else {
                    lookAt.x += dx;
                    Finger(2, TouchPhase::Moved, lookAt);
                }
                break;
            }
            case Hands::Mouse:
            case Hands::Keys: {
                if (hands == Hands::Mouse) {
                    s.pending.mousePosition = stickHeld ? stickAt : stickDown;
                    if (!stickHeld) {
                        Button(0, true);
                        stickHeld = true;
                    }
                } else if (push > 0) {
                    s.pending.keysHeld = {KeyOf('w')};
                    s.pending.vertical = 1;
                }
                if (!lookHeld) {
                    Button(1, true);
                    lookHeld = true;
                }
                // "Mouse X" is a tenth of the pixels moved; the bar turns 6 look units per unit.
                s.pending.mouseX = lookUnits / 6;
                s.pending.events.push_back(
                    {GuiEventType::MouseDrag, s.pending.mousePosition, hands == Hands::Mouse ? 0 : 1, false});
                break;
            }
        }
        p.Frames(1);
    }

    // Lifts every finger and button held, in a frame of its own.
    void LetGo() {
        if (hands == Hands::Touch) {
            if (stickHeld) Finger(1, TouchPhase::Ended, kStickDown * p.engine.CanvasScale());
            if (lookHeld) Finger(2, TouchPhase::Ended, lookAt);
        } else {
            if (stickHeld) Button(0, false);
            if (lookHeld) Button(1, false);
        }
        stickHeld = lookHeld = false;
        p.Frames(1);
    }

    // Walks to within `within` of `to` on the floor, turning first and then walking while it
    // faces it. Fails, naming where the player got stuck, when it makes no headway.
    bool WalkTo(Vec3 to, float within, int limit = 1500) {
        float best = DistanceTo(to);
        int since = 0;
        for (int i = 0; i < limit; ++i) {
            const float d = DistanceTo(to);
            if (d <= within) return true;
            if (d < best - 0.05f) {
                best = d;
                since = 0;
            } else if (++since > 120) {
                break;
            }
            const float turn = TurnTo(to);
            const float push = std::abs(turn) < 12 ? std::min(1.0f, d / 0.4f + 0.2f) : 0;
            Step(std::clamp(turn, -kTurnPerFrame, kTurnPerFrame), push);
        }
        const Vec3 feet = p.game.bar->Feet();
        ADD_FAILURE() << "walking by " << HandsName(hands) << " to (" << to.x << ", " << to.z
                      << ") stopped at (" << feet.x << ", " << feet.y << ", " << feet.z << "), yaw "
                      << p.game.bar->walk.Yaw();
        return false;
    }

    // Turns on the spot until the bar reports `id` in view and the player faces `at`.
    bool Face(Vec3 at, const std::string& id, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            const float turn = TurnTo(at);
            if (std::abs(turn) < 2 && p.game.searchFlow->Looking() == id) return true;
            Step(std::clamp(turn, -kTurnPerFrame, kTurnPerFrame), 0);
        }
        ADD_FAILURE() << "facing " << id << ": in view " << p.game.searchFlow->Looking().value_or("nothing")
                      << ", turn left " << TurnTo(at);
        return false;
    }

    // The act button pressed by a finger or the mouse, or the E key, for one frame, then let go.
    void Act(Hands by) {
        HeadlessBackend& s = p.Screen();
        const Vec2 at = p.game.touch->ActHome() * p.engine.CanvasScale();
        if (by == Hands::Touch) {
            Finger(3, TouchPhase::Began, at);
            p.Frames(1);
            Finger(3, TouchPhase::Ended, at);
        } else if (by == Hands::Mouse) {
            s.pending.mousePosition = at;
            Button(0, true);
            p.Frames(1);
            s.pending.mousePosition = at;
            Button(0, false);
        } else {
            s.pending.keysDown = {KeyOf('e')};
        }
        p.Frames(1);
    }

private:
    // The stick's finger lands low on the left, the look finger right of the middle; a look drag
    // that would leave its span starts over.
    static constexpr Vec2 kStickDown{300, 650};
    static constexpr Vec2 kLookDown{1150, 450};
    static constexpr Vec2 kLookSpan{950, 1350};
    static constexpr float kTurnPerFrame = 6;

    // A touch and the pointer event the window sends with it.
    void Finger(int id, TouchPhase phase, Vec2 at) {
        HeadlessBackend& s = p.Screen();
        s.pending.touches.push_back({id, phase, at});
        const GuiEventType type = phase == TouchPhase::Began   ? GuiEventType::MouseDown
                                  : phase == TouchPhase::Moved ? GuiEventType::MouseDrag
                                                               : GuiEventType::MouseUp;
        s.pending.events.push_back({type, at, 0, true});
    }
    void Button(int b, bool down) {
        HeadlessBackend& s = p.Screen();
        (down ? s.pending.mouseDown : s.pending.mouseUp)[b] = true;
        s.pending.events.push_back(
            {down ? GuiEventType::MouseDown : GuiEventType::MouseUp, s.pending.mousePosition, b, false});
    }

    Program& p;
    bool stickHeld = false, lookHeld = false;
    Vec2 lookAt{0};
};

}  // namespace zolva::test
