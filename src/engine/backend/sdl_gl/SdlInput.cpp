/*
 * Turns SDL's keyboard, mouse and touch input into the engine's Input. TranslateEvent is fed one
 * event at a time and adds to what the frame has gathered, while ApplyKeyboard rebuilds the held
 * keys and the axes from a snapshot of the whole keyboard. Both name keys through MapKey. Mouse
 * and touch end up in the same list of GUI events, in drawable pixels, with a flag that tells them
 * apart.
 */
#include "engine/backend/sdl_gl/SdlInput.hpp"

#include <algorithm>

namespace zolva {

Key MapKey(SDL_Keycode k) {
    // Works because Key gives letters and digits their ASCII values: SDLK_c is 2 past SDLK_a and
    // becomes 'c'.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>('a' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>('0' + (k - SDLK_0));
    switch (k) {
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;  // a phone's back button
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::Alt;
        default:
            break;
    }
    // SDL numbers F1 to F12 in a row and Key must do the same: F5 becomes Key::F1 + 4.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(int(Key::F1) + (k - SDLK_F1));
    return Key::Other;
}

void TranslateEvent(const SDL_Event& e, Input& in, const SdlPointerScale& scale) {
    switch (e.type) {
        case SDL_QUIT:
            in.quitRequested = true;
            break;
        case SDL_KEYDOWN:
            // The system's auto-repeat is left out, so a key held down counts as one press.
            if (!e.key.repeat) in.keysDown.push_back(MapKey(e.key.keysym.sym));
            break;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events. The finger cases below handle those
            // already, so taking both would double every tap.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            in.mousePosition = Vec2(float(e.motion.x) * scale.x, float(e.motion.y) * scale.y);
            in.mouseX += float(e.motion.xrel) * 0.1f;
            // SDL's y grows downwards, so the sign is turned: moving the mouse up raises mouseY.
            // mousePosition keeps SDL's direction.
            in.mouseY -= float(e.motion.yrel) * 0.1f;
            // One drag event per motion, even with several buttons held: left wins over right, and
            // right over middle.
            if (e.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK))
                in.events.push_back({GuiEventType::MouseDrag, in.mousePosition,
                                     e.motion.state & SDL_BUTTON_LMASK   ? 0
                                     : e.motion.state & SDL_BUTTON_RMASK ? 1
                                                                         : 2,
                                     false});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            // Extra buttons, such as those on the side of a mouse, have no slot in the arrays and
            // are ignored.
            if (b < 0) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            in.mousePosition = Vec2(float(e.button.x) * scale.x, float(e.button.y) * scale.y);
            (down ? in.mouseDown : in.mouseUp)[b] = true;
            // Held follows the latest event, while the down and up flags are only ever set here. A
            // quick click inside one frame therefore leaves both flags true and held false.
            in.mouseHeld[b] = down;
            in.events.push_back(
                {down ? GuiEventType::MouseDown : GuiEventType::MouseUp, in.mousePosition, b, false});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL's finger id has 64 bits; the mask keeps the low 31, so the id is never negative.
            int id = int(e.tfinger.fingerId & 0x7fffffff);
            // Finger positions run from 0 to 1 across the window: 0.5 on a drawable 1920 wide is
            // pixel 960.
            Vec2 at(e.tfinger.x * scale.width, e.tfinger.y * scale.height);
            auto it = std::find_if(in.touches.begin(), in.touches.end(),
                                   [&](const Touch& t) { return t.id == id; });
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            // A finger not yet listed is added with whatever phase it arrives in, even a move or a
            // lift.
            if (it == in.touches.end()) {
                in.touches.push_back({id, phase, at});
            } else {
                // A touch that began this frame stays "began" until the frame has seen it.
                if (!(it->phase == TouchPhase::Began && phase == TouchPhase::Moved)) it->phase = phase;
                it->position = at;
            }
            GuiEventType type = e.type == SDL_FINGERDOWN ? GuiEventType::MouseDown
                                : e.type == SDL_FINGERUP ? GuiEventType::MouseUp
                                                         : GuiEventType::MouseDrag;
            in.events.push_back({type, at, 0, true});
            break;
        }
        default:
            break;
    }
    // Ordered by id, so the list does not depend on which finger reported first.
    std::sort(in.touches.begin(), in.touches.end(),
              [](const Touch& a, const Touch& b) { return a.id < b.id; });
}

void ApplyKeyboard(const Uint8* keys, int n, Input& in) {
    in.keysHeld.clear();
    // A key can be listed twice, as Shift is when both Shift keys are held.
    for (int sc = 0; sc < n; ++sc)
        if (keys[sc]) in.keysHeld.push_back(MapKey(SDL_GetKeyFromScancode(SDL_Scancode(sc))));
    // Checks the index against n before reading. Two keys for one direction count once and
    // opposite ones cancel: D with Right gives 1, D with A gives 0.
    auto held = [&](SDL_Scancode a, SDL_Scancode b) { return (a < n && keys[a]) || (b < n && keys[b]); };
    in.horizontal =
        float(held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT)) - float(held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT));
    in.vertical =
        float(held(SDL_SCANCODE_W, SDL_SCANCODE_UP)) - float(held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN));
}

}  // namespace zolva
