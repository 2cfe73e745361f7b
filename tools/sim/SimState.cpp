#include <fstream>
#include <sstream>

#include "Sim.hpp"

namespace zolva::sim {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

RulesData LoadRules(const std::string& path) {
    RulesData d;
    try {
        d = FromJson<RulesData>(ReadFile(path), path);
    } catch (const JsonError& e) {
        throw InputError(e.what());
    }
    if (d.levels.empty()) throw InputError(path + ": no levels");
    for (size_t i = 0; i < d.levels.size(); ++i) {
        if (d.levels[i].famMax.empty())
            throw InputError(path + ": levels[" + std::to_string(i) + "].famMax is empty");
    }
    if (d.players.empty()) throw InputError(path + ": players is empty");
    if (d.patterns.empty()) throw InputError(path + ": patterns is empty");
    if (d.drinks.empty()) throw InputError(path + ": drinks is empty");
    return d;
}

std::optional<Progress> LoadSave(const std::string& path) {
    if (path.empty()) return std::nullopt;
    try {
        return FromJson<Progress>(ReadFile(path), path);
    } catch (const JsonError& e) {
        throw InputError(e.what());
    }
}

void CheckPosition(const RulesData& data, const Progress& p) {
    if (p.level < 0 || p.level >= int(data.levels.size()))
        throw UsageError("level " + std::to_string(p.level) + " is not a level of the rules (0.." +
                         std::to_string(data.levels.size() - 1) + ")");
    const int rounds = int(data.levels[size_t(p.level)].famMax.size());
    if (p.round < 0 || p.round >= rounds)
        throw UsageError("round " + std::to_string(p.round) + " is not a round of level " +
                         std::to_string(p.level) + " (0.." + std::to_string(rounds - 1) + ")");
}

namespace {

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
    for (const Buff& b : m.buffs) buffs.push_back({b.amount, b.turns});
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
    for (const auto& [spot, soul] : s.souls) souls[spot] = soul ? soul->id : "";
    return {{"win", s.win}, {"inRoom", s.inRoom}, {"count", s.count}, {"souls", souls}};
}

}  // namespace zolva::sim
