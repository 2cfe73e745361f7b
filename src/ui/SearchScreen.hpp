#pragma once
// The search screen and the story overlay drawn over every view.

#include <optional>
#include <string>

#include "engine/render/Types.hpp"

namespace zolva {

struct SearchScreenState {
    float savedAt = -10;                  // when the level screen last saved (the autosave notice)
    std::optional<std::string> actShown;  // the spot last shown on the act button
    float actShownAt = 0;
};

}  // namespace zolva
