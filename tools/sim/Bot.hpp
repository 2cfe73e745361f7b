#pragma once
// The bots that play whole games for the balance tables. They see only what a player sees: the
// shelf before lock-in, the glasses revealed on the table, their hand and the numbers on screen.
// Random clicks; careful drinks the lowest glass it believes in and avoids busting; greedy chases
// coins; skilled plays the tricks together (reveal, then steer the strong glasses to the Fam),
// remembers which of the shelf's glasses are still hidden and weighs house rules and souls by what
// they do to this battle. Skilled beating careful at every level is how the rules show skill pays.

#include <map>
#include <string>
#include <vector>

#include "rules/Match.hpp"
#include "rules/Rng.hpp"
#include "rules/Run.hpp"

namespace zolva::sim {

enum class BotKind { Careful, Greedy, Random, Skilled };

// Counts gathered while playing; the play mode keeps one per level.
struct Tally {
    int battles = 0;
    int won = 0;
    int lost = 0;  // busts that cost a life or ended the game
    int overused = 0;
    int stuck = 0;  // battles the bot could not finish
    long turns = 0;
    long coinsEarned = 0;
    long coinsSpent = 0;
    long coinsAtEnd = 0;  // summed over battles
    int cappedEnds = 0;   // battles that ended with 999 coins
    int shortEnds = 0;    // battles that ended with too few coins for a reroll
    int soulsTaken = 0;
    std::map<int, long> tricks;
    std::map<int, long> rulesOffered;
    std::map<std::string, long> souls;
    std::map<std::pair<int, int>, long> patterns;  // shelves dealt, by (strong, weak)

    void Add(const Tally& o);
};

class Bot {
public:
    Bot(BotKind kind, uint64_t seed) : kind_(kind), rng_(seed) {}

    // Plays the match to a final phase or an overused cool-down. False when it did not finish
    // within a generous number of steps.
    bool PlayBattle(Match& m, Tally& t);
    // Takes keys and souls of the search as far as its actions and coins allow.
    void Search(Run& run, SearchState& s, Tally& t);

private:
    void OnShelf(Match& m);
    void OnPick(Match& m, Tally& t);
    bool WantsTrick(const Match& m, int id, int rank);
    int TargetFor(const Match& m, int id);
    int ChooseGlass(const Match& m);
    void OnDiscard(Match& m);
    void OnOffer(Match& m, Tally& t);
    bool WantsSoul(const Run& run, const SoulDef& s);

    // The skilled bot's own turn, offer and soul choices.
    void SkilledShelf(Match& m);
    void SkilledPick(Match& m, Tally& t);
    int SkilledTrick(const Match& m, int& target);
    void SkilledDiscard(Match& m);
    void SkilledOffer(Match& m);
    double SoulWorth(const Run& run, const SoulDef& s) const;
    // Takes back from `unseen_` the shelf glasses a trick just showed.
    void Learn(const Match& m, const std::vector<bool>& wasRevealed, int trick, int target);
    // What a hidden table glass holds on average: the mean of the shelf glasses not yet seen.
    double HiddenMean() const;

    // What the bot believes each table glass holds: revealed glasses exactly, hidden ones the mean
    // of the shelf it saw before lock-in.
    std::vector<double> Estimates(const Match& m) const;
    double ShelfMax(const Match& m) const;

    BotKind kind_;
    Rng rng_;
    std::vector<int> shelfSeen_;
    std::vector<int> unseen_;   // skilled: alcohols of the shelf's glasses not yet shown on the table
    std::vector<int> boosted_;  // table glasses the bot blessed or tossed this turn
    int changesThisOffer_ = 0;
    int rerollsThisShelf_ = 0;
};

}  // namespace zolva::sim
