#include "game/Game.hpp"
namespace zolva {
void Game::Tick() {}
void Game::DrawGui(Gui&) {}
void Game::Sound(const std::string&) {}
void Game::LoadPalette() {}
}  // namespace zolva
