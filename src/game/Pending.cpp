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

// Controller.
// Stand-in until its unit is built: stops chatter, sets busy and starts the flow.
void Game::Flow(Seq) {}
// Stand-in until its unit is built: runs chatter over the scripts when no flow runs.
void Game::Chatter(std::vector<std::string>) {}

// Match flow.
// Stand-in until its unit is built: the opening movie, then the title.
Seq Game::IntroFlow() {
    return {};
}

// Menus.
// Stand-in until its unit is built: a menu, question, tutorial or result screen is open.
bool Game::Modal() const {
    return false;
}
// Stand-in until its unit is built: draws whatever menu or modal screen is open.
void Game::DrawModals() {}

// Overlays: hands.
// Stand-in until its unit is built: reads the "hands" resource.
void Game::LoadHands() {}
// Stand-in until its unit is built: the help page with its hands and page buttons.
void Game::HelpPanel() {}

// Presentation: the Fam.
// Stand-in until its unit is built: the Fam's players, mouth and first clip.
void Game::SetupPresentation() {}

// Screens: search and story overlay.
// Stand-in until its unit is built: the aiming dot, the coins and the soul screen.
void Game::DrawSearch() {}
// Stand-in until its unit is built: the walking stick and the act button while roaming.
void Game::DrawControls() {}
// Stand-in until its unit is built: comics, cutscenes, effects, endings, the line and choices.
void Game::DrawStory(float) {}
// Stand-in until its unit is built: the autosave notice.
void Game::DrawNotices(float) {}

// Screens: table.
// Stand-in until its unit is built: shelf, glasses, hand, status and house rules.
void Game::DrawTable() {}

// Screens: title.
// Stand-in until its unit is built: logo, version, the title buttons and the about box.
void Game::DrawTitle() {}
// Stand-in until its unit is built: the settings tabs and rows.
void Game::DrawSettings() {}
// Stand-in until its unit is built: the two difficulty panels with start and back.
void Game::DrawDifficulty() {}

// Tours.
// Stand-in until its unit is built: the screenshot tour.
Seq Game::Shots(std::string) {
    return {};
}
// Stand-in until its unit is built: the script tour.
Seq Game::Tour(std::string, std::vector<std::string>) {
    return {};
}

// Trophies.
// Stand-in until its unit is built: the trophy toast, one at a time.
void Game::DrawTrophy(float) {}

}  // namespace zolva
