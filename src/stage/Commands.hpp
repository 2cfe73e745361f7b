#pragma once
// The fields that script commands write and the screens read.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.hpp"

namespace zolva {

struct CommandState {
    std::optional<std::string> banner;                 // a line across the middle of the screen
    std::optional<std::string> popupTitle, popupText;  // the popup, shown while the title is set
    TexturePtr popupImage;
    std::optional<std::string> question;  // shown above a choice
    std::vector<int> offeredGlasses;      // drink ids offered for a glass choice
    std::map<int, std::string> glassLabels;
    bool pickingGlass = false;
    int lastResult = 0;  // the last choice made, 1-based; a drink id after a glass choice
    TexturePtr endingImage;
    std::string endingName, endingHeading;
    // The growth screen is up; its text labels the retry button, empty for none.
    std::optional<std::string> growth;
    bool famHidden = false;
    bool goMatch = false;    // a battle starts when the running search script ends
    bool searchWin = false;  // the search about to start follows a win
    float previewAt = -10;   // when the board's drink preview started
    float volumeTo = 1;      // target of storyVolume
};

}  // namespace zolva
