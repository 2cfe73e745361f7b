// The save reader over the shipped rules, as the game reads a save.json, then play from the
// position it accepted.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string_view>
#include "DefaultContentDir.hpp"

#include "Play.hpp"
#include "base/Json.hpp"
#include "data/Progress.hpp"
#include "data/Rules.hpp"

namespace {

const zolva::RulesData& Rules() {
    static const zolva::RulesData rules = [] {
        std::ifstream in(std::string(ZOLVA_DEFAULT_CONTENT_DIR) + "/rules.json");
        std::stringstream text;
        text << in.rdbuf();
        return zolva::ParseRules(text.str(), "rules");
    }();
    return rules;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zolva::Progress p;
    try {
        p = zolva::FromJson<zolva::Progress>(text, "save.json");
    } catch (const zolva::JsonError&) {
        return 0;
    }
    if (!zolva::CheckProgress(p, Rules()).empty()) return 0;
    zolva::Run run(Rules(), &p, 1);
    zolva::fuzz::PlayAFewBattles(run);
    return 0;
}
