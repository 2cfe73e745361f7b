#include "Chatter.hpp"

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>

#include "Vocabulary.hpp"
#include "engine/seq/Seq.hpp"
#include "story/IStage.hpp"
#include "story/Story.hpp"

namespace zolva::script {

namespace {

// What the conditions of the battle's moments look at, for one moment of one simulated battle.
struct BattleState {
    int level = 1;  // as "GameLevel" counts: from 1
    bool challenge = false;
    int lives = 3;  // "RemainLife"
    int turn = 0;
    int tableLevel = 1;
    int famSkill = 0;
    bool ironStomach = false;  // house rule 14 in force
    bool seenHelp = true, levelAdvanced = false, afterRetry = false, barDrink = false;
    bool fragment = false, silver = false, gold = false, frost = false;
    bool famOverkill = false, advance = false, tripDeath = false, spits = false;
};

bool Compare(float x, const Node& n) {
    if (n.op == "NotEqual") return x != n.n;
    if (n.op == "Less") return x < n.n;
    if (n.op == "LessOrEqual") return x <= n.n;
    if (n.op == "Greater") return x > n.n;
    if (n.op == "GreaterOrEqual") return x >= n.n;
    return x == n.n;
}

bool IsSpoken(const Node& n) {
    return n.t.find("Dialogue") != std::string::npos && !n.s.empty();
}

class StateStage : public IStage {
public:
    StateStage(const BattleState& s, std::mt19937_64& rng, std::vector<std::string>& said)
        : s_(s), rng_(rng), said_(said) {}

    bool Condition(const Node& n) override {
        const std::string_view t = StripQuestionMarks(n.t);
        if (t == "GameLevel") return Compare(float(s_.level), n);
        if (t == "RemainLife") return Compare(float(s_.lives), n);
        if (t == "CurrentTurn") return Compare(float(s_.turn), n);
        if (t == "FamTableLevel") return Compare(float(s_.tableLevel), n);
        if (t == "ArgInt") return Compare(n.s == "FamSkillID" ? float(s_.famSkill) : 0.f, n);
        if (t == "ArgBool") return n.s == "FamSkillID" && s_.famSkill != 0;
        if (t == "ChallengeMode") return s_.challenge;
        if (t == "FamDefeatSealedOnCheer") return s_.ironStomach;
        if (t == "SeenFirstPlayHelp") return s_.seenHelp;
        if (t == "LevelAdvanced") return s_.levelAdvanced;
        if (t == "AfterRetry") return s_.afterRetry;
        if (t == "BarDrinkUsed") return s_.barDrink;
        if (t == "SoulEnduresRecall") return s_.fragment;
        if (t == "HasEscapeSpecialSoul") return s_.frost;
        if (t == "FamOverkill") return s_.famOverkill;
        if (t == "FamRetreatOnWin") return s_.famOverkill && s_.level >= 3 && s_.level <= 4;
        if (t == "AdvanceConditionMetOnWin") return s_.advance;
        if (t == "TripDeath") return s_.tripDeath;
        if (t == "KeyItemSpitOnWin") return s_.spits;
        if (t == "HasKey" || t == "EverAcquiredKey") {
            if (n.s == "KEY_VAZOVAV_FRAGMENT") return s_.fragment;
            if (n.s == "KEY_SILVER") return s_.silver;
            if (n.s == "KEY_GOLD") return s_.gold;
        }
        return false;
    }
    Seq Do(const Node& n) override {
        if (IsSpoken(n)) said_.push_back(n.s);
        return Seq();
    }
    int Roll(int max) override { return int(std::uniform_int_distribution<int>(0, max - 1)(rng_)); }

private:
    const BattleState& s_;
    std::mt19937_64& rng_;
    std::vector<std::string>& said_;
};

const char* const kTrickScripts[] = {
    "CS_Trick_Check",       "CS_Trick_TwoHand",      "CS_Trick_CoolDown", "CS_Trick_DemonBlessing",
    "CS_Trick_MadnessBell", "CS_Trick_Breakthrough", "CS_Trick_Doping",   "CS_Trick_HeavenHell",
    "CS_Trick_ZolvaKiss",   "CS_Trick_ResetShot"};

}  // namespace

const std::vector<std::string>& BattleMoments() {
    static const std::vector<std::string> moments = [] {
        std::vector<std::string> m = {"CS_Battle_Start",
                                      "CS_Battle_Bottle_Confirm",
                                      "CS_Battle_Glass_Wait_Select",
                                      "CS_Battle_Trick_Wait_Select",
                                      "CS_Battle_Trick_Select_End",
                                      "CS_Battle_Glass_Selected",
                                      "CS_Battle_Cheers",
                                      "CS_Battle_Trick_ZolvaKiss_AfterCheer",
                                      "CS_Battle_Judge_Start",
                                      "CS_Battle_FamRule_Suggest",
                                      "CS_Battle_FamRule_CutIn",
                                      "CS_Battle_Pose",
                                      "CS_Battle_Win",
                                      "CS_Battle_Lose"};
        for (const char* t : kTrickScripts) {
            m.push_back(t);
            m.push_back(std::string(t) + "_Reaction");
        }
        return m;
    }();
    return moments;
}

std::vector<std::string> SpokenKeys(const ScriptSet& set, const std::string& name) {
    const Script* script = nullptr;
    for (const Script& s : set.scripts)
        if (s.name == name) script = &s;  // a later script replaces an earlier one
    std::vector<std::string> keys;
    if (!script) return keys;
    std::set<std::string> seen;
    for (const Node& n : script->nodes)
        if (IsSpoken(n) && seen.insert(n.s).second) keys.push_back(n.s);
    return keys;
}

ChatterReport SimulateChatter(const ScriptSet& set, const ChatterOptions& o) {
    ChatterReport report;
    report.battles = o.battles;
    std::mt19937_64 rng(o.seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    auto upTo = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    std::vector<std::string> said;
    std::set<std::string> heard;  // lines spoken so far in this battle
    BattleState s;
    std::set<std::string> present;
    for (const Script& sc : set.scripts) present.insert(sc.name);
    for (const std::string& m : BattleMoments())
        if (present.count(m)) report.moments[m].keys = SpokenKeys(set, m);

    StateStage stage(s, rng, said);
    Story interpreter(set, stage);
    auto play = [&](const std::string& name) {
        auto it = report.moments.find(name);
        if (it == report.moments.end()) return;
        said.clear();
        Runner runner(interpreter.Run(name));
        while (!runner.Done()) runner.Advance();
        MomentTally& t = it->second;
        t.runs += 1;
        bool spoke = false;
        for (const std::string& k : said) {
            if (std::find(t.keys.begin(), t.keys.end(), k) == t.keys.end()) continue;
            t.said[k] += 1;
            spoke = true;
            report.spoken += 1;
            if (!heard.insert(k).second) {
                report.repeats += 1;
                t.repeats += 1;
            }
        }
        if (!spoke) t.silent += 1;
    };

    const int levels = o.rules ? int(o.rules->levels.size()) : 6;
    for (int b = 0; b < o.battles; ++b) {
        s = BattleState{};
        heard.clear();
        // Most battles are played on the early levels; the last level is the showdown's.
        s.challenge = levels > 1 && chance(0.08);
        s.level =
            s.challenge ? levels : std::min(levels - 1, std::max(1, upTo(1, 5) - (chance(0.3) ? 1 : 0)));
        const LevelDef* def =
            o.rules && s.level - 1 < levels ? &o.rules->levels[size_t(s.level - 1)] : nullptr;
        const int rounds = def && !def->tableLevel.empty() ? int(def->tableLevel.size()) : 4;
        const int round = upTo(0, rounds - 1);
        s.tableLevel = def && !def->tableLevel.empty() ? def->tableLevel[size_t(round)] : s.level + round / 2;
        s.lives = upTo(1, 3);
        s.seenHelp = b > 0;
        s.levelAdvanced = round == 0 && s.level > 1 && chance(0.7);
        s.afterRetry = chance(0.05);
        s.barDrink = chance(0.2);
        s.ironStomach = chance(0.08);
        s.fragment = s.level >= 4 || (s.level == 3 && chance(0.4));
        s.silver = s.level == 5 || (s.level == 4 && chance(0.4));
        s.gold = s.level == 5 && chance(0.3);
        s.frost = s.level >= 3 && chance(0.05);

        play("CS_Battle_Start");
        const int turns = upTo(3, 12);
        bool kissed = false, kissedOnce = false;
        for (int turn = 0; turn < turns; ++turn) {
            s.turn = turn;
            if (turn > 0 && turn % 3 == 0) {
                if (def && !def->fam.empty()) {
                    s.famSkill = def->fam[size_t(upTo(0, int(def->fam.size()) - 1))].id;
                } else {
                    s.famSkill = upTo(1, 19);
                }
                play("CS_Battle_FamRule_Suggest");
                if (chance(0.6)) {
                    if (s.famSkill == 14) s.ironStomach = true;
                    play("CS_Battle_FamRule_CutIn");
                }
            }
            play("CS_Battle_Bottle_Confirm");
            play("CS_Battle_Glass_Wait_Select");
            if (chance(0.4)) {
                play("CS_Battle_Trick_Wait_Select");
                if (chance(0.6)) {
                    const int trick = upTo(0, 9);
                    play(kTrickScripts[trick]);
                    play(std::string(kTrickScripts[trick]) + "_Reaction");
                    kissed = trick == 8;
                    kissedOnce = kissedOnce || kissed;
                }
                play("CS_Battle_Trick_Select_End");
            }
            play("CS_Battle_Glass_Selected");
            play(kissed ? "CS_Battle_Trick_ZolvaKiss_AfterCheer" : "CS_Battle_Cheers");
            kissed = false;
            play("CS_Battle_Judge_Start");
            if (chance(0.03)) play("CS_Battle_Pose");
        }
        if (chance(0.55)) {
            s.famOverkill = chance(0.15);
            s.advance = chance(0.2);
            s.spits = s.level == 3 && !s.fragment && kissedOnce && chance(0.5);
            play("CS_Battle_Win");
        } else if (s.lives > 1) {
            // A loss on the last candle is the game over, which is no chatter moment.
            s.tripDeath = chance(0.1);
            s.lives -= 1;
            play("CS_Battle_Lose");
        }
    }
    return report;
}

std::vector<ChatterProblem> ChatterProblems(const ChatterReport& report) {
    std::vector<ChatterProblem> out;
    for (const auto& [moment, t] : report.moments) {
        for (const std::string& k : t.keys) {
            auto it = t.said.find(k);
            const long n = it == t.said.end() ? 0 : it->second;
            if (n == 0)
                out.push_back({moment, k, true});
            else if (t.keys.size() > 1 && 2 * n > t.runs)
                out.push_back({moment, k, false});
        }
    }
    return out;
}

std::string FormatChatter(const ChatterReport& report, const std::vector<ChatterProblem>& problems) {
    std::string out;
    char buf[256];
    std::snprintf(buf, sizeof buf, "chatter over %d simulated battles\n", report.battles);
    out += buf;
    std::set<std::pair<std::string, std::string>> flagged;
    for (const auto& p : problems) flagged.insert({p.moment, p.key});
    for (const std::string& m : BattleMoments()) {
        auto it = report.moments.find(m);
        if (it == report.moments.end()) continue;
        const MomentTally& t = it->second;
        std::snprintf(buf, sizeof buf,
                      "\n%s: %ld runs, %zu lines, silent %ld (%.0f%%), repeated in a battle %ld\n", m.c_str(),
                      t.runs, t.keys.size(), t.silent,
                      t.runs ? 100.0 * double(t.silent) / double(t.runs) : 0.0, t.repeats);
        out += buf;
        for (const std::string& k : t.keys) {
            auto s = t.said.find(k);
            const long n = s == t.said.end() ? 0 : s->second;
            const char* mark = "";
            if (flagged.count({m, k})) mark = n == 0 ? "  DEAD" : "  DOMINANT";
            std::snprintf(buf, sizeof buf, "  %-34s %7ld %5.1f%%%s\n", k.c_str(), n,
                          t.runs ? 100.0 * double(n) / double(t.runs) : 0.0, mark);
            out += buf;
        }
    }
    long dead = 0;
    for (const auto& p : problems) dead += p.dead;
    std::snprintf(buf, sizeof buf,
                  "\nlines spoken %ld, of which heard before in the same battle %ld (%.1f%%)\n",
                  report.spoken, report.repeats,
                  report.spoken ? 100.0 * double(report.repeats) / double(report.spoken) : 0.0);
    out += buf;
    std::snprintf(buf, sizeof buf, "%ld dead, %ld dominant\n", dead, long(problems.size()) - dead);
    out += buf;
    return out;
}

}  // namespace zolva::script
