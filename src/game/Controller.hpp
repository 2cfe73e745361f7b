#pragma once
// The controller's views, its sequence runner (flows, chatter) and the frame step's own state.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/seq/Scheduler.hpp"
#include "rules/Match.hpp"

namespace zolva {

enum class View { Boot, Intro, Title, Settings, Difficulty, Table, Search };

struct ControllerState {
    View view = View::Boot;
    bool busy = false;                // a flow runs: most input and every phase reaction wait
    SeqHandle flow;                   // the running flow
    SeqHandle bark;                   // the running chatter
    bool barking = false;             // chatter is speaking: commands run in bark mode
    std::optional<std::string> line;  // the line being spoken
    std::function<void()> after;      // one deferred action for the next frame step
    bool fastForward = false;         // skip: every wait of the running flow ends at once
    bool clicked = false;             // a press no widget took, not yet consumed by a wait
    bool cutsceneOn = false;          // a full-screen cutscene movie plays
    bool autoPlay = false;            // the tours play by themselves
    bool ended = false;               // the end of the current match has been started
    int lastTurn = 0;                 // Match.turn, Match.phase and picks seen last frame
    Phase lastPhase = Phase::Shelf;
    int lastPicked = 0;
    bool glassPrompt = false;  // the prompt to choose a glass is owed
    bool showHand = false;     // the trick hand is open
    bool handWasShown = false;
    float shownMax = 0;  // the Fam's limit as shown, eased towards Match.FamMax
    float fade = 0, fadeTarget = 0;
    float fadeSpeed = 4;
    float storyVolume = 1;  // music factor that scripts lower and raise
    int shownCoins = -1;    // -1: nothing shown yet
    int shownLives = 0;
    int coinPop = 0;
    float coinPopAt = -10;
    std::vector<int> drawn;   // tricks drawn in the last turn
    std::vector<int> marked;  // glasses or cards marked on the table screen
    bool statusOpen = false;
    float drinkAt = -10;
    std::optional<std::string> looking;  // the search spot looked at
    std::optional<std::string> lastLooked;
    std::map<std::string, int> args;  // script arguments ("FamSkillID" while a rule is offered)
};

}  // namespace zolva
