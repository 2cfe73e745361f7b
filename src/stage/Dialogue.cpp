#include "game/Game.hpp"

namespace zolva {

int Game::RoundSkipCost(int rounds) {
    return rounds < 10 ? 400 : 800;
}

void Game::ResetOverlay() {
    comic = nullptr;
    comicOver = nullptr;
    popupImage = nullptr;
    endingImage = nullptr;
    comicOn = false;
    blackout = false;
    fade = 0;
    fadeTarget = 0;
    storyVolume = 1;
    growth.reset();
    question.reset();
    line.reset();
    banner.reset();
    popupTitle.reset();
    popupText.reset();
    endingHeading.clear();
    endingName.clear();
    choices.reset();
    pickingGlass = false;
    offeredGlasses.clear();
    glassLabels.clear();
    StopCutscene();
    ResetPresentation();
}

}  // namespace zolva
