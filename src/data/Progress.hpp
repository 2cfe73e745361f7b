#pragma once
// Everything of a game that survives the program: the position of the run, story flags and the
// lifetime records. Its JSON form is "save.json", fields in this order.

#include <string>
#include <vector>

#include "base/Fields.hpp"

namespace zolva {

struct Progress {
    int level = 0;
    int round = 0;
    int wins = 0;
    int coins = 0;
    int xp = 0;
    int livesLost = 0;
    bool approved = false;
    bool famRoom = false;
    bool seenHelp = false;
    bool famWon = false;
    bool barDrink = false;
    bool morningTalk = false;
    bool inSearch = false;
    bool searchWin = false;
    int nights = 0;
    int bgmLevel = 0;
    int searchDrunk = 0;
    bool hard = false;
    std::vector<int> seenCards;
    std::vector<int> newCards;
    std::vector<std::string> helps;
    std::vector<std::string> trophies;
    std::vector<int> runEndings;
    std::vector<std::string> paintings;
    std::vector<int> hand;
    std::vector<int> drinks;
    std::vector<int> ranks;  // rank cap per trick id 0..10
    std::vector<int> endings;
    std::vector<std::string> keys;
    std::vector<std::string> souls;
    std::vector<std::string> tips;
    std::vector<std::string> nextSouls;
    ZOLVA_FIELDS(level, round, wins, coins, xp, livesLost, approved, famRoom, seenHelp, famWon, barDrink,
                 morningTalk, inSearch, searchWin, nights, bgmLevel, searchDrunk, hard, seenCards, newCards,
                 helps, trophies, runEndings, paintings, hand, drinks, ranks, endings, keys, souls, tips,
                 nextSouls)
};

struct RulesData;

// Empty when `p` can be played over `rules`; otherwise what is wrong, with its JSON path. A save
// that parses but fails this is as unreadable as one that does not parse.
std::string CheckProgress(const Progress& p, const RulesData& rules);

}  // namespace zolva
