// Stand-ins for entry points the presentation calls whose units are not built yet. Each is weak,
// so the unit's own definition replaces it at link time; delete it here when that unit lands.
#include "bar/Bar.hpp"
#include "game/Game.hpp"

namespace zolva {

// Stand-in until the bar's walking unit is built: the camera keeps its pose.
[[gnu::weak]] void Bar::Offset(std::span<const float>, float) {}
// Stand-in until the bar's walking unit is built: the field of view stays as it is.
[[gnu::weak]] void Bar::Fov(float) {}
// Stand-in until the bar's walking unit is built: only the seconds of shaking left are kept.
[[gnu::weak]] void Bar::Shake(float seconds) {
    shake = seconds;
}
// Stand-in until the bar's walking unit is built: drops the sway, the shake and the offset.
[[gnu::weak]] void Bar::ResetCamera() {
    drunk = 0;
    shake = 0;
    fov = 0;
    offsetFrom = offsetTo = Vec3{0};
    nodFrom = nodTo = 0;
}
// Stand-in until the bar's props unit is built: no flipbook over the glass.
[[gnu::weak]] void Bar::Effect(int, const std::string&) {}

// Stand-in until the match flow is built: plays the card without its sound, scene or chatter.
[[gnu::weak]] void Game::UseCard(int i) {
    if (match) match->Use(i);
}

}  // namespace zolva
