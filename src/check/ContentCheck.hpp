#pragma once
// The content check: every resource the game loads by name is loaded through the game's own content
// door and decoders (JSON read into the game's records, images, meshes, sounds and shaders decoded,
// fonts found through their alias table, movies opened and their first picture decoded), so content
// that passes is content the game loads. Every name content refers to is followed, and the rules the
// code relies on about the shape of the content are tested. Missing items and unmet rules are counted;
// in a required area they fail the check, and any item that is present but broken always fails it.

#include <set>
#include <string>
#include <vector>

namespace zolva::contentcheck {

enum class Status { Ok, Missing, Unmet, Broken };

struct Item {
    Status status = Status::Ok;
    std::string area;  // who delivers it: ui, art, sound, voice, music, fam, title, scripts, text, ...
    std::string what;  // the name as the game asks for it, e.g. "ui/btn_on"
    std::string file;  // the file it was looked for in (relative to the content folder)
    std::string
        where;  // what refers to it: "code" or a file and JSON path, e.g. "rules.json levels[0].searchBgm"
    std::string problem;  // for a broken item or an unmet rule, what is wrong
};

struct Options {
    std::string contentDir;
    std::set<std::string> required;  // areas whose missing items fail the check
};

struct Report {
    std::vector<Item> items;
    int Count(Status s) const;
    // Missing items and unmet rules of the required areas.
    int RequiredGaps(const std::set<std::string>& required) const;
    bool Passed(const std::set<std::string>& required) const;
};

Report Check(const Options& options);

// Checks and prints every gap, the count per area and the verdict; returns the exit status
// (0 passed, 1 failed). `quiet` leaves out the gaps of areas that are not required.
int PrintReport(const Options& options, bool quiet);

// All areas the checker knows, in report order.
const std::vector<std::string>& Areas();

}  // namespace zolva::contentcheck
