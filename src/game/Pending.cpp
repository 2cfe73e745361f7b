// Stand-ins for the entry points whose units are not built yet, so that the start-up and the frame
// step call every step in its final order. Each unit's issue replaces its lines here with the real
// definition in the unit's own source.
#include "bar/Bar.hpp"
#include "engine/host/Engine.hpp"
#include "game/Game.hpp"

namespace zolva {

// bar/Look

// Stand-in until its unit is built: swoops the camera to the board and back.
void Bar::Peek(float) {}

// Stand-in until its unit is built: the screen effects that follow the quality level.
void Bar::Effects(int) {}

// bar/Props

// Stand-in until its unit is built: shows or hides the glasses on the table, refilling shown ones.
void Bar::Glasses(bool) {}
// Stand-in until its unit is built: whether the glasses are still being shuffled onto the table.
bool Bar::Shuffling() const {
    return false;
}
// Stand-in until its unit is built: puts the Fam's video picture on her quad, shown or hidden.
void Bar::Vazovav(const TexturePtr&, bool) {}

// bar/Scene

// Stand-in until its unit is built: builds the room from the "scene" resource.
void Bar::Build() {}

// bar/Walk

// Stand-in until its unit is built: back to the seat at the table.
void Bar::Seat() {}
// Stand-in until its unit is built: puts the body at an authoring-frame position.
void Bar::Place(std::span<const float>) {}
// Stand-in until its unit is built: sets the facing from authoring-frame pitch and yaw.
void Bar::Turn(float, float) {}
// Stand-in until its unit is built: teleports the body to a warp.
void Bar::Warp(const std::string&) {}

// Stand-in until its unit is built: flipbooks, props, walking, then the camera.
void Bar::AfterTick() {}

// Stand-in until its unit is built: the spot among `ids` (or "Vazovav") in reach and best in view.
std::optional<std::string> Bar::Looking(const std::vector<std::string>&) const {
    return std::nullopt;
}

// game/MatchFlow

// Stand-in until its unit is built: the win, loss or game-over flow, then the search or the title.
Seq Game::EndMatch() {
    return {};
}
// Stand-in until its unit is built: the opening movie, then the title.
Seq Game::IntroFlow() {
    return {};
}
// Stand-in until its unit is built: a new run, then its first battle.
Seq Game::NewGameFlow(bool) {
    if (run) run->NewGame();
    co_await StartMatch();
}
// Stand-in until its unit is built: a fresh match at the table, without its scripts or save.
Seq Game::StartMatch() {
    if (!run) co_return;
    match = std::make_unique<Match>(*run);
    view = View::Table;
    ended = false;
    lastTurn = 0;
    lastPhase = match->phase;
}
// Stand-in until its unit is built: resumes the saved run.
void Game::Continue() {}
// Stand-in until its unit is built: the exit script, then quitting.
Seq Game::Leave() {
    return {};
}
// Stand-in until its unit is built: the endless showdown mode.
Seq Game::Showdowns() {
    return {};
}
// Stand-in until its unit is built: locks the shelf in.
void Game::LockIn() {
    if (match) match->LockIn();
}
// Stand-in until its unit is built: stops chatter and the flow and shows the title.
void Game::ToTitle() {
    StopBark();
    engine.sequences.Stop(flow);
    flow = {};
    busy = false;
    fastForward = false;
    view = View::Title;
}

// game/SearchFlow

// Stand-in until its unit is built: talking to the Fam.
Seq Game::Talk() {
    return {};
}
// Stand-in until its unit is built: leaving from the stool.
Seq Game::FinishSearch() {
    return {};
}
// Stand-in until its unit is built: closes the soul screen.
void Game::TakeSoul(bool) {
    soulShown = nullptr;
}
// Stand-in until its unit is built: from the battle just ended into its search.
void Game::EnterSearch() {}
// Stand-in until its unit is built: the walk from the entrance to the table.
Seq Game::WalkIn() {
    return {};
}

// Stand-in until its unit is built: dresses the bar for this frame (grading, rack, board, candles, keys).
void Game::DressRoom(bool) {}
// Stand-in until its unit is built: acts on the spot in view (the Fam, the stool, a spot, a soul).
void Game::Interact(const std::optional<std::string>&) {}
// Stand-in until its unit is built: the stool, the rabbit's spot, then the search's spots.
std::vector<std::string> Game::SpotIds() const {
    return {};
}

// game/Touch

// Stand-in until its unit is built: whether the player may walk and look now.
bool Game::Roaming() const {
    return false;
}
// Stand-in until its unit is built: this frame's fingers and mouse to the bar's move and look.
void Game::TouchInput() {}

// presentation/Fam

// overlays/Hands

// presentation/Present

// presentation/TurnShow

// screens/Menus

// Stand-in until its unit is built: the level screen, until it closes.
Seq Game::LevelScreen() {
    return {};
}
// Stand-in until its unit is built: the soul result screen, until it closes.
Seq Game::SoulResult() {
    return {};
}

// Stand-in until its unit is built: holds the question and its answer, without drawing it.
void Game::Ask(const std::string& key, std::function<void()> yes) {
    askText = T(key);
    askYes = std::move(yes);
}
// Stand-in until its unit is built: the dimmed canvas under the frame picture and its heading.
void Game::FrameScreen(const std::string&, float) {}
// Stand-in until its unit is built: the player level, experience bar and limits.
void Game::Stats(float, float, int, bool) {}

// Stand-in until its unit is built: whether a menu, question or result screen is open.
bool Game::Modal() const {
    return false;
}
// Stand-in until its unit is built: queues a tutorial once per game history.
void Game::Tutorial(const std::string&) {}
// Stand-in until its unit is built: draws whatever menu or modal screen is open.
void Game::DrawModals() {}

// trophies/Trophies

// Stand-in until its unit is built: records the trophy and queues its toast.
void Game::Trophy(int) {}

// Stand-in until its unit is built: awards the trophies the game state shows, once per frame.
void Game::WatchTrophies() {}
// Stand-in until its unit is built: the trophy toast, one at a time.
void Game::DrawTrophy(float) {}

// ui/SearchScreen

// Stand-in until its unit is built: the aiming dot, the coins and the soul screen.
void Game::DrawSearch() {}
// Stand-in until its unit is built: the walking stick and the act button while roaming.
void Game::DrawControls() {}
// Stand-in until its unit is built: comics, cutscenes, effects, endings, the line and choices.
void Game::DrawStory(float) {}
// Stand-in until its unit is built: the autosave notice.
void Game::DrawNotices(float) {}

// ui/TableScreen

// Stand-in until its unit is built: shelf, glasses, hand, status and house rules.
void Game::DrawTable() {}

}  // namespace zolva
