/*
 * Builds the controller with its units and routes what the scripts ask for. Each unit gets a
 * reference to the controller and reaches the others through it, so they share the run, the match
 * and the settings without owning them. Script conditions and commands are looked up by name in
 * the stage table, which is filled once the units exist.
 */
#include "game/Game.hpp"

#include "bar/Bar.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "game/Autoplay.hpp"
#include "game/Boot.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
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
#include "screens/Collection.hpp"
#include "screens/Menus.hpp"
#include "screens/Notes.hpp"
#include "stage/Dialogue.hpp"
#include "stage/Vocabulary.hpp"
#include "trophies/Trophies.hpp"
#include "ui/Frame.hpp"
#include "ui/Screens.hpp"
#include "ui/SearchScreen.hpp"
#include "ui/Story.hpp"
#include "ui/TableScreen.hpp"
#include "ui/TitleScreens.hpp"

namespace zolva {

// Members are made in the order the class declares them, not the order of this list. A unit's
// constructor may keep the reference but must not use units declared after it, nor the stage
// table, which is declared last.
Game::Game(Engine& e)
    : engine(e),
      ui(std::make_unique<Widgets>(e.gui, e.text, e.content, e.input)),
      frame(std::make_unique<GuiFrame>(*this)),
      screens(std::make_unique<ScreenStack>(*this)),
      startup(std::make_unique<Startup>(*this)),
      flows(std::make_unique<Flows>(*this)),
      frameStep(std::make_unique<FrameStep>(*this)),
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
      menus(std::make_unique<Menus>(*this)),
      collection(std::make_unique<Collection>(*this)),
      notes(std::make_unique<Notes>(*this)),
      titleScreens(std::make_unique<TitleScreens>(*this)),
      tours(std::make_unique<Tours>(*this)),
      autoplay(std::make_unique<Autoplay>(*this)) {
    ui->SetSound([this](const std::string& name) { media->Sound(name); });
    RegisterStage(stage);
}

// Defined here because unique_ptr needs the complete types to delete them. Members go in reverse
// order, so the units are destroyed before the bar, the match and the run.
Game::~Game() = default;

// Without a run or rules, and for a name nobody registered, the answer is false, so a script
// cannot tell an unknown condition from one that failed.
bool Game::Condition(const Node& n) {
    if (!run || !data) return false;
    ConditionFn test = stage.FindCondition(ConditionName(n.t));
    return test && test(*this, n);
}

// Chatter is tested first, so its nodes go to Chat even when a game command of that name exists.
// Otherwise a registered command wins, and the remaining names go to the presentation.
Seq Game::Do(const Node& n) {
    if (flows->Barking()) return dialogue->Chat(n);
    if (CommandFn command = stage.FindCommand(n.t)) return command(*this, n);
    return Present(n);
}

void Game::Save() {
    saves->Save();
}

int Game::Roll(int max) {
    // Drawn from the shared source, so script rolls do not shift the run's own random sequence.
    return shared.Below(max);
}

}  // namespace zolva
