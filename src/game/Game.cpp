#include "game/Game.hpp"

#include "bar/Bar.hpp"
#include "engine/sys/Log.hpp"
#include "game/Autoplay.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "game/SearchFlow.hpp"
#include "game/Touch.hpp"
#include "game/Tours.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Fam.hpp"
#include "presentation/Present.hpp"
#include "presentation/TurnShow.hpp"
#include "stage/Dialogue.hpp"
#include "stage/Vocabulary.hpp"
#include "trophies/Trophies.hpp"
#include "ui/SearchScreen.hpp"
#include "ui/Story.hpp"
#include "ui/TableScreen.hpp"

namespace zolva {

CoreState::CoreState(Engine& e) : engine(e) {}
CoreState::~CoreState() = default;

Game::Game(Engine& e)
    : CoreState(e),
      touch(std::make_unique<TouchControls>(*this)),
      hands(std::make_unique<PlayerHands>(*this)),
      turnShow(std::make_unique<TurnShow>(*this)),
      fam(std::make_unique<Fam>(*this)),
      media(std::make_unique<Media>(*this)),
      matchFlow(std::make_unique<MatchFlow>(*this)),
      saves(std::make_unique<Saves>(*this)),
      searchFlow(std::make_unique<SearchFlow>(*this)),
      searchScreen(std::make_unique<SearchScreen>(*this)),
      storyOverlay(std::make_unique<StoryOverlay>(*this)),
      tableScreen(std::make_unique<TableScreen>(*this)),
      trophies(std::make_unique<Trophies>(*this)),
      dialogue(std::make_unique<Dialogue>(*this)),
      presentation(std::make_unique<Presentation>(*this)),
      languages(std::make_unique<Languages>(*this)),
      tours(std::make_unique<Tours>(*this)),
      autoplay(std::make_unique<Autoplay>(*this)) {
    RegisterStage(stage);
}

Game::~Game() = default;

bool Game::Condition(const Node& n) {
    if (!run || !data) return false;
    ConditionFn test = stage.FindCondition(ConditionName(n.t));
    return test && test(*this, n);
}

Seq Game::Do(const Node& n) {
    if (barking) return Chat(n);
    if (CommandFn command = stage.FindCommand(n.t)) return command(*this, n);
    return Present(n);
}

void Game::Save() {
    saves->Save();
}

int Game::Roll(int max) {
    return shared.Below(max);
}

}  // namespace zolva
