#include <array>

#include "bar/Bar.hpp"
#include "engine/host/Engine.hpp"
#include "game/Game.hpp"

namespace zolva {

namespace {

struct TrickCue {
    std::string_view bark;
    std::string_view sound;
};

// By trick id. The kiss has no chatter of its own: its scene and the next cheers speak for it.
constexpr std::array<TrickCue, 11> kTrickCues = {{
    {"", ""},
    {"CS_Trick_Check", "trick_check_ignite"},
    {"CS_Trick_TwoHand", "trick_twohand"},
    {"CS_Trick_CoolDown", "trick_icepick"},
    {"CS_Trick_DemonBlessing", "trick_demonblessing"},
    {"CS_Trick_MadnessBell", "trick_bell"},
    {"CS_Trick_Breakthrough", "trick_hammer"},
    {"CS_Trick_Doping", "trick_doping"},
    {"CS_Trick_HeavenHell", "cointoss"},
    {"", "kiss"},
    {"CS_Trick_ResetShot", "trick_resetshot"},
}};

const TrickCue* CueOf(int id) {
    if (id < 0 || id >= static_cast<int>(kTrickCues.size())) return nullptr;
    return &kTrickCues[static_cast<size_t>(id)];
}

// The show runs beside flows, so a skip of the flow does not shorten it.
Seq Hold(const Engine& engine, float seconds) {
    float elapsed = 0;
    while (elapsed < seconds) {
        co_yield NextFrame{};
        elapsed += engine.DeltaTime();
    }
}

}  // namespace

std::string_view Game::TrickBark(int id) {
    const TrickCue* cue = CueOf(id);
    return cue ? cue->bark : std::string_view();
}

std::string_view Game::TrickSound(int id) {
    const TrickCue* cue = CueOf(id);
    return cue ? cue->sound : std::string_view();
}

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
