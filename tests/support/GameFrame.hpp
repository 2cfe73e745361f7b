#pragma once
// One frame of the controller as the engine's loop runs it, for fixtures that drive frames by hand:
// the clocks move on by `dt`, the frame step runs with `keys` down, then the scheduler's step.

#include <initializer_list>

#include "engine/host/Engine.hpp"
#include "game/FrameStep.hpp"
#include "game/Game.hpp"

namespace zolva::test {

inline void StepGameFrame(Engine& engine, Game& game, double& clock, float dt,
                          std::initializer_list<Key> keys = {}) {
    engine.scene.deltaTime = dt;
    engine.scene.time += dt;
    clock += dt;
    engine.input.keysDown = keys;
    game.frameStep->Tick();
    engine.sequences.Step(clock);
    engine.input.keysDown.clear();
}

}  // namespace zolva::test
