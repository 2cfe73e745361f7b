#include "game/Game.hpp"
namespace zolva {
void Game::DrawGui(Gui&) {}
void Game::LoadPalette() {}
}  // namespace zolva
