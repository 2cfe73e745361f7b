// Stand-ins for the entry points whose units are not built yet, so that the start-up and the frame
// step call every step in its final order. A unit, once built, replaces its lines here with the real
// definition in its own source.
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

// Stand-in until its unit is built: whether the glasses are still being shuffled onto the table.
bool Bar::Shuffling() const {
    return false;
}
// Stand-in until its unit is built: no soul has a picture yet.
std::pair<TexturePtr, Rect> Bar::SoulArt(const std::string&) const {
    return {};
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

// ui/TableScreen

// Stand-in until its unit is built: shelf, glasses, hand, status and house rules.
void Game::DrawTable() {}

// Stand-in until its unit is built: advances the run, then the next battle.
Seq Game::NextRound() {
    if (run) levelAdvanced = run->Advance(lastWin);
    co_await StartMatch();
}
// Stand-in until its unit is built: does nothing.
void Game::Retry() {}

// Stand-in until its unit is built: draws no coin change.
void Game::CoinPop(Rect) {}
// Stand-in until its unit is built: draws no hands.
void Game::ChoiceHandsOn(float) {}

// Stand-ins until their unit is built: nothing is shown.
void Bar::Ghosts(const std::vector<std::pair<std::string, std::string>>&) {}
void Bar::Bunny(const std::optional<std::string>&) {}
void Bar::Keys(const std::vector<std::string>&) {}

// Stand-ins until their unit is built: no grading, glows, candles or writing.
void Bar::Grade(int, float, bool) {}
void Bar::Glows(const std::vector<std::pair<std::string, bool>>&) {}
void Bar::Candles(int) {}
void Bar::Board(float, float, int, float) {}
void Bar::Score(const FontPtr&, const std::array<std::string, 8>&, bool) {}
void Bar::NoScore() {}

// Stand-in until its unit is built: no flipbook over the glass.
void Bar::Effect(int, const std::string&) {}

// Stand-in until its unit is built: plays the card without its sound, scene or chatter.
void Game::UseCard(int i) {
    if (match) match->Use(i);
}

}  // namespace zolva
