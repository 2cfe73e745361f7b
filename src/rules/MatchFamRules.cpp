// Fam rules: which rules may be offered, the offer draw, changing and accepting an offer.

#include <algorithm>

#include "rules/Match.hpp"

namespace zolva {

namespace {

// Decides which rules may be offered, draws an offer by weight, and lets the player pay to change
// it or accept it. Each draw goes through NewOfferInto, which works out the eligibility numbers
// once, gathers the pools, then picks one rule or a combo and records the base price of a change.
// Change and Accept act only in the FamRule phase. Accept copies the offer into the rules in
// force, applies their one-time effects and goes on to Deal for the next shelf.
bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

const FamDef* Match::Fam(int id) const {
    const int at = IndexOf(data.famSkills, id);
    return at < 0 ? nullptr : &data.famSkills[at];
}

// In line: an offer tests every rule of the level, and the combos, with it. Only this file calls it.
inline bool Match::Allowed(int id, const std::vector<int>* exclude, int specials, int famPct) const {
    const FamDef* f = Fam(id);
    if (!f || !f->enabled) return false;
    if (specials < f->reqSpecial) return false;
    if (famPct < f->reqFamPct) return false;
    for (int drink : f->reqDrinks) {
        if (!Contains(p.drinks, drink)) return false;
    }
    return !(exclude && Contains(*exclude, id));
}

// fam is passed on as a whole percent of FamMax, rounded down: 7 of 20 gives 35. The floor of 1
// keeps a limit of zero or less out of the division.
bool Match::Allowed(int id, const std::vector<int>* exclude) const {
    return Allowed(id, exclude, run.SpecialCount(), fam * 100 / std::max(1, FamMax()));
}

std::vector<int> Match::NewOffer(const std::vector<int>* exclude) {
    std::vector<int> result;
    NewOfferInto(exclude, result);
    return result;
}

void Match::NewOfferInto(const std::vector<int>* exclude, std::vector<int>& out) {
    const LevelDef& level = run.Level();
    // Nothing the eligibility reads changes while an offer is drawn. The pools count the special
    // drinks of the unlocked list as Run.SpecialCount does.
    RefreshPools();
    const int specials = poolSpecials_;
    const int famPct = fam * 100 / std::max(1, FamMax());
    famPool_.clear();
    for (const FamWeight& e : level.fam) {
        if (Allowed(e.id, exclude, specials, famPct)) famPool_.push_back(&e);
    }
    // When the exclusion leaves nothing, it is dropped, so a change can bring back the same rule
    // rather than an empty offer.
    if (famPool_.empty() && exclude) {
        for (const FamWeight& e : level.fam) {
            if (Allowed(e.id, nullptr, specials, famPct)) famPool_.push_back(&e);
        }
    }

    // `exclude` may be `out` itself (a change excludes the offer it replaces), so build aside.
    offerScratch_.clear();
    offerBase = 0;
    if (!famPool_.empty()) {
        comboPool_.clear();
        for (const ComboDef& c : level.combos) {
            // A random combo needs no check here because its rules come from famPool_. A fixed one
            // needs both of its rules allowed, with the exclusion still applied even after the
            // fallback above.
            if (c.random ||
                (Allowed(c.a, exclude, specials, famPct) && Allowed(c.b, exclude, specials, famPct))) {
                comboPool_.push_back(&c);
            }
        }
        const bool famHalf = fam * 2 >= FamMax();
        const auto famWeight = [famHalf](const FamWeight* e) {
            return ScaledWeight(e->weight, e->famScale, famHalf);
        };
        if (!comboPool_.empty() && rng.Real() < double(level.comboChance)) {
            const ComboDef& c = *run.Weighted(comboPool_, [famHalf](const ComboDef* e) {
                return ScaledWeight(e->weight, e->famScale, famHalf);
            });
            if (c.random) {
                // Drawing from a copy and erasing each pick keeps one entry from coming up twice.
                // A pool of one yields a single rule, and the base price is the sum of the picks.
                famCopy_.assign(famPool_.begin(), famPool_.end());
                for (int k = 0; k < 2 && !famCopy_.empty(); ++k) {
                    const FamWeight* e = run.Weighted(famCopy_, famWeight);
                    famCopy_.erase(std::find(famCopy_.begin(), famCopy_.end(), e));
                    offerScratch_.push_back(e->id);
                    offerBase += e->cost;
                }
            } else {
                offerScratch_.push_back(c.a);
                offerScratch_.push_back(c.b);
                offerBase = c.cost;
            }
        } else {
            const FamWeight* e = run.Weighted(famPool_, famWeight);
            offerScratch_.push_back(e->id);
            offerBase = e->cost;
        }
    }
    out.swap(offerScratch_);
}

int Match::ChangeCost() const {
    // The price grows with each paid change: with offerBase 3 it is 3, then 6, then 9. An empty
    // offer has a base of 0 and costs nothing.
    return freeChanges > 0 ? 0 : offerBase * (rerolls + 1);
}

void Match::Change() {
    if (phase != Phase::FamRule) return;
    if (p.coins < ChangeCost()) return;
    if (freeChanges > 0) {
        freeChanges -= 1;
    } else {
        p.coins -= offerBase * (rerolls + 1);
        rerolls += 1;
    }
    NewOfferInto(&offer, offer);
}

void Match::Accept() {
    if (phase != Phase::FamRule) return;
    rule.assign(offer.begin(), offer.end());
    log.clear();

    // Halving comes before Deal because a kDrinkFamLevel glass takes its strength from fam: 7
    // becomes 3 first.
    if (InForce(6)) fam = fam / 2;
    if (InForce(7)) {
        for (int& card : hand) card = RandomCard();
    }
    if (InForce(15) && !hand.empty()) {
        RemoveCard(rng.Below(int(hand.size())));
        buffs.push_back({1, 2});
    }
    // Seals are positions in the hand, so they are chosen after rules 7 and 15 have changed it.
    sealedCards.clear();
    limitTrick = 0;
    if (InForce(12) && !hand.empty()) limitTrick = hand[rng.Below(int(hand.size()))];
    if (InForce(18)) {
        for (int i = 0; i < int(hand.size()); ++i) {
            if (rng.Below(2) == 0) sealedCards.push_back(i);
        }
    }
    Deal();
}

}  // namespace zolva
