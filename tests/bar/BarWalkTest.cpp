#include <gtest/gtest.h>

#include <cmath>

#include "BarFixture.hpp"

namespace zolva::test {
namespace {

// A floor with a wall across +z at z = 3 (x -3..3, 3 m high), a 0.2 m step at x = -2 and a 0.4 m
// one at x = 2, both from z = -2.4 to -3.6; warps and spots for the walking tests.
const char* kRoom = R"({
  "meshes": [
    {"m": "sm_wall", "p": [0, 1.5, 3], "q": [0, 0, 0, 1], "s": [10, 5, 0.2]},
    {"m": "sm_step", "p": [-2, -0.1, -3], "q": [0, 0, 0, 1], "s": [2, 1, 2]},
    {"m": "sm_step", "p": [2, 0.1, -3], "q": [0, 0, 0, 1], "s": [2, 1, 2]},
    {"m": "sm_counter", "p": [-1, 0.7, 1], "q": [0, 0, 0, 1], "s": [1, 1, 1]}],
  "warps": [
    {"tag": "AfterInteractGlass", "p": [0, 0, 0], "yaw": 90},
    {"tag": "Toilet", "p": [13.7, -5.3, -6], "yaw": 30},
    {"tag": "Low", "p": [1, -0.5, 1], "yaw": 10},
    {"tag": "High", "p": [2, 2, 2], "yaw": 45},
    {"tag": "Wall", "p": [0, 0, 2], "yaw": 0}],
  "spots": [
    {"id": "Ahead", "p": [0, 1, -1]},
    {"id": "Far", "p": [0, 1, -1.9]},
    {"id": "Side", "p": [0.643, 1, -0.766]},
    {"id": "AlsoAhead", "p": [0, 0.5, -1.2]},
    {"id": "BehindWall", "p": [0, 1, 3.7]},
    {"id": "Open", "p": [0, 1, -1.3]},
    {"id": "OnCounter", "p": [-1, 0.7, 1]}]
})";

class BarWalkTest : public BarTest {
protected:
    void SetUp() override {
        BarTest::SetUp();
        for (const char* m : {"sm_wall", "sm_step", "sm_counter"}) Mesh(m);
        Build(kRoom);
    }
    // Starts walking at a place, facing `yaw`, with the body settled on what is below.
    void StandAt(Vec3 feet, float yaw) {
        bar->Walk(false);
        bar->Place(std::vector<float>{-feet.x * 100, feet.z * 100, (feet.y + 0.9f) * 100});
        bar->walk.Face(yaw, bar->walk.Pitch());
        bar->walk.Face(bar->walk.Yaw(), 0);
        Frames(10);
    }
};

TEST_F(BarWalkTest, FullStickForOneSecondWalksOnePointSevenMetresWithTwoFootsteps) {
    StandAt({0, 0, 0}, 180);
    const Vec3 start = bar->Feet();
    EXPECT_NEAR(start.y, 0.85f, 0.02f) << "standing on the floor";
    sounds.clear();
    const float bob = bar->walk.Bob();
    bar->walk.SetStick({0, 1});
    Frames(60);
    const Vec3 moved = bar->Feet() - start;
    EXPECT_NEAR(moved.z, -1.7f, 0.01f);
    EXPECT_NEAR(moved.x, 0, 0.01f);
    EXPECT_NEAR(bar->walk.Bob() - bob, 7, 0.01f);
    EXPECT_EQ(sounds, (std::vector<std::string>{"footstep_bar_l", "footstep_bar_r"}));
    // The camera rides 0.7 m over the body's centre.
    EXPECT_NEAR(bar->Eye().y - bar->Feet().y, 0.7f + 0.02f * std::sin(bar->walk.Bob()), 1e-4f);

    // Stick and keys together are no faster.
    const Vec3 before = bar->Feet();
    engine->input.vertical = 1;
    engine->input.horizontal = 1;
    Frames(30);
    EXPECT_NEAR(glm::length(bar->Feet() - before), 0.85f, 0.01f);

    // Frozen: nothing moves.
    engine->input = Input{};
    bar->walk.Freeze(true);
    const Vec3 still = bar->Feet();
    Frames(30);
    EXPECT_EQ(bar->Feet(), still);
}

TEST_F(BarWalkTest, WallsStopTheWalkerAndOnlyLowStepsAreClimbed) {
    struct Case {
        const char* what;
        Vec3 from;
        float yaw;
        float seconds;
        float endZ;   // where the body ends, near enough
        float feetY;  // height of the capsule's foot
    } cases[] = {
        {"wall ahead", {0, 0, 1.5f}, 0, 3, 3 - 0.1f - 0.2f, 0},
        {"0.2 m step", {-2, 0, -1.5f}, 180, 1, -3.2f, 0.2f},
        {"0.4 m step", {2, 0, -1.5f}, 180, 1, -2.4f + 0.2f, 0},
        {"the counter", {-1, 0, 0}, 0, 1, 1 - 0.3f - 0.2f, 0},
    };
    for (const auto& c : cases) {
        StandAt(c.from, c.yaw);
        bar->walk.SetStick({0, 1});
        Frames(int(c.seconds * 60));
        bar->walk.SetStick({0, 0});
        Frames(10);
        EXPECT_NEAR(bar->Feet().z, c.endZ, 0.05f) << c.what;
        EXPECT_NEAR(bar->Feet().y - 0.85f, c.feetY, 0.02f) << c.what;
    }
}

TEST_F(BarWalkTest, WarpsPlaceTheBodyByTheirHeightAndFacing) {
    struct Case {
        const char* tag;
        Vec3 at;
        float yaw, pitch;
    } cases[] = {
        {"Toilet", {13.7f, -4.68f, -6}, 30, 5},
        {"Low", {1, 0.9f, 1}, 10, 5},
        {"High", {2, 2.9f, 2}, 45, 5},
        {"AfterInteractGlass", {0, 0.9f, 0}, 180, -4},
    };
    bar->Walk(false);
    for (const auto& c : cases) {
        bar->Warp(c.tag);
        EXPECT_NEAR(glm::distance(bar->Feet(), c.at), 0, 1e-5f) << c.tag;
        EXPECT_FLOAT_EQ(bar->walk.Yaw(), c.yaw) << c.tag;
        EXPECT_FLOAT_EQ(bar->walk.Pitch(), c.pitch) << c.tag;
        EXPECT_TRUE(bar->walk.Body()->Enabled()) << c.tag;
    }
    bar->Warp("Toilet");
    const Vec3 feet = bar->Feet();
    bar->walk.Face(12, bar->walk.Pitch());
    bar->Warp("NoSuchPlace");
    EXPECT_EQ(bar->Feet(), feet);
    EXPECT_FLOAT_EQ(bar->walk.Yaw(), 12);

    // The restroom has its own floor and walls, and its steps sound different.
    sounds.clear();
    bar->walk.SetStick({0, 1});
    Frames(120);
    EXPECT_NEAR(bar->Feet().y, -4.68f, 0.05f);
    EXPECT_GT(bar->Feet().z, -6 + 0.9f) << "walked north";
    EXPECT_LT(bar->Feet().z, -4.55f - 0.2f) << "and stopped at the wall";
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0], "footstep_toilet_l");

    // Walk(true) starts at the search's place.
    bar->Seat();
    bar->Walk(true);
    EXPECT_NEAR(glm::distance(bar->Feet(), Vec3(0, 0.9f, 0)), 0, 1e-5f);
}

TEST_F(BarWalkTest, LookingPicksTheBestAlignedSpotInReachAndNoneThroughAWall) {
    struct Case {
        std::vector<std::string> ids;
        Vec3 feet;
        float yaw;
        float famX;
        std::optional<std::string> want;
    } cases[] = {
        {{"Ahead", "Side"}, {0, 0, 0}, 180, 5, "Ahead"},
        {{"Side"}, {0, 0, 0}, 180, 5, std::nullopt},           // 1 m away, 40 degrees off
        {{"Far"}, {0, 0, 0}, 180, 5, std::nullopt},            // 1.9 m straight ahead
        {{"Far"}, {0, 0, 0}, 180, 0, "Vazovav"},               // but she is in reach and in view
        {{"Ahead", "AlsoAhead"}, {0, 0, 0}, 180, 5, "Ahead"},  // a tie keeps the earlier
        {{"AlsoAhead", "Ahead"}, {0, 0, 0}, 180, 5, "AlsoAhead"},
        {{"Missing", "Ahead"}, {0, 0, 0}, 180, 5, "Ahead"},
        {{"BehindWall"}, {0, 0, 2.2f}, 0, 5, std::nullopt},  // 1.5 m ahead, behind the wall
        {{"Open"}, {0, 0, 0.2f}, 180, 5, "Open"},            // as far, nothing between
        {{"OnCounter"}, {-1, 0, -0.2f}, 0, 5, "OnCounter"},  // the prop it lies on does not hide it
    };
    for (const auto& c : cases) {
        StandAt(c.feet, c.yaw);
        bar->walk.SetFamAt(c.famX);
        bar->walk.Pose();
        EXPECT_EQ(bar->Looking(c.ids), c.want)
            << (c.ids.empty() ? "" : c.ids.front()) << " from z " << c.feet.z;
    }
    // Seated at the table she is straight ahead.
    bar->Seat();
    bar->walk.SetFamAt(0);
    EXPECT_EQ(bar->Looking({}), "Vazovav");
}

TEST_F(BarWalkTest, SeatedAndLeaningPosesAndTheCameraOnTopOfThem) {
    struct Pose {
        const char* what;
        void (Bar::*go)();
        Vec3 at;
    } poses[] = {{"seated", &Bar::Seat, {0, 1.75f, -0.12f}}, {"leaning", &Bar::Focus, {0.6f, 1.85f, -1.02f}}};
    for (const auto& p : poses) {
        (bar.get()->*p.go)();
        EXPECT_FALSE(bar->Walking()) << p.what;
        EXPECT_FALSE(bar->walk.Body()->Enabled()) << p.what;
        EXPECT_NEAR(glm::distance(bar->Eye(), p.at), 0, 1e-5f) << p.what;
        EXPECT_NEAR(glm::distance(bar->scene.Cam()->owner->Forward(), Vec3(0, 0, -1)), 0, 1e-5f) << p.what;
        EXPECT_FLOAT_EQ(bar->scene.Cam()->fov, BarWalk::Lens) << p.what;
    }
    bar->Seat();
    // The field-of-view override: 90 degrees across 16:9 is about the lens's vertical angle.
    bar->Fov(90);
    Frames(1);
    EXPECT_NEAR(bar->scene.Cam()->fov, 58.7f, 0.05f);
    bar->Fov(0);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->scene.Cam()->fov, BarWalk::Lens);

    // An offset eases in over its time; a new one given half-way starts from where it stands.
    const std::vector<float> up{0, 0, 100};  // forward, right, up in centimetres
    bar->Offset(up, 1);
    Frames(30);  // t = 0.5: eased 0.5
    EXPECT_NEAR(bar->Eye().y, 1.75f + 0.5f, 1e-3f);
    bar->Offset(std::vector<float>{0, 0, 0}, 1);
    EXPECT_NEAR(bar->walk.OffsetFrom().y, 0.5f, 1e-3f);
    Frames(60);
    EXPECT_NEAR(bar->Eye().y, 1.75f, 1e-3f);
    // Forward is the camera's own forward (towards the Fam, -z), and a nod pitches it down.
    bar->Offset(std::vector<float>{100, 0, 0, -30}, 0);
    Frames(1);
    EXPECT_NEAR(bar->Eye().z, -1.12f, 1e-3f);
    EXPECT_NEAR(bar->scene.Cam()->owner->Forward().y, -0.5f, 1e-3f);
    bar->ResetCamera();
    Frames(1);
    EXPECT_NEAR(glm::distance(bar->Eye(), Vec3(0, 1.75f, -0.12f)), 0, 1e-4f);

    // FocusOn backs off from the wall behind the point towards the viewer and looks at it.
    StandAt({0, 0, 1}, 0);
    const Vec3 point(0, 1, 2.8f);
    bar->FocusOn(point);
    EXPECT_FALSE(bar->Walking());
    EXPECT_FLOAT_EQ(bar->scene.Cam()->fov, 50);
    EXPECT_LT(bar->Eye().z, point.z);
    const Vec3 view = glm::normalize(point - bar->Eye());
    EXPECT_NEAR(glm::dot(view, bar->scene.Cam()->owner->Forward()), 1, 1e-4f);
}

TEST_F(BarWalkTest, LookingAroundClampsPitchAndInvertsOnlyVertically) {
    StandAt({0, 0, 0}, 0);
    struct Case {
        Vec2 look;
        bool invert;
        float yaw, pitch;
    } cases[] = {
        {{10, 10}, false, 3, 3},     {{10, 10}, true, 3, -3},   {{0, 1000}, false, 0, 60},
        {{0, -1000}, false, 0, -55}, {{0, 1000}, true, 0, -55},
    };
    for (const auto& c : cases) {
        bar->walk.Face(0, bar->walk.Pitch());
        bar->walk.Face(bar->walk.Yaw(), 0);
        bar->walk.SetInvert(c.invert);
        bar->walk.SetLook(c.look);
        Frames(1);
        EXPECT_NEAR(bar->walk.Yaw(), c.yaw, 1e-4f);
        EXPECT_NEAR(bar->walk.Pitch(), c.pitch, 1e-4f);
        EXPECT_EQ(bar->walk.LookInput(), Vec2(0));
    }
    // The right mouse button turns by the mouse axes too.
    bar->walk.Face(0, 0);
    bar->walk.SetInvert(false);
    engine->input.mouseHeld[1] = true;
    engine->input.mouseX = 1;
    engine->input.mouseY = 1;
    Frames(1);
    EXPECT_NEAR(bar->walk.Yaw(), 1.8f, 1e-4f);
    EXPECT_NEAR(bar->walk.Pitch(), -1.8f, 1e-4f);
}

TEST_F(BarWalkTest, AuthoringFramePlacesAndFacings) {
    bar->Walk(false);
    bar->Place(std::vector<float>{100, 200, 300});
    EXPECT_NEAR(glm::distance(bar->Feet(), Vec3(-1, 3, 2)), 0, 1e-5f);
    bar->Place(std::vector<float>{1, 2});
    EXPECT_NEAR(glm::distance(bar->Feet(), Vec3(-1, 3, 2)), 0, 1e-5f) << "too few numbers: no move";
    bar->Turn(10, 90);
    EXPECT_FLOAT_EQ(bar->walk.Yaw(), 0);
    EXPECT_FLOAT_EQ(bar->walk.Pitch(), -10);
    EXPECT_FALSE(BarScene::InHerRoom({2.4f, 0, -5}));
    EXPECT_FALSE(BarScene::InHerRoom({5, 0, -2.6f}));
    EXPECT_TRUE(BarScene::InHerRoom({5, 0, -5}));
}

}  // namespace
}  // namespace zolva::test
