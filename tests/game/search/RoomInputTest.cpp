// The E key and the walk-in over the shipped room, driven by input events on the engine's own loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "RoomWalker.hpp"
#include "game/Flows.hpp"
#include "game/SearchFlow.hpp"
#include "game/Touch.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Screens.hpp"

namespace zolva::test {
namespace {

constexpr std::uint64_t kSeed = 1;

// A booted program searching after a won battle, as a continue reopens it.
void Searching(Program& p) {
    Game& g = p.game;
    g.run = std::make_unique<zolva::Run>(*g.data, nullptr, kSeed);
    g.run->p.inSearch = true;
    g.run->p.searchWin = true;
    g.searchFlow->OpenSearch();
    p.Frames(2);
}

void PressE(Program& p) {
    p.Screen().pending.keysDown = {KeyOf('e')};
    p.Frames(1);
}

int Acted(Program& p) {
    return Played(p, "checkbutton") + Played(p, "soul_interact");
}

TEST_F(ShippedRoom, TheEKeyActsOnWhatTheBarReportsInThatFrameAndOnceWhileALineRuns) {
    Program p{1600, 900};
    Game& g = p.game;
    Searching(p);
    ASSERT_EQ(g.screens->Base(), View::Search);
    RoomWalker walker{p};

    // Beside her table, facing away from her and the stool, nothing is in reach: the key does nothing.
    const Vec3 fam(g.bar->walk.FamAt(), 1.5f, -2.1f);
    const Vec3 stool = g.bar->SpotPosition("Stool").value_or(Vec3(0));
    ASSERT_TRUE(walker.WalkTo(Vec3(fam.x + 1.2f, 0, -0.5f), 0.15f));
    ASSERT_TRUE(walker.Face(fam, "Vazovav"));
    const float away = walker.TurnTo(stool) > 0 ? -6.0f : 6.0f;
    for (int i = 0; i < 60 && (g.searchFlow->Looking() || g.bar->Looking(g.searchFlow->SpotIds())); ++i)
        walker.Step(away, 0);
    walker.LetGo();
    ASSERT_FALSE(g.searchFlow->Looking());
    const int before = Acted(p);
    PressE(p);
    EXPECT_EQ(Acted(p), before);
    EXPECT_FALSE(g.flows->Busy());
    EXPECT_EQ(g.searchFlow->SoulShown(), nullptr);

    // Turning back, the key pressed in the very frame the Fam comes into view talks to her.
    std::optional<std::string> next;
    for (int i = 0; i < 120 && !next; ++i) {
        walker.Step(-away / 3, 0);
        next = g.bar->Looking(g.searchFlow->SpotIds());
    }
    ASSERT_EQ(next, "Vazovav") << "the first in view turning back";
    ASSERT_FALSE(g.searchFlow->Looking()) << "not yet reported by the frame step";
    PressE(p);
    EXPECT_EQ(g.searchFlow->Looking(), "Vazovav");
    EXPECT_EQ(Acted(p), before + 1);
    ASSERT_TRUE(g.flows->Busy()) << "the talk runs";

    // While her line is spoken the key neither acts again nor moves the line on.
    for (int i = 0; i < 300 && !g.flows->Line(); ++i) p.Frames(1);
    ASSERT_TRUE(g.flows->Line());
    const std::string spoken = *g.flows->Line();
    for (int i = 0; i < 3; ++i) PressE(p);
    EXPECT_EQ(Acted(p), before + 1);
    ASSERT_TRUE(g.flows->Line());
    EXPECT_EQ(*g.flows->Line(), spoken);
}

// The new night's walk from the door: honoured input, its end by the seat, and the skip.
TEST_F(ShippedRoom, TheWalkInEndsByTheSeatWhateverHandsWalkIt) {
    for (const Hands hands : {Hands::Touch, Hands::Mouse, Hands::Keys}) {
        SCOPED_TRACE(HandsName(hands));
        Program p{1600, 900};
        Game& g = p.game;
        g.screens->SetBase(View::Table);
        g.flows->Flow(g.searchFlow->WalkIn());
        p.Frames(1);
        ASSERT_TRUE(g.searchFlow->WalkingIn());
        EXPECT_TRUE(g.touch->Roaming()) << "a flow runs, yet the player walks";
        const Vec3 door = g.bar->Feet();
        EXPECT_NEAR(door.x, -1.0f, 1e-3f);
        EXPECT_NEAR(door.z, 5.45f, 1e-3f);
        EXPECT_FALSE(p.Drawn("ui/box").empty()) << "the walking hint";

        // Standing still, the walk-in waits.
        p.Frames(60);
        EXPECT_TRUE(g.searchFlow->WalkingIn());

        // A finger where the act button sits drags the view.
        const Vec2 act = g.touch->ActHome() * p.engine.CanvasScale();
        p.Screen().pending.touches = {{3, TouchPhase::Began, act}};
        p.Frames(1);
        EXPECT_EQ(g.touch->LookFinger(), 3);
        p.Screen().pending.touches = {{3, TouchPhase::Ended, act}};
        p.Frames(1);
        EXPECT_EQ(g.touch->LookFinger(), -1);

        RoomWalker walker{p};
        walker.hands = hands;
        const Vec3 seat(0, 0, -0.4f);
        walker.Step(0, 0);  // the fingers or buttons go down
        const float yaw = g.bar->walk.Yaw();
        walker.Step(-10, 0);
        EXPECT_NEAR(WrapDegrees(g.bar->walk.Yaw() - yaw), -10, 0.5f) << "looking is honoured";
        float last = walker.DistanceTo(seat);
        for (int i = 0; i < 1200 && g.searchFlow->WalkingIn(); ++i) {
            last = walker.DistanceTo(seat);
            const float turn = walker.TurnTo(seat);
            walker.Step(std::clamp(turn, -6.0f, 6.0f), std::abs(turn) < 12 ? 1.0f : 0.0f);
        }
        ASSERT_FALSE(g.searchFlow->WalkingIn()) << "walked to the table";
        // The walk-in looks once a frame, at where the last frame left the player.
        EXPECT_LE(last, 1.3f + 0.03f);
        EXPECT_GT(last, 1.3f - 0.06f);
        EXPECT_FALSE(g.bar->Walking()) << "seated";
        const Vec3 eye = g.bar->Eye();
        EXPECT_NEAR(eye.x, 0, 1e-3f);
        EXPECT_NEAR(eye.y, 1.75f, 1e-3f);
        EXPECT_NEAR(eye.z, -0.12f, 1e-3f);
        walker.LetGo();
        EXPECT_FALSE(g.flows->Busy());
    }
}

Seq PauseThenWalkIn(Game& g) {
    co_await g.dialogue->Pause(5);
    co_await g.searchFlow->WalkIn();
}

TEST_F(ShippedRoom, TheSkipEndsTheWalkInButOnePressedBeforeDoesNotPassIt) {
    Program p{1600, 900};
    Game& g = p.game;
    g.screens->SetBase(View::Table);
    g.flows->Flow(PauseThenWalkIn(g));
    p.Frames(1);
    ASSERT_FALSE(g.searchFlow->WalkingIn());
    p.ClickGroup({1505, 48});  // the skip, during the pause
    p.Frames(30);
    ASSERT_TRUE(g.searchFlow->WalkingIn()) << "the earlier skip ended the pause only";
    p.ClickGroup({1505, 48});
    p.Frames(1);
    EXPECT_FALSE(g.searchFlow->WalkingIn());
    EXPECT_FALSE(g.flows->Busy());
    EXPECT_FALSE(g.bar->Walking()) << "seated at once, far from the table";
}

}  // namespace
}  // namespace zolva::test
