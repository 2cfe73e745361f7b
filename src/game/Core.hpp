#pragma once
// What the controller owns for the life of the program: the rules, the settings, the run, the
// current battle and search, the two script interpreters, the bar, and the engine it was given.

#include <memory>
#include <optional>

#include "data/Rules.hpp"
#include "data/Settings.hpp"
#include "rules/Match.hpp"
#include "rules/Rng.hpp"
#include "rules/Run.hpp"
#include "rules/Search.hpp"
#include "story/Story.hpp"

namespace zolva {

class Engine;
class Bar;

struct CoreState {
    Engine& engine;  // the frame loop and its services (GUI, text, scheduler, audio, video)
    std::shared_ptr<const RulesData> data;
    Settings settings;
    std::unique_ptr<Run> run;
    std::unique_ptr<Match> match;       // the battle; none outside one
    std::optional<SearchState> search;  // the search; none outside one
    std::unique_ptr<Story> story;       // flows and chatter
    std::unique_ptr<Story> fx;          // the Fam's animation scripts
    std::unique_ptr<Bar> bar;           // the 3D room
    // The shared random source of presentation choices and script rolls, never the run's.
    Rng shared{0x5a0c17a5u};

    explicit CoreState(Engine& e);
    ~CoreState();  // where Bar is complete
};

}  // namespace zolva
