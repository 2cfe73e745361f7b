/*
 * Answers key queries by searching the frame's key lists and resets the per-frame state.
 */
#include "engine/input/Input.hpp"

#include <algorithm>

namespace zolva {

bool Input::KeyDown(Key k) const {
    return std::find(keysDown.begin(), keysDown.end(), k) != keysDown.end();
}

bool Input::KeyHeld(Key k) const {
    return std::find(keysHeld.begin(), keysHeld.end(), k) != keysHeld.end();
}

void Input::NewFrame() {
    for (int b = 0; b < 3; ++b) mouseDown[b] = mouseUp[b] = false;
    keysDown.clear();
    events.clear();
    mouseX = mouseY = 0;
    // A touch that ended stays visible for that whole frame and is dropped here; the others count
    // as still until reported otherwise.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (auto& t : touches) t.phase = TouchPhase::Stationary;
}

}  // namespace zolva
