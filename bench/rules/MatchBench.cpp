// Resolved turns and whole battles per second on one core, and heap allocations per turn, for a
// fresh game (midGame:0) and one with more drinks, souls and experience (midGame:1), the latter
// also with a translator as the game has (translated:1). A turn is
// everything from a dealt shelf to the next: lock-in, cards, picks, resolution, discards, offers.
// The rules are a content-shaped set made here, or the JSON file named by ZOLVA_BENCH_RULES.
//   cmake --preset release && cmake --build --preset release --target bench_rules
//   build/release/bench/rules/bench_rules --benchmark_repetitions=5 [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <unordered_map>

#include "base/Json.hpp"
#include "rules/Match.hpp"

namespace {

// Every heap allocation of the process, so a benchmark can report what its loop allocated.
size_t allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace zolva {
namespace {

DrinkDef Drink(int id, int alcohol, std::vector<CardWeight> cards, bool special = false,
               bool transformOnly = false, int specialCard = 0) {
    DrinkDef d;
    d.id = id;
    d.alcohol = alcohol;
    d.cards = std::move(cards);
    d.special = special;
    d.transformOnly = transformOnly;
    d.specialCard = specialCard;
    d.name = "DRINK_NAME_" + std::to_string(id);
    return d;
}

TrickDef Trick(int id, std::vector<int> required, std::vector<int> param, std::vector<int> extra) {
    TrickDef t;
    t.id = id;
    t.name = "TRICK_NAME_" + std::to_string(id);
    t.required = std::move(required);
    t.param = std::move(param);
    t.extra = std::move(extra);
    return t;
}

RulesData BuiltInRules() {
    RulesData d;
    d.hardFamMax = 1.2f;
    const std::vector<CardWeight> common = {{0, 6}, {1, 3}, {2, 2}, {3, 1}, {5, 2}, {7, 1}};
    d.drinks = {
        Drink(10, 2, common),
        Drink(20, 8, {{0, 4}, {4, 2}, {6, 1}, {8, 1}}),
        Drink(30, 3, {{1, 1}, {9, 1}}, false, true),
        Drink(40, 14, {{10, 1}, {0, 1}}, false, true),
        Drink(120, 0, {{0, 1}}, false, true),
        Drink(11, 3, {}),
        Drink(21, 6, {{0, 3}, {2, 1}, {10, 1}}),
        Drink(50, 9, {{0, 1}, {9, 1}}, true, false, 5),
    };
    d.patterns = {{2, 1, 3}, {1, 2, 3}, {3, 0, 1}, {2, 2, 2}};
    for (int l = 0; l < 4; ++l) {
        LevelDef level;
        level.famMax = {30 + 5 * l, 35 + 5 * l, 40 + 5 * l};
        level.tableLevel = {1, 2, 3};
        level.rerollCost = 10 + 5 * l;
        for (int id : {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 15, 17, 18, 19}) {
            level.fam.push_back({id, 10 + 2 * id, id == 2 ? 0.5f : 1.0f, id % 4 == 0});
        }
        level.combos = {{1, 6, 40, 1.0f, false, false}, {0, 0, 0, 1.0f, true, true}};
        level.comboChance = 0.25f;
        level.reqWins = 3;
        d.levels.push_back(level);
    }
    d.tricks = {
        Trick(1, {0, 8, 16}, {30, 60, 100}, {0, 0, 0}),      Trick(2, {4, 10, 18}, {50, 25, 0}, {0, 0, 0}),
        Trick(3, {6, 12, 20}, {-6, -10, -15}, {-1, -2, -3}), Trick(4, {2, 9, 15}, {2, 3, 4}, {0, 0, 0}),
        Trick(5, {0, 6, 14}, {40, 70, 100}, {0, 0, 0}),      Trick(6, {5, 12, 20}, {30, 60, 90}, {1, 2, 3}),
        Trick(7, {3, 9, 15}, {0, 0, 0}, {0, 0, 0}),          Trick(8, {0, 7, 14}, {0, 0, 0}, {0, 0, 0}),
        Trick(9, {10, 16, 22}, {0, 0, 0}, {2, 3, 4}),        Trick(10, {0, 6, 12}, {30, 60, 90}, {1, 2, 3}),
    };
    for (int id = 1; id <= 19; ++id) {
        FamDef f;
        f.id = id;
        f.enabled = true;
        f.reqFamPct = id == 6 ? 30 : 0;
        f.name = "FAM_NAME_" + std::to_string(id);
        d.famSkills.push_back(f);
    }
    d.players = {
        {0, 0, 30, 5, 3, 3}, {120, 150, 34, 6, 3, 3}, {300, 400, 38, 6, 4, 4}, {600, 800, 42, 7, 4, 4}};
    for (int i = 0; i < 12; ++i) {
        SoulDef s;
        s.id = "SOULS_BENCH_" + std::to_string(i);
        s.maxBonus = i % 3 == 0 ? 2 : 0;
        s.handBonus = i == 5 ? 1 : 0;
        s.coinMult = 1;
        d.souls.push_back(s);
    }
    return d;
}

const RulesData& Rules() {
    static const RulesData rules = [] {
        if (const char* path = std::getenv("ZOLVA_BENCH_RULES")) {
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            return FromJson<RulesData>(text.str(), path);
        }
        return BuiltInRules();
    }();
    return rules;
}

// A fresh game (two drinks, no souls) or one in its middle: several drinks unlocked, three souls
// owned, some experience.
void Prepare(Run& run, bool midGame) {
    if (!midGame) return;
    for (size_t i = 0; i < run.data.drinks.size() && i < 8; ++i) run.Unlock(run.data.drinks[i].id);
    for (size_t i = 3; i < run.data.souls.size() && run.p.souls.size() < 3; i += 3) {
        run.p.souls.push_back(run.data.souls[i].id);
    }
    run.p.xp = 200;
}

bool Over(const Match& m) {
    return m.overused || m.phase == Phase::RoundWon || m.phase == Phase::Lost || m.phase == Phase::GameOver;
}

// A plain bot on the rules' own generator: a free reroll now and then, a card when one can be
// played every third turn, the first glasses, the first card to discard, every offer accepted.
void Step(Match& m) {
    switch (m.phase) {
        case Phase::Shelf:
            if (m.shelfRerolls == 0 && m.turn % 5 == 4) {
                m.Reroll();
            } else {
                m.LockIn();
            }
            break;
        case Phase::Pick:
            if (m.turn % 3 == 0) {
                for (int i = 0; i < int(m.hand.size()); ++i) {
                    if (m.CanUse(i)) {
                        m.Use(i);
                        return;
                    }
                }
            }
            m.Pick(int(m.picked.size()));
            break;
        case Phase::Target:
            m.Pick(int(m.glasses.size()) - 1);
            break;
        case Phase::Discard:
            m.Discard(0);
            break;
        case Phase::FamRule:
            if (m.freeChanges > 0) {
                m.Change();
            } else {
                m.Accept();
            }
            break;
        default:
            break;
    }
}

// Puts a finished battle back at its start without building a new match.
void Rematch(Match& m) {
    m.player = m.fam = m.gauge = m.maxMod = m.coolOffUses = 0;
    m.overused = false;
    m.rule.clear();
    m.buffs.clear();
    m.p.livesLost = 0;
    m.p.coins = 100;
    m.Deal();
}

// The game's kind of translator: a hash table from every text key of the rules to a name longer
// than the string's inline buffer, so each translated glass name is a lookup and an allocation.
Match::TextFn GameTranslator() {
    auto words = std::make_shared<std::unordered_map<std::string, std::string>>();
    for (const DrinkDef& d : Rules().drinks) (*words)[d.name] = "Translated drink " + d.name;
    for (const TrickDef& t : Rules().tricks) (*words)[t.name] = "Translated trick " + t.name;
    return [words](const std::string& key) {
        const auto it = words->find(key);
        return it == words->end() ? key : it->second;
    };
}

void BM_ResolvedTurn(benchmark::State& state) {
    Run run(Rules(), nullptr, 12345);
    Prepare(run, state.range(0) != 0);
    // Without a translator, as the simulator plays; with one, as the game does.
    Match m(run, state.range(1) != 0 ? GameTranslator() : Match::TextFn{});
    for (int k = 0; k < 20000; ++k) {  // warm the lists to their working sizes
        Step(m);
        if (Over(m)) Rematch(m);
    }
    const size_t before = allocations;
    int64_t turns = 0;
    for (auto _ : state) {
        const int turn = m.turn;
        while (m.turn == turn) {
            Step(m);
            if (Over(m)) Rematch(m);
        }
        ++turns;
    }
    state.SetItemsProcessed(turns);
    state.counters["allocs/turn"] = double(allocations - before) / double(std::max<int64_t>(1, turns));
}
BENCHMARK(BM_ResolvedTurn)->ArgNames({"midGame", "translated"})->Args({0, 0})->Args({1, 0})->Args({1, 1});

void BM_Battle(benchmark::State& state) {
    Run run(Rules(), nullptr, 777);
    Prepare(run, state.range(0) != 0);
    int64_t battles = 0, turns = 0;
    for (auto _ : state) {
        run.p.livesLost = 0;
        run.p.coins = std::max(run.p.coins, 100);
        Match m(run);
        while (!Over(m)) Step(m);
        turns += m.turn;
        ++battles;
        benchmark::DoNotOptimize(m.lastReward);
    }
    state.SetItemsProcessed(battles);
    state.counters["turns/battle"] = double(turns) / double(std::max<int64_t>(1, battles));
}
BENCHMARK(BM_Battle)->ArgName("midGame")->Arg(0)->Arg(1);

}  // namespace
}  // namespace zolva

BENCHMARK_MAIN();
