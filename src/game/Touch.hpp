#pragma once
// Touch and pointer input: walking and looking with fingers or the mouse.

#include "engine/render/Types.hpp"

namespace zolva {

struct TouchState {
    static constexpr float StickReach = 108;  // canvas units from its start that push the stick fully
    static constexpr float ActReach = 125;    // radius of the act button in canvas units
    static constexpr int MouseFinger = 99;    // the finger id of the mouse

    int moveFinger = -1;  // the finger holding the stick, -1 for none
    int lookFinger = -1;  // the finger dragging the view, -1 for none
    // Screen pixels from the bottom left.
    Vec2 moveStart{0};
    Vec2 lookLast{0};
    Vec2 pushed{0};  // the stick's deflection this frame, length at most 1
};

}  // namespace zolva
