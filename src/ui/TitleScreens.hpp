#pragma once
// The boot notice, the title, the settings and the difficulty screens.

#include <string>
#include <vector>

#include "engine/render/Types.hpp"

namespace zolva {

struct TitleState {
    bool credits = false;     // the about box is open
    bool hardPicked = false;  // the difficulty highlighted on the difficulty screen
    int settingsTab = 0;      // 0 game, 1 sound, 2 language
    bool dirty = false;       // a choice row changed the settings; the next repaint applies them
};

}  // namespace zolva
