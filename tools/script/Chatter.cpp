/*
 * Plays many made-up battles through the real script interpreter and counts which spoken lines
 * come up, to find lines that are never heard or heard too often. SimulateChatter rolls a battle's
 * state, changes it turn by turn and runs the script of each moment; the stage answers the
 * scripts' conditions from that state and notes each line in a shared list. After each moment the
 * list is sorted into tallies per script. ChatterProblems then picks out the dead and dominant
 * lines, and FormatChatter prints the tallies with those marks.
 */
#include "Chatter.hpp"

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>

#include "Vocabulary.hpp"
#include "base/Names.hpp"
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
    bool famOverkill = false, advance = false, tripDeath = false, spits = false, returns = false;
    int herPhase = 0;         // "CurrentPhase": her drunkenness stage, 0 sober to 3 near her limit
    float playerPercent = 0;  // "PlayerLimitPercent": the player's alcohol as a share of their limit
};

// Put first in every script the simulation runs, so that the stage sees which scripts a moment ran
// (the interpreter hands every name it does not know to the stage).
constexpr const char* kEnter = "ChatterEnter";

// An op not named here, an empty one included, means equality. The test is exact, which suits the
// whole-number counts but would hardly ever match the player's percentage.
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

// Holds references, not copies: the simulation changes the state between moments and the next
// condition sees it. The state, the generator and the list must therefore outlive the stage.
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
        // FamSkillID is the one argument the simulation supplies. Any other name compares as 0
        // here and is false as an ArgBool.
        if (t == "ArgInt") return Compare(n.s == "FamSkillID" ? float(s_.famSkill) : 0.f, n);
        if (t == "ArgBool") return n.s == "FamSkillID" && s_.famSkill != 0;
        if (t == "CurrentPhase") return Compare(float(s_.herPhase), n);
        if (t == "PlayerLimitPercent") return Compare(s_.playerPercent, n);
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
        if (t == "KeyItemsReturnOnWin") return s_.returns;
        if (t == "HasKey" || t == "EverAcquiredKey") {
            if (n.s == "KEY_VAZOVAV_FRAGMENT") return s_.fragment;
            if (n.s == "KEY_SILVER") return s_.silver;
            if (n.s == "KEY_GOLD") return s_.gold;
        }
        // Conditions and keys the simulation does not model count as false. Lines behind them can
        // then be reported as dead although the game may speak them.
        return false;
    }
    // Nothing is staged and no time passes: the empty Seq leaves nothing to wait for, so a whole
    // script runs through at once. The entry mark has no "Dialogue" in its type, so it is not
    // taken for a spoken line as well.
    Seq Do(const Node& n) override {
        if (n.t == kEnter) said_.push_back(Entered(n.s));
        if (IsSpoken(n)) said_.push_back(n.s);
        return Seq();
    }
    // Script names and text keys share the list of what happened; an entry mark cannot be a key.
    static std::string Entered(const std::string& script) { return "\n" + script; }
    // Gives 0 to max - 1, so max must be at least 1. It draws from the simulation's own generator,
    // which keeps the scripts' random choices under the same seed.
    int Roll(int max) override { return int(std::uniform_int_distribution<int>(0, max - 1)(rng_)); }

private:
    const BattleState& s_;
    std::mt19937_64& rng_;
    std::vector<std::string>& said_;
};

namespace script = names::script;

// Each trick's script and her reaction to it, by the trick's number less one.
const struct {
    names::ScriptName played, reaction;
} kTrickScripts[] = {{script::CS_Trick_Check, script::CS_Trick_Check_Reaction},
                     {script::CS_Trick_TwoHand, script::CS_Trick_TwoHand_Reaction},
                     {script::CS_Trick_CoolDown, script::CS_Trick_CoolDown_Reaction},
                     {script::CS_Trick_DemonBlessing, script::CS_Trick_DemonBlessing_Reaction},
                     {script::CS_Trick_MadnessBell, script::CS_Trick_MadnessBell_Reaction},
                     {script::CS_Trick_Breakthrough, script::CS_Trick_Breakthrough_Reaction},
                     {script::CS_Trick_Doping, script::CS_Trick_Doping_Reaction},
                     {script::CS_Trick_HeavenHell, script::CS_Trick_HeavenHell_Reaction},
                     {script::CS_Trick_ZolvaKiss, script::CS_Trick_ZolvaKiss_Reaction},
                     {script::CS_Trick_ResetShot, script::CS_Trick_ResetShot_Reaction}};
constexpr const char* kResultStrong = "CS_Fam_Result_Strong";
constexpr const char* kResultWeak = "CS_Fam_Result_Weak";

}  // namespace

// Serves both as the list of scripts tallied from the start and as the order of the printed
// report. A moment that the simulation plays but this list lacks would be skipped by play, unless
// another script had already brought it into the report.
const std::vector<std::string>& BattleMoments() {
    static const std::vector<std::string> moments = [] {
        std::vector<std::string> m = {
            script::CS_Battle_Start, script::CS_Battle_Bottle_Confirm, script::CS_Battle_Glass_Wait_Select,
            script::CS_Battle_Trick_Wait_Select, script::CS_Battle_Trick_Select_End,
            script::CS_Battle_Glass_Selected, script::CS_Battle_Cheers,
            script::CS_Battle_Trick_ZolvaKiss_AfterCheer, script::CS_Battle_Judge_Start,
            // Her result clips' scripts, which speak while the board glance holds the chatter open.
            // Her clips name them in content, not the code, so they are no fixed names.
            kResultStrong, kResultWeak, script::CS_Battle_FamRule_Suggest, script::CS_Battle_FamRule_CutIn,
            script::CS_Battle_Pose, script::CS_Battle_Win, script::CS_Battle_Lose};
        for (const auto& t : kTrickScripts) {
            m.push_back(t.played);
            m.push_back(t.reaction);
        }
        return m;
    }();
    return moments;
}

// Looks through all nodes, reachable or not, and keeps each key once in order of first appearance:
// lines A, B, A give A, B. A name that is not in the set gives an empty list.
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

// Collects the lines that depend on a choice, meaning those anywhere below a Random, If or Switch
// node. With line A at the root and an If leading to B or else to C, the result is B and C. A is
// left out because it is spoken on every pass.
std::set<std::string> VariantKeys(const ScriptSet& set, const std::string& name) {
    const Script* script = nullptr;
    for (const Script& s : set.scripts)
        if (s.name == name) script = &s;
    std::set<std::string> out;
    if (!script) return out;
    std::vector<bool> visited(script->nodes.size());
    auto walk = [&](auto& self, const std::vector<int>& ids, bool chosen) -> void {
        for (int id : ids) {
            const Node* n = script->At(id);
            // Each node is walked once, which also ends any loop in the links. The first path to
            // reach a node settles whether it counts as chosen.
            if (!n || visited[size_t(id)]) continue;
            visited[size_t(id)] = true;
            if (chosen && IsSpoken(*n)) out.insert(n->s);
            const bool below = chosen || n->t == "Random" || n->t == "If" || n->t == "Switch";
            self(self, n->k, below);
            self(self, n->e, below);
        }
    };
    walk(walk, script->root, false);
    return out;
}

ChatterReport SimulateChatter(const ScriptSet& set, const ChatterOptions& o) {
    ChatterReport report;
    report.battles = o.battles;
    // All chance, the scripts' own rolls included, comes from this one generator, so a seed
    // repeats its run. Adding, removing or moving a draw changes everything that follows it.
    std::mt19937_64 rng(o.seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    auto upTo = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    std::vector<std::string> said;
    std::set<std::string> heard;  // lines spoken so far in this battle
    BattleState s;
    std::set<std::string> moments(BattleMoments().begin(), BattleMoments().end());
    // A copy whose scripts each announce themselves first: the lines of a script that a moment runs
    // are tallied as that script's own variants, runs and silences.
    ScriptSet marked = set;
    for (Script& sc : marked.scripts) {
        Node enter;
        enter.t = kEnter;
        enter.s = sc.name;
        // Appending keeps the existing node ids valid, since they are positions in this list. The
        // new id goes first in the root so that the mark comes before any line: with 5 nodes, a
        // root of 0, 3 becomes 5, 0, 3.
        sc.nodes.push_back(enter);
        sc.root.insert(sc.root.begin(), int(sc.nodes.size()) - 1);
    }
    // Moments missing from the set get no entry and play passes over them. Those present are
    // entered before the first battle, so one that never runs still shows up, with all its lines
    // dead.
    for (const Script& sc : set.scripts)
        if (moments.count(sc.name)) {
            report.moments[sc.name].keys = SpokenKeys(set, sc.name);
            report.moments[sc.name].variants = VariantKeys(set, sc.name);
        }

    std::map<std::string, std::vector<std::string>> keysOf;
    StateStage stage(s, rng, said);
    Story interpreter(marked, stage);
    auto play = [&](const std::string& name) {
        if (!report.moments.count(name)) return;
        said.clear();
        Runner runner(interpreter.Run(name));
        while (!runner.Done()) runner.Advance();
        // Each key goes to the latest script entered in this moment that holds it: after a called
        // script returns, the caller's own lines still count as the caller's. A script run twice in one
        // moment counts as one run. Keys are marked when already heard in this battle.
        std::vector<std::string> entered;
        std::map<std::string, std::vector<std::pair<std::string, bool>>> byScript;
        for (const std::string& k : said) {
            if (!k.empty() && k[0] == '\n') {
                const std::string script = k.substr(1);
                if (!keysOf.count(script)) keysOf[script] = SpokenKeys(set, script);
                entered.push_back(script);
                // Makes an empty entry, so that a script which runs without speaking is still
                // counted as a run and as silent.
                byScript[script];
                continue;
            }
            const bool again = !heard.insert(k).second;
            report.spoken += 1;
            report.repeats += again;
            // Searches from the latest script back. If A calls B and the list reads A, a1, B, b1,
            // a2, then a2 is not among B's keys and goes to A. A key both scripts hold goes to B,
            // and one that none of them holds counts only in the report's totals.
            for (auto e = entered.rbegin(); e != entered.rend(); ++e) {
                const auto& own = keysOf[*e];
                if (std::find(own.begin(), own.end(), k) == own.end()) continue;
                byScript[*e].push_back({k, again});
                break;
            }
        }
        for (const auto& [script, keys] : byScript) {
            // A called script without lines of its own, such as a pure staging helper, would only
            // clutter the report. A moment is kept even then, so that its silences show.
            if (keysOf[script].empty() && !moments.count(script)) continue;
            MomentTally& t = report.moments[script];
            if (t.keys.empty()) {
                t.keys = keysOf[script];
                t.variants = VariantKeys(set, script);
            }
            t.runs += 1;
            for (const auto& [k, again] : keys) {
                t.said[k] += 1;
                t.repeats += again;
            }
            if (keys.empty()) t.silent += 1;
        }
    };

    // Without rules the simulation assumes six levels: 1 to 5 for ordinary battles and 6 for the
    // challenge.
    const int levels = o.rules ? int(o.rules->levels.size()) : 6;
    for (int b = 0; b < o.battles; ++b) {
        s = BattleState{};
        heard.clear();
        // Most battles are played on the early levels; the last level is the showdown's.
        s.challenge = levels > 1 && chance(0.08);
        // The roll of 1 to 5 loses one in three cases out of ten and is then held between 1 and
        // the last ordinary level. With six levels, level 1 comes up in 26% of the ordinary
        // battles and level 5 in 14%.
        s.level =
            s.challenge ? levels : std::min(levels - 1, std::max(1, upTo(1, 5) - (chance(0.3) ? 1 : 0)));
        const LevelDef* def =
            o.rules && s.level - 1 < levels ? &o.rules->levels[size_t(s.level - 1)] : nullptr;
        const int rounds = def && !def->tableLevel.empty() ? int(def->tableLevel.size()) : 4;
        const int round = upTo(0, rounds - 1);
        // Without a table from the rules the level rises every second round: level 2 gives 2, 2,
        // 3, 3 over the four rounds.
        s.tableLevel = def && !def->tableLevel.empty() ? def->tableLevel[size_t(round)] : s.level + round / 2;
        s.lives = upTo(1, 3);
        s.seenHelp = b > 0;
        s.levelAdvanced = round == 0 && s.level > 1 && chance(0.7);
        s.afterRetry = chance(0.05);
        s.barDrink = chance(0.2);
        s.ironStomach = chance(0.08);
        // The keys follow the level: the fragment is certain from level 4 and the silver key on
        // level 5, each with a 40% chance one level earlier. Gold is possible on level 5 alone, so
        // a six-level challenge battle has the fragment but neither silver nor gold.
        s.fragment = s.level >= 4 || (s.level == 3 && chance(0.4));
        s.silver = s.level == 5 || (s.level == 4 && chance(0.4));
        s.gold = s.level == 5 && chance(0.3);
        s.frost = s.level >= 3 && chance(0.05);

        play(names::script::CS_Battle_Start);
        const int turns = upTo(3, 12);
        bool kissed = false, kissedOnce = false;
        for (int turn = 0; turn < turns; ++turn) {
            s.turn = turn;
            // A house rule is suggested on turns 3, 6 and 9, counted from 0, if the battle lasts
            // that long. The skill is set before the script runs because its conditions read it,
            // and it stays set when the rule is turned down.
            if (turn > 0 && turn % 3 == 0) {
                if (def && !def->fam.empty()) {
                    s.famSkill = def->fam[size_t(upTo(0, int(def->fam.size()) - 1))].id;
                } else {
                    s.famSkill = upTo(1, 19);
                }
                play(names::script::CS_Battle_FamRule_Suggest);
                if (chance(0.6)) {
                    // Set before the cut-in so that its script already sees the rule in force. It
                    // then holds for the rest of the battle.
                    if (s.famSkill == 14) s.ironStomach = true;
                    play(names::script::CS_Battle_FamRule_CutIn);
                }
            }
            play(names::script::CS_Battle_Bottle_Confirm);
            play(names::script::CS_Battle_Glass_Wait_Select);
            // Four turns in ten open the trick choice and six in ten of those play a trick, about
            // 24% of all turns. The closing script runs whether or not a trick was played.
            if (chance(0.4)) {
                play(names::script::CS_Battle_Trick_Wait_Select);
                if (chance(0.6)) {
                    const int trick = upTo(0, 9);
                    play(kTrickScripts[trick].played);
                    play(kTrickScripts[trick].reaction);
                    // Index 8 is the ZolvaKiss entry of kTrickScripts, so this number depends on
                    // the order of that table. The first flag changes this turn's cheer alone,
                    // while kissedOnce lasts the battle and is read when it is won.
                    kissed = trick == 8;
                    kissedOnce = kissedOnce || kissed;
                }
                play(names::script::CS_Battle_Trick_Select_End);
            }
            play(names::script::CS_Battle_Glass_Selected);
            play(kissed ? names::script::CS_Battle_Trick_ZolvaKiss_AfterCheer
                        : names::script::CS_Battle_Cheers);
            kissed = false;
            // Both have drunk: her stage and the player's share of their limit climb over the battle.
            auto share = [&] {
                const float climb = float(turn + 1) / float(turns);
                return climb * std::uniform_real_distribution<float>(0.5f, 1.1f)(rng);
            };
            const float her = share();
            // Each call of share draws its own factor, so the two drinkers differ and her stage
            // can also fall: 0.7 of the battle at factor 1.0 gives stage 2, then 0.8 at 0.5 gives
            // 0.4 and stage 1. The scripts before this point still see the values of the turn
            // before.
            s.herPhase = her >= 0.85f ? 3 : her >= 0.6f ? 2 : her >= 0.35f ? 1 : 0;
            s.playerPercent = 100 * share();
            play(names::script::CS_Battle_Judge_Start);
            play(chance(0.5) ? kResultStrong : kResultWeak);
            if (chance(0.03)) play(names::script::CS_Battle_Pose);
        }
        if (chance(0.55)) {
            s.famOverkill = chance(0.15);
            s.advance = chance(0.2);
            // Possible only in a level 3 battle begun without the fragment, and only after the
            // kiss was played in it.
            s.spits = s.level == 3 && !s.fragment && kissedOnce && chance(0.5);
            s.returns = def && def->returnWins > 0 && chance(0.3);
            play(names::script::CS_Battle_Win);
        } else if (s.lives > 1) {
            // A loss on the last candle is the game over, which is no chatter moment.
            s.tripDeath = chance(0.1);
            // The life is taken before the script runs, so its conditions see what is left: 2
            // after a loss with 3, 1 after a loss with 2.
            s.lives -= 1;
            play(names::script::CS_Battle_Lose);
        }
    }
    return report;
}

// A line never spoken is dead, also when its script never ran. A line is dominant when it is one
// of several variants and was spoken more than half as often as its script ran: of 100 runs, 51 is
// flagged and 50 is not. Lines outside any choice are exempt, as they are meant to be heard each
// time.
std::vector<ChatterProblem> ChatterProblems(const ChatterReport& report) {
    std::vector<ChatterProblem> out;
    for (const auto& [moment, t] : report.moments) {
        for (const std::string& k : t.keys) {
            auto it = t.said.find(k);
            const long n = it == t.said.end() ? 0 : it->second;
            if (n == 0)
                out.push_back({moment, k, true});
            else if (t.variants.size() > 1 && t.variants.count(k) && 2 * n > t.runs)
                out.push_back({moment, k, false});
        }
    }
    return out;
}

// The problems must come from the same report, since the marks are matched by moment and key.
// Percentages are shares of the script's own runs, and a script with no runs prints 0 instead of
// dividing by zero.
std::string FormatChatter(const ChatterReport& report, const std::vector<ChatterProblem>& problems) {
    std::string out;
    char buf[256];
    std::snprintf(buf, sizeof buf, "chatter over %d simulated battles\n", report.battles);
    out += buf;
    std::set<std::pair<std::string, std::string>> flagged;
    for (const auto& p : problems) flagged.insert({p.moment, p.key});
    // The moments in the battle's order, then the scripts they ran, by name.
    std::vector<std::string> order = BattleMoments();
    // The report's map is sorted, so the scripts added here come out by name and the output stays
    // the same for the same counts.
    for (const auto& [name, t] : report.moments)
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    for (const std::string& m : order) {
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
    // The flag adds 1 for a dead line and 0 for a dominant one, so the rest of the list is the
    // dominant count printed below.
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
