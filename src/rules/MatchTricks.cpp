// Trick cards: ranks, when a card can be played, and the effect of each trick id.

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "rules/Match.hpp"

namespace zolva {

namespace {

// Works out whether a trick card can be played, at which rank, and what it then does. UsableRank
// is the gate; Use passes it, pays, removes the card and either applies the effect at once or, for
// tricks that need a glass, stores the trick and rank and waits in the Target phase. Aim then
// finishes the job on the chosen glass. A rank is an index into the trick's required values, with
// -1 for none, and the same index selects its param and extra.
void AppendInt(std::string& out, int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace

// An unknown id throws, so code holding a card that may match no trick has to look it up first, as
// UsableRank does.
const TrickDef& Match::Trick(int id) const {
    const int at = IndexOf(data.tricks, id);
    if (at < 0) throw std::invalid_argument("trick " + std::to_string(id));
    return data.tricks[at];
}

// A fromMax trick measures from the player's limit: -5 with a limit of 20 needs 15, and reqOffset
// and rule 9 play no part. For the others, a requirement of 10 under rule 9 becomes 30 plus
// reqOffset.
int Match::Requirement(const TrickDef& t, int rank) const {
    if (t.fromMax) return std::max(0, PlayerMax() + t.required[rank]);
    return t.required[rank] + reqOffset + (InForce(9) ? 20 : 0);
}

int Match::Rank(int id) const {
    return RankOf(Trick(id));
}

// Keeps the last rank whose requirement is met: with 5, 10 and 15 required and player at 12, the
// result is 1. RankCap is itself a usable rank, so a cap of 1 allows ranks 0 and 1.
int Match::RankOf(const TrickDef& t) const {
    const int id = t.id;
    const int ranks = std::min(int(t.required.size()), run.RankCap(id) + 1);
    int result = -1;
    if (t.fromMax) {
        const int limit = PlayerMax();
        for (int i = 0; i < ranks; ++i) {
            if (player >= std::max(0, limit + t.required[i])) result = i;
        }
    } else {
        const int offset = reqOffset + (InForce(9) ? 20 : 0);
        for (int i = 0; i < ranks; ++i) {
            if (player >= t.required[i] + offset) result = i;
        }
    }
    return result;
}

int Match::Needed(int id) const {
    const TrickDef& t = Trick(id);
    if (t.required.empty()) return 0;
    if (t.fromMax) return PlayerMax() + t.required[0];
    return Requirement(t, 0);
}

bool Match::CanUse(int i) const {
    return UsableRank(i) >= 0;
}

int Match::UsableRank(int i) const {
    // Tricks must come before the first glass is picked; after that no card is usable until the
    // next Pick phase.
    if (phase != Phase::Pick || !picked.empty()) return -1;
    if (i < 0 || i >= int(hand.size())) return -1;
    if (std::find(sealedCards.begin(), sealedCards.end(), i) != sealedCards.end()) return -1;
    const int id = hand[i];
    if (limitTrick != 0 && id != limitTrick) return -1;
    if (p.coins < TrickCost()) return -1;
    // A card no trick has (a random draw of 0) stays in the hand but can never be played.
    const int at = IndexOf(data.tricks, id);
    if (at < 0) return -1;
    return RankOf(data.tricks[at]);
}

void Match::RemoveCard(int i) {
    if (i < 0 || i >= int(hand.size())) return;
    hand.erase(hand.begin() + i);
    const auto sealed = std::find(sealedCards.begin(), sealedCards.end(), i);
    if (sealed != sealedCards.end()) sealedCards.erase(sealed);
    // Seals are stored as positions, so those behind the removed card move down with their cards:
    // after removing 1, a seal on 3 becomes 2.
    for (int& s : sealedCards) {
        if (s > i) s -= 1;
    }
}

void Match::Use(int i) {
    const int r = UsableRank(i);
    if (r < 0) return;
    // The id is copied out first because RemoveCard shifts the hand, after which hand[i] may be
    // another card or past the end.
    const int id = hand[i];
    const TrickDef& t = Trick(id);
    p.coins -= TrickCost();
    RemoveCard(i);

    Translate(t.name, log);
    log += " Lv.";
    AppendInt(log, r + 1);

    switch (id) {
        case 1:
        case 4:
        case 6:
        case 8:
            // The card is already gone from the hand, so targeting and targetRank are what Aim has
            // left to work from.
            targeting = id;
            targetRank = r;
            phase = Phase::Target;
            break;
        case 2:
            myPicks = 2;
            halveChance = At(t.param, r);
            break;
        case 3:
            CoolDown(t, r);
            break;
        case 5:
            // Success gives the other side a second glass in Resolve; failure only adds to the
            // log, and the card and coins stay spent.
            if (rng.Below(100) < At(t.param, r)) {
                famPicks = 2;
            } else {
                log += " - failed";
            }
            break;
        case 7:
            doping = r + 1;
            // Stored as rank plus one so that 0 can mean not played; kiss works the same way.
            break;
        case 9:
            kiss = r + 1;
            break;
        case 10:
            // The redraw comes before the new cards are added, so cards gained from this trick
            // aren't redrawn themselves.
            for (int& card : hand) card = RandomCard();
            if (rng.Below(100) < At(t.param, r)) AddTrickOnes(At(t.extra, r), HandLimit());
            break;
        default:
            break;
    }
}

void Match::CoolDown(const TrickDef& t, int r) {
    player = std::max(0, player + At(t.param, r));
    // maxMod moves before the checks below, so they test the new level against the changed limit.
    // Overuse is tested first and takes the place of an ordinary bust.
    maxMod += At(t.extra, r);
    coolOffUses += 1;
    if (coolOffUses >= Run::SelfDestructUses || PlayerMax() <= 0) {
        overused = true;
        GainExperience();
    } else if (player >= PlayerMax()) {
        PlayerBust();
    }
}

void Match::Aim(int index) {
    if (phase != Phase::Target || index < 0 || index >= int(glasses.size())) return;
    const TrickDef& t = Trick(targeting);
    const int r = targetRank;
    targeting = 0;
    // The phase goes back to Pick before any effect runs, because Resolve does nothing in another
    // phase.
    phase = Phase::Pick;
    Glass& g = glasses[index];

    switch (t.id) {
        case 1:
            g.revealed = true;
            log = g.name;
            if (rng.Below(100) < At(t.param, r)) {
                // A lucky roll also reveals the first glass in table order that is still hidden.
                // The aimed glass is already marked, so it can't use up the bonus.
                for (Glass& other : glasses) {
                    if (!other.revealed) {
                        other.revealed = true;
                        break;
                    }
                }
            }
            break;
        case 4:
            g.alcohol = std::min(Run::MaxGlass, g.alcohol * At(t.param, r));
            g.revealed = true;
            log = g.name;
            log += " x";
            AppendInt(log, At(t.param, r));
            break;
        case 8: {
            const DrinkDef& d = run.Drink(rng.Below(2) == 0 ? ids::kDrinkTransformA : ids::kDrinkTransformB);
            g.drink = &d;
            g.alcohol = d.alcohol * Mult();
            NameAfter(d, g);
            g.revealed = true;
            log = g.name;
            coinResult = d.id;
            break;
        }
        default:
            // The glass is moved out before the erase, after which g no longer stands for it. New
            // cards go in before Resolve so that they count in its hand limit check. Resolve(true)
            // then ends the turn without a drink for the player.
            spare_.push_back(std::move(g));
            glasses.erase(glasses.begin() + index);
            if (rng.Below(100) < At(t.param, r)) AddTrickOnes(At(t.extra, r), HandLimit());
            Resolve(true);
            break;
    }
}

}  // namespace zolva
