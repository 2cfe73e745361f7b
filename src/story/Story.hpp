#pragma once
// The script interpreter. It holds no game state: it walks nodes, asks the stage about
// conditions and runs the stage's command sequences one after another to their end.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/seq/Seq.hpp"
#include "story/IStage.hpp"
#include "story/Script.hpp"

namespace zolva {

// The node types the interpreter handles itself; every other type is a condition or a command of
// the stage.
inline constexpr std::array<std::string_view, 9> kInterpreterTypes = {
    "Jump", "Label", "Case", "If", "Switch", "Random", "RunScript", "Log", "CallFunction"};

class Story {
public:
    static constexpr int MaxDepth = 9;    // runs nested on one interpreter
    static constexpr int MaxJumps = 101;  // from this jump of an outermost run on, jumps end scripts

    std::map<std::string, Script> scripts;
    IStage* stage = nullptr;
    std::optional<std::string> jump;  // a label asked for and not yet reached
    int depth = 0;
    int jumps = 0;

    // A repeated name replaces the earlier script.
    Story(const ScriptSet& set, IStage& s);
    Story(const Story&) = delete;
    Story& operator=(const Story&) = delete;

    bool Has(const std::string& name) const { return scripts.count(name) != 0; }
    Seq Run(std::string name);
    // After a run was stopped from outside, which leaves its depth counted.
    void Reset();
    bool All(const Script& s, const std::vector<int>& conditions);
    Seq List(const Script& s, const std::vector<int>& ids);
    Seq Step(const Script& s, const Node& n);
};

}  // namespace zolva
