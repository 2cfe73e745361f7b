#pragma once
// Runs one script against a recording stage: every stage call becomes one JSON line.

#include <map>
#include <string>
#include <vector>

#include "story/Script.hpp"

namespace zolva::script {

struct TraceOptions {
    // Answers per condition name (without its question marks), taken in turn; false when used up.
    std::map<std::string, std::vector<bool>> conditions;
    // Answers of the rolls in turn; 0 when used up.
    std::vector<int> rolls;
};

// One line per stage call, then {"depth":…,"jumps":…}. Throws std::runtime_error for a script set
// with a node that contains itself, which would never end.
std::vector<std::string> Trace(const ScriptSet& set, const std::string& name, const TraceOptions& options);

}  // namespace zolva::script
