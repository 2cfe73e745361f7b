#pragma once
// How often each line of the battle's moments would be chosen: the moments' scripts run many times
// against a stage that answers conditions from a simulated battle and rolls from a seeded generator.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/Rules.hpp"
#include "story/Script.hpp"

namespace zolva::script {

struct ChatterOptions {
    int battles = 1000;
    uint64_t seed = 1;
    // Levels, their rounds' table levels and offered house rules; without rules every level has
    // table levels from its number up and rules 1 to 19.
    const RulesData* rules = nullptr;
};

struct MomentTally {
    long runs = 0;
    long silent = 0;                   // runs that spoke none of the moment's own lines
    long repeats = 0;                  // lines already heard earlier in the same battle
    std::vector<std::string> keys;     // every line the moment's scripts can speak, in source order
    std::set<std::string> variants;    // of those, the lines a random or conditional choice picks
    std::map<std::string, long> said;  // times each key was spoken
};

struct ChatterReport {
    int battles = 0;
    long spoken = 0;   // moment lines spoken over all battles
    long repeats = 0;  // of those, lines already heard earlier in the same battle
    // By script name: every moment the set has, and every script with lines that a moment ran (its
    // runs are the moments that ran it).
    std::map<std::string, MomentTally> moments;
};

// A line never chosen, or a line of a random or conditional choice chosen in more than half of its
// moment's runs when the moment has other such lines (lines that every run says one after another
// are a sequence, not variants).
struct ChatterProblem {
    std::string moment, key;
    bool dead = false;
};

// The scripts of every moment of a battle, in the order the battle meets them.
const std::vector<std::string>& BattleMoments();

// Every "Dialogue"-like key the script itself can speak (the lines of scripts it runs are tallied
// as those scripts' own variants, not this one's).
std::vector<std::string> SpokenKeys(const ScriptSet& set, const std::string& name);

ChatterReport SimulateChatter(const ScriptSet& set, const ChatterOptions& options);
std::vector<ChatterProblem> ChatterProblems(const ChatterReport& report);
// The table that `zolva-script chatter` prints.
std::string FormatChatter(const ChatterReport& report, const std::vector<ChatterProblem>& problems);

}  // namespace zolva::script
