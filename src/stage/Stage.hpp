#pragma once
// What scripts can ask of the game: each concern unit registers the conditions and commands it
// answers, through an explicit call from the one list in Stage.cpp (no self-registering statics,
// which static libraries drop). Every name must be one of the vocabulary's (stage/Vocabulary.hpp).

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/seq/Seq.hpp"
#include "story/Script.hpp"

namespace zolva {

class Game;

using ConditionFn = bool (*)(Game&, const Node&);
using CommandFn = Seq (*)(Game&, const Node&);

class StageTable {
public:
    // Registering a name outside the vocabulary, or one twice, is a programming error: it throws
    // std::logic_error, so the first run of any test finds it.
    void Condition(std::string_view name, ConditionFn fn);
    // A game-side command, run by Game.Do outside bark mode.
    void Command(std::string_view name, CommandFn fn);
    // A presentation command, run by Game.Present (in bark mode too).
    void Presentation(std::string_view name, CommandFn fn);

    ConditionFn FindCondition(std::string_view name) const;
    CommandFn FindCommand(std::string_view name) const;
    CommandFn FindPresentation(std::string_view name) const;

    std::vector<std::string> Conditions() const;
    std::vector<std::string> Commands() const;
    std::vector<std::string> Presentations() const;

private:
    template <class Fn>
    using Map = std::unordered_map<std::string_view, Fn>;
    Map<ConditionFn> conditions_;
    Map<CommandFn> commands_;
    Map<CommandFn> presentations_;
};

// The one list: every unit's registration, in a fixed order.
void RegisterStage(StageTable& table);

// Each unit's registration (defined in the unit's own source).
void RegisterConditions(StageTable& table);
void RegisterCommands(StageTable& table);
void RegisterTrophies(StageTable& table);
void RegisterPresentation(StageTable& table);

}  // namespace zolva
