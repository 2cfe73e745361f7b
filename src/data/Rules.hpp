#pragma once
// The records of the "rules" resource: every number that balances the game. Loaded once and
// shared read-only; every field starts at its empty value, as an absent JSON key leaves it.
//
// Each record's Limits(v) calls v(key, field, lo, hi) for the numbers the rules count, add or
// multiply with (for a list, each entry): CheckRules refuses a value outside lo..hi. The bounds are
// far beyond any balance and keep every sum and product the rules make inside an int, and every
// loop over a count short. Ids, and numbers that are only compared, take any value.

#include <string>
#include <string_view>
#include <vector>

#include "base/Fields.hpp"

namespace zolva {

namespace limits {
inline constexpr int kGlass = 99;         // a glass's alcohol, and so a drink's
inline constexpr int kAmount = 9999;      // alcohol limits, requirements, trick parameters, bonuses
inline constexpr int kPrice = 9999;       // coins asked (the purse holds at most 999)
inline constexpr int kCount = 99;         // cards, lives, ranks: anything handed out one by one
inline constexpr int kShelf = 20;         // glasses of one kind on a shelf
inline constexpr int kXp = 1000000;       // experience to rise one player level
inline constexpr int kWeight = 1000000;   // relative weights
inline constexpr float kFactor = 100.0f;  // multipliers
}  // namespace limits

struct CardWeight {
    int trick = 0;  // 0 or less: no card
    int weight = 0;
    ZOLVA_FIELDS(trick, weight)
    template <class V>
    void Limits(V& v) const {
        v("weight", weight, 0, limits::kWeight);
    }
};

struct DrinkDef {
    int id = 0;
    int alcohol = 0;      // below 5 is weak, 5 or more strong
    int specialCard = 0;  // trick 1..10 added on each drink of it; anything else: none
    std::string name;     // text key
    bool special = false;
    bool transformOnly = false;
    std::vector<CardWeight> cards;  // empty: drink 10's list
    ZOLVA_FIELDS(id, alcohol, specialCard, name, special, transformOnly, cards)
    template <class V>
    void Limits(V& v) const {
        v("alcohol", alcohol, -limits::kGlass, limits::kGlass);
    }
};

struct PatternDef {
    int strong = 0;
    int weak = 0;
    int weight = 0;
    ZOLVA_FIELDS(strong, weak, weight)
    template <class V>
    void Limits(V& v) const {
        v("strong", strong, 0, limits::kShelf);
        v("weak", weak, 0, limits::kShelf);
        v("weight", weight, 0, limits::kWeight);
    }
};

struct BgmDef {
    int minAlcohol = 0;
    std::string clip;
    ZOLVA_FIELDS(minAlcohol, clip)
};

struct FamWeight {
    int id = 0;
    int cost = 0;
    float weight = 0;
    bool famScale = false;
    ZOLVA_FIELDS(id, cost, weight, famScale)
    template <class V>
    void Limits(V& v) const {
        v("cost", cost, 0, limits::kPrice);
        v("weight", weight, 0.0f, float(limits::kWeight));
    }
};

struct ComboDef {
    int a = 0;
    int b = 0;
    int cost = 0;
    float weight = 0;
    bool random = false;
    bool famScale = false;
    ZOLVA_FIELDS(a, b, cost, weight, random, famScale)
    template <class V>
    void Limits(V& v) const {
        v("cost", cost, 0, limits::kPrice);
        v("weight", weight, 0.0f, float(limits::kWeight));
    }
};

struct LevelDef {
    std::vector<int> famMax;  // one entry per round
    std::vector<int> tableLevel;
    std::vector<BgmDef> bgm;
    std::string searchBgm;
    std::vector<FamWeight> fam;
    std::vector<ComboDef> combos;
    float comboChance = 0;
    int rerollCost = 0;  // below 10 counts as 10
    std::vector<std::string> reqKeys;
    std::vector<std::string> loseKeys;
    std::vector<std::string> returnKeys;
    int reqWins = 0;
    int returnWins = 0;
    int soulDrop = 0;  // 0 or less: 3
    int uniqueRate = 0;
    bool needApproval = false;
    ZOLVA_FIELDS(famMax, tableLevel, bgm, searchBgm, fam, combos, comboChance, rerollCost, reqKeys, loseKeys,
                 returnKeys, reqWins, returnWins, soulDrop, uniqueRate, needApproval)
    template <class V>
    void Limits(V& v) const {
        v("famMax", famMax, 0, limits::kAmount);
        v("comboChance", comboChance, 0.0f, 1.0f);
        v("rerollCost", rerollCost, 0, limits::kPrice);
    }
};

struct TrickDef {
    int id = 0;
    std::string name;  // text key
    std::string video;
    std::vector<std::string> desc;  // text key per rank
    std::vector<int> required;      // alcohol requirement per rank; its length is the number of ranks
    std::vector<int> param;
    std::vector<int> extra;
    bool fromMax = false;
    ZOLVA_FIELDS(id, name, video, desc, required, param, extra, fromMax)
    template <class V>
    void Limits(V& v) const {
        v("required", required, -limits::kAmount, limits::kAmount);
        v("param", param, -limits::kAmount, limits::kAmount);
        v("extra", extra, -limits::kAmount, limits::kAmount);
    }
};

struct FamDef {
    int id = 0;
    int reqSpecial = 0;
    int reqFamPct = 0;
    std::string name;
    std::string desc;
    std::string cutIn;  // "Bottle", "Rule", "Card" or empty
    bool enabled = false;
    std::vector<int> reqDrinks;
    ZOLVA_FIELDS(id, reqSpecial, reqFamPct, name, desc, cutIn, enabled, reqDrinks)
};

struct PlayerLevelDef {
    int xp = 0;
    int xpHard = 0;
    int alcoholMax = 0;
    int handLimit = 0;
    int startCards = 0;
    int lp = 0;
    ZOLVA_FIELDS(xp, xpHard, alcoholMax, handLimit, startCards, lp)
    template <class V>
    void Limits(V& v) const {
        v("xp", xp, 0, limits::kXp);
        v("xpHard", xpHard, 0, limits::kXp);
        v("alcoholMax", alcoholMax, 0, limits::kAmount);
        v("handLimit", handLimit, 0, limits::kCount);
        v("startCards", startCards, 0, limits::kCount);
        v("lp", lp, 0, limits::kCount);
    }
};

struct DrinkBoost {
    int drink = 0;
    float mult = 0;
    ZOLVA_FIELDS(drink, mult)
    template <class V>
    void Limits(V& v) const {
        v("mult", mult, 0.0f, limits::kFactor);
    }
};

struct SoulDef {
    std::string id;
    std::string name;
    std::string main;
    std::string sub;
    std::string accept;
    std::string series;
    std::string appearOn;  // "Both" or empty, "Win", "Lose"
    std::string script;
    std::string needTip;
    int coin = 0;
    int weight = 0;  // below 1 counts as 1
    int minLevel = 0;
    int needWins = 0;
    int needSpecial = 0;
    int maxBonus = 0;
    int handBonus = 0;
    int freeBonus = 0;
    int rankTo = 0;
    int nextFree = 0;
    int nextMax = 0;
    int nextReq = 0;
    int drawCount = 0;
    bool unique = false;
    bool guaranteed = false;
    std::vector<std::string> spots;
    std::vector<std::string> needSouls;
    std::vector<std::string> grantKeys;
    std::vector<int> levels;
    std::vector<int> unlockDrinks;
    std::vector<int> rankUp;
    float coinMult = 0;
    std::vector<CardWeight> drawFrom;
    std::vector<DrinkBoost> boosts;
    ZOLVA_FIELDS(id, name, main, sub, accept, series, appearOn, script, needTip, coin, weight, minLevel,
                 needWins, needSpecial, maxBonus, handBonus, freeBonus, rankTo, nextFree, nextMax, nextReq,
                 drawCount, unique, guaranteed, spots, needSouls, grantKeys, levels, unlockDrinks, rankUp,
                 coinMult, drawFrom, boosts)
    template <class V>
    void Limits(V& v) const {
        v("coin", coin, 0, limits::kPrice);
        v("maxBonus", maxBonus, -limits::kAmount, limits::kAmount);
        v("handBonus", handBonus, -limits::kCount, limits::kCount);
        v("freeBonus", freeBonus, -limits::kCount, limits::kCount);
        v("rankTo", rankTo, 0, limits::kCount);
        v("nextFree", nextFree, -limits::kCount, limits::kCount);
        v("nextMax", nextMax, -limits::kAmount, limits::kAmount);
        v("nextReq", nextReq, -limits::kAmount, limits::kAmount);
        v("drawCount", drawCount, 0, limits::kCount);
        v("coinMult", coinMult, 0.0f, limits::kFactor);
    }
};

struct KeyDef {
    std::string id;
    std::string name;
    std::string desc;
    std::string spot;
    std::vector<int> unlocks;
    ZOLVA_FIELDS(id, name, desc, spot, unlocks)
};

struct SpotDef {
    std::string spot;
    std::string label;  // empty: the generic prompt
    std::string script;
    std::string appearOn;
    bool famRoom = false;
    bool whenLose = false;
    bool soul = false;
    bool cost = false;
    ZOLVA_FIELDS(spot, label, script, appearOn, famRoom, whenLose, soul, cost)
};

struct RulesData {
    int playerMax = 0;
    float hardFamMax = 0;
    std::vector<std::string> languages;
    std::vector<DrinkDef> drinks;
    std::vector<LevelDef> levels;  // the last one is the challenge level
    std::vector<PatternDef> patterns;
    std::vector<TrickDef> tricks;
    std::vector<FamDef> famSkills;
    std::vector<PlayerLevelDef> players;
    std::vector<SoulDef> souls;
    std::vector<KeyDef> keys;
    std::vector<SpotDef> spots;
    ZOLVA_FIELDS(playerMax, hardFamMax, languages, drinks, levels, patterns, tricks, famSkills, players,
                 souls, keys, spots)
    template <class V>
    void Limits(V& v) const {
        v("hardFamMax", hardFamMax, 0.0f, limits::kFactor);
    }
};

// Empty when the rules engine can play `rules`; otherwise the first problem, with its JSON path:
// "players is empty", "patterns[0].strong: expected 0 to 20, found 100000000".
std::string CheckRules(const RulesData& rules);

// The "rules" text read and checked: throws JsonError naming `source` when it is not JSON, does
// not fit the records or fails CheckRules. Every program that plays the rules reads them so.
RulesData ParseRules(std::string_view text, const std::string& source);

// Drink, trick and key ids the code gives a fixed meaning.
namespace ids {
inline constexpr int kDrinkWeak = 10;
inline constexpr int kDrinkStrong = 20;
inline constexpr int kDrinkTransformA = 30;
inline constexpr int kDrinkTransformB = 40;
inline constexpr int kDrinkFamLevel = 120;
inline constexpr const char* kKeyFragment = "KEY_VAZOVAV_FRAGMENT";
inline constexpr const char* kKeySilver = "KEY_SILVER";
inline constexpr const char* kKeyGold = "KEY_GOLD";
}  // namespace ids

}  // namespace zolva
