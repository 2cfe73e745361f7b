/*
 * Reads the rules and the save from disk and turns a match or a search into JSON for printing. The
 * rules have to be loaded first, because a save is only accepted after a check against them. A
 * save file and a progress edited by a script go through the same check, but the first fails as an
 * InputError and the second as a UsageError.
 */
#include <fstream>
#include <sstream>

#include "Sim.hpp"

namespace zolva::sim {

// Binary mode keeps the bytes unchanged on every platform. An empty file gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

RulesData LoadRules(const std::string& path) {
    try {
        return ParseRules(ReadFile(path), path);
    } catch (const JsonError& e) {
        throw InputError(e.what());
    }
}

std::optional<Progress> LoadSave(const std::string& path, const RulesData& data) {
    // No path means no save, which is not an error.
    if (path.empty()) return std::nullopt;
    try {
        Progress p = FromJson<Progress>(ReadFile(path), path);
        // CheckProgress answers with a description of the problem, and empty text means the save
        // fits.
        if (auto problem = CheckProgress(p, data); !problem.empty()) throw InputError(path + ": " + problem);
        return p;
    } catch (const JsonError& e) {
        throw InputError(e.what());
    }
}

void CheckPlayable(const RulesData& data, const Progress& p) {
    if (auto problem = CheckProgress(p, data); !problem.empty()) throw UsageError(problem);
}

namespace {

// A glass without a drink is printed with id 0.
Json Glasses(const std::vector<Glass>& glasses) {
    Json out = Json::array();
    for (const Glass& g : glasses) {
        out.push_back(
            {{"drink", g.drink ? g.drink->id : 0}, {"alcohol", g.alcohol}, {"revealed", g.revealed}});
    }
    return out;
}

}  // namespace

Json MatchJson(const Match& m) {
    Json buffs = Json::array();
    // Each buff becomes an [amount, turns] pair, the order in which "set match.buffs" takes them.
    for (const Buff& b : m.buffs) buffs.push_back({b.amount, b.turns});
    // The capitalised entries at the end are computed by the match at this moment, not stored
    // fields.
    return {{"phase", PhaseName(m.phase)},
            {"player", m.player},
            {"fam", m.fam},
            {"turn", m.turn},
            {"gauge", m.gauge},
            {"myPicks", m.myPicks},
            {"famPicks", m.famPicks},
            {"glasses", Glasses(m.glasses)},
            {"picked", m.picked},
            {"shelf", Glasses(m.shelf)},
            {"rule", m.rule},
            {"offer", m.offer},
            {"buffs", buffs},
            {"sealedCards", m.sealedCards},
            {"limitTrick", m.limitTrick},
            {"lastReward", m.lastReward},
            {"lastBonus", m.lastBonus},
            {"lastGain", m.lastGain},
            {"lastFamDrink", m.lastFamDrink},
            {"log", m.log},
            {"overused", m.overused},
            {"byKiss", m.byKiss},
            {"spits", m.spits},
            {"lostByOverkill", m.lostByOverkill},
            {"xpGain", m.xpGain},
            {"PlayerMax", m.PlayerMax()},
            {"FamMax", m.FamMax()},
            {"Mult", m.Mult()},
            {"Bonus", m.Bonus()},
            {"RerollCost", m.RerollCost()},
            {"ChangeCost", m.ChangeCost()},
            {"TrickCost", m.TrickCost()}};
}

Json SearchJson(const SearchState& s) {
    Json souls = Json::object();
    // A spot whose soul is null stays in the list with an empty id.
    for (const auto& [spot, soul] : s.souls) souls[spot] = soul ? soul->id : "";
    return {{"win", s.win}, {"inRoom", s.inRoom}, {"count", s.count}, {"souls", souls}};
}

}  // namespace zolva::sim
