/*
 * Gives the frame step and the sound call empty bodies.
 */
#include "game/Game.hpp"
namespace zolva {
void Game::Tick() {}
void Game::Sound(const std::string&) {}
}  // namespace zolva
