/*
 * Plays the short scene after a turn: a toast, her drink and its verdict, then idle again. Run
 * starts a sequence on the engine and keeps its handle, Show paces itself with Hold, and Stop can
 * end it early.
 */
#include "presentation/TurnShow.hpp"

#include "bar/Bar.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "presentation/Fam.hpp"

namespace zolva {

namespace {

// The show runs beside flows, so a skip of the flow does not shorten it.
Seq Hold(const Engine& engine, float seconds) {
    float elapsed = 0;
    while (elapsed < seconds) {
        co_yield NextFrame{};
        // Time is added after the yield, so it counts the frame just resumed; zero seconds returns
        // without waiting.
        elapsed += engine.DeltaTime();
    }
}

}  // namespace

void TurnShow::Run(Seq show) {
    show_ = game_.engine.sequences.Start(std::move(show));
}

Seq TurnShow::Show(bool youDrank, int herDrink) {
    Game& g = game_;
    const Engine& engine = g.engine;
    if (youDrank || herDrink > 0) {
        g.fam->FamAnim(names::fam::Cheers, "");
        if (kissOwed_) {
            // Cleared before the line is requested, so one owed kiss is paid once.
            kissOwed_ = false;
            g.flows->Chatter({names::script::CS_Battle_Trick_ZolvaKiss_AfterCheer});
        } else {
            g.flows->Chatter({names::script::CS_Battle_Cheers});
        }
        co_await Hold(engine, 1.1f);
        if (herDrink > 0) {
            // Picks both animations: 4 is still "Weak", 5 is "Strong".
            const std::string strength = herDrink > 4 ? "Strong" : "Weak";
            g.fam->FamAnim("Drink." + strength, "");
            co_await Hold(engine, 2.6f);
            boardAt_ = static_cast<float>(engine.Time());
            if (g.bar) g.bar->Peek(1.9f);
            g.media->Sound(names::sound::judgebottleslotin);
            g.flows->Chatter({names::script::CS_Battle_Judge_Start});
            g.fam->FamAnim("Result." + strength, "");
            co_await Hold(engine, 2.2f);
        }
    }
    g.fam->FamAnim(names::fam::Idle, "");
    // Drops the handle, so a later Stop does not refer to a finished show.
    show_ = {};
}

void TurnShow::Stop() {
    game_.engine.sequences.Stop(show_);
    show_ = {};
}

}  // namespace zolva
