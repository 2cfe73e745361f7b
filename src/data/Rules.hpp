#pragma once
// The records of the "rules" resource: every number that balances the game. Loaded once and
// shared read-only; every field starts at its empty value, as an absent JSON key leaves it.

#include <string>
#include <vector>

#include "data/Fields.hpp"

namespace zolva {

struct CardWeight {
    int trick = 0;  // 0 or less: no card
    int weight = 0;
    ZOLVA_FIELDS(trick, weight)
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
};

struct PatternDef {
    int strong = 0;
    int weak = 0;
    int weight = 0;
    ZOLVA_FIELDS(strong, weak, weight)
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
};

struct ComboDef {
    int a = 0;
    int b = 0;
    int cost = 0;
    float weight = 0;
    bool random = false;
    bool famScale = false;
    ZOLVA_FIELDS(a, b, cost, weight, random, famScale)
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
};

struct DrinkBoost {
    int drink = 0;
    float mult = 0;
    ZOLVA_FIELDS(drink, mult)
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
};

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
