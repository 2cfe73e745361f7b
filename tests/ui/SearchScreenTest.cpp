/*
 * Checks the search view: the aiming dot, the coin bar, the soul screen with its card hint, the
 * label for a spot, and the stick and act button. The SearchScreen fixture supplies a rig that
 * already has a run, a bar and a search, and Show puts its soul on display. Tests set the scene
 * clock and the state of searchFlow, flows and touch, repaint, and compare the quads. The controls
 * depend on roaming, so a running flow removes them except while the player walks in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FrameFixture.hpp"
#include "bar/Bar.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/SearchFlow.hpp"
#include "game/Touch.hpp"
#include "ui/Screens.hpp"
#include "ui/SearchScreen.hpp"

namespace zolva::test {
namespace {

// A search at the bar, on a 2400 x 1080 screen (2000 units wide, the group at 200).
struct SearchScreen : Rig {
    // The game is given this member's address in Show, so fields set on it reach the screen
    // without another call. It also means the fixture must not be copied or moved once Show has
    // run.
    SoulDef soul;
    SearchScreen() : Rig(2400, 1080) {
        game.run = std::make_unique<Run>(*game.data, nullptr, 1);
        game.run->p.coins = 30;
        game.bar = std::make_unique<Bar>(engine);
        game.search = SearchState{};
        game.search->count = 2;
        game.screens->SetBase(View::Search);
        soul.id = "Test";
        soul.name = "A Name";
        soul.sub = "What it does.";
        soul.coin = 20;
    }
    // Sets the three things together: the soul found at the spot, the soul on screen and the spot
    // it belongs to. All three name the same soul and spot, so they have to change together.
    void Show() {
        game.search->souls["Alcove"] = &soul;
        game.searchFlow->SetSoulShown(&soul);
        game.searchFlow->SetSoulSpot("Alcove");
    }
};

// The dot's centre is 997 + 3 = 1000 across and 447 + 3 = 450 down, the middle of the 2000 x 900
// canvas. The coin bar is absent at first, appears after a recent change of coins, and goes again
// once a flow runs.
TEST(SearchScreenDraw, TheAimingDotWhileWalkingAndTheCoinsWhenTheyMatter) {
    SearchScreen r;
    r.engine.scene.time = 20;
    r.Repaint();
    const auto dot = std::find_if(r.list.quads.begin(), r.list.quads.end(), [](const GuiQuad& q) {
        return !q.texture && std::abs(q.rect.x - 997) < 1e-2f && q.rect.w == 6;
    });
    ASSERT_NE(dot, r.list.quads.end());
    ExpectRect(dot->rect, {997, 447, 6, 6}, "the dot in the middle of the group");
    EXPECT_NEAR(dot->color.a, 0.75f, 1e-4f);
    EXPECT_TRUE(r.QuadsOf("ui/coinbar").empty()) << "no coin change lately";

    // With the clock at 20 this puts the change one second back, which is still recent enough for
    // the bar to show.
    r.game.frameStep->SetCoinPopAt(19);
    r.Repaint();
    ASSERT_EQ(r.QuadsOf("ui/coinbar").size(), 1u);
    ExpectRect(r.QuadsOf("ui/coinbar")[0].rect, {180, 150, 300, 72}, "the coin bar");

    r.game.flows->SetBusy(true);
    r.Repaint();
    EXPECT_TRUE(r.QuadsOf("ui/coinbar").empty()) << "not while a flow runs";
}

// A soul brings up its panel and the coin bar, and the help button appears only if there is a card
// to show. Pressing and releasing that button toggles the hint, and its place stays the same while
// the card is open, so one position serves both presses.
TEST(SearchScreenDraw, TheSoulScreenWithItsHintCard) {
    struct Case {
        const char* what;
        std::vector<int> rankUp;
        std::vector<CardWeight> drawFrom;
        int rankTo;
        const char* card;  // null: no hint
    };
    // The picture's name starts with a card number: the first entry of rankUp, 3, or the one in
    // drawFrom, 6. For the rank-up soul the second part is rankTo, giving card3_2; for the drawing
    // soul it is 3, although rankTo is 9.
    const Case cases[] = {
        {"a rank-up soul", {3, 5}, {}, 2, "card3_2"},
        {"a drawing soul", {}, {{6, 1}}, 9, "card6_3"},
        {"a soul without a card", {}, {}, 1, nullptr},
    };
    for (const Case& c : cases) {
        SearchScreen r;
        r.soul.rankUp = c.rankUp;
        r.soul.drawFrom = c.drawFrom;
        r.soul.rankTo = c.rankTo;
        r.Show();
        r.Repaint();
        EXPECT_EQ(r.QuadsOf("ui/panel").size(), 1u) << c.what;
        ASSERT_EQ(r.QuadsOf("ui/obi_green").size(), 1u) << c.what;
        ExpectRect(r.QuadsOf("ui/obi_green")[0].rect, {720, 540, 560, 40}, c.what);
        EXPECT_EQ(r.QuadsOf("ui/coinbar").size(), 1u) << c.what << ": the coins show with a soul";
        const auto help = r.QuadsOf("ui/help");
        EXPECT_EQ(help.size(), c.card ? 1u : 0u) << c.what;
        if (!c.card) continue;
        const Vec2 at = r.Px(CentreOf(help[0].rect));
        // Drops the sounds recorded so far, so the exact comparison below sees only what this
        // press caused.
        r.Audio().ClearRecords();
        r.Press(at);
        r.Release(at);
        EXPECT_TRUE(r.game.searchFlow->CardHint()) << c.what;
        EXPECT_EQ(r.Played(true), std::vector<std::string>{"checkbutton"}) << c.what;
        r.Repaint();
        ASSERT_EQ(r.QuadsOf(c.card).size(), 1u) << c.what;
        r.Press(at);
        r.Release(at);
        EXPECT_FALSE(r.game.searchFlow->CardHint()) << c.what << ": toggled off";
    }
}

// The label depends on the kind of spot and, for a searchable one, on the searches left. A spot
// whose data carries its own label keeps it even at a count of 0, as Cellar does, whereas Alcove
// then says that none are left.
TEST(SearchScreenAct, TheLabelNamesWhatTheSpotDoes) {
    SearchScreen r;
    r.game.data = std::make_shared<RulesData>(*r.game.data);
    // The cast is legal because the object behind the pointer was just created as a non-const
    // copy. The copy also keeps the two added spots out of the rules data the rig started with.
    auto& spots = const_cast<RulesData&>(*r.game.data).spots;
    spots.push_back(SpotDef{.spot = "Cellar", .label = "SPOT_CELLAR"});
    spots.push_back(SpotDef{.spot = "RabbitBox", .label = "SPOT_BOX"});
    r.game.languages->SetWord("SPOT_CELLAR", "Go down");
    r.game.searchFlow->SetBunnySpot("RabbitBox");
    r.Show();
    struct Case {
        const char* spot;
        int count;
        std::string label;
    };
    // RabbitBox is the bunny spot and reads "Look closer" although its entry has a label. Jukebox,
    // for which this test adds nothing, gets the same general text.
    const Case cases[] = {
        {"Vazovav", 2, "Talk to the Fam"},   {"Stool", 2, "Sit down"}, {"Alcove", 2, "Look closer"},
        {"Alcove", 0, "(no searches left)"}, {"Cellar", 0, "Go down"}, {"RabbitBox", 2, "Look closer"},
        {"Jukebox", 2, "Look closer"},
    };
    for (const Case& c : cases) {
        r.game.search->count = c.count;
        EXPECT_EQ(r.game.searchScreen->ActLabel(c.spot), c.label) << c.spot << " " << c.count;
    }
}

TEST(SearchScreenControls, TheStickRestsOrFollowsItsFinger) {
    SearchScreen r;
    r.Repaint();
    auto coins = r.QuadsOf("ui/coin");
    ASSERT_EQ(coins.size(), 2u) << "the stick's base and knob; no spot in view, no act button";
    ExpectRect(coins[0].rect, {215 - 118, 690 - 118, 236, 236}, "the base at rest");
    ExpectRect(coins[1].rect, {215 - 58, 690 - 58, 116, 116}, "the knob at rest");
    EXPECT_NEAR(coins[1].color.a, 0.6f, 1e-4f);

    // Touch positions are in pixels counted from the bottom, canvas units from the top. Canvas
    // (400, 500) is therefore x = 400 * 1.2 = 480 and y = 1080 - 500 * 1.2 = 480.
    r.game.touch->Hold(3, Vec2(400 * 1.2f, 1080 - 500 * 1.2f));  // canvas (400, 500)
    r.game.bar->walk.SetStick(Vec2(1, 0.5f));
    r.Repaint();
    coins = r.QuadsOf("ui/coin");
    ASSERT_EQ(coins.size(), 2u);
    ExpectRect(coins[0].rect, {400 - 118, 500 - 118, 236, 236}, "the base where the finger went down", 1e-2f);
    // Full deflection moves the knob 81 units, so a stick of (1, 0.5) gives 81 to the right and
    // 40.5 up. The y term is subtracted because up is positive for the stick and negative on the
    // canvas.
    ExpectRect(coins[1].rect, {400 + 81 - 58, 500 - 40.5f - 58, 116, 116}, "the knob pushed", 1e-2f);
    EXPECT_NEAR(coins[1].color.a, 0.95f, 1e-4f);

    r.game.flows->SetBusy(true);
    r.Repaint();
    EXPECT_TRUE(r.QuadsOf("ui/coin").empty()) << "not roaming: no controls";
}

// The first frame that sees a spot records its name and the time, and the button's size then
// follows the time since. The button is the third coin picture, after the stick's base and knob.
TEST(SearchScreenControls, TheActButtonPopsInWhenASpotComesIntoView) {
    SearchScreen r;
    r.game.searchFlow->SetLooking("Stool");
    const Vec2 act = r.game.touch->ActHome();
    r.engine.scene.time = 4;
    r.Repaint();
    EXPECT_EQ(r.game.searchScreen->ActShown(), "Stool");
    EXPECT_FLOAT_EQ(r.game.searchScreen->ActShownAt(), 4);
    struct Step {
        double time;
        float scale;
    };
    // The size eases from 0.55 to 1 over a sixth of a second, with a small wave of 0.025 * sin(4t)
    // on top. Halfway, at 1/12 s, the smooth step is 0.5 * 0.5 * (3 - 1) = 0.5, so the scale is
    // 0.5 + 0.275 + 0.008 = 0.783 and the button about 133 units wide.
    for (const Step s :
         {Step{4, 0.55f},
          Step{4 + 1.0 / 12, 0.5f * 0.5f * (3 - 1) + 0.5f * 0.55f + 0.025f * std::sin(4.0f / 12)},
          Step{5, 1 + 0.025f * std::sin(4.0f)}}) {
        r.engine.scene.time = s.time;
        r.Repaint();
        const auto coins = r.QuadsOf("ui/coin");
        ASSERT_EQ(coins.size(), 3u);
        const float size = 170 * s.scale;
        ExpectRect(coins[2].rect, {act.x - size / 2, act.y - size / 2, size, size}, std::to_string(s.time),
                   1e-2f);
    }
    const auto box = r.QuadsOf("ui/btn_on");
    ASSERT_EQ(box.size(), 1u);
    ExpectRect(box[0].rect, {act.x - 190, act.y + 92, 380, 70}, "the label box", 1e-2f);

    // Another spot starts the pop again; leaving the roaming forgets the spot.
    r.game.searchFlow->SetLooking("Vazovav");
    r.Repaint();
    EXPECT_FLOAT_EQ(r.game.searchScreen->ActShownAt(), 5);
    r.game.flows->SetBusy(true);
    r.Repaint();
    EXPECT_FALSE(r.game.searchScreen->ActShown());
}

// Covers the two states in which a spot in view must not bring up the button. Walking in runs as a
// flow, which by itself would hide the stick too; the walking-in flag is what keeps its two coin
// pictures. At the table neither control is drawn.
TEST(SearchScreenControls, NoActButtonWhileWalkingInOrAtTheTable) {
    for (const bool walkingIn : {true, false}) {
        SearchScreen r;
        r.game.searchFlow->SetLooking("Stool");
        r.game.searchFlow->SetWalkingIn(walkingIn);
        r.game.flows->SetBusy(walkingIn);
        if (!walkingIn) r.game.screens->SetBase(View::Table);
        r.Repaint();
        EXPECT_TRUE(r.QuadsOf("ui/btn_on").empty()) << walkingIn;
        EXPECT_EQ(r.QuadsOf("ui/coin").size(), walkingIn ? 2u : 0u) << "the stick walks in with the player";
    }
}

}  // namespace
}  // namespace zolva::test
