/*
 * Checks what the search flow reports for dressing the scene: the sway of drink, the glow of
 * spots, the lit candles and the writing on the board. Nothing is drawn; the tests set the match,
 * profile, view, busy flag or clock on a rig and then read the value the flow works out from them.
 * The table-driven tests build a new rig for each row, so no state passes from one case to the
 * next. Times are given as seconds before a fixed clock reading, which puts each check at an exact
 * age.
 */
#include <gtest/gtest.h>

#include <string>

#include "SearchFixture.hpp"
#include "game/Flows.hpp"
#include "game/MatchFlow.hpp"
#include "game/SearchFlow.hpp"
#include "presentation/TurnShow.hpp"
#include "ui/Screens.hpp"
#include "ui/TableScreen.hpp"

namespace zolva::test {
namespace {

TEST(Dressing, DrunkennessShowsOnlyAtTheTableBetweenSeventyPercentAndTheLimit) {
    struct Case {
        const char* what;
        View view;
        bool busy;
        float ofLimit;  // the player's alcohol as a share of the limit
        // Expected result; a value strictly between 0 and 1 only marks the row as inside the sway,
        // and the exact figure is recomputed below.
        float drunk;
    };
    const Case cases[] = {
        {"sober", View::Table, false, 0.5f, 0},
        {"half way into the sway", View::Table, false, 0.85f, 0.5f},
        {"at the limit", View::Table, false, 1, 1},
        {"while a flow runs", View::Table, true, 1, 0},
        {"in the search", View::Search, false, 1, 0},
    };
    for (const Case& c : cases) {
        SearchRig r;
        r.WonBattle();
        Match& m = *r.game.match;
        // Adding 0.5 before the cast rounds to the nearest whole drink, so the real share can
        // differ from ofLimit.
        m.player = static_cast<int>(c.ofLimit * static_cast<float>(m.PlayerMax()) + 0.5f);
        r.game.screens->SetBase(c.view);
        r.game.flows->SetBusy(c.busy);
        // The sway rises linearly from 0 at 70% of the limit to 1 at the limit. With a limit of
        // 12, a share of 0.85 becomes 10 drinks, and (10/12 - 0.7) / 0.3 is about 0.44, not 0.5.
        const float want =
            c.drunk > 0 && c.drunk < 1
                ? (static_cast<float>(m.player) / static_cast<float>(m.PlayerMax()) - 0.7f) / 0.3f
                : c.drunk;
        EXPECT_NEAR(r.game.searchFlow->Drunkenness(), want, 1e-5f) << c.what;
    }
}

TEST(Dressing, SpotsGlowWhileTheSearchIsFreeAndSoulsMarkTheirs) {
    SearchRig r;
    r.EnterWonSearch();
    EXPECT_EQ(r.game.searchFlow->SpotGlows(),
              (std::vector<std::pair<std::string, bool>>{{"Alcove", true},
                                                         {"KeyItemSpot01", false},
                                                         {"Cellar", false},
                                                         {"Jukebox", false},
                                                         {"Mirror", false}}));
    r.game.flows->SetBusy(true);
    EXPECT_TRUE(r.game.searchFlow->SpotGlows().empty()) << "not while a flow runs";
    // Freed again first, so that the view alone accounts for the next empty list.
    r.game.flows->SetBusy(false);
    r.game.screens->SetBase(View::Table);
    EXPECT_TRUE(r.game.searchFlow->SpotGlows().empty());
}

TEST(Dressing, CandlesShowTheLivesLeftAfterALostBattle) {
    struct Case {
        const char* what;
        bool win;
        int livesLost;
        View view;
        int lit;
    };
    // One life lost leaves two candles lit; five lost must give 0, not a negative count.
    const Case cases[] = {
        {"after a loss", false, 1, View::Search, 2},
        {"every life lost", false, 5, View::Search, 0},
        {"after a win", true, 1, View::Search, 0},
        {"at the table", false, 1, View::Table, 0},
    };
    for (const Case& c : cases) {
        SearchRig r;
        r.P().livesLost = c.livesLost;
        r.WonBattle();
        // Overrides the outcome left by WonBattle, so both wins and losses can use the same setup.
        r.game.matchFlow->SetLastWin(c.win);
        r.game.searchFlow->EnterSearch();
        r.game.screens->SetBase(c.view);
        EXPECT_EQ(r.game.searchFlow->LitCandles(), c.lit) << c.what;
    }
}

TEST(Dressing, TheBoardPreviewsOneDrinkEachForItsSecondsEvenOutsideABattle) {
    struct Case {
        const char* what;
        int round;
        bool hard;
        double since;          // seconds since the preview began
        // Also decides whether a board is expected at all.
        const char* herLimit;  // null: no writing
    };
    // The preview still shows at 2.7 seconds and is gone by 2.9. In the hard row 30 x 1.25 = 37.5
    // is written as 37, cut rather than rounded.
    const Case cases[] = {
        {"first round", 0, false, 0.5, "20"},
        {"second round", 1, false, 2.7, "30"},
        {"hard: the limit times the factor, cut", 1, true, 1, "37"},
        {"over: the search clears the board", 0, false, 2.9, nullptr},
    };
    for (const Case& c : cases) {
        // The factor must be set before the rig is built from these rules.
        RulesData rules = SearchRules();
        rules.hardFamMax = 1.25f;
        SearchRig r{SearchScripts(), rules};
        r.P().round = c.round;
        r.P().hard = c.hard;
        r.EnterWonSearch();
        r.engine.scene.time = 50;
        r.game.searchFlow->SetPreviewAt(static_cast<float>(50 - c.since));
        const std::optional<BoardText> board = r.game.searchFlow->Writing();
        ASSERT_EQ(board.has_value(), c.herLimit != nullptr) << c.what;
        // Leaves before the null herLimit would be turned into a string.
        if (!board) continue;
        EXPECT_EQ(board->lines,
                  (std::array<std::string, 8>{"HER", "YOU", "1", "1", c.herLimit, "12", "+1", "+1"}))
            << c.what;
        EXPECT_TRUE(board->gains);
    }
}

TEST(Dressing, TheBoardInBattleShowsTheDrinksAndBrieflyTheGains) {
    struct Case {
        const char* what;
        float shownMax;
        int lastGain;
        double sinceBoard;
        std::string limit, herGain, yourGain;
    };
    // Ties go to the even number: 24.5 gives 24 and 25.5 gives 26. The gains still show at 1.8
    // seconds and are gone at 2, while the totals and limits stay.
    const Case cases[] = {
        {"half rounds to even, down", 24.5f, 3, 1, "24", "+5", "+3"},
        {"half rounds to even, up", 25.5f, -2, 1.8, "26", "+5", "-2"},
        {"no gain is written with its sign", 25, 0, 1, "25", "+5", "+0"},
        {"a gain of one", 25, 1, 1, "25", "+5", "+1"},
        {"the gains have gone", 25.2f, 3, 2, "25", "", ""},
    };
    for (const Case& c : cases) {
        SearchRig r;
        r.WonBattle();
        Match& m = *r.game.match;
        m.fam = 7;
        m.player = 4;
        m.lastFamDrink = 5;
        m.lastGain = c.lastGain;
        // Her limit on the board is expected from this fractional value, while the player's comes
        // from the match.
        r.game.tableScreen->SetShownMax(c.shownMax);
        r.engine.scene.time = 30;
        r.game.turnShow->GlancedAt(static_cast<float>(30 - c.sinceBoard));
        const std::optional<BoardText> board = r.game.searchFlow->Writing();
        ASSERT_TRUE(board) << c.what;
        EXPECT_EQ(board->lines,
                  (std::array<std::string, 8>{"HER", "YOU", "7", "4", c.limit, std::to_string(m.PlayerMax()),
                                              c.herGain, c.yourGain}))
            << c.what;
        // The flag must agree with the text: set exactly when the gain lines are filled.
        EXPECT_EQ(board->gains, !c.herGain.empty()) << c.what;
    }
}

}  // namespace
}  // namespace zolva::test
