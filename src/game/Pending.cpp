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
// Stand-in until its unit is built: marks glass i as picked.
void Bar::Select(int, bool) {}
// Stand-in until its unit is built: a one-shot flipbook over a glass.
void Bar::Effect(int, const std::string&) {}
// Stand-in until its unit is built: the glass shuffle.
void Bar::Shuffle() {}
// Stand-in until its unit is built: whether the numbers can be read during the shuffle.
bool Bar::NumbersShowing() const {
    return false;
}
// Stand-in until its unit is built: the three table slots where the seated camera shows them, in a
// row low in the middle of the screen, so that the table screen's glasses can be seen and clicked.
std::optional<Vec2> Bar::GlassOnScreen(int i) const {
    if (i < 0 || i >= 3) return std::nullopt;
    Backend& screen = engine.GetBackend();
    const float h = float(screen.Height());
    return Vec2{float(screen.Width()) / 2 + float(i - 1) * 0.2f * h, 0.8f * h};
}
// Stand-in until its unit is built: no soul has a picture yet.
std::pair<TexturePtr, Rect> Bar::SoulArt(const std::string&) const {
    return {};
}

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

}  // namespace zolva
