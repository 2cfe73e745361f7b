#include "game/Game.hpp"

#include "bar/Bar.hpp"
#include "stage/Vocabulary.hpp"

namespace zolva {

CoreState::CoreState(Engine& e) : engine(e) {}
CoreState::~CoreState() = default;

Game::Game(Engine& e) : CoreState(e) {
    RegisterStage(stage);
}

Game::~Game() = default;

bool Game::Condition(const Node& n) {
    if (!run || !data) return false;
    ConditionFn test = stage.FindCondition(ConditionName(n.t));
    return test && test(*this, n);
}

Seq Game::Do(const Node& n) {
    if (barking) return Chat(n);
    if (CommandFn command = stage.FindCommand(n.t)) return command(*this, n);
    return Present(n);
}

int Game::Roll(int max) {
    return shared.Below(max);
}

}  // namespace zolva
