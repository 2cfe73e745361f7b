#pragma once
#include <string>
#include <vector>

namespace zolva::contentcheck {

// A name the code refers to directly. `area` groups names by who delivers them (ui, sound, scripts, ...),
// `kind` says how the name is looked up.
struct FixedName {
    const char* area;
    const char* kind;
    std::string name;  // as content names it: with its folder
};

const std::vector<FixedName>& FixedNames();

}  // namespace zolva::contentcheck
