/*
 * Plays battles through the whole program and compares what the screens and match show with what
 * reached save.json in the fixture's data directory. Each test brings a Program to the title,
 * starts or continues a game, and plays on with PlayBattle; Through runs the program until a
 * condition holds. The order matters: a battle must have started before its save and snapshot can
 * be read, and the flows must be idle before the screen behind them is checked.
 */
#include <gtest/gtest.h>

#include "WholeGame.hpp"
#include "game/Flows.hpp"
#include "game/MatchFlow.hpp"
#include "game/Save.hpp"
#include "screens/Menus.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Screens.hpp"
#include "ui/TitleScreens.hpp"

namespace zolva::test {
namespace {

class BattleByMouse : public OwnDataDir {
protected:
    BattleByMouse() : OwnDataDir("zolva-match") {}
    // Parses the file afresh on each call, so a check against it covers what reached the disk and
    // not what the running game holds in memory.
    Progress Saved() const { return FromJson<Progress>(ReadFile((dir / "save.json").string()), "save.json"); }
};

// 21:9, so that both the scale and the group's offset take part in every click.
constexpr int kWidth = 2520, kHeight = 1080;

// The fields a battle start fixes and a continue must give back.
void ExpectSameBattle(const Progress& now, const Progress& then) {
    EXPECT_EQ(now.level, then.level);
    EXPECT_EQ(now.round, then.round);
    EXPECT_EQ(now.coins, then.coins);
    EXPECT_EQ(now.livesLost, then.livesLost);
    EXPECT_EQ(now.hand, then.hand);
    EXPECT_EQ(now.xp, then.xp);
    EXPECT_EQ(now.hard, then.hard);
    EXPECT_FALSE(now.inSearch);
}

TEST_F(BattleByMouse, AWholeBattleFromTheBootNoticeToItsEnd) {
    Program p{kWidth, kHeight};
    // A fatal failure inside a helper returns from that helper alone; this wrapper ends the test
    // too, so later lines don't run on a program that never reached the title.
    ASSERT_NO_FATAL_FAILURE(ToTitle(p));
    EXPECT_FALSE(std::filesystem::exists(dir / "save.json"));
    ASSERT_NO_FATAL_FAILURE(NewGame(p, false));

    ASSERT_TRUE(std::filesystem::exists(dir / "save.json")) << "saved at the battle's start";
    ExpectSameBattle(Saved(), p.game.run->p);
    EXPECT_FALSE(p.game.saves->BattleSnapshot().empty());
    EXPECT_EQ(p.game.match->phase, Phase::Shelf);
    EXPECT_EQ(p.game.match->turn, 0);

    int tricks = 0;
    const int turns = PlayBattle(p, &tricks);
    ASSERT_GT(turns, 0) << "the battle ended by the table's controls";
    if (tricks > 0) {
        EXPECT_FALSE(p.game.matchFlow->BurnArt().empty()) << "a played card burns";
    }
    // Copied now because the frames run below may move the game on or drop the match, and the
    // checks after them still need the outcome.
    const Phase end = p.game.match->phase;
    EXPECT_TRUE(end == Phase::RoundWon || end == Phase::Lost || end == Phase::GameOver) << PhaseName(end);
    ASSERT_TRUE(Through(p, [&] { return !p.game.flows->Busy(); }));
    if (end != Phase::GameOver) {
        EXPECT_EQ(p.game.matchFlow->LastWin(), end == Phase::RoundWon);
        EXPECT_EQ(p.game.screens->Base(), View::Search);
        EXPECT_TRUE(p.game.match) << "the battle stays at hand for its search";
        const Progress searching = Saved();
        EXPECT_TRUE(searching.inSearch) << "the search's start saved";
        EXPECT_EQ(searching.searchWin, p.game.matchFlow->LastWin());
    }
}

TEST_F(BattleByMouse, ContinueTheNextDayResumesTheBattleAsItBegan) {
    Progress atStart;
    {
        // The block destroys this program before the next one is built, so the data directory is
        // all that links the two.
        Program p{kWidth, kHeight};
        ASSERT_NO_FATAL_FAILURE(ToTitle(p));
        ASSERT_NO_FATAL_FAILURE(NewGame(p, false));
        atStart = Saved();
        // The shelf locked in, then the program ends in the middle of the battle.
        for (int i = 0; i < 200 && p.game.match->phase == Phase::Shelf; ++i) {
            // One action a pass: answer whatever is waiting, else click the lock if it is drawn,
            // else let a frame go by. The limit of 200 passes turns a stuck shelf into a failure
            // instead of a hang.
            if (p.game.flows->Busy() || p.game.screens->Modal())
                Answer(p);
            else if (const auto lock = p.Drawn("ui/brush"); !lock.empty())
                p.Click(p.Centre(lock.front()));
            else
                p.Frames(1);
        }
        // Proves the first program got past the shelf, so finding Shelf again after the continue
        // means the battle restarted from its save.
        EXPECT_EQ(p.game.match->phase, Phase::Pick);
    }

    Program q{kWidth, kHeight};
    ASSERT_NO_FATAL_FAILURE(ToTitle(q));
    q.ClickGroup({800, 593});  // Continue
    ASSERT_TRUE(Through(
        q, [&] { return q.game.screens->Base() == View::Table && q.game.match && !q.game.flows->Busy(); }));
    ExpectSameBattle(q.game.run->p, atStart);
    EXPECT_EQ(q.game.match->phase, Phase::Shelf);
    EXPECT_EQ(q.game.match->turn, 0);
    EXPECT_FALSE(q.game.match->shelf.empty());
    EXPECT_GT(PlayBattle(q), 0) << "and it plays to its end";
}

// Rules under which the player busts on the first drink with no life to spare.
std::shared_ptr<RulesData> Hopeless(const RulesData& shipped) {
    // A copy, so the shipped rules stay as they are; every player level is changed, whichever one
    // the battle uses.
    auto r = std::make_shared<RulesData>(shipped);
    for (PlayerLevelDef& row : r->players) {
        row.lp = 0;
        row.alcoholMax = 1;
    }
    return r;
}

TEST_F(BattleByMouse, AGameOverShowsItsChoicesAndRetryRestoresTheBattle) {
    const struct {
        int choice;
        View view;
    } cases[] = {{1, View::Title}, {2, View::Difficulty}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        std::filesystem::remove(dir / "save.json");  // a new game over no save starts at once
        Program p{kWidth, kHeight};
        // The rules go in before the run, which is built from them; a run made earlier would have
        // been built from the shipped ones.
        p.game.data = Hopeless(*p.game.data);
        p.game.run = std::make_unique<zolva::Run>(*p.game.data, nullptr, 5u);
        ASSERT_NO_FATAL_FAILURE(ToTitle(p));
        ASSERT_NO_FATAL_FAILURE(NewGame(p, true));
        const Progress atStart = FromJson<Progress>(p.game.saves->BattleSnapshot(), "battle snapshot");

        ASSERT_GT(PlayBattle(p), 0);
        ASSERT_EQ(p.game.match->phase, Phase::GameOver);
        // The level screen is a stand-in that closes at once; the two final choices wait on the hands.
        const std::vector<std::string> finalChoices{p.game.T("SYS_05BTN_END_000"),
                                                    p.game.T("SYS_05BTN_TTL_000")};
        // Compared with both exact texts, so another prompt on the way does not end the wait.
        ASSERT_TRUE(Through(p, [&] { return p.game.dialogue->Choices() == finalChoices; }));
        EXPECT_TRUE(std::filesystem::exists(dir / "save.json")) << "the endings were kept";
        // Kept by value, because the retry puts the snapshot's progress back and the last check
        // needs the figure from before it.
        const int xpAfter = p.game.run->p.xp;
        EXPECT_GT(xpAfter, atStart.xp) << "the lost battle still taught something";

        Answer(p, c.choice);
        ASSERT_TRUE(Through(p, [&] { return !p.game.flows->Busy(); }));
        EXPECT_EQ(p.game.screens->Base(), c.view);
        EXPECT_FALSE(p.game.match);
        EXPECT_TRUE(p.game.matchFlow->AfterRetry());
        if (c.view == View::Difficulty) {
            EXPECT_TRUE(p.game.titleScreens->HardPicked()) << "the last game's difficulty";
        }

        // The growth screen's retry, deferred to the next frame.
        p.game.saves->SetRetryBattle(true);
        // The callback runs during the frames of the Through below, while the `p` it captures by
        // reference is still alive.
        p.game.flows->SetAfter([&] { p.game.matchFlow->Retry(); });
        ASSERT_TRUE(Through(p, [&] {
            return p.game.screens->Base() == View::Table && p.game.match && !p.game.flows->Busy();
        }));
        const Progress& again = p.game.run->p;
        EXPECT_EQ(again.livesLost, atStart.livesLost);
        EXPECT_EQ(again.coins, atStart.coins);
        EXPECT_EQ(again.level, atStart.level);
        EXPECT_TRUE(again.hard);
        EXPECT_EQ(again.xp, xpAfter) << "experience earned since the snapshot stays";
        EXPECT_EQ(p.game.match->phase, Phase::Shelf);
        EXPECT_FALSE(p.game.matchFlow->AfterRetry()) << "cleared once the battle has started";
    }
}

}  // namespace
}  // namespace zolva::test
