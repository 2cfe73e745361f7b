#include "game/Game.hpp"

namespace zolva {

// No battle exists in this build yet: every battle condition reads as without a match.
bool Game::MatchOverused() const {
    return false;
}
bool Game::MatchSpits() const {
    return false;
}
bool Game::MatchLostByOverkill() const {
    return false;
}
bool Game::MatchHasRule(int) const {
    return false;
}
bool Game::MatchFamOverkill() const {
    return false;
}
int Game::MatchTurn() const {
    return 0;
}
int Game::MatchTableLevel() const {
    return 0;
}
std::string Game::CutInKey() const {
    return "None";
}

}  // namespace zolva
