#pragma once
// Checks a script set against the game's vocabulary and the interpreter's rules of reach.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ScriptLang.hpp"
#include "story/Script.hpp"

namespace zolva::script {

struct Problem {
    std::string script;
    int node = -1;  // -1: the script as a whole
    std::string type;
    std::string message;
};

struct LintOptions {
    // Text keys of a language; when set, every text key a command shows must be among them.
    std::optional<std::set<std::string>> textKeys;
};

std::vector<Problem> Lint(const ScriptSet& set, const LintOptions& options = {});

// "file:line:col: SCRIPT: message" when positions are known, else "SCRIPT: node N (TYPE): message".
std::string Describe(const Problem& p, const Compiled* sources = nullptr, const ScriptSet* set = nullptr);

// Whether any script has a node that nests itself (the interpreter would never end).
std::vector<Problem> Cycles(const ScriptSet& set);

}  // namespace zolva::script
