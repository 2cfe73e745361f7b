#pragma once
// Touch and pointer input: walking and looking with fingers or the mouse.

#include "engine/render/Types.hpp"

namespace zolva {

class Game;

// The on-screen stick and the look drag; hands the stick's push and the drag to the bar.
class TouchControls {
public:
    explicit TouchControls(Game& game) : game_(game) {}

    static constexpr float StickReach = 108;  // canvas units from its start that push the stick fully
    static constexpr float ActReach = 125;    // radius of the act button in canvas units
    static constexpr int MouseFinger = 99;    // the finger id of the mouse

    // Pixels per canvas unit (the screen is 900 units high).
    float Units() const;
    // The safe area's left and right insets in canvas units.
    float EdgeLeft() const;
    float EdgeRight() const;
    // Where the stick rests and the act button's centre, in canvas units from the top left.
    Vec2 StickHome() const;
    Vec2 ActHome() const;
    // The player may walk and look.
    bool Roaming() const;
    // The pointers of this frame to the bar's move and look and to the act button.
    void TouchInput();
    // One pointer's state this frame; `at` in screen pixels from the bottom left.
    void Pointer(int id, Vec2 at, bool down, bool held);
    // Keeps this frame's press on the act button by that pointer from the GUI pass.
    void TakePress(int id);
    // Lets go of the stick and the look drag.
    void Release() { moveFinger_ = lookFinger_ = -1; }
    // The stick is held by `finger`, which went down at `start` (screen pixels from the bottom left).
    void Hold(int finger, Vec2 start) {
        moveFinger_ = finger;
        moveStart_ = start;
    }

    // The finger holding the stick and the one dragging the view, -1 for none.
    int MoveFinger() const { return moveFinger_; }
    int LookFinger() const { return lookFinger_; }
    Vec2 MoveStart() const { return moveStart_; }
    // The stick's deflection this frame, length at most 1.
    Vec2 Pushed() const { return pushed_; }

private:
    Game& game_;
    int moveFinger_ = -1;
    int lookFinger_ = -1;
    // Screen pixels from the bottom left.
    Vec2 moveStart_{0};
    Vec2 lookLast_{0};
    Vec2 pushed_{0};
};

}  // namespace zolva
