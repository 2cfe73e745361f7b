#pragma once
// One battle between the player and the Fam: the shelf and its drinks, the turn, the tricks and
// the fam rules. Every random choice draws from the run's one generator, in a fixed order, so a
// seed replays a battle exactly.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "data/Progress.hpp"
#include "data/Rules.hpp"
#include "rules/Rng.hpp"
#include "rules/Run.hpp"

namespace zolva {

enum class Phase {
    Shelf = 0,
    Pick = 1,
    Target = 2,
    Discard = 3,
    FamRule = 4,
    RoundWon = 5,
    Lost = 6,
    GameOver = 7
};

// "Shelf", "Pick", ... as the simulator and the logs print them.
const char* PhaseName(Phase phase);

// A glass's shown name. With no translator the name is the drink's own text key, which lives in
// the rules as the glass's drink does, so the glass only points at it: the simulator deals and
// shuffles millions of glasses and copies no text. A translation is kept by value.
class GlassName {
public:
    GlassName() = default;
    GlassName(const GlassName& o) : key_(o.key_) {
        if (!key_) own_ = o.own_;
    }
    GlassName(GlassName&&) noexcept = default;
    GlassName& operator=(const GlassName& o) {
        if (this != &o) {
            if (!o.key_) own_ = o.own_;
            key_ = o.key_;
        }
        return *this;
    }
    GlassName& operator=(GlassName&&) noexcept = default;
    GlassName& operator=(const std::string& text) {
        Own() = text;
        return *this;
    }
    GlassName& operator=(const char* text) {
        Own() = text;
        return *this;
    }

    // `key` must live as long as the glass: a drink name of the rules.
    void Refer(const std::string& key) { key_ = &key; }
    // The buffer a translation is written into.
    std::string& Own() {
        key_ = nullptr;
        return own_;
    }

    const std::string& Text() const { return key_ ? *key_ : own_; }
    operator const std::string&() const { return Text(); }

    friend bool operator==(const GlassName& a, const GlassName& b) { return a.Text() == b.Text(); }
    friend bool operator==(const GlassName& a, const std::string& b) { return a.Text() == b; }
    friend bool operator==(const GlassName& a, const char* b) { return a.Text() == b; }
    friend std::ostream& operator<<(std::ostream& out, const GlassName& n) { return out << n.Text(); }

private:
    const std::string* key_ = nullptr;
    std::string own_;
};

struct Glass {
    const DrinkDef* drink = nullptr;  // points into the run's rules
    int alcohol = 0;                  // already times the table multiplier
    GlassName name;                   // translated when the glass was made
    bool revealed = false;
};

// A running effect on the player's drink: amount added to each turn's drink, turns left.
struct Buff {
    int amount = 0;
    int turns = 0;
    bool operator==(const Buff&) const = default;
};

class Match {
public:
    // Translates a text key (the controller passes its text table's lookup).
    using TextFn = std::function<std::string(const std::string&)>;

    Run& run;
    const RulesData& data;
    Rng& rng;
    TextFn text;

    int player = 0;
    int fam = 0;
    int turn = 0;
    int gauge = 0;
    int targeting = 0;
    int myPicks = 1;
    int famPicks = 1;
    int rerolls = 0;
    int freeChanges = 0;
    int lastReward = 0;
    int lastFamDrink = 0;
    Phase phase = Phase::Shelf;
    std::vector<Glass> glasses;
    std::vector<int> picked;
    std::vector<int> rule;
    std::vector<int> sealedCards;
    std::vector<Buff> buffs;
    std::vector<int> offer;
    bool lastDrank = false;
    bool byKiss = false;
    bool spits = false;
    bool overused = false;
    bool lostByOverkill = false;
    int xpGain = 0;
    int coolOffUses = 0;
    int lastMine = 0;
    int lastGain = 0;
    int coinResult = 0;
    int xpBefore = 0;
    std::vector<int> lastDrawn;
    std::vector<Glass> shelf;
    int shelfRerolls = 0;
    int lastBonus = 0;
    int offerBase = 0;
    int limitTrick = 0;
    int strongCount = 0;
    int weakCount = 0;
    std::string log;
    int targetRank = 0;
    int halveChance = 0;
    int doping = 0;
    int kiss = 0;
    int maxMod = 0;
    int reqOffset = 0;
    float soulCoins = 1;
    std::vector<DrinkBoost> boosts;

    // The run's progress and its hand: the same objects, so always current.
    Progress& p;
    std::vector<int>& hand;

    // Applies the souls taken since the last battle, fills the hand and deals the first shelf.
    // With no translator, text keys are used as they are.
    explicit Match(Run& r, TextFn localize = {});
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    // Derived values: every read reflects the run and the match as they are now.
    int FamMax() const;
    int TableLevel() const;
    int PlayerMax() const;
    // `Run.HandLimit`, as the match reads it.
    int HandLimit() const;
    int Mult() const { return (InForce(1) ? 2 : 1) * (InForce(2) ? 3 : 1); }
    int TrickCost() const;
    int RerollCost() const;
    int BaseScore() const;
    int HouseSpecials() const;
    int TypeBonusTimes10() const;
    int Bonus() const;
    bool InForce(int ruleId) const {
        for (int id : rule) {
            if (id == ruleId) return true;
        }
        return false;
    }

    // Shelf and drinks. Reroll and LockIn act only in phase Shelf; Deal and FillShelf always.
    void Deal();
    void FillShelf();
    const DrinkDef& DrawDrink(bool strong);
    const DrinkDef& Transform(const DrinkDef& d, bool strong);
    void Reroll();
    void LockIn();
    void StartBonus();

    // Turn resolution. Pick acts in phases Pick and Target, Resolve in Pick, Discard in Discard;
    // EndTurn, PlayerBust and GainExperience are the steps the others use and act at once.
    static bool Busts(int current, int drink, int limit);
    void Pick(int index);
    void Resolve(bool skipMine);
    void Discard(int i);
    void EndTurn();
    void PlayerBust();
    void GainExperience();
    int Draw(const DrinkDef& d);
    int RandomCard();

    // Tricks. Trick, and so Rank and Needed, throw std::invalid_argument("trick <id>") for an id
    // no trick has; CanUse is false for such a card (a random card of 0 is no card at all).
    const TrickDef& Trick(int id) const;
    int Rank(int id) const;
    int Needed(int id) const;
    bool CanUse(int i) const;
    void RemoveCard(int i);
    void Use(int i);
    void Aim(int index);

    // Fam rules; Change and Accept act only in phase FamRule. `exclude` may be null.
    const FamDef* Fam(int id) const;
    bool Allowed(int id, const std::vector<int>* exclude) const;
    std::vector<int> NewOffer(const std::vector<int>* exclude);
    int ChangeCost() const;
    void Change();
    void Accept();

private:
    int Requirement(const TrickDef& t, int rank) const;
    int RankOf(const TrickDef& t) const;
    // The rank hand card `i` would be played at now; -1 when it cannot be played.
    int UsableRank(int i) const;
    bool Allowed(int id, const std::vector<int>* exclude, int specials, int famPct) const;
    // Weight of an offer entry: doubled for a `famScale` entry once the Fam is at half her limit.
    static float ScaledWeight(float weight, bool famScale, bool famHalf) {
        return famScale && famHalf ? weight * 2 : weight;
    }
    void NewOfferInto(const std::vector<int>* exclude, std::vector<int>& out);
    // The rules in force with ids 0..31 as bits (the shelf's transformations test several per glass).
    unsigned RulesInForce() const;
    // `hasTransformA`: drink 30 is unlocked (the unlocked list does not change during a shelf).
    const DrinkDef& Transform(const DrinkDef& d, bool strong, unsigned inForce, bool hasTransformA);
    bool Unlocked(int drink) const;
    void Win();
    void TrimHand();
    void AddTrickOnes(int count, int handLimit);
    void CoolDown(const TrickDef& t, int r);
    // Writes the translation into `out`; with no translator the key itself, reusing out's buffer.
    void Translate(const std::string& key, std::string& out) const {
        if (text) {
            out = text(key);
        } else {
            out = key;
        }
    }
    // Names a glass after drink `d` of the rules.
    void NameAfter(const DrinkDef& d, Glass& g) const {
        if (text) {
            g.name.Own() = text(d.name);
        } else {
            g.name.Refer(d.name);
        }
    }
    // The index of `id` in `list` (ids are unique; content usually numbers them from 1, which is
    // tried first); -1 when none has it.
    template <class T>
    static int IndexOf(const std::vector<T>& list, int id) {
        if (id >= 1 && id <= int(list.size()) && list[id - 1].id == id) return id - 1;
        for (int i = 0; i < int(list.size()); ++i) {
            if (list[i].id == id) return i;
        }
        return -1;
    }
    // A per-rank value; 0 past the end of a list the content left short.
    static int At(const std::vector<int>& values, int index);
    // Glasses taken off the table and the shelf keep their name buffers here for the next ones,
    // so a turn in steady play allocates nothing.
    void Resize(std::vector<Glass>& glassList, size_t count);

    // The player's row and the owned souls' limit bonuses, worked out once for the experience,
    // mode and owned list they came from: the limits are read several times a turn and the soul
    // lookups compare text ids.
    const PlayerLevelDef& Limits() const;
    mutable std::vector<std::string> soulsSummed_;
    mutable bool soulsValid_ = false;
    mutable int soulMax_ = 0;
    mutable int soulHand_ = 0;
    mutable bool levelValid_ = false;
    mutable int levelXp_ = 0;
    mutable bool levelHard_ = false;
    mutable int playerLevel_ = 0;

    std::vector<Glass> spare_;
    std::vector<Glass> tableSpare_;  // the last table's glasses, between a deal and the lock-in
    // The drawable drinks of each kind, with their weights, for the unlocked drinks and boosts in
    // `poolDrinks_` and `poolBoosts_`; rebuilt when either differs from the run's.
    struct DrinkPool {
        std::vector<const DrinkDef*> drinks;
        std::vector<float> weights;
        float total = 0;      // summed in list order, as the weighted pick sums them
        bool falling = true;  // no weight negative, total finite: see Run::FirstBelowZero
    };
    void RefreshPools();
    const DrinkDef& DrawFromPool(bool strong);
    std::vector<int> poolDrinks_;
    std::vector<DrinkBoost> poolBoosts_;
    int poolSpecials_ = 0;  // the special drinks among `poolDrinks_`, transform-only ones too
    DrinkPool strongPool_;
    DrinkPool weakPool_;
    std::vector<const FamWeight*> famPool_;
    std::vector<const FamWeight*> famCopy_;
    std::vector<const ComboDef*> comboPool_;
    std::vector<int> mine_;
    std::vector<int> tablePool_;
    std::vector<int> order_;
    std::vector<int> offerScratch_;
    std::vector<int> famGlasses_;  // the glasses the Fam drank this turn, in draw order
};

}  // namespace zolva
