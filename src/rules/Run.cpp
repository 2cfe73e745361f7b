/*
 * Keeps the player's progress and works out what follows from it: level, limits, coins, drinks and
 * keys. The constructors fill the progress and then hand over to Init, which seeds the generator
 * and starts a new game where needed. Limits such as the hand size are computed on each call from
 * the xp and the held souls, so they have no stored copy to update. Advance uses the key methods
 * to move the progress through the levels.
 */
#include "rules/Run.hpp"

#include <algorithm>

namespace zolva {

Run::Run(const RulesData& d, const Progress* progress, uint64_t seed) : data(d) {
    if (progress) {
        p = *progress;
    } else {
        // Set before Init, whose NewGame leaves the coins alone, so the starting sum survives.
        p.coins = StartCoins;
    }
    Init(seed);
}

Run::Run(const RulesData& d, Progress progress, uint64_t seed) : data(d), p(std::move(progress)) {
    Init(seed);
}

void Run::Init(uint64_t seed) {
    rng.Seed(seed);
    // An empty drink list marks a progress with no game begun; NewGame puts two drinks in it.
    if (p.drinks.empty()) NewGame();
}

void Run::NewGame() {
    p.livesLost = p.wins = p.nights = p.bgmLevel = p.level = p.round = 0;
    p.inSearch = p.barDrink = p.morningTalk = p.approved = p.famRoom = false;
    p.runEndings.clear();
    p.hand.clear();
    p.keys.clear();
    p.souls.clear();
    p.nextSouls.clear();
    p.drinks = {ids::kDrinkWeak, ids::kDrinkStrong};
    p.ranks.assign(11, 0);
}

void Run::CarryOver(const Progress& from, Progress& to) {
    to.xp = from.xp;
    to.endings = from.endings;
    to.runEndings = from.runEndings;
    to.tips = from.tips;
    to.paintings = from.paintings;
    to.seenCards = from.seenCards;
    to.newCards = from.newCards;
    to.helps = from.helps;
    to.trophies = from.trophies;
}

int Run::BaseMax() const {
    return data.players[PlayerLevel()].alcoholMax + Passive([](const SoulDef& s) { return s.maxBonus; });
}

int Run::HandLimit() const {
    return data.players[PlayerLevel()].handLimit + Passive([](const SoulDef& s) { return s.handBonus; });
}

int Run::StartCards() const {
    return std::min(data.players[PlayerLevel()].startCards, HandLimit());
}

int Run::FreeChanges() const {
    return Passive([](const SoulDef& s) { return s.freeBonus; });
}

int Run::MaxLives() const {
    return data.players[PlayerLevel()].lp;
}

int Run::SpecialCount() const {
    int n = 0;
    for (int id : p.drinks) n += Drink(id).special ? 1 : 0;
    return n;
}

void Run::Earn(int n) {
    // In 64 bits: a reward can be anything up to the int's end.
    p.coins = int(std::clamp<long long>((long long)p.coins + n, 0, MaxCoins));
}

int Run::XpFor(int level) const {
    return p.hard ? data.players[level].xpHard : data.players[level].xp;
}

// Spends the xp level by level: if rows 1 and 2 cost 10 and 20, 25 xp gives level 1 with `into` 15
// and `need` 20. On the last row `need` is 0, which Game::Stats shows as MAX.
int Run::LevelOf(int xp, int& into, int& need) const {
    const int rows = int(data.players.size());
    int level = 0;
    int remaining = xp;
    while (level + 1 < rows) {
        const int cost = XpFor(level + 1);
        if (remaining < cost) break;
        remaining -= cost;
        ++level;
    }
    into = remaining;
    need = level + 1 < rows ? XpFor(level + 1) : 0;
    return level;
}

const SoulDef* Run::Soul(const std::string& id) const {
    for (const auto& s : data.souls)
        if (s.id == id) return &s;
    return nullptr;
}

void Run::Unlock(int drink) {
    if (std::find(p.drinks.begin(), p.drinks.end(), drink) == p.drinks.end()) p.drinks.push_back(drink);
}

bool Run::HasKey(const std::string& id) const {
    return std::find(p.keys.begin(), p.keys.end(), id) != p.keys.end();
}

void Run::GrantKey(const std::string& id) {
    if (HasKey(id)) return;
    p.keys.push_back(id);
    for (const auto& k : data.keys) {
        if (k.id != id) continue;
        for (int drink : k.unlocks) Unlock(drink);
    }
}

bool Run::Advance(bool lastWin) {
    const LevelDef& level = Level();
    if (level.returnWins > 0 && p.wins >= level.returnWins) {
        for (const auto& key : level.returnKeys) GrantKey(key);
    }
    const int rounds = int(level.famMax.size());
    // A level without required keys asks for at least as many wins as it has rounds: with reqWins
    // 2 and five rounds that is 5, while with required keys it is 2.
    const int winsNeeded = std::max(level.reqWins, level.reqKeys.empty() ? rounds : 0);
    const bool keysHeld = std::all_of(level.reqKeys.begin(), level.reqKeys.end(),
                                      [&](const std::string& k) { return HasKey(k); });
    // The last level is not entered from here: with five levels the move stops at index 3.
    if (p.level < int(data.levels.size()) - 2 && p.wins >= winsNeeded &&
        (!level.needApproval || p.approved) && keysHeld) {
        p.livesLost = 0;
        p.round = 0;
        p.wins = 0;
        p.level += 1;
        p.approved = false;
        // p.level is already the new one, so these are the keys lost on entering it.
        for (const auto& key : data.levels[p.level].loseKeys) {
            p.keys.erase(std::remove(p.keys.begin(), p.keys.end(), key), p.keys.end());
        }
        return true;
    }
    if (lastWin) p.round = std::min(p.round + 1, rounds - 1);
    return false;
}

}  // namespace zolva
