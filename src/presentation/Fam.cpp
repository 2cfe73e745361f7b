#include <algorithm>

#include "game/Game.hpp"

namespace zolva {

int Game::HerPhase() const {
    return std::max(0, herPhase);
}

}  // namespace zolva
