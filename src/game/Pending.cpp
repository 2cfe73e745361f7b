// Stand-ins for the entry points whose units are not built yet, so that the start-up and the frame
// step call every step in its final order. A unit, once built, replaces its lines here with the real
// definition in its own source.
#include "bar/Bar.hpp"
#include "engine/host/Engine.hpp"
#include "game/Game.hpp"

namespace zolva {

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

// presentation/Fam

// Stand-in until its unit is built: back to the default presentation state.
void Game::ResetPresentation() {}

// overlays/Hands

// Stand-in until its unit is built: the help page with its hands and page buttons.
void Game::HelpPanel() {}

// presentation/Present

// Stand-in until its unit is built: the staff roll.
Seq Game::StaffRoll(std::string) {
    return {};
}

// Stand-in until its unit is built: eases darkness, vignette, story volume and tilt, swaps her clip.
void Game::UpdatePresentation() {}

// presentation/TurnShow

// Stand-in until its unit is built: stops the running turn show without returning the Fam to idle.
void Game::StopTurnShow() {}
// Stand-in until its unit is built: cheers, the drink, the judge beat and her reaction after a turn.
Seq Game::TurnShow(bool, int) {
    return {};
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

// Stand-in until its unit is built: draws no hands.
void Game::ChoiceHands(bool) {}

// Stand-ins until their unit is built: they draw nothing.
void Game::DrawComic(Rect, Rect) {}
void Game::DrawPlaced(Rect) {}
void Game::DrawEffects(Rect) {}
void Game::DrawTitles(Rect) {}

}  // namespace zolva
