#pragma once
// zolva-sim: plays whole games with a bot to balance the rules, or runs a scripted scenario and
// prints the state after every step. Shared pieces of both modes.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Json.hpp"
#include "data/Progress.hpp"
#include "data/Rules.hpp"
#include "rules/Match.hpp"
#include "rules/Run.hpp"

namespace zolva::sim {

// A mistake in the command line or the scenario: exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file that cannot be read or does not fit: exit status 1.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    std::string mode;
    std::string rulesPath;
    std::string savePath;
    uint64_t seed = 1;
    int runs = 100;
    std::string bot = "careful";
    bool hard = false;
    std::string ops;
};

std::string ReadFile(const std::string& path);
// The rules and the save, read and checked as the game reads them (ParseRules, CheckProgress).
RulesData LoadRules(const std::string& path);
std::optional<Progress> LoadSave(const std::string& path, const RulesData& data);
// Throws UsageError when the game would refuse `p` as a save over `data` (CheckProgress).
void CheckPlayable(const RulesData& data, const Progress& p);

Json MatchJson(const Match& m);
Json SearchJson(const SearchState& s);

int RunScript(const Options& o);
int RunPlay(const Options& o);

}  // namespace zolva::sim
