// The rules reader, then play over whatever it accepts.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Play.hpp"
#include "base/Json.hpp"
#include "data/Rules.hpp"

// Parses the input as rules and stops early if the reader throws JsonError; otherwise starts a Run
// without saved progress and has PlayAFewBattles drive it through three matches.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zolva::RulesData rules;
    try {
        rules = zolva::ParseRules(text, "rules");
    } catch (const zolva::JsonError&) {
        return 0;
    }
    zolva::Run run(rules, nullptr, 1);
    zolva::fuzz::PlayAFewBattles(run);
    return 0;
}
