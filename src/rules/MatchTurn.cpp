// Turn resolution: picks, the drinking of a turn, busts, cards, rewards and the end of a turn.

#include <algorithm>

#include "rules/Match.hpp"
#include "rules/Numbers.hpp"

namespace zolva {

namespace {

// Plays out a turn, from picking glasses to the phase that follows. Pick gathers indexes until
// there are enough, or hands the choice to Aim, and Resolve then works out both drinks, the new
// levels, the buffs and the cards gained. The outcome is a loss, a won round, a discard or a
// normal end of turn. Discard passes to EndTurn once the hand fits, and EndTurn leads to a rule
// offer or the next shelf.
bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void Join(std::string& line, const std::string& name, bool first) {
    if (!first) line += " + ";
    line += name;
}

}  // namespace

// Reaching the limit is enough: 12 plus 8 busts at 20. The sum is floored at 0, so a limit of 0 or
// less busts whatever the drink.
bool Match::Busts(int current, int drink, int limit) {
    return std::max(0, current + drink) >= limit;
}

void Match::Pick(int index) {
    if (index < 0 || index >= int(glasses.size())) return;
    if (phase == Phase::Pick) {
        if (Contains(picked, index)) return;
        picked.push_back(index);
        // The smaller count decides, so two allowed picks with one glass left still end the turn.
        if (int(picked.size()) >= std::min(myPicks, int(glasses.size()))) Resolve(false);
    } else if (phase == Phase::Target) {
        Aim(index);
    }
}

void Match::Resolve(bool skipMine) {
    if (phase != Phase::Pick) return;

    mine_.clear();
    tablePool_.clear();
    for (int i = 0; i < int(glasses.size()); ++i) {
        if (!skipMine && Contains(picked, i)) {
            mine_.push_back(i);
        } else {
            tablePool_.push_back(i);
        }
    }

    int raw = 0;
    log.clear();
    if (skipMine) log.push_back('-');
    for (size_t k = 0; k < mine_.size(); ++k) {
        raw += glasses[mine_[k]].alcohol;
        Join(log, glasses[mine_[k]].name, k == 0);
    }

    int famRaw = 0;
    famGlasses_.clear();
    const int famCount = std::min(famPicks, int(tablePool_.size()));
    for (int k = 0; k < famCount; ++k) {
        const int at = rng.Below(int(tablePool_.size()));
        famGlasses_.push_back(tablePool_[at]);
        famRaw += glasses[tablePool_[at]].alcohol;
        // The index leaves the pool once drawn, so with famPicks at 2 the same glass can't be
        // taken twice.
        tablePool_.erase(tablePool_.begin() + at);
    }

    int gain = raw;
    // Buffs touch only a positive drink and can't push it below 0: 8 with buffs of -2 and 1 gives
    // 7. Halving comes afterwards and rounds down, so 7 becomes 3.
    if (raw > 0) {
        int buffed = raw;
        for (const Buff& b : buffs) buffed += b.amount;
        gain = std::max(0, buffed);
    }
    if (halveChance > 0 && rng.Below(100) < halveChance) gain /= 2;

    int famDrink = famRaw;
    if (kiss > 0) {
        // The player's drink, already buffed and perhaps halved, goes to the other side on top of
        // its own, and the player gains nothing.
        famDrink = std::max(0, gain) + famRaw;
        gain = 0;
    }

    // Compares the raw glasses, before buffs, halving or kiss, and a tie counts. It has to precede
    // playerLimit so that the lower limit applies this very turn.
    if (InForce(17) && famRaw >= raw) maxMod -= 10;
    // Nothing below changes the limits until the outcome is known.
    const PlayerLevelDef& row = Limits();
    const int playerLimit = row.alcoholMax + soulMax_ + maxMod;
    const int handLimit = row.handLimit + soulHand_;
    const bool playerBusts = Busts(player, gain, playerLimit);

    const int famLimit = FamMax();
    const int signedDrink = InForce(13) ? -famDrink : famDrink;
    // Rule 14 moves the bust 10 past the limit. With a limit of 20, a level of 30 busts, while 20
    // to 29 is set back to 14 below.
    const bool famBusts =
        InForce(14) ? fam + signedDrink >= famLimit + 10 : Busts(fam, signedDrink, famLimit);

    player = std::max(0, player + gain);
    fam = std::max(0, fam + signedDrink);
    lastFamDrink = famDrink;
    if (InForce(14) && !famBusts && fam >= famLimit) fam = std::max(0, famLimit - 6);

    log += "  |  ";
    for (size_t k = 0; k < famGlasses_.size(); ++k) Join(log, glasses[famGlasses_[k]].name, k == 0);

    xpGain += std::max(0, gain);
    lastGain = gain;

    // Runs backwards so that erasing an entry doesn't skip the next one. Old buffs age before
    // doping adds its own, one for each glass drunk, so the new ones lose no turn here.
    for (int i = int(buffs.size()) - 1; i >= 0; --i) {
        buffs[i].turns -= 1;
        if (buffs[i].turns <= 0) buffs.erase(buffs.begin() + i);
    }
    if (doping > 0) {
        for (size_t k = 0; k < mine_.size(); ++k) buffs.push_back({-doping, 2});
    }

    lastDrank = !mine_.empty();
    lastMine = int(mine_.size());
    lastDrawn.clear();
    for (int i : mine_) {
        const DrinkDef& d = *glasses[i].drink;
        const int card = Draw(d);
        if (card >= 1) {
            hand.push_back(card);
            lastDrawn.push_back(card);
        }
        if (d.specialCard >= 1 && d.specialCard <= 10) {
            hand.push_back(d.specialCard);
            lastDrawn.push_back(d.specialCard);
        }
    }

    // Comes after the card draws because it throws the whole hand away, new cards included. kiss -
    // 1 turns the stored value back into the rank.
    if (kiss > 0) {
        hand.clear();
        AddTrickOnes(At(Trick(9).extra, kiss - 1), handLimit);
    }

    // The limits that rules 12 and 18 set in Accept last for a single turn.
    sealedCards.clear();
    limitTrick = 0;
    turn += 1;

    // The player's bust is tested first, so a turn in which both sides bust is a loss.
    if (playerBusts) {
        PlayerBust();
    } else if (famBusts) {
        Win();
        phase = Phase::RoundWon;
    } else if (int(hand.size()) <= handLimit) {
        EndTurn();
    } else {
        phase = Phase::Discard;
    }
}

void Match::Win() {
    const int famLimit = FamMax();
    // Overkill starts 10 past the limit but pays for every point above it. With a limit of 20, fam
    // 32 gives 5 * 12 = 60; with player 10 and Mult 1 that makes 2 * 42 + 60 = 144 before
    // soulCoins.
    const int overkill = fam >= famLimit + 10 ? 5 * (fam - famLimit) : 0;
    const int reward = TruncMul(Mult() * (2 * (player + fam) + overkill), soulCoins);
    lastReward = reward;
    run.Earn(reward);
    p.wins += 1;
    byKiss = kiss > 0;
    GainExperience();
    spits = byKiss && p.level == 2 && !run.HasKey(ids::kKeyFragment);
    TrimHand();
}

void Match::PlayerBust() {
    lostByOverkill = player >= PlayerMax() + 10;
    // Tested before the count goes up: starting from none lost, a MaxLives of 2 allows two losses,
    // and the third bust ends the game.
    if (p.livesLost < run.MaxLives()) {
        p.livesLost += 1;
        phase = Phase::Lost;
    } else {
        phase = Phase::GameOver;
    }
    GainExperience();
    TrimHand();
}

void Match::EndTurn() {
    // Takes off 3 rather than clearing, so the excess carries over: 2 plus a Mult of 2 leaves 1.
    // If no rule can be offered, the next shelf is dealt as usual.
    gauge += Mult();
    if (gauge > 2) {
        gauge -= 3;
        rerolls = 0;
        NewOfferInto(nullptr, offer);
        if (!offer.empty()) {
            phase = Phase::FamRule;
            return;
        }
    }
    Deal();
}

void Match::Discard(int i) {
    if (phase != Phase::Discard || i < 0 || i >= int(hand.size())) return;
    RemoveCard(i);
    if (int(hand.size()) <= HandLimit()) EndTurn();
}

int Match::Draw(const DrinkDef& d) {
    const std::vector<CardWeight>& cards = d.cards.empty() ? run.Drink(ids::kDrinkWeak).cards : d.cards;
    // Content guarantees drink 10 has cards; without any there is simply no card.
    if (cards.empty()) return 0;
    return run.Weighted(cards, [](const CardWeight& c) { return float(c.weight); }).trick;
}

int Match::RandomCard() {
    // Below needs something to choose from, so an empty list draws from the weak drink's cards.
    // Otherwise each listed drink is picked by position, and only the card within it by weight.
    if (p.drinks.empty()) return Draw(run.Drink(ids::kDrinkWeak));
    const int at = rng.Below(int(p.drinks.size()));
    return Draw(run.Drink(p.drinks[at]));
}

void Match::AddTrickOnes(int count, int limit) {
    // The limit is checked before each card: with 4 in hand, a limit of 5 and a count of 3, one is
    // added.
    for (int k = 0; k < count && int(hand.size()) < limit; ++k) hand.push_back(1);
}

}  // namespace zolva
