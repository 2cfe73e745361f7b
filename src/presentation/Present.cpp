#include "game/Game.hpp"

namespace zolva {

Seq Game::Present(const Node& n) {
    if (CommandFn command = stage.FindPresentation(n.t)) return command(*this, n);
    return {};
}

}  // namespace zolva
