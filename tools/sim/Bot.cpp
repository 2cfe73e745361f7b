/*
 * Plays whole battles and bar searches by simple strategies and counts what happens in a Tally.
 * PlayBattle steps a Match, handing each phase to the handler that decides for the bot's kind; the
 * skilled kind branches off to its own methods. OnShelf remembers the strengths on the shelf it
 * locks in, and the later glass and trick choices build their guesses about hidden glasses on that
 * memory, so it has to run before them. Search works on a Run instead, collecting keys and then
 * paying for souls while actions last.
 */
#include "Bot.hpp"

#include <algorithm>
#include <numeric>

namespace zolva::sim {

namespace {

// Rules the careful bot pays to get rid of: they favour the Fam or tie its hands.
bool BadRule(int id) {
    switch (id) {
        case 9:
        case 13:
        case 14:
        case 17:
        case 19:
            return true;
        default:
            return false;
    }
}

// OnDiscard uses this to find cards in the hand whose id has no definition in the match data.
bool KnownTrick(const Match& m, int id) {
    return std::any_of(m.data.tricks.begin(), m.data.tricks.end(),
                       [id](const TrickDef& t) { return t.id == id; });
}

}  // namespace

void Tally::Add(const Tally& o) {
    battles += o.battles;
    won += o.won;
    lost += o.lost;
    overused += o.overused;
    stuck += o.stuck;
    turns += o.turns;
    coinsEarned += o.coinsEarned;
    coinsSpent += o.coinsSpent;
    coinsAtEnd += o.coinsAtEnd;
    cappedEnds += o.cappedEnds;
    shortEnds += o.shortEnds;
    soulsTaken += o.soulsTaken;
    // A key missing from this tally starts at zero through operator[], so tallies with different
    // keys merge without preparation.
    for (const auto& [k, v] : o.tricks) tricks[k] += v;
    for (const auto& [k, v] : o.rulesOffered) rulesOffered[k] += v;
    for (const auto& [k, v] : o.souls) souls[k] += v;
    for (const auto& [k, v] : o.patterns) patterns[k] += v;
}

// One value per glass, in the order of m.glasses: the true strength if revealed, else the mean of
// the remembered shelf. After a shelf of 2, 4 and 9, a hidden glass counts as 5, and this mean
// does not shift as glasses are revealed. With no shelf remembered it is 0.
std::vector<double> Bot::Estimates(const Match& m) const {
    double mean = 0;
    if (!shelfSeen_.empty()) {
        mean = double(std::accumulate(shelfSeen_.begin(), shelfSeen_.end(), 0)) / double(shelfSeen_.size());
    }
    std::vector<double> est;
    for (const Glass& g : m.glasses) est.push_back(g.revealed ? double(g.alcohol) : mean);
    return est;
}

// The worst a glass may be, for cautious decisions. Revealed glasses are included because one may
// be stronger than anything remembered from the shelf.
double Bot::ShelfMax(const Match& m) const {
    double top = 0;
    for (int a : shelfSeen_) top = std::max(top, double(a));
    for (const Glass& g : m.glasses)
        if (g.revealed) top = std::max(top, double(g.alcohol));
    return top;
}

// Returns false if the battle did not end within the step limit; it is then counted as stuck. Each
// call adds one battle and exactly one of the four outcomes.
bool Bot::PlayBattle(Match& m, Tally& t) {
    Progress& p = m.p;
    int coins = p.coins;
    // Books the change in coins since the last call. It runs once per step, so gains and costs
    // within one step are netted: earning 30 and paying 10 counts as 20 earned.
    auto account = [&] {
        if (p.coins > coins) t.coinsEarned += p.coins - coins;
        if (p.coins < coins) t.coinsSpent += coins - p.coins;
        coins = p.coins;
    };
    const int startTurn = m.turn;
    bool finished = false;
    for (int step = 0; step < 4000; ++step) {
        if (m.overused || m.phase == Phase::RoundWon || m.phase == Phase::Lost ||
            m.phase == Phase::GameOver) {
            finished = true;
            break;
        }
        switch (m.phase) {
            case Phase::Shelf:
                // No rerolls on the match means a fresh shelf, so the bot's own limit starts
                // again.
                if (m.shelfRerolls == 0) rerollsThisShelf_ = 0;
                t.patterns[{m.strongCount, m.weakCount}] += 1;
                OnShelf(m);
                break;
            case Phase::Pick:
                OnPick(m, t);
                break;
            case Phase::Target: {
                // Only reached when a trick was used outside OnPick's own aiming.
                const int at = TargetFor(m, m.targeting);
                m.Pick(at);
                break;
            }
            case Phase::Discard:
                OnDiscard(m);
                break;
            case Phase::FamRule:
                OnOffer(m, t);
                break;
            default:
                break;
        }
        account();
    }
    account();
    t.battles += 1;
    t.turns += m.turn - startTurn;
    if (!finished) {
        t.stuck += 1;
    } else if (m.overused) {
        // Tested before the phase, so an overused match is not also counted as won or lost.
        t.overused += 1;
    } else if (m.phase == Phase::RoundWon) {
        t.won += 1;
    } else {
        t.lost += 1;
    }
    return finished;
}

void Bot::OnShelf(Match& m) {
    if (kind_ == BotKind::Skilled) return SkilledShelf(m);
    const int player = m.player, limit = m.PlayerMax();
    int top = 0;
    for (const Glass& g : m.shelf) top = std::max(top, g.alcohol);
    bool reroll = false;
    const int cost = m.RerollCost();
    switch (kind_) {
        case BotKind::Careful:
            // Rerolls a shelf holding a glass that would bust him, while it is cheap.
            reroll = rerollsThisShelf_ < 2 && player + top >= limit && cost <= m.p.coins / 8;
            break;
        case BotKind::Greedy:
            reroll = rerollsThisShelf_ < 3 && cost <= m.p.coins / 5 && m.Bonus() < 20 * m.Mult();
            break;
        case BotKind::Random:
            // The draw comes last, so rng_ advances only if the other tests pass. Reordering them
            // would shift the later random choices.
            reroll = rerollsThisShelf_ < 2 && cost <= m.p.coins && rng_.Below(4) == 0;
            break;
        case BotKind::Skilled:
            break;
    }
    if (reroll && m.p.coins >= cost) {
        ++rerollsThisShelf_;
        m.Reroll();
        // Leaves before the shelf is remembered, so shelfSeen_ describes only a shelf that was
        // locked in.
        return;
    }
    shelfSeen_.clear();
    for (const Glass& g : m.shelf) shelfSeen_.push_back(g.alcohol);
    m.LockIn();
}

// Judges only whether the trick is worth playing now; OnPick asks CanUse first. Except for the
// random bot, an id without a case here is never wanted.
bool Bot::WantsTrick(const Match& m, int id, int rank) {
    if (kind_ == BotKind::Random) return rng_.Below(100) < 40;
    const TrickDef& t = m.Trick(id);
    const int P = m.player, PM = m.PlayerMax(), F = m.fam, FM = m.FamMax();
    const int n = int(m.glasses.size());
    const std::vector<double> est = Estimates(m);
    // lo is the weakest glass by estimate and hi the strongest possible one, so tests with lo ask
    // whether even the mildest choice is dangerous.
    const double lo = est.empty() ? 0 : *std::min_element(est.begin(), est.end());
    const double hi = ShelfMax(m);
    const bool hidden =
        std::any_of(m.glasses.begin(), m.glasses.end(), [](const Glass& g) { return !g.revealed; });
    const bool greedy = kind_ == BotKind::Greedy;
    // The careful bot keeps 150 coins after paying, the greedy one needs only enough to pay. With
    // 200 coins and a cost of 60, 140 would remain: careful refuses, greedy goes on. A free trick
    // skips the test.
    if (m.TrickCost() > 0 && m.p.coins - m.TrickCost() < (greedy ? 0 : 150)) return false;
    switch (id) {
        case 1:
            return hidden && n >= 2;
        case 2:
            // Leaves room for two of the strongest glasses: at 4 drunk, hi 5 and a limit of 20, 14
            // is below 18, so the careful bot agrees.
            return m.myPicks == 1 && n >= 3 && (greedy || P + 2 * hi < PM - 2);
        case 3: {
            // A rank beyond the table counts as no extra. The sum with the player's limit must
            // stay above zero, since extra may lower it.
            const int extra = rank < int(t.extra.size()) ? t.extra[rank] : 0;
            return m.coolOffUses < 2 && m.PlayerMax() + extra > 0 && P + (greedy ? hi : lo + 3) >= PM;
        }
        case 4:
            return n >= 3 && (greedy || F * 2 >= FM);
        case 5:
            return n >= 3 && m.famPicks == 1;
        case 6:
            return n >= 2 && P + lo >= PM - (greedy ? 0 : 2);
        case 7:
            return m.doping == 0 && P >= 4;
        case 8:
            return hidden && n >= 3 && (greedy || F + 8 * m.Mult() >= FM);
        case 9:
            return m.kiss == 0 && (greedy || F >= FM - 12 || P + lo >= PM - 2);
        case 10: {
            if (greedy) return m.hand.size() >= 3;
            // Only when nothing else in the hand can be played this turn.
            for (int i = 0; i < int(m.hand.size()); ++i)
                if (m.hand[i] != 10 && m.CanUse(i)) return false;
            return m.hand.size() >= 2;
        }
        default:
            return false;
    }
}

// Returns an index into m.glasses, or 0 if there are none. When no glass is hidden, tricks 1 and 8
// also fall back to 0.
int Bot::TargetFor(const Match& m, int id) {
    const int n = int(m.glasses.size());
    if (n == 0) return 0;
    if (kind_ == BotKind::Random) return rng_.Below(n);
    const std::vector<double> est = Estimates(m);
    switch (id) {
        case 1:
        case 8:
            for (int i = 0; i < n; ++i)
                if (!m.glasses[i].revealed) return i;
            return 0;
        case 4:  // the strongest glass, which the bot will then leave to the Fam
            return int(std::max_element(est.begin(), est.end()) - est.begin());
        default:  // 6: smash the weakest, so the Fam drinks from the stronger rest
            return int(std::min_element(est.begin(), est.end()) - est.begin());
    }
}

int Bot::ChooseGlass(const Match& m) {
    const int n = int(m.glasses.size());
    std::vector<int> open;
    // Glasses already picked are left out, so a second pick in the same turn lands on another one.
    for (int i = 0; i < n; ++i)
        if (std::find(m.picked.begin(), m.picked.end(), i) == m.picked.end()) open.push_back(i);
    if (open.empty()) return 0;
    if (kind_ == BotKind::Random) return open[size_t(rng_.Below(int(open.size())))];
    const std::vector<double> est = Estimates(m);
    auto lowest = [&] {
        return *std::min_element(open.begin(), open.end(), [&](int a, int b) { return est[a] < est[b]; });
    };
    if (kind_ == BotKind::Careful) return lowest();
    // Greedy: the strongest glass he believes is safe, for the reward; else the weakest.
    int best = -1;
    // At 12 drunk with a limit of 20, the total must stay below 19. Of estimates 5, 7 and 3, the 7
    // gives exactly 19 and is out, so the 5 is taken. On a tie the first glass stays.
    for (int i : open) {
        if (m.player + est[i] < m.PlayerMax() - 1 && (best < 0 || est[i] > est[best])) best = i;
    }
    return best >= 0 ? best : lowest();
}

void Bot::OnPick(Match& m, Tally& t) {
    if (kind_ == BotKind::Skilled) return SkilledPick(m, t);
    const int maxTricks = kind_ == BotKind::Greedy ? 4 : 2;
    // Tricks come before the first glass of a turn. After each one the hand is searched again from
    // the start, because the trick may have changed the hand, the phase or what is worth playing.
    for (int used = 0; used < maxTricks && m.phase == Phase::Pick && m.picked.empty();) {
        int chosen = -1;
        for (int i = 0; i < int(m.hand.size()); ++i) {
            if (m.CanUse(i) && WantsTrick(m, m.hand[i], m.Rank(m.hand[i]))) {
                chosen = i;
                break;
            }
        }
        if (chosen < 0) break;
        // Read before Use, since the index may no longer fit the hand afterwards.
        const int id = m.hand[chosen];
        m.Use(chosen);
        t.tricks[id] += 1;
        ++used;
        if (m.phase == Phase::Target) m.Pick(TargetFor(m, id));
    }
    // A trick may have moved the match to another phase; PlayBattle then handles that in its next
    // step.
    if (m.phase == Phase::Pick) m.Pick(ChooseGlass(m));
}

// Drops the first card without a known definition, else the last one. The hand must not be empty.
void Bot::OnDiscard(Match& m) {
    if (kind_ == BotKind::Skilled) return SkilledDiscard(m);
    int drop = int(m.hand.size()) - 1;
    for (int i = 0; i < int(m.hand.size()); ++i) {
        if (!KnownTrick(m, m.hand[i])) {
            drop = i;
            break;
        }
    }
    if (kind_ == BotKind::Random) drop = rng_.Below(int(m.hand.size()));
    m.Discard(drop);
}

void Bot::OnOffer(Match& m, Tally& t) {
    // Counts the rules of an offer nobody has changed yet. Changed offers are counted where the
    // change is made, which keeps an offer from being counted twice.
    if (m.rerolls == 0 && changesThisOffer_ == 0) {
        for (int id : m.offer) t.rulesOffered[id] += 1;
    }
    if (kind_ == BotKind::Skilled) {
        // SkilledOffer does not report what it did, so a change is recognised by either counter
        // having moved while the phase is still FamRule.
        const int rerolls = m.rerolls, free = m.freeChanges;
        SkilledOffer(m);
        if (m.phase == Phase::FamRule && (m.rerolls != rerolls || m.freeChanges != free)) {
            ++changesThisOffer_;
            for (int id : m.offer) t.rulesOffered[id] += 1;
        } else {
            changesThisOffer_ = 0;
        }
        return;
    }
    bool change = false;
    const int cost = m.ChangeCost();
    const bool bad = std::any_of(m.offer.begin(), m.offer.end(), BadRule);
    switch (kind_) {
        case BotKind::Careful:
            change = bad && changesThisOffer_ < 2 && cost <= m.p.coins / 3;
            break;
        case BotKind::Greedy: {
            // The greedy bot holds out for rule 1 or 2, but only while changing is free and at
            // most three times.
            const bool pays =
                std::any_of(m.offer.begin(), m.offer.end(), [](int id) { return id == 1 || id == 2; });
            change = !pays && cost == 0 && changesThisOffer_ < 3;
            break;
        }
        case BotKind::Random:
            change = changesThisOffer_ < 2 && cost <= m.p.coins && rng_.Below(3) == 0;
            break;
        case BotKind::Skilled:
            break;
    }
    if (change && m.p.coins >= cost) {
        ++changesThisOffer_;
        m.Change();
        for (int id : m.offer) t.rulesOffered[id] += 1;
        return;
    }
    // Accepting ends this offer, so the next one starts with the full number of changes.
    changesThisOffer_ = 0;
    m.Accept();
}

bool Bot::WantsSoul(const Run& run, const SoulDef& s) {
    const int coins = run.p.coins;
    if (coins < s.coin) return false;
    // A soul already owned adds nothing lasting again; only its next-battle effect is worth paying.
    const bool owned = std::find(run.p.souls.begin(), run.p.souls.end(), s.id) != run.p.souls.end();
    const bool nextBattle = s.coinMult != 1.0f || s.nextFree != 0 || s.nextMax != 0 || s.nextReq != 0 ||
                            s.drawCount > 0 || !s.boosts.empty();
    if (owned && !nextBattle && kind_ != BotKind::Random) return false;
    switch (kind_) {
        case BotKind::Random:
            return rng_.Below(2) == 0;
        case BotKind::Greedy:
            return true;
        case BotKind::Skilled:
            return SoulWorth(run, s) > 0;
        case BotKind::Careful:
            break;
    }
    const bool lasting = s.maxBonus > 0 || s.handBonus > 0 || s.freeBonus > 0 || !s.rankUp.empty() ||
                         !s.unlockDrinks.empty() || !s.grantKeys.empty();
    // With 100 coins, a lasting soul may cost up to 60, leaving 40, while one that helps only the
    // next battle may cost at most 33.
    if (lasting) return coins - s.coin >= 40;
    return s.coin <= coins / 3;
}

void Bot::Search(Run& run, SearchState& s, Tally& t) {
    // Key items first: fetching one costs no action.
    for (const SpotDef* spot : run.Spots(s)) {
        if (const KeyDef* k = run.KeyAt(spot->spot, s.win)) run.GrantKey(k->id);
    }
    // Then the souls, in the order of the bar's spots (the skilled bot: the most worth first),
    // while actions last.
    std::vector<std::string> order;
    for (const SpotDef& spot : run.data.spots)
        if (s.souls.count(spot.spot)) order.push_back(spot.spot);
    if (kind_ == BotKind::Skilled) {
        // The sort is stable, so souls of equal worth keep the order of the bar's spots. Worth is
        // judged once, before anything is bought.
        std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
            return SoulWorth(run, *s.souls.at(a)) > SoulWorth(run, *s.souls.at(b));
        });
    }
    for (const std::string& name : order) {
        if (s.count <= 0) break;
        // Looked up again each time, because AcceptSoul receives the search state and may have
        // removed entries since the order was made.
        auto it = s.souls.find(name);
        if (it == s.souls.end()) continue;
        const SoulDef& soul = *it->second;
        if (!WantsSoul(run, soul)) continue;  // walks past it: meeting costs nothing until he acts
        const int before = run.p.coins;
        // Only an accepted soul uses up an action and enters the tally.
        if (run.AcceptSoul(s, name)) {
            s.count -= 1;
            t.coinsSpent += before - run.p.coins;
            t.soulsTaken += 1;
            t.souls[soul.id] += 1;
        }
    }
}

}  // namespace zolva::sim
