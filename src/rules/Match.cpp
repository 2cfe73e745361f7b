#include "rules/Match.hpp"

#include <algorithm>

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

int Match::FamMax() const {
    const int limit = run.Level().famMax[p.round];
    return p.hard ? TruncMul(limit, data.hardFamMax) : limit;
}

int Match::TableLevel() const {
    return run.Level().tableLevel[p.round];
}

int Match::PlayerMax() const {
    return run.BaseMax() + maxMod;
}

bool Match::InForce(int ruleId) const {
    return std::find(rule.begin(), rule.end(), ruleId) != rule.end();
}

int Match::Mult() const {
    return (InForce(1) ? 2 : 1) * (InForce(2) ? 3 : 1);
}

int Match::TrickCost() const {
    return InForce(19) ? Mult() * 100 : 0;
}

int Match::RerollCost() const {
    return std::max(10, run.Level().rerollCost) * shelfRerolls;
}

int Match::BaseScore() const {
    const int mult = Mult();
    int sum = 0;
    for (const Glass& g : shelf) sum += g.alcohol / mult;
    return sum;
}

int Match::HouseSpecials() const {
    int n = 0;
    for (const Glass& g : shelf) n += g.drink && g.drink->special ? 1 : 0;
    return n;
}

int Match::TypeBonusTimes10() const {
    int largest = 0;
    for (const Glass& a : shelf) {
        int same = 0;
        for (const Glass& b : shelf) same += a.alcohol == b.alcohol ? 1 : 0;
        largest = std::max(largest, same);
    }
    if (largest >= 3) return 20;
    if (largest == 2) return 15;
    return 10;
}

int Match::Bonus() const {
    const int base = BaseScore() + 5 * HouseSpecials();
    const float factor = float(TypeBonusTimes10()) / 10.0f;
    const int typed = std::max(0, TruncMul(base, factor));
    return TruncMul(typed * Mult(), soulCoins);
}

void Match::GainExperience() {
    p.xp += xpGain;
    xpGain = 0;
}

void Match::TrimHand() {
    const size_t limit = size_t(std::max(0, run.HandLimit()));
    if (hand.size() > limit) hand.resize(limit);
}

void Match::Translate(const std::string& key, std::string& out) const {
    if (text) {
        out = text(key);
    } else {
        out = key;
    }
}

int Match::At(const std::vector<int>& values, int index) {
    return index >= 0 && index < int(values.size()) ? values[index] : 0;
}

Glass& Match::NewGlass(std::vector<Glass>& into) {
    if (spare_.empty()) {
        into.emplace_back();
    } else {
        into.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    return into.back();
}

void Match::Recycle(std::vector<Glass>& from) {
    for (Glass& g : from) spare_.push_back(std::move(g));
    from.clear();
}

}  // namespace zolva
