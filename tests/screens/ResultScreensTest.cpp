/*
 * Checks the screens that follow a battle: the level screen with its experience count and new
 * cards, the soul result, and the pieces they draw, such as the experience bar and the soul icons.
 * The level and soul screens run as sequences, so the tests start one, advance frames, then look
 * at both the open state and the handle. Experience is read from two places, the battle's value
 * before and the run's value now, and both must be set before the level screen starts. Automatic
 * play closes these screens without a click.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ScreensFixture.hpp"
#include "bar/Bar.hpp"
#include "game/Flows.hpp"
#include "screens/Collection.hpp"
#include "screens/Menus.hpp"
#include "ui/Screens.hpp"

namespace zolva::test {
namespace {

const Rect kLevelOk{660, 700, 280, 62};
const Rect kSoulOk{660, 650, 280, 62};
const Rect kPopupOk{660, 696, 280, 62};

// A level screen over a battle that took the experience from `from` to `to`.
SeqHandle OpenLevel(ScreenRig& r, int from, int to) {
    r.Battle().xpBefore = from;
    r.game.run->p.xp = to;
    SeqHandle h = r.engine.sequences.Start(r.game.menus->LevelScreen());
    r.Frames(1.0f / 60);
    return h;
}

TEST(LevelScreen, ItsButtonWaitsForTheCountThenClosesAndSaves) {
    ScreenRig r;
    SeqHandle h = OpenLevel(r, 0, 0);
    ASSERT_TRUE(r.game.menus->LevelOpen());
    EXPECT_TRUE(r.game.screens->Modal());
    ASSERT_EQ(r.game.menus->Tutorials(), std::deque<std::string>{"HELP_060"}) << "its tutorial comes first";
    // The tutorial covers the level screen and has to be closed before a click can reach the
    // button.
    r.Click(kPopupOk);
    ASSERT_TRUE(r.game.menus->Tutorials().empty());
    // About 1.6 seconds have passed here, short of the 1.8, so the first click is ignored. Another
    // 0.3 brings it to about 1.9 and the second click counts.
    r.Frames(1.6f);
    r.Click(kLevelOk);
    EXPECT_TRUE(r.game.menus->LevelOpen()) << "a battle without experience still counts 1.8 seconds";
    r.Frames(0.3f);
    r.Click(kLevelOk);
    EXPECT_FALSE(r.game.menus->LevelOpen());
    r.Frames(0.1f);
    EXPECT_FALSE(r.engine.sequences.Running(h));
    EXPECT_TRUE(r.SavedGame());
}

TEST(LevelScreen, LevelUpPlaysOncePerNewLevelReached) {
    // Levels cost 15, 25 and 35 experience in the shipped table.
    const struct {
        int from, to, sounds;
    } cases[] = {{0, 14, 0}, {0, 15, 1}, {15, 39, 0}, {0, 75, 3}, {30, 80, 2}};
    // The costs add up to thresholds of 15, 40 and 75. From 0 to 14 reaches none, and from 15 to
    // 39 stays just below the second. From 30 to 80 passes 40 and 75, which makes two sounds.
    for (const auto& c : cases) {
        ScreenRig r;
        OpenLevel(r, c.from, c.to);
        r.Frames(2);
        EXPECT_EQ(r.Count("levelup"), c.sounds) << c.from << " to " << c.to;
    }
}

TEST(LevelScreen, ClosesItselfInAutomaticPlayAndShowsTheNewCardsAfter) {
    ScreenRig r;
    // Automatic play and the new card are set before the screen starts, so the sequence finds both
    // in place when it opens.
    r.game.flows->SetAutoPlay(true);
    r.game.run->p.newCards = {3};
    SeqHandle h = OpenLevel(r, 0, 20);
    r.Frames(0.7f);
    EXPECT_FALSE(r.game.menus->LevelOpen());
    EXPECT_TRUE(r.game.collection->Open()) << "the new cards follow";
    EXPECT_TRUE(r.game.collection->NewOnly());
    r.Frames(0.7f);
    EXPECT_FALSE(r.game.collection->Open());
    EXPECT_FALSE(r.engine.sequences.Running(h));
    EXPECT_TRUE(r.game.run->p.newCards.empty());
}

// The experience before the fight is kept in the battle, so without one there is nothing to count
// and the screen doesn't open.
TEST(LevelScreen, WithoutABattleEndsAtOnce) {
    ScreenRig r;
    SeqHandle h = r.engine.sequences.Start(r.game.menus->LevelScreen());
    r.Frames(1.0f / 60);
    EXPECT_FALSE(r.engine.sequences.Running(h));
    EXPECT_FALSE(r.game.menus->LevelOpen());
}

TEST(Stats, TheBarFillsByTheLevelsShareAndShowsMaxAtTheTop) {
    ScreenRig r;
    r.Repaint({-1, -1}, [&] { r.game.menus->Stats(0, 0, 20, false); });
    const std::vector<GuiQuad> bar = r.QuadsOf("ui/xp_on");
    ASSERT_EQ(bar.size(), 1u);
    // Of the 20 experience, 15 pay for the first level and 5 are left, so the bar is 420 * 5 / 25
    // = 84 wide.
    EXPECT_FLOAT_EQ(bar[0].rect.w, 420.0f * 5 / 25) << "5 into the 25 that level 2 costs";

    // A total beyond the last level has no next cost to take a share of, so only the empty bar is
    // drawn.
    r.Repaint({-1, -1}, [&] { r.game.menus->Stats(0, 0, 1000000, false); });
    EXPECT_TRUE(r.QuadsOf("ui/xp_on").empty());
    EXPECT_EQ(r.QuadsOf("ui/xp_off").size(), 1u);
}

// The owned souls' icons, six a row, and never more than two rows however many are owned.
TEST(SoulIcons, TheFirstTwelveOwnedSoulsInRowsOfSix) {
    ScreenRig r;
    r.game.bar = std::make_unique<Bar>(r.engine);
    r.game.bar->Build();
    ASSERT_FALSE(r.game.data->souls.empty());
    // The counts sit on both sides of a full row and of the limit: 6 and 7, then 12 and 13.
    for (const size_t owned : {0u, 1u, 6u, 7u, 12u, 13u, 30u}) {
        SCOPED_TRACE(std::to_string(owned) + " owned");
        r.game.run->p.souls.clear();
        for (size_t i = 0; i < owned; ++i)
            r.game.run->p.souls.push_back(r.game.data->souls[i % r.game.data->souls.size()].id);
        r.Repaint({-1, -1}, [&] { r.game.menus->SoulIcons(220, 560); });
        std::vector<Rect> icons;
        for (const GuiQuad& q : r.list.quads)
            if (q.texture && q.texture->name == "tex/souls") icons.push_back(q.rect);
        ASSERT_EQ(icons.size(), std::min<size_t>(owned, 12));
        // The column is i % 6 and the row is the whole part of i / 6: icon 7 is at x = 220 + 76 =
        // 296 and y = 600 + 84 = 684. The first row lies 40 below the y that was passed in.
        for (size_t i = 0; i < icons.size(); ++i)
            ExpectRect(icons[i], Rect{220 + 76 * float(i % 6), 600 + 84 * float(i / 6), 70, 78},
                       "icon " + std::to_string(i));
    }
}

TEST(SoulResult, ClosesOnItsButtonOrByItselfInAutomaticPlay) {
    for (bool automatic : {false, true}) {
        ScreenRig r;
        r.EndedBattle();
        r.game.flows->SetAutoPlay(automatic);
        SeqHandle h = r.engine.sequences.Start(r.game.menus->SoulResult());
        r.Frames(0.1f);
        ASSERT_TRUE(r.game.menus->SoulResultOpen());
        EXPECT_EQ(r.QuadsOf("ui/btn_on").size(), 1u) << "its button is drawn selected";
        if (automatic)
            r.Frames(0.6f);
        else
            r.Click(kSoulOk);
        // A click closes the screen, but the sequence needs further frames to notice it and end.
        r.Frames(0.1f);
        EXPECT_FALSE(r.game.menus->SoulResultOpen()) << automatic;
        EXPECT_FALSE(r.engine.sequences.Running(h));
    }
}

TEST(SoulResult, ASkipClosesIt) {
    ScreenRig r;
    r.Battle();
    SeqHandle h = r.engine.sequences.Start(r.game.menus->SoulResult());
    r.Frames(0.1f);
    // Fast forward ends the wait without a click and without automatic play, and the screen must
    // not stay open behind it.
    r.game.flows->SetFastForward(true);
    r.Frames(0.1f);
    EXPECT_FALSE(r.engine.sequences.Running(h));
    EXPECT_FALSE(r.game.menus->SoulResultOpen());
}

}  // namespace
}  // namespace zolva::test
