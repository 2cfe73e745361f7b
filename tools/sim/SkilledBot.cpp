// The skilled bot: what a practised player does with the same view of the table as the others.
// It remembers the shelf it locked in, so each glass a trick shows narrows down the hidden ones;
// it plays its cards in an order that makes them count (show a glass, then ring the bell or bless
// the strong one the Fam will have to drink); it weighs each house rule by what it does to this
// battle; and it buys souls by their worth to the run, best first.

#include <algorithm>
#include <numeric>

#include "Bot.hpp"

namespace zolva::sim {

namespace {

bool Hidden(const Glass& g) {
    return !g.revealed;
}

// Removes the value nearest to `v` from the multiset.
void TakeNearest(std::vector<int>& from, int v) {
    if (from.empty()) return;
    auto best = from.begin();
    for (auto it = from.begin(); it != from.end(); ++it)
        if (std::abs(*it - v) < std::abs(*best - v)) best = it;
    from.erase(best);
}

// Cards by what they are worth to keep, higher first to keep; the discard drops the lowest.
int Keep(int id) {
    switch (id) {
        case 6:
            return 10;
        case 9:
            return 9;
        case 5:
            return 8;
        case 1:
            return 7;
        case 4:
            return 6;
        case 8:
            return 5;
        case 3:
            return 4;
        case 2:
            return 3;
        case 7:
            return 2;
        case 10:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

double Bot::HiddenMean() const {
    const std::vector<int>& from = unseen_.empty() ? shelfSeen_ : unseen_;
    if (from.empty()) return 0;
    return double(std::accumulate(from.begin(), from.end(), 0)) / double(from.size());
}

void Bot::Learn(const Match& m, const std::vector<bool>& wasRevealed, int trick, int target) {
    for (int i = 0; i < int(m.glasses.size()) && i < int(wasRevealed.size()); ++i) {
        const Glass& g = m.glasses[i];
        if (!g.revealed || wasRevealed[i]) continue;
        if (trick == 1) {
            TakeNearest(unseen_, g.alcohol);
        } else if (trick == 4 && i == target) {
            // The blessing shows the glass multiplied; what it held before is the quotient.
            const TrickDef& t = m.Trick(4);
            const int r = m.targetRank;
            const int factor = r < int(t.param.size()) && t.param[r] > 0 ? t.param[r] : 1;
            TakeNearest(unseen_, g.alcohol / factor);
        }
        // A coin toss turns the glass into another drink: what it held stays unknown, and the
        // hidden rest is still drawn from the same unseen glasses.
    }
}

void Bot::SkilledShelf(Match& m) {
    const int P = m.player, PM = m.PlayerMax(), F = m.fam, FM = m.FamMax();
    int top = 0, low = 99, sum = 0;
    for (const Glass& g : m.shelf) {
        top = std::max(top, g.alcohol);
        low = std::min(low, g.alcohol);
        sum += g.alcohol;
    }
    const int n = int(m.shelf.size());
    const int cost = m.RerollCost();
    bool reroll = false;
    if (n > 0 && rerollsThisShelf_ < 3 && m.p.coins >= cost) {
        // A shelf whose every glass would bust him is worth any cheap reroll; otherwise the free
        // one goes on a shelf that favours the side with less room: strong when the Fam is closer
        // to her limit, weak when he is.
        const bool deadly = P + low >= PM;
        const bool risky = P + top >= PM;
        const bool famCloser = (FM - F) * 10 < (PM - P) * 8;
        const double mean = double(sum) / n;
        const bool wrongSide = famCloser ? mean < 4.5 : mean > 5.5;
        if (deadly && cost <= m.p.coins / 4) reroll = true;
        if (cost == 0 && (risky || wrongSide)) reroll = true;
    }
    if (reroll) {
        ++rerollsThisShelf_;
        m.Reroll();
        return;
    }
    shelfSeen_.clear();
    for (const Glass& g : m.shelf) shelfSeen_.push_back(g.alcohol);
    unseen_ = shelfSeen_;
    m.LockIn();
}

// The card to play now and its target; -1 when none is worth it.
int Bot::SkilledTrick(const Match& m, int& target) {
    const int n = int(m.glasses.size());
    if (n == 0) return -1;
    const int P = m.player, PM = m.PlayerMax(), F = m.fam, FM = m.FamMax();
    const double hid = HiddenMean();
    std::vector<double> est;
    for (const Glass& g : m.glasses) est.push_back(g.revealed ? double(g.alcohol) : hid);
    std::vector<int> order(size_t(n), 0);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return est[a] < est[b]; });
    const double lo = est[order[0]], hi = est[order[n - 1]];
    const int hiddenCount = int(std::count_if(m.glasses.begin(), m.glasses.end(), Hidden));
    int firstHidden = -1;
    for (int i = 0; i < n; ++i)
        if (!m.glasses[i].revealed) {
            firstHidden = i;
            break;
        }
    // Whether the hidden glasses can still differ: a shown glass tells something only then.
    bool unsure = false;
    for (size_t i = 1; i < unseen_.size(); ++i) unsure = unsure || unseen_[i] != unseen_[0];
    unsure = unsure && hiddenCount > 0;
    const bool sober = m.InForce(13);  // what the Fam drinks sobers her: feeding her helps her
    const int buffs =
        std::accumulate(m.buffs.begin(), m.buffs.end(), 0, [](int s, const Buff& b) { return s + b.amount; });
    const double mine = std::max(0.0, lo + buffs);
    const bool danger = P + mine >= PM - 1;
    // What the Fam is expected to drink this turn if the bot drinks the lowest glass.
    double famDrink = 0;
    if (n >= 2) {
        double rest = 0;
        for (int k = 1; k < n; ++k) rest += est[order[k]];
        famDrink = m.famPicks >= 2 ? std::min(rest, est[order[n - 1]] + (n >= 3 ? est[order[n - 2]] : 0))
                                   : rest / (n - 1);
    }

    auto has = [&](int id, int& at) {
        for (int i = 0; i < int(m.hand.size()); ++i)
            if (m.hand[i] == id && m.CanUse(i)) {
                at = i;
                return true;
            }
        return false;
    };
    const bool priced = m.TrickCost() > 0;
    if (priced && m.p.coins - m.TrickCost() < 120 && !danger) return -1;
    int at = -1;

    // Out of danger first: the drink he cannot afford.
    if (danger && m.myPicks == 1 && !m.kiss) {
        if (has(6, at) && n >= 2) {
            target = order[0];  // smash the weakest: the Fam drinks from the stronger rest
            return at;
        }
        if (has(9, at)) return at;
        if (has(3, at) && m.coolOffUses < 2) {
            const TrickDef& t = m.Trick(3);
            const int r = m.Rank(3);
            const int extra = r >= 0 && r < int(t.extra.size()) ? t.extra[r] : 0;
            const int param = r >= 0 && r < int(t.param.size()) ? t.param[r] : 0;
            if (PM + extra > 0 && std::max(0, P + param) + mine < PM + extra) return at;
        }
    }
    if (priced) return -1;
    // Then see what is on the table.
    if (unsure && has(1, at)) {
        target = firstHidden;
        return at;
    }
    if (unsure && !sober && has(8, at) && firstHidden >= 0 && n >= 2) {
        target = firstHidden;
        return at;
    }
    // A kiss sends the strongest glass to the Fam; worth the hand when it may finish her or the hand
    // is thin anyway.
    if (!m.kiss && !sober && m.myPicks == 1 && has(9, at)) {
        const double given = std::max(0.0, hi + buffs) + famDrink;
        if (F + given >= FM || (m.hand.size() <= 2 && hi >= 6)) return at;
    }
    if (!sober && m.famPicks == 1 && n >= 3 && has(5, at)) return at;
    if (!sober && n >= 2 && has(4, at)) {
        // Bless the strongest glass he will not drink; a known one when there is one.
        target = order[n - 1];
        if (m.kiss || m.famPicks >= 2 || n == 2 || m.myPicks >= 2 || est[target] >= lo + 3 || F * 2 >= FM)
            return at;
    }
    if (!sober && !m.kiss && m.famPicks == 1 && m.myPicks == 1 && n >= 3 && has(2, at)) {
        // Two glasses for him leave the strongest to the Fam for certain.
        const double pair = est[order[0]] + est[order[1]] + 2 * buffs;
        if (P + pair < PM - 2 && (hi >= pair || F + hi >= FM)) return at;
    }
    if (!m.doping && !m.kiss && P + mine < PM && has(7, at)) return at;
    if (has(6, at) && n >= 2 && !sober && F + famDrink < FM && F + hi >= FM) {
        target = order[0];
        return at;
    }
    if (m.hand.size() >= 2 && has(10, at)) {
        bool other = false;
        for (int i = 0; i < int(m.hand.size()); ++i) other = other || (m.hand[i] != 10 && m.CanUse(i));
        if (!other) return at;
    }
    return -1;
}

void Bot::SkilledPick(Match& m, Tally& t) {
    for (int used = 0; used < 6 && m.phase == Phase::Pick && m.picked.empty(); ++used) {
        int target = -1;
        const int chosen = SkilledTrick(m, target);
        if (chosen < 0) break;
        const int id = m.hand[size_t(chosen)];
        std::vector<bool> was;
        for (const Glass& g : m.glasses) was.push_back(g.revealed);
        m.Use(chosen);
        t.tricks[id] += 1;
        if (m.phase == Phase::Target) {
            const int n = int(m.glasses.size());
            const int at = target >= 0 && target < n ? target : 0;
            m.Pick(at);
            if (m.phase == Phase::Pick) Learn(m, was, id, at);
        }
    }
    if (m.phase != Phase::Pick) return;
    // His glasses: the lowest he believes in, or under a kiss the strongest (it is the Fam's).
    const int n = int(m.glasses.size());
    const double hid = HiddenMean();
    auto value = [&](int i) { return m.glasses[i].revealed ? double(m.glasses[i].alcohol) : hid; };
    while (m.phase == Phase::Pick) {
        int best = -1;
        for (int i = 0; i < n; ++i) {
            if (std::find(m.picked.begin(), m.picked.end(), i) != m.picked.end()) continue;
            if (best < 0) {
                best = i;
                continue;
            }
            const double a = value(i), b = value(best);
            if (m.kiss ? a > b : a < b) best = i;
        }
        if (best < 0) break;
        m.Pick(best);
    }
}

void Bot::SkilledDiscard(Match& m) {
    int drop = 0;
    for (int i = 1; i < int(m.hand.size()); ++i)
        if (Keep(m.hand[i]) < Keep(m.hand[drop])) drop = i;
    m.Discard(drop);
}

void Bot::SkilledOffer(Match& m) {
    const int P = m.player, PM = m.PlayerMax(), F = m.fam, FM = m.FamMax();
    const bool ahead = (FM - F) * 10 < (PM - P) * 9;  // the Fam has less room left than he has
    auto worth = [&](int id) -> double {
        switch (id) {
            case 1:
            case 2:
                // A stronger pour ends the battle sooner: good for the side with more room, and the
                // coins grow with it.
                return ahead ? 2 : -1.5;
            case 3:
            case 11:
                return 1.5;  // weak glasses turn into milk: his glasses get weaker
            case 4:
            case 8:
                return -1.5;  // no weak glass left to drink
            case 6:
                return F >= 8 ? -3 : -1;
            case 7:
                return 0;
            case 9:
                return -2;
            case 12:
            case 15:
            case 18:
                return -0.5;
            case 13:
                return -4;
            case 14:
                return -3;
            case 17:
                return -3;
            case 19:
                return -1.5;
            default:
                return 0;
        }
    };
    double total = 0;
    for (int id : m.offer) total += worth(id);
    const int cost = m.ChangeCost();
    if (total < 0 && changesThisOffer_ < 3 && m.p.coins >= cost &&
        (cost == 0 || cost <= m.p.coins / (total <= -3 ? 3 : 6))) {
        m.Change();
        return;
    }
    m.Accept();
}

double Bot::SoulWorth(const Run& run, const SoulDef& s) const {
    const int coins = run.p.coins;
    if (coins < s.coin) return -1;
    const bool owned = std::find(run.p.souls.begin(), run.p.souls.end(), s.id) != run.p.souls.end();
    double w = 0;
    if (!owned) {
        w += 60.0 * s.maxBonus + 45.0 * s.handBonus + 40.0 * s.freeBonus;
        for (int t : s.rankUp) {
            const int from = run.RankCap(t);
            if (s.rankTo <= from) continue;
            const bool core = t == 1 || t == 5 || t == 6 || t == 9 || t == 4;
            w += (core ? 30.0 : 12.0) * (s.rankTo - from);
        }
        for (int d : s.unlockDrinks) {
            const bool have = std::find(run.p.drinks.begin(), run.p.drinks.end(), d) != run.p.drinks.end();
            if (!have) w += run.Drink(d).alcohol < 5 ? 40 : 10;
        }
        for (const std::string& k : s.grantKeys) w += run.HasKey(k) ? 0 : 80;
    }
    w += 25.0 * s.nextMax + 5.0 * -s.nextReq + 10.0 * s.nextFree + 15.0 * std::max(0, s.drawCount);
    if (s.coinMult > 1) w += 40.0 * (s.coinMult - 1);
    if (s.coinMult < 1) w -= 40.0 * (1 - s.coinMult);
    // Keep a purse for the rerolls and rule changes of the next battle.
    const int reserve = 40;
    if (coins - s.coin < reserve && s.maxBonus <= 0 && s.grantKeys.empty()) return -1;
    return w - 0.2 * s.coin;
}

}  // namespace zolva::sim
