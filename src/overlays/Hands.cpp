#include <exception>

#include "engine/sys/Log.hpp"
#include "game/Game.hpp"

namespace zolva {

void Game::LoadHands() {
    try {
        hands = std::make_shared<const HandSet>(ReadJson<HandSet>("hands"));
    } catch (const std::exception& e) {
        // Without hands the player's gestures draw nothing; the game goes on.
        LogError(std::string("content: ") + e.what());
        hands = std::make_shared<const HandSet>();
    }
}

}  // namespace zolva
