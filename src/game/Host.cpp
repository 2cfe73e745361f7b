/*
 * Passes the engine's frame hooks on to the controller, and the after-tick step to the bar once
 * one exists. An exception during start-up is logged and quits the loop.
 */
#include "game/Host.hpp"

#include <exception>

#include "bar/Bar.hpp"
#include "engine/sys/Log.hpp"
#include "game/Game.hpp"

namespace zolva {

void GameHost::Start(Engine& engine) {
    try {
        game.Initialise();
    } catch (const std::exception& e) {
        LogError(std::string("cannot start: ") + e.what());
        failed = true;
        engine.Quit();
    }
}

void GameHost::Tick() {
    game.Tick();
}

void GameHost::AfterTick() {
    if (game.bar) game.bar->AfterTick();
}

void GameHost::DrawGui(Gui& gui) {
    game.DrawGui(gui);
}

}  // namespace zolva
