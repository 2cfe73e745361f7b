#pragma once
// The input state of one frame, filled by the backend before the controller's step. Positions are
// pixels from the top-left corner of the drawable area.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Types.hpp"

namespace zolva {

// Letters and digits are their lower-case ASCII codes ('a', '1'); other keys below.
enum class Key : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Escape = 27,
    Space = 32,
    Left = 256,
    Right,
    Up,
    Down,
    Shift,
    Control,
    Alt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Other
};
constexpr Key KeyOf(char c) {
    return static_cast<Key>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// One GUI event: the frame loop runs a GUI pass for each of these, then one Repaint.
enum class GuiEventType { MouseDown, MouseUp, MouseDrag, Repaint };
struct GuiEvent {
    GuiEventType type = GuiEventType::Repaint;
    Vec2 position{0};  // pixels from the top-left
    int button = 0;    // 0 left, 1 right, 2 middle; touches count as the left button
    bool touch = false;
};

struct Input {
    std::vector<Touch> touches;  // this frame's touches, in id order (empty on desktops)

    Vec2 mousePosition{0};
    bool mouseHeld[3] = {false, false, false};
    bool mouseDown[3] = {false, false, false};  // went down this frame
    bool mouseUp[3] = {false, false, false};    // came up this frame

    std::vector<Key> keysDown;  // key presses this frame, in order (repeats excluded)
    std::vector<Key> keysHeld;

    // Raw axes, each −1..1: "Horizontal" = D/Right − A/Left, "Vertical" = W/Up − S/Down.
    float horizontal = 0, vertical = 0;
    // Mouse motion this frame: pixels × 0.1, x to the right, y upwards ("Mouse X", "Mouse Y").
    float mouseX = 0, mouseY = 0;

    int screenWidth = 0, screenHeight = 0;  // drawable pixels
    Rect safeArea;                          // pixels from the top-left; the whole screen on desktops

    std::vector<GuiEvent> events;  // pointer events of this frame, in order (the repaint not included)
    bool quitRequested = false;    // the window was closed

    bool KeyDown(Key k) const;
    bool KeyHeld(Key k) const;
    // Clears the per-frame parts (presses, releases, motion, events, touch phases that ended).
    void NewFrame();
};

}  // namespace zolva
