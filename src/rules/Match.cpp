#include "rules/Match.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "rules/Numbers.hpp"

namespace zolva {

const char* PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Shelf:
            return "Shelf";
        case Phase::Pick:
            return "Pick";
        case Phase::Target:
            return "Target";
        case Phase::Discard:
            return "Discard";
        case Phase::FamRule:
            return "FamRule";
        case Phase::RoundWon:
            return "RoundWon";
        case Phase::Lost:
            return "Lost";
        case Phase::GameOver:
            return "GameOver";
    }
    return "?";
}

Match::Match(Run& r, TextFn localize)
    : run(r), data(r.data), rng(r.rng), text(std::move(localize)), p(r.p), hand(r.p.hand) {
    xpBefore = p.xp;
    freeChanges = run.FreeChanges();

    for (const auto& id : p.nextSouls) {
        const SoulDef* s = run.Soul(id);
        if (!s) continue;
        maxMod += s->nextMax;
        reqOffset += s->nextReq;
        freeChanges += s->nextFree;
        soulCoins = soulCoins * s->coinMult;
        boosts.insert(boosts.end(), s->boosts.begin(), s->boosts.end());
        for (int k = 0; k < s->drawCount && !s->drawFrom.empty(); ++k) {
            hand.push_back(
                run.Weighted(s->drawFrom, [](const CardWeight& c) { return float(c.weight); }).trick);
        }
    }
    p.nextSouls.clear();

    while (int(hand.size()) < run.StartCards()) hand.push_back(RandomCard());
    TrimHand();
    Deal();
}

namespace {

// The owned souls against the ones last summed. This runs several times a turn and soul ids are
// a couple of dozen characters, so they are compared in line a word at a time rather than by a
// library call per id.
bool SameIds(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const size_t n = a[i].size();
        if (n != b[i].size()) return false;
        const char* x = a[i].data();
        const char* y = b[i].data();
        if (n < 8) {
            for (size_t k = 0; k < n; ++k) {
                if (x[k] != y[k]) return false;
            }
            continue;
        }
        // Whole words, then the last word again, overlapping the one before it.
        uint64_t wx, wy;
        for (size_t k = 0; k + 8 <= n; k += 8) {
            std::memcpy(&wx, x + k, 8);
            std::memcpy(&wy, y + k, 8);
            if (wx != wy) return false;
        }
        std::memcpy(&wx, x + n - 8, 8);
        std::memcpy(&wy, y + n - 8, 8);
        if (wx != wy) return false;
    }
    return true;
}

}  // namespace

const PlayerLevelDef& Match::Limits() const {
    if (!soulsValid_ || !SameIds(soulsSummed_, p.souls)) {
        // Run.Passive of maxBonus and of handBonus, in one walk.
        soulMax_ = soulHand_ = 0;
        for (const auto& id : p.souls) {
            if (const SoulDef* s = run.Soul(id)) {
                soulMax_ += s->maxBonus;
                soulHand_ += s->handBonus;
            }
        }
        soulsSummed_ = p.souls;
        soulsValid_ = true;
    }
    if (!levelValid_ || levelXp_ != p.xp || levelHard_ != p.hard) {
        playerLevel_ = run.PlayerLevel();
        levelXp_ = p.xp;
        levelHard_ = p.hard;
        levelValid_ = true;
    }
    return data.players[playerLevel_];
}

// The same sums as Run.BaseMax and Run.HandLimit.
int Match::PlayerMax() const {
    const PlayerLevelDef& row = Limits();
    return row.alcoholMax + soulMax_ + maxMod;
}

int Match::HandLimit() const {
    const PlayerLevelDef& row = Limits();
    return row.handLimit + soulHand_;
}

int Match::FamMax() const {
    const int limit = run.Level().famMax[p.round];
    return p.hard ? TruncMul(limit, data.hardFamMax) : limit;
}

int Match::TableLevel() const {
    return run.Level().tableLevel[p.round];
}

int Match::TrickCost() const {
    return InForce(19) ? Mult() * 100 : 0;
}

int Match::RerollCost() const {
    return std::max(10, run.Level().rerollCost) * shelfRerolls;
}

namespace {

// A glass's alcohol before the table multiplier. The rules only make 1, 2, 3 and 6, and a
// division by a known constant is a multiplication.
int Unmultiplied(int alcohol, int mult) {
    switch (mult) {
        case 1:
            return alcohol;
        case 2:
            return alcohol / 2;
        case 3:
            return alcohol / 3;
        case 6:
            return alcohol / 6;
        default:
            return alcohol / mult;
    }
}

}  // namespace

int Match::BaseScore() const {
    const int mult = Mult();
    int sum = 0;
    for (const Glass& g : shelf) sum += Unmultiplied(g.alcohol, mult);
    return sum;
}

int Match::HouseSpecials() const {
    int n = 0;
    for (const Glass& g : shelf) n += g.drink && g.drink->special ? 1 : 0;
    return n;
}

namespace {

// 15 when the largest group of equal alcohol holds exactly 2 glasses, 20 for 3 or more, else 10.
// Each group is counted whole from its first glass, so only the glasses after it are looked at.
int TypeTimes10(const std::vector<Glass>& shelf) {
    int largest = 0;
    for (size_t i = 0; i < shelf.size() && largest < 3; ++i) {
        int same = 1;
        for (size_t j = i + 1; j < shelf.size(); ++j) same += shelf[i].alcohol == shelf[j].alcohol ? 1 : 0;
        largest = std::max(largest, same);
    }
    if (largest >= 3) return 20;
    if (largest == 2) return 15;
    return 10;
}

}  // namespace

int Match::TypeBonusTimes10() const {
    return TypeTimes10(shelf);
}

int Match::Bonus() const {
    const int mult = Mult();
    const int base = BaseScore() + 5 * HouseSpecials();
    const float factor = float(TypeTimes10(shelf)) / 10.0f;
    const int typed = std::max(0, TruncMul(base, factor));
    return TruncMul(typed * mult, soulCoins);
}

void Match::GainExperience() {
    p.xp += xpGain;
    xpGain = 0;
}

void Match::TrimHand() {
    const size_t limit = size_t(std::max(0, HandLimit()));
    if (hand.size() > limit) hand.resize(limit);
}

int Match::At(const std::vector<int>& values, int index) {
    return index >= 0 && index < int(values.size()) ? values[index] : 0;
}

void Match::Resize(std::vector<Glass>& glassList, size_t count) {
    while (glassList.size() > count) {
        spare_.push_back(std::move(glassList.back()));
        glassList.pop_back();
    }
    while (glassList.size() < count) {
        if (spare_.empty()) {
            glassList.emplace_back();
        } else {
            glassList.push_back(std::move(spare_.back()));
            spare_.pop_back();
        }
    }
}

}  // namespace zolva
