// The controller's dressing of the shipped bar each frame: candles for the lives left in a search,
// and the grading by level, drunkenness and the restroom.
#include <gtest/gtest.h>

#include "SearchFixture.hpp"
#include "game/Boot.hpp"
#include "game/Flows.hpp"
#include "game/MatchFlow.hpp"
#include "game/SearchFlow.hpp"
#include "ui/Screens.hpp"

namespace zolva::test {
namespace {

// Each comparison adds 0 or 1, so halos are passed over and the result is the number of burning
// candles, not of candle objects.
int Flames(const Bar& bar) {
    int n = 0;
    for (const Object* c : bar.look.CandleObjects()) n += c->name == "flame";
    return n;
}

TEST(LookDressing, TheShippedBarLightsACandleForEachLifeLeftInASearch) {
    struct Case {
        int livesLost;
        bool win;
    } cases[] = {{1, false}, {3, false}, {0, true}};
    for (const auto& c : cases) {
        // A fresh rig for each case, so neither the lives lost nor the win flag of one row reaches
        // the next.
        SearchRig r;
        r.game.bar->Build();
        // With no skulls no candle can be lit, and the rows that want 0 would pass without testing
        // anything.
        ASSERT_FALSE(r.game.bar->look.Skulls().empty()) << "the shipped room has candle places";
        r.P().livesLost = c.livesLost;
        r.WonBattle();
        r.game.matchFlow->SetLastWin(c.win);
        r.game.searchFlow->EnterSearch();
        r.Frame();
        // A win wants no candles whatever the lives say. Otherwise the count is the difference,
        // held at 0 from below: if MaxLives() gave 5, one life lost would want 4.
        const int want = c.win ? 0 : std::max(0, r.game.run->MaxLives() - c.livesLost);
        EXPECT_EQ(Flames(*r.game.bar), want) << c.livesLost << (c.win ? " after a win" : "");
        r.game.screens->SetBase(View::Table);
        r.Frame();
        EXPECT_EQ(Flames(*r.game.bar), 0) << "none at the table";
    }
}

TEST(LookDressing, TheShippedBarSwimsFromSeventyPercentOfTheLimit) {
    SearchRig r;
    r.game.bar->Build();
    ASSERT_TRUE(r.game.bar->look.Grading());
    r.WonBattle();
    r.game.matchFlow->SetLastWin(false);
    Match& m = *r.game.match;
    struct Case {
        float ofLimit;
        float drunk;
    } cases[] = {{0.5f, 0}, {0.85f, 0.5f}, {1, 1}};
    for (const auto& c : cases) {
        // Adding 0.5 before the cut to int rounds to the nearest whole drink count. With a limit
        // of 100, 0.85 gives 85, and the wanted value is (0.85 - 0.7) / 0.3 = 0.5.
        m.player = int(c.ofLimit * float(m.PlayerMax()) + 0.5f);
        r.Frame();
        const float want = std::clamp((float(m.player) / float(m.PlayerMax()) - 0.7f) / 0.3f, 0.0f, 1.0f);
        // The loose 0.1 allows for that rounding, which shifts the ratio when the limit is small.
        // The shader value below is held to the ratio actually reached.
        EXPECT_NEAR(want, c.drunk, 0.1f) << "the case is what it says";
        const Material& g = *r.game.bar->look.Grading();
        EXPECT_NEAR(*g.Float("_Drunk"), want, 1e-5f) << c.ofLimit;
        EXPECT_EQ(g.ColorOf("_Tint"), Color(1.05f, 0.98f, 1.06f, 1)) << "the first level's tint";
        EXPECT_FLOAT_EQ(*g.Float("_Smoke"), 0);
    }
}

TEST(LookDressing, TheSettingsQualityChoosesThePassesOfTheShippedBar) {
    SearchRig r;
    r.game.bar->Build();
    const Camera& cam = *r.game.bar->scene.Cam();
    // The sober bar: at the highest quality the grading pass draws shader pass 3, grading and ink
    // in one, and the ink's own pass rests.
    struct Case {
        int quality;
        bool grading;
        int gradingPass;
        bool depth;
    } cases[] = {{0, false, 0, false}, {2, true, 3, true}, {1, true, 0, false}};
    // One bar serves the three rows, so each quality also has to undo the switches the row before
    // it set.
    for (const auto& c : cases) {
        r.game.settings.quality = c.quality;
        r.game.startup->ApplySettings();
        ASSERT_EQ(cam.post.size(), 2u);
        EXPECT_EQ(cam.post[0].pass, c.gradingPass) << c.quality;
        EXPECT_EQ(cam.post[0].enabled, c.grading) << c.quality;
        EXPECT_EQ(cam.post[1].pass, 1);
        EXPECT_FALSE(cam.post[1].enabled) << c.quality;
        EXPECT_EQ(cam.depthNormals, c.depth) << c.quality;
        EXPECT_EQ(r.game.bar->look.Quality(), c.quality);
    }
}

}  // namespace
}  // namespace zolva::test
