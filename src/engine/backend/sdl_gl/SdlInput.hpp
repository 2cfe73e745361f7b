#pragma once
// SDL events to the engine's Input, apart from the window: testable without a window.

#include <SDL.h>

#include "engine/input/Input.hpp"

namespace zolva {

struct SdlPointerScale {
    float x = 1, y = 1;           // drawable pixels per window coordinate (high-DPI screens)
    float width = 1, height = 1;  // drawable size, for touches given in 0..1
};

Key MapKey(SDL_Keycode k);
// Adds one event's effect to `in`: keys, mouse, touches, the GUI events and a quit request.
void TranslateEvent(const SDL_Event& e, Input& in, const SdlPointerScale& scale);
// Held keys and the two keyboard axes from SDL's keyboard state (`n` scancodes).
void ApplyKeyboard(const Uint8* keys, int n, Input& in);

}  // namespace zolva
