#pragma once
// The controller on the engine's frame loop: the start hook boots it, then each frame's steps go
// to it and to the bar in the engine's order.

#include "engine/host/Engine.hpp"

namespace zolva {

class Game;

class GameHost : public FrameHost {
public:
    explicit GameHost(Game& game) : game(game) {}
    // Runs the start-up up to what the boot notice needs; the first Tick after the notice was
    // presented runs the rest. When it cannot finish (no usable rules) logs "cannot start: " with
    // the reason, sets `failed` and quits the loop.
    void Start(Engine& engine) override;
    void Tick() override;
    void AfterTick() override;
    void DrawGui(Gui& gui) override;

    Game& game;
    bool failed = false;

private:
    Engine* engine = nullptr;
};

}  // namespace zolva
