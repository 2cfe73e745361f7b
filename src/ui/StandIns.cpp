// Stand-ins for members of other units that the search and the story overlay call but that have no
// definition yet. They are weak, so a unit's real definition replaces them when both are linked;
// each one goes when its unit lands.
#include "bar/Bar.hpp"
#include "engine/host/Engine.hpp"
#include "game/Game.hpp"

namespace zolva {

// Stand-in until the match flow lands: advances the run, then the next battle.
[[gnu::weak]] Seq Game::NextRound() {
    if (run) levelAdvanced = run->Advance(lastWin);
    co_await StartMatch();
}
// Stand-in until the match flow lands: does nothing.
[[gnu::weak]] void Game::Retry() {}

// Stand-in until the table screen lands: draws no coin change.
[[gnu::weak]] void Game::CoinPop(Rect) {}
// Stand-in until the table screen lands: draws no hands.
[[gnu::weak]] void Game::ChoiceHandsOn(float) {}

// Stand-in until the hands unit lands: draws no hands.
[[gnu::weak]] void Game::ChoiceHands(bool) {}

// Stand-in until the menus unit lands: a standard button where the hand would be.
[[gnu::weak]] bool Game::OnHand(bool right, const std::string& text, bool on, const std::string& cost) {
    const Rect r{right ? 1100.0f : 220.0f, 780, 280, 64};
    return Brush(r, cost.empty() ? text : text + "  " + cost, false, on, 26, false);
}

// Stand-ins until the presentation unit lands: they draw nothing.
[[gnu::weak]] void Game::DrawComic(Rect, Rect) {}
[[gnu::weak]] void Game::DrawPlaced(Rect) {}
[[gnu::weak]] void Game::DrawEffects(Rect) {}
[[gnu::weak]] void Game::DrawTitles(Rect) {}

// Stand-ins until the bar's walking lands: the body stays at the seat and the camera still.
[[gnu::weak]] void Bar::Walk(bool) {}
[[gnu::weak]] void Bar::Focus() {}
[[gnu::weak]] void Bar::FocusOn(Vec3) {}
[[gnu::weak]] void Bar::ResetCamera() {}
[[gnu::weak]] Vec3 Bar::Eye() const {
    return Vec3(0);
}
[[gnu::weak]] Vec3 Bar::Feet() const {
    return Vec3(0);
}
[[gnu::weak]] std::optional<Vec3> Bar::SpotPosition(const std::string&) const {
    return std::nullopt;
}

// Stand-ins until the bar's props land: nothing is shown.
[[gnu::weak]] void Bar::Ghosts(const std::vector<std::pair<std::string, std::string>>&) {}
[[gnu::weak]] void Bar::Bunny(const std::optional<std::string>&) {}
[[gnu::weak]] void Bar::Rack(bool) {}
[[gnu::weak]] void Bar::Keys(const std::vector<std::string>&) {}

// Stand-ins until the bar's look and board land: no grading, glows, candles or writing.
[[gnu::weak]] void Bar::Grade(int, float, bool) {}
[[gnu::weak]] void Bar::Glows(const std::vector<std::pair<std::string, bool>>&) {}
[[gnu::weak]] void Bar::Candles(int) {}
[[gnu::weak]] void Bar::Board(float, float, int, float) {}
[[gnu::weak]] void Bar::Score(const FontPtr&, const std::array<std::string, 8>&, bool) {}
[[gnu::weak]] void Bar::NoScore() {}

}  // namespace zolva
