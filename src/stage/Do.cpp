#include "game/Game.hpp"

namespace zolva {

// The commands unit replaces this: until then every command is one the stage does not know,
// which does nothing and takes no time.
Seq Game::Do(const Node&) {
    co_return;
}

}  // namespace zolva
