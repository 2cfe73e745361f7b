#pragma once
// The GUI frame: the virtual canvas, the widgets and the layers over every view.

#include <map>
#include <string>
#include <vector>

#include "engine/gui/Gui.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Gui.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"
#include "engine/text/Text.hpp"
#include "engine/video/Video.hpp"
#include "engine/video/VideoTexture.hpp"

namespace zolva {

// A label's style; bold is never rendered, so only the italic ones differ from Normal.
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct FrameState {
    float scale = 1;          // pixels per canvas unit: screen height / 900, set every pass
    float width = 1600;       // canvas width in units
    float left = 0;           // where the centred 1600-unit group starts on the canvas
    bool stylesMade = false;  // the styles below are made on the first pass
    TextStyle label;          // every label: word wrap on, markup off
    TextStyle blank;          // invisible buttons
    TextStyle speech;         // `label` with markup on
    Vec2 hovered{0, 0};       // centre of the button that last played its focus sound
    // The texture each video player's picture is copied into, by player. An entry not followed
    // between two repaints goes at the second: players are replaced (a stuck clip loads into a
    // new one), and a kept entry would hold its texture for good and could meet a new player at
    // the same address.
    struct FollowedVideo {
        VideoTexture texture;
        bool followed = false;
    };
    std::map<const IVideoPlayer*, FollowedVideo> videoFrames;

    // Keyboard focus. The focusable controls of the last repaint in drawing order; the focused one is
    // known by its rectangle and group depth, so it stays put when controls come and go around it.
    struct Focusable {
        Rect r;
        int depth = 0;
        bool slider = false;
        bool operator==(const Focusable& o) const { return r == o.r && depth == o.depth; }
    };
    std::vector<Focusable> focusables, lastFocusables;
    bool focusShown = false;  // no focus is drawn until a key moves it
    Focusable focus;
    bool enterKey = false;  // Enter this frame, for the focused control
    bool backKey = false;   // Escape this frame in the title views, for the screen's way back
    float slideKey = 0;     // Left or Right this frame on a focused slider

    // The palette, read from the "palette" resource at start-up (the generators paint with the
    // same table); white until then.
    Color Pink{1}, Cream{1}, Ink{1}, Grey{1}, Green{1}, Panel{1};
};

}  // namespace zolva
