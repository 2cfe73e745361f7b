/*
 * Runs flows and chatter as scheduler sequences: a flow stops the chatter when it starts, and
 * chatter is refused for as long as the flow keeps busy_ set.
 */
#include "game/Flows.hpp"

#include <string>

#include "engine/host/Engine.hpp"
#include "game/Game.hpp"
#include "stage/Dialogue.hpp"
#include "story/Story.hpp"

namespace zolva {

Seq Flows::Blocking(Seq steps) {
    co_await steps;
    while (cutsceneOn_ && !fastForward_ && !clicked_) co_yield NextFrame{};
    game_.dialogue->ResetOverlay();
    fastForward_ = false;
    busy_ = false;
}

void Flows::Flow(Seq steps) {
    StopBark();
    // Set before Start, because Blocking clears it as its last step; set afterwards, it could
    // outlive a sequence that had already finished.
    busy_ = true;
    flow_ = game_.engine.sequences.Start(Flatten(Blocking(std::move(steps))));
}

void Flows::Chatter(std::vector<std::string> scripts) {
    if (busy_) return;
    StopBark();
    bark_ = game_.engine.sequences.Start(Flatten(BarkRun(std::move(scripts))));
}

Seq Flows::BarkRun(std::vector<std::string> scripts) {
    barking_ = true;
    for (const std::string& name : scripts)
        if (game_.story) co_await game_.story->Run(name);
    barking_ = false;
    line_.reset();
    // Last step, since this sequence is the one the handle names.
    bark_ = {};
}

void Flows::StopBark() {
    game_.engine.sequences.Stop(bark_);
    bark_ = {};
    barking_ = false;
    line_.reset();
    // A run stopped from outside leaves its nesting counted.
    if (game_.story) game_.story->Reset();
}

}  // namespace zolva
