// Stand-ins for the entry points whose units are not built yet, so that the start-up and the frame
// step call every step in its final order. Each unit's issue replaces its lines here with the real
// definition in the unit's own source.
#include "bar/Bar.hpp"
#include "game/Game.hpp"

namespace zolva {

// Bar: scene construction.
// Stand-in until its unit is built: builds the room from the "scene" resource.
void Bar::Build() {}

// Bar: grading.
// Stand-in until its unit is built: the screen effects that follow the quality level.
void Bar::Effects(int) {}

// Bar: walking.
// Stand-in until its unit is built: flipbooks, props, walking, then the camera.
void Bar::AfterTick() {}

// Presentation: the Fam.
// Stand-in until its unit is built: the Fam's players, mouth and first clip.
void Game::SetupPresentation() {}

// Tours.
// Stand-in until its unit is built: the screenshot tour.
Seq Game::Shots(std::string) {
    return {};
}
// Stand-in until its unit is built: the script tour.
Seq Game::Tour(std::string, std::vector<std::string>) {
    return {};
}

}  // namespace zolva
