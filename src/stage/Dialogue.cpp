#include "game/Game.hpp"

namespace zolva {

int Game::RoundSkipCost(int rounds) {
    return rounds < 10 ? 400 : 800;
}

}  // namespace zolva
