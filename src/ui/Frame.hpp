#pragma once
// The GUI frame: the virtual canvas, the widgets and the layers over every view.

#include <map>
#include <string>

#include "engine/gui/Gui.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Gui.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"
#include "engine/text/Text.hpp"
#include "engine/video/Video.hpp"

namespace zolva {

// A label's style; bold is never rendered, so only the italic ones differ from Normal.
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct FrameState {
    float scale = 1;                        // pixels per canvas unit: screen height / 900, set every pass
    float width = 1600;                     // canvas width in units
    float left = 0;                         // where the centred 1600-unit group starts on the canvas
    bool stylesMade = false;                // the styles below are made on the first pass
    TextStyle label;                        // every label: word wrap on, markup off
    TextStyle blank;                        // invisible buttons
    TextStyle speech;                       // `label` with markup on
    std::map<std::string, TexturePtr> art;  // textures by path; a missing one is kept as null
    Vec2 hovered{0, 0};                     // centre of the button that last played its focus sound

    static constexpr Color Pink{1, 0.02f, 0.35f, 1};
    static constexpr Color Cream{1, 0.97f, 0.9f, 1};
    static constexpr Color Ink{0.07f, 0.04f, 0.07f, 1};
    static constexpr Color Grey{0.62f, 0.6f, 0.64f, 1};
    static constexpr Color Green{0.2f, 0.85f, 0.55f, 1};
    static constexpr Color Panel{0.06f, 0.03f, 0.06f, 0.93f};
};

}  // namespace zolva
