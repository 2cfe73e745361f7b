/*
 * Plays the Fam's reaction to a turn as a coroutine: a cheer if anyone drank, then her drink and
 * its result if she did, and idle at the end. StopTurnShow ends it early through the handle
 * `turnShow`.
 */
#include "bar/Bar.hpp"
#include "engine/host/Engine.hpp"
#include "game/Game.hpp"

namespace zolva {

namespace {

// The show runs beside flows, so a skip of the flow does not shorten it.
Seq Hold(const Engine& engine, float seconds) {
    float elapsed = 0;
    while (elapsed < seconds) {
        co_yield NextFrame{};
        elapsed += engine.DeltaTime();
    }
}

}  // namespace

Seq Game::TurnShow(bool youDrank, int herDrink) {
    if (youDrank || herDrink > 0) {
        FamAnim("Cheers", "");
        if (kissUsed) {
            kissUsed = false;
            Chatter({"CS_Battle_Trick_ZolvaKiss_AfterCheer"});
        } else {
            Chatter({"CS_Battle_Cheers"});
        }
        co_await Hold(engine, 1.1f);
        if (herDrink > 0) {
            // A drink of 5 is strong, one of 4 weak; the word picks both the drinking and the
            // result animation.
            const std::string strength = herDrink > 4 ? "Strong" : "Weak";
            FamAnim("Drink." + strength, "");
            co_await Hold(engine, 2.6f);
            boardAt = static_cast<float>(engine.Time());
            if (bar) bar->Peek(1.9f);
            Sound("judgebottleslotin");
            Chatter({"CS_Battle_Judge_Start"});
            FamAnim("Result." + strength, "");
            co_await Hold(engine, 2.2f);
        }
    }
    FamAnim("Idle", "");
    turnShow = {};
}

void Game::StopTurnShow() {
    engine.sequences.Stop(turnShow);
    turnShow = {};
}

}  // namespace zolva
