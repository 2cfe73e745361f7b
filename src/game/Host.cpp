#include "game/Host.hpp"

#include <exception>

#include "bar/Bar.hpp"
#include "engine/sys/Log.hpp"
#include "game/Boot.hpp"
#include "game/FrameStep.hpp"
#include "game/Game.hpp"
#include "ui/Frame.hpp"

namespace zolva {

void GameHost::Start(Engine& engine) {
    this->engine = &engine;
    try {
        game.startup->InitialiseNotice();
    } catch (const std::exception& e) {
        LogError(std::string("cannot start: ") + e.what());
        failed = true;
        engine.Quit();
    }
}

void GameHost::Tick() {
    // The rest of the start-up waits until the boot notice has been presented once; input is
    // read only after it, so no click can reach a half-started game.
    if (game.startup->Pending() && engine && engine->FrameCount() > 0) {
        try {
            game.startup->InitialiseRest();
        } catch (const std::exception& e) {
            LogError(std::string("cannot start: ") + e.what());
            failed = true;
            engine->Quit();
            return;
        }
    }
    game.frameStep->Tick();
}

void GameHost::AfterTick() {
    if (game.bar) game.bar->AfterTick();
}

void GameHost::DrawGui(Gui& gui) {
    game.frame->Draw(gui);
}

}  // namespace zolva
