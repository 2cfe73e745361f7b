/*
 * Keeps three tables from name to handler, which the units fill through RegisterStage and which
 * are then searched by name. Registration goes through one helper that holds each name against the
 * vocabulary and throws on a wrong or repeated one, while a search for a name without a handler
 * just gives null.
 */
#include "stage/Stage.hpp"

#include <algorithm>
#include <stdexcept>

#include "stage/Vocabulary.hpp"

namespace zolva {

namespace {

template <class Map, class Fn>
void Add(Map& map, std::string_view name, Fn fn, bool known, const char* what) {
    // The key views the vocabulary's own text, which lives as long as the program.
    const Word* word = FindWord(name);
    // The name is looked up as written, while the condition check behind `known` drops question
    // marks, so registering "?HasKey" fails here.
    if (!word || !known)
        throw std::logic_error(std::string(what) + " outside the vocabulary: " + std::string(name));
    // emplace keeps the first handler and reports false for a second one.
    if (!map.emplace(word->name, fn).second)
        throw std::logic_error(std::string(what) + " registered twice: " + std::string(name));
}

template <class Map>
auto Find(const Map& map, std::string_view name) -> typename Map::mapped_type {
    auto it = map.find(name);
    // Null is a normal answer, so callers have to test the pointer before calling it.
    return it == map.end() ? nullptr : it->second;
}

template <class Map>
std::vector<std::string> Names(const Map& map) {
    std::vector<std::string> out;
    for (const auto& [name, fn] : map) out.emplace_back(name);
    // The hash map has no fixed order; sorting makes the list the same on every run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

void StageTable::Condition(std::string_view name, ConditionFn fn) {
    Add(conditions_, name, fn, IsWord(name, WordKind::Condition), "condition");
}

void StageTable::Command(std::string_view name, CommandFn fn) {
    Add(commands_, name, fn, IsWord(name, WordKind::Command), "command");
}

void StageTable::Presentation(std::string_view name, CommandFn fn) {
    // Some game-side commands hand their node on to the presentation after their own part.
    const bool known = IsWord(name, WordKind::Presentation) || IsWord(name, WordKind::Command);
    // The tables are separate, so one name may have both a command and a presentation handler.
    Add(presentations_, name, fn, known, "presentation command");
}

ConditionFn StageTable::FindCondition(std::string_view name) const {
    return Find(conditions_, name);
}
CommandFn StageTable::FindCommand(std::string_view name) const {
    return Find(commands_, name);
}
CommandFn StageTable::FindPresentation(std::string_view name) const {
    return Find(presentations_, name);
}

std::vector<std::string> StageTable::Conditions() const {
    return Names(conditions_);
}
std::vector<std::string> StageTable::Commands() const {
    return Names(commands_);
}
std::vector<std::string> StageTable::Presentations() const {
    return Names(presentations_);
}

void RegisterStage(StageTable& table) {
    RegisterConditions(table);
    RegisterCommands(table);
    RegisterTrophies(table);
    RegisterPresentation(table);
}

}  // namespace zolva
