/*
 * Answers the questions a stage script asks about the game, as a table of names paired with small
 * functions that RegisterConditions hands to a StageTable. Each function gets the game and the
 * script node; those with a parameter read it from the node, n.s for a name or key and n.op with
 * n.n for a comparison. Numeric answers go through Cmp and list lookups through Contains. The
 * entries use g.run without testing it, so a run must exist before they are asked, while g.match
 * may be absent and is tested first.
 */
#include "stage/Conditions.hpp"

#include <algorithm>
#include <string>

#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/SearchFlow.hpp"
#include "presentation/Fam.hpp"
#include "presentation/TurnShow.hpp"
#include "screens/Notes.hpp"
#include "stage/Dialogue.hpp"
#include "stage/Stage.hpp"
#include "stage/Vocabulary.hpp"

namespace zolva {

// An op that none of the tests names, the empty one included, falls through to equality;
// ResultIndex relies on this by passing "". A fractional n works as a threshold: 3 is Greater than
// 2.5, but no x equals 2.5.
bool Cmp(int x, std::string_view op, float n) {
    const float v = static_cast<float>(x);
    if (op == "NotEqual") return v != n;
    if (op == "Less") return v < n;
    if (op == "LessOrEqual") return v <= n;
    if (op == "Greater") return v > n;
    if (op == "GreaterOrEqual") return v >= n;
    return v == n;
}

namespace {

template <class List, class T>
bool Contains(const List& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Drops the fraction towards zero, so 5.9 gives 5. Ending numbers arrive as the node's float but
// are looked up among whole numbers.
int Whole(float n) {
    return static_cast<int>(n);
}

// Ten or more above the maximum: with FamMax 20, 30 counts and 29 does not. False without a match.
bool FamOverkill(const Game& g) {
    return g.match && g.match->fam >= g.match->FamMax() + 10;
}

// The stored level counts from 0, so with four levels this holds at level 3.
bool LastLevel(const Game& g) {
    return static_cast<int>(g.data->levels.size()) == g.run->p.level + 1;
}

const std::pair<std::string_view, ConditionFn> kConditions[] = {
    {"FamRoomMorningTalk", [](Game& g, const Node&) { return g.run->p.morningTalk; }},
    {"BarDrinkUsed", [](Game& g, const Node&) { return g.run->p.barDrink; }},
    {"FamInRoom", [](Game& g, const Node&) { return g.run->p.famRoom; }},
    {"SeenFirstPlayHelp", [](Game& g, const Node&) { return g.run->p.seenHelp; }},
    {"OneNightEnding", [](Game& g, const Node&) { return g.run->p.nights > 1; }},
    {"LevelAdvanced", [](Game& g, const Node&) { return g.matchFlow->LevelAdvanced(); }},
    {"AfterRetry", [](Game& g, const Node&) { return g.matchFlow->AfterRetry(); }},
    {"LoseSearch", [](Game& g, const Node&) { return !g.searchFlow->SearchWin(); }},
    {"ChallengeMode", [](Game& g, const Node&) { return LastLevel(g); }},
    {"ChallengeCanAdvance5",
     [](Game& g, const Node&) {
         const Progress& p = g.run->p;
         // Needs both the coins and the room. The strict comparison keeps the target round a valid
         // index into famMax: with 20 entries, round 14 may skip to 19, round 15 may not.
         return p.coins >= Dialogue::RoundSkipCost(5) &&
                p.round + 5 < static_cast<int>(g.run->Level().famMax.size());
     }},
    {"ChallengeCanAdvance10",
     [](Game& g, const Node&) {
         const Progress& p = g.run->p;
         return p.coins >= Dialogue::RoundSkipCost(10) &&
                p.round + 10 < static_cast<int>(g.run->Level().famMax.size());
     }},
    {"AdvanceConditionMetOnWin",
     [](Game& g, const Node&) {
         const Progress& p = g.run->p;
         const LevelDef& level = g.run->Level();
         // The last level goes by rounds and ignores wins and keys. Rounds count from 0, so 20
         // entries are done at round 19. The cast comes before the subtraction so that an empty
         // list gives -1 instead of wrapping around.
         if (LastLevel(g)) return p.round >= static_cast<int>(level.famMax.size()) - 1;
         // A level that asks for no wins still needs one.
         if (p.wins < std::max(level.reqWins, 1)) return false;
         // With no required keys all_of is true, and the wins alone decide.
         return std::all_of(level.reqKeys.begin(), level.reqKeys.end(),
                            [&](const std::string& k) { return Contains(p.keys, k); });
     }},
    {"KeyItemsReturnOnWin",
     [](Game& g, const Node&) {
         const LevelDef& level = g.run->Level();
         // A returnWins of 0 switches this off; without the first test it would hold from the
         // start, with 0 wins.
         return level.returnWins > 0 && g.run->p.wins >= level.returnWins;
     }},
    {"HasKey", [](Game& g, const Node& n) { return Contains(g.run->p.keys, n.s); }},
    {"EverAcquiredKey", [](Game& g, const Node& n) { return Contains(g.run->p.keys, n.s); }},
    {"TipAcquired", [](Game& g, const Node& n) { return Contains(g.run->p.tips, n.s); }},
    {"SoulEnduresRecall",
     [](Game& g, const Node&) { return Contains(g.run->p.keys, std::string(ids::kKeyFragment)); }},
    {"HasEscapeSpecialSoul",
     [](Game& g, const Node&) {
         const auto& souls = g.run->p.souls;
         return Contains(souls, std::string("SOULS_UNIQUE_ICE01")) &&
                Contains(souls, std::string("SOULS_UNIQUE_ICE02")) &&
                Contains(souls, std::string("SOULS_UNIQUE_ICE03"));
     }},
    {"EndingAchieved", [](Game& g, const Node& n) { return Contains(g.run->p.endings, Whole(n.n)); }},
    {"EndingReachedThisRun",
     [](Game& g, const Node& n) { return Contains(g.run->p.runEndings, Whole(n.n)); }},
    {"ResultIndex", [](Game& g, const Node& n) { return Cmp(g.dialogue->LastResult(), "", n.n); }},
    {"RabbitHasMemo", [](Game& g, const Node&) { return g.notes->NextNote().has_value(); }},
    {"FamTrickCutIn",
     [](Game& g, const Node& n) {
         const bool same = g.turnShow->CutInKey() == n.s;
         // Only NotEqual inverts the answer; any other op asks for equality, as in Cmp.
         return n.op == "NotEqual" ? !same : same;
     }},
    {"ArgBool",
     [](Game& g, const Node& n) {
         auto it = g.flows->Args().find(n.s);
         // An argument that was not set reads as false, and find leaves the map unchanged where
         // operator[] would add an entry.
         return it != g.flows->Args().end() && it->second != 0;
     }},
    {"ArgInt",
     [](Game& g, const Node& n) {
         auto it = g.flows->Args().find(n.s);
         // An unset argument compares as 0, so a script cannot tell it from one set to 0.
         return Cmp(it == g.flows->Args().end() ? 0 : it->second, n.op, n.n);
     }},
    {"CurrentPhase", [](Game& g, const Node& n) { return Cmp(g.fam->HerPhase(), n.op, n.n); }},
    {"GameLevel", [](Game& g, const Node& n) { return Cmp(g.run->p.level + 1, n.op, n.n); }},
    {"ChallengeBGMLevel", [](Game& g, const Node& n) { return Cmp(g.run->p.bgmLevel, n.op, n.n); }},
    {"RemainLife",
     [](Game& g, const Node& n) {
         // Stops at 0 when more lives are lost than the maximum: 3 with 5 lost compares as 0, not
         // -2.
         return Cmp(std::max(0, g.run->MaxLives() - g.run->p.livesLost), n.op, n.n);
     }},
    // The battle's conditions: false, or a comparison of 0, without a match.
    {"TrickOveruse", [](Game& g, const Node&) { return g.match && g.match->overused; }},
    {"KeyItemSpitOnWin", [](Game& g, const Node&) { return g.match && g.match->spits; }},
    {"FamDefeatSealedOnCheer", [](Game& g, const Node&) { return g.match && Contains(g.match->rule, 14); }},
    {"FamOverkill", [](Game& g, const Node&) { return FamOverkill(g); }},
    {"FamRetreatOnWin",
     [](Game& g, const Node&) {
         const int level = g.run->p.level;
         // Leaves out the first two levels and the last: with five levels, only levels 2 and 3 can
         // pass.
         return FamOverkill(g) && level >= 2 && level < static_cast<int>(g.data->levels.size()) - 1;
     }},
    {"TripDeath",
     [](Game& g, const Node&) {
         // The draw is made only after a loss by overkill, so failing lists draw nothing.
         if (!g.match || !g.match->lostByOverkill) return false;
         // A percentage, held against a draw bounded by 100: 5 once ending 5 is in the list, 50
         // before that.
         const int chance = Contains(g.run->p.endings, 5) ? 5 : 50;
         return g.shared.Below(100) < chance;
     }},
    {"CurrentTurn", [](Game& g, const Node& n) { return Cmp(g.match ? g.match->turn : 0, n.op, n.n); }},
    {"FamTableLevel",
     [](Game& g, const Node& n) { return Cmp(g.match ? g.match->TableLevel() : 0, n.op, n.n); }},
    // How close the player's last drinks brought them to their limit, in whole percent, so the Fam
    // can answer a near-bust; 0 without a match or a limit.
    {"PlayerLimitPercent",
     [](Game& g, const Node& n) {
         const int limit = g.match ? g.match->PlayerMax() : 0;
         // Multiplying first keeps the whole-number division useful: 18 of 21 gives 1800 / 21 =
         // 85. The result is not capped, so 25 of 20 gives 125.
         return Cmp(limit > 0 ? g.match->player * 100 / limit : 0, n.op, n.n);
     }},
};

}  // namespace

// A new condition needs only its entry in kConditions.
void RegisterConditions(StageTable& table) {
    for (const auto& [name, test] : kConditions) table.Condition(name, test);
}

}  // namespace zolva
