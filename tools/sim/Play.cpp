// Play mode: whole games with a bot (battles, searches with souls and keys, Run.Advance between
// battles, lives, game over) and a summary table per level.

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "Bot.hpp"
#include "Sim.hpp"

namespace zolva::sim {

namespace {

// Bounds a run that neither ends nor finishes; such a run keeps its initial End::BattleCap.
constexpr int kMaxBattles = 300;

enum class End { GameOver, Finished, Overused, Stuck, BattleCap };

// One entry per level, summed over all runs. A run that fights several battles on a level adds one
// to reached but every battle to the tally.
struct LevelStats {
    int reached = 0;  // runs that played at least one battle here
    int cleared = 0;  // runs that went on past it (for the last regular level: met its goal)
    Tally t;
};

// The last regular level has no level after it; it counts as cleared when the run could advance
// if there were one: enough wins and every required key.
bool LastLevelMet(const Run& run) {
    // Without required keys the wins must also cover every entry of famMax: with reqWins 2 and
    // three entries, three wins are needed. With keys, reqWins alone sets the number and each key
    // must be held as well.
    const LevelDef& lv = run.Level();
    const int rounds = int(lv.famMax.size());
    const int need = std::max(lv.reqWins, lv.reqKeys.empty() ? rounds : 0);
    return run.p.wins >= need && std::all_of(lv.reqKeys.begin(), lv.reqKeys.end(),
                                             [&](const std::string& k) { return run.HasKey(k); });
}

BotKind ToBot(const std::string& s) {
    if (s == "careful") return BotKind::Careful;
    if (s == "greedy") return BotKind::Greedy;
    if (s == "random") return BotKind::Random;
    if (s == "skilled") return BotKind::Skilled;
    throw UsageError("--bot: expected careful, greedy, random or skilled, found \"" + s + "\"");
}

// An empty whole gives 0% rather than a division by zero, which happens for levels no run reached.
std::string Pct(long part, long whole) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.0f%%", whole > 0 ? 100.0 * part / whole : 0.0);
    return buf;
}

std::string Avg(double total, double n, int decimals = 1) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, n > 0 ? total / n : 0.0);
    return buf;
}

}  // namespace

int RunPlay(const Options& o) {
    // Checked before the files are read, so a wrong bot name is reported as a usage mistake even
    // when the rules cannot be loaded.
    const BotKind kind = ToBot(o.bot);
    if (o.runs < 1) throw UsageError("--runs must be at least 1");
    const RulesData data = LoadRules(o.rulesPath);
    const std::optional<Progress> save = LoadSave(o.savePath, data);
    const int levels = int(data.levels.size());
    // The index of the last level but one: with six levels it is 4. The final entry is not counted
    // as regular, and a single level gives 0.
    const int lastRegular = std::max(0, levels - 2);

    std::vector<LevelStats> stats(static_cast<size_t>(levels));
    std::map<End, int> ends;
    std::map<int, int> trickRuns, ruleRuns;  // runs in which a trick was played, a rule offered
    long battlesTotal = 0, maxPlayerLevel = 0;
    int topLevelSum = 0;

    for (int r = 0; r < o.runs; ++r) {
        // Runs of --seed N are seeded apart from those of N + 1, so tables at nearby seeds are
        // independent samples rather than the same games shifted by one.
        const uint64_t seed = Rng(o.seed).Next() + uint64_t(r);
        Run run(data, save ? &*save : nullptr, seed);
        if (o.hard) run.p.hard = true;
        // The bot draws from its own generator with a seed spread away from the run's, so its
        // choices do not follow the same sequence as the deals. The product wraps, which is well
        // defined for unsigned numbers.
        Bot bot(kind, seed * 0x9e3779b97f4a7c15ull + 1);
        std::vector<bool> reached(static_cast<size_t>(levels), false);
        Tally runTally;
        End end = End::BattleCap;
        for (int b = 0; b < kMaxBattles; ++b) {
            // Read before the battle, because Advance may change run.p.level; the battle, its
            // search and a clear are all credited to the level it was fought on.
            const int level = run.p.level;
            LevelStats& ls = stats[size_t(level)];
            if (!reached[size_t(level)]) {
                reached[size_t(level)] = true;
                ls.reached += 1;
            }
            run.p.inSearch = false;
            Match m(run);
            Tally bt;  // this battle and the search after it
            const bool done = bot.PlayBattle(m, bt);
            ++battlesTotal;
            // Taken before the search, so coins spent on souls there do not lower this figure.
            bt.coinsAtEnd += run.p.coins;
            if (run.p.coins >= Run::MaxCoins) bt.cappedEnds += 1;
            // The threshold is never below 10: a reroll cost of 5 still counts 9 coins as short,
            // while a cost of 30 counts 29.
            if (run.p.coins < std::max(10, run.Level().rerollCost)) bt.shortEnds += 1;
            // Captures by reference, so it adds whatever bt holds at the time of the call. It must
            // run once per battle: just below when the run ends here, otherwise after the search
            // has added its share.
            auto keep = [&] {
                ls.t.Add(bt);
                runTally.Add(bt);
            };
            if (!done || m.overused || m.phase == Phase::GameOver) keep();
            if (!done) {
                end = End::Stuck;
                break;
            }
            if (m.overused) {
                end = End::Overused;
                break;
            }
            if (m.phase == Phase::GameOver) {
                end = End::GameOver;
                break;
            }
            // The endings above have left the loop, so a battle that was not won here is a loss
            // the run survives; it still gets a search, with win false.
            const bool win = m.phase == Phase::RoundWon;
            if (win) run.p.famWon = true;

            run.p.inSearch = true;
            run.p.searchWin = win;
            run.p.searchDrunk = m.player;
            SearchState search = run.StartSearch(win, m.player);
            bot.Search(run, search, bt);
            keep();

            // Tested after the search, since a key taken there can complete the goal. It comes
            // before Advance because there is no further regular level to move to.
            if (level == lastRegular && LastLevelMet(run)) {
                ls.cleared += 1;
                end = End::Finished;
                break;
            }
            // Approval of a level advance is the story's; the bot's runs take it as given.
            run.p.approved = true;
            // When Advance returns false the level is not counted as cleared, and the loop plays
            // another battle at whatever level the run now holds.
            if (run.Advance(win)) ls.cleared += 1;
        }
        ends[end] += 1;
        // Adds 0 or 1 per run however often the trick was played: five uses in one run still count
        // as one run.
        for (const auto& [id, n] : runTally.tricks) trickRuns[id] += n > 0;
        for (const auto& [id, n] : runTally.rulesOffered) ruleRuns[id] += n > 0;
        // The highest index reached, shown counting from 1, so a run that never leaves the first
        // level adds 1 to the sum.
        int top = 0;
        for (int i = 0; i < levels; ++i)
            if (reached[size_t(i)]) top = i;
        topLevelSum += top + 1;
        maxPlayerLevel = std::max<long>(maxPlayerLevel, run.PlayerLevel());
    }

    std::printf("zolva-sim play: %d runs, bot %s%s, seed %llu, rules %s\n\n", o.runs, o.bot.c_str(),
                o.hard ? ", hard" : "", static_cast<unsigned long long>(o.seed), o.rulesPath.c_str());
    std::printf("%-6s %8s %8s %6s %6s %7s %9s %9s %8s %6s %6s %6s %6s\n", "level", "reached", "cleared",
                "won", "lost", "turns", "earned", "spent", "coins", "@999", "short", "busts", "souls");
    Tally all;
    for (int i = 0; i < levels; ++i) {
        const LevelStats& s = stats[size_t(i)];
        // Added before the row may be skipped, so the totals below cover every level.
        all.Add(s.t);
        if (s.reached == 0 && i > lastRegular) continue;
        std::printf(
            "%-6d %8s %8s %6d %6d %7s %9s %9s %8s %6s %6s %6d %6d\n", i + 1, Pct(s.reached, o.runs).c_str(),
            Pct(s.cleared, o.runs).c_str(), s.t.won, s.t.lost, Avg(double(s.t.turns), s.t.battles).c_str(),
            Avg(double(s.t.coinsEarned), o.runs, 0).c_str(), Avg(double(s.t.coinsSpent), o.runs, 0).c_str(),
            Avg(double(s.t.coinsAtEnd), s.t.battles, 0).c_str(), Pct(s.t.cappedEnds, s.t.battles).c_str(),
            Pct(s.t.shortEnds, s.t.battles).c_str(), s.t.lost, s.t.soulsTaken);
    }
    std::printf(
        "\ncolumns: reached/cleared = share of runs; won, lost, busts, souls = totals; turns = average per "
        "battle;\n  earned, spent = coins per run; coins = average at battle end; @999 = battles ending "
        "capped; short = ending below a reroll's price\n");
    // Indexing ends creates a zero entry for an ending that never occurred, which prints as 0%.
    std::printf(
        "\nruns: finished %s, game over %s, overused %s, stuck %s, battle cap %s; deepest level %s on "
        "average; battles %ld; highest player level %ld\n",
        Pct(ends[End::Finished], o.runs).c_str(), Pct(ends[End::GameOver], o.runs).c_str(),
        Pct(ends[End::Overused], o.runs).c_str(), Pct(ends[End::Stuck], o.runs).c_str(),
        Pct(ends[End::BattleCap], o.runs).c_str(), Avg(topLevelSum, o.runs).c_str(), battlesTotal,
        maxPlayerLevel);

    std::printf("\ntricks played per run (share of runs):");
    for (const auto& t : data.tricks)
        std::printf("  %d:%s (%s)", t.id, Avg(double(all.tricks[t.id]), o.runs).c_str(),
                    Pct(trickRuns[t.id], o.runs).c_str());
    std::printf("\nrules offered per run (share of runs):");
    for (const auto& f : data.famSkills) {
        // A disabled rule is listed only if it was offered. count is used for the test because
        // indexing would insert an entry.
        if (f.enabled || all.rulesOffered.count(f.id))
            std::printf("  %d:%s (%s)", f.id, Avg(double(all.rulesOffered[f.id]), o.runs).c_str(),
                        Pct(ruleRuns[f.id], o.runs).c_str());
    }
    long shelves = 0;
    std::map<int, long> sizes;
    for (const auto& [pattern, n] : all.patterns) {
        shelves += n;
        // Patterns with the same total share a size: 2+3 and 1+4 both count as 5 glasses.
        sizes[pattern.first + pattern.second] += n;
    }
    std::printf("\nshelves dealt by size (share of shelves):");
    for (const auto& [size, n] : sizes) std::printf("  %d glasses %s", size, Pct(n, shelves).c_str());
    std::printf("\nshelves dealt by pattern strong+weak (share):");
    for (const auto& [pattern, n] : all.patterns)
        std::printf("  %d+%d %s", pattern.first, pattern.second, Pct(n, shelves).c_str());
    std::printf("\nsouls taken per run: %s;", Avg(all.soulsTaken, o.runs).c_str());
    int shown = 0;
    std::vector<std::pair<long, std::string>> bySoul;
    // Counts are negated so that the ascending sort puts the most taken first, 7 before 4 as -7
    // before -4, with ties in order of id. The sign is turned back when printing.
    for (const auto& [id, n] : all.souls) bySoul.push_back({-n, id});
    std::sort(bySoul.begin(), bySoul.end());
    for (const auto& [n, id] : bySoul) {
        // Stops after twelve souls; the dots printed below show that there were more.
        if (shown++ == 12) break;
        std::printf(" %s %s", id.c_str(), Avg(double(-n), o.runs, 2).c_str());
    }
    std::printf("%s\n", bySoul.size() > 12 ? " ..." : "");
    int never = 0;
    std::string names;
    for (const auto& s : data.souls) {
        // Goes through the rules' own list, since a soul that was never taken has no entry in the
        // tally.
        if (all.souls.count(s.id)) continue;
        ++never;
        names += " " + s.id;
    }
    std::printf("souls never taken: %d of %zu%s%s\n", never, data.souls.size(), never ? ":" : "",
                names.c_str());
    return 0;
}

}  // namespace zolva::sim
