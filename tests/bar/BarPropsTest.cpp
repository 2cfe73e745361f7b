/*
 * Tests the moving and swapped parts of the bar on a small room: the picture quad, the hanging
 * shelf, and the shaking and swaying camera. Each test calls the bar as the game would, steps it
 * with Frames at 1/60 s and reads positions back from the scene objects. The last test builds a
 * fuller room of its own and counts allocations, which needs a warm-up before the measured
 * stretch, since first uses may build meshes and materials.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AllocationCount.hpp"
#include "BarFixture.hpp"

namespace zolva::test {
namespace {

class BarPropsTest : public BarTest {
protected:
    // The base must run first because it creates the content folders, and the mesh must be copied
    // before Build reads the scene that names it.
    void SetUp() override {
        BarTest::SetUp();
        Mesh("sm_chainshelf01");
        Build(
            R"({"meshes": [{"m": "sm_chainshelf01", "p": [0, 3.05, -1.2], "q": [0, 0, 0, 1], "s": [1, 1, 1]}]})");
    }
};

TEST_F(BarPropsTest, TheFamsQuadStandsAtHerTableWithThePicturesAspect) {
    ASSERT_TRUE(bar->props.FamQuad());
    EXPECT_EQ(bar->props.FamQuad()->name, "vazovav");
    EXPECT_FALSE(bar->props.FamQuad()->active) << "no picture yet";
    auto picture = std::make_shared<zolva::Texture>(640, 360);
    struct Case {
        float famX;
        Vec3 at;
    } cases[] = {{0, {0, 1.74f, -2.12f}}, {1.5f, {1.5f, 1.74f, -2.35f}}};
    // No frame is stepped between these calls and the checks, so the quad has to be in place as
    // soon as they return. The picture is 640 x 360, hence a width of 1.9 * 16 / 9, about 3.38 m,
    // for a height of 1.9 m.
    for (const auto& c : cases) {
        bar->walk.SetFamAt(c.famX);
        bar->Vazovav(picture, true);
        EXPECT_TRUE(bar->props.FamQuad()->active);
        EXPECT_NEAR(glm::distance(bar->props.FamQuad()->WorldPosition(), c.at), 0, 1e-5f) << c.famX;
        EXPECT_NEAR(glm::distance(bar->props.FamQuad()->localScale, Vec3(1.9f * 16 / 9, 1.9f, 1)), 0, 1e-5f);
        // Turned 180 degrees: its own +z points away from the player, so the front it shows to -z faces them.
        EXPECT_NEAR(glm::distance(bar->props.FamQuad()->Forward(), Vec3(0, 0, -1)), 0, 1e-5f);
        EXPECT_EQ(bar->props.FamMaterial()->MainTexture(), picture);
        EXPECT_EQ(bar->props.FamQuad()->FindRenderer()->materials[0], bar->props.FamMaterial());
    }
    bar->Vazovav(picture, false);
    EXPECT_FALSE(bar->props.FamQuad()->active);
    bar->Vazovav(nullptr, true);
    EXPECT_FALSE(bar->props.FamQuad()->active) << "shown only with a picture";
    EXPECT_EQ(bar->props.FamMaterial()->MainTexture(), picture) << "and the last one is kept";
}

TEST_F(BarPropsTest, TheShelfDropsAtFiveMetresASecondAndStopsExactly) {
    ASSERT_TRUE(bar->props.Shelf());
    bar->Rack(true);
    bar->Rack(true);
    EXPECT_EQ(sounds, (std::vector<std::string>{"rackdown"})) << "the sound only when it starts down";
    // At five metres a second 17 frames cover 1.417 m and 18 cover 1.5 m, so the shelf arrives
    // during the 18th. The exact comparison after it, and again ten frames later, shows that the
    // last step is clamped and does not overshoot.
    Frames(17);  // 0.283 s: still above
    EXPECT_GT(bar->props.Shelf()->WorldPosition().y, BarProps::RackDown);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->props.Shelf()->WorldPosition().y, BarProps::RackDown);
    Frames(10);
    EXPECT_FLOAT_EQ(bar->props.Shelf()->WorldPosition().y, BarProps::RackDown);
    bar->Rack(false);
    Frames(30);
    EXPECT_FLOAT_EQ(bar->props.Shelf()->WorldPosition().y, BarProps::RackUp);
}

TEST_F(BarPropsTest, ShakeAndSwayMoveTheSeatedCameraUntilTheyEnd) {
    const Vec3 seat(0, 1.75f, -0.12f);
    bar->Shake(0.5f);
    float most = 0;
    // 25 frames are 0.417 s, still inside the 0.5 s shake. The ten that follow bring it to 0.583
    // s, past the end.
    for (int i = 0; i < 25; ++i) {
        Frames(1);
        most = std::max(most, std::fabs(bar->Eye().y - seat.y));
        EXPECT_LE(std::fabs(bar->Eye().y - seat.y), 0.025f + 1e-5f);
    }
    EXPECT_GT(most, 0.01f);
    Frames(10);
    EXPECT_LE(bar->walk.Shaking(), 0);
    EXPECT_NEAR(glm::distance(bar->Eye(), seat), 0, 1e-5f) << "shaking ends";

    bar->walk.SetDrunk(4);
    Frames(40);
    const Vec3 swayed = bar->scene.Cam()->owner->Forward();
    EXPECT_GT(glm::distance(swayed, Vec3(0, 0, -1)), 0.01f);
    EXPECT_NEAR(glm::distance(bar->Eye(), seat), 0, 1e-5f) << "the sway only turns";
    // The reset has to end the sway as well: if it went on, the next frame would turn the view
    // away from straight ahead again.
    bar->ResetCamera();
    Frames(1);
    EXPECT_NEAR(glm::distance(bar->scene.Cam()->owner->Forward(), Vec3(0, 0, -1)), 0, 1e-5f);
}

// Once every frame has been shown, the after-frame step only swaps shared meshes and materials:
// looping sprites, the glasses' liquids, the shelf, walking and the camera allocate nothing.
TEST_F(BarTest, SteppingTheBuiltRoomAllocatesNothing) {
    Mesh("sm_chainshelf01");
    Mesh("sm_wall");
    for (int i = 0; i < 3; ++i) Texture("f" + std::to_string(i));
    const std::string frames = R"([{"t": "f0", "v": [0,0, 1,0, 1,1], "uv": [0,0, 1,0, 1,1]},
                                   {"t": "f1", "v": [0,0, 1,0, 1,1], "uv": [0,0, 1,0, 1,1]},
                                   {"t": "f2", "v": [0,0, 1,0, 1,1], "uv": [0,0, 1,0, 1,1]}])";
    Build(R"({"meshes": [{"m": "sm_chainshelf01", "p": [0, 3.05, -1.2], "q": [0, 0, 0, 1], "s": [1, 1, 1]},
                         {"m": "sm_wall", "p": [0, 1.5, 3], "q": [0, 0, 0, 1], "s": [10, 5, 0.2]}],
              "sprites": [{"p": [0, 1, 0], "q": [0, 0, 0, 1], "s": [1, 1, 1], "fps": 6, "frames": )" +
          frames + R"(}, {"p": [1, 1, 0], "q": [0, 0, 0, 1], "s": [1, 1, 1], "fps": 4, "frames": )" + frames +
          R"(}],
              "glasses": [{"p": [-0.3, 1.2, -1]}, {"p": [0, 1.2, -1]}, {"p": [0.3, 1.2, -1]}],
              "effects": [{"id": "start", "fps": 6, "frames": )" +
          frames + R"(}, {"id": "loop", "fps": 6, "frames": )" + frames + R"(}],
              "glass": {"frames": )" +
          frames + R"(},
              "warps": [{"tag": "AfterInteractGlass", "p": [0, 0, 0]}]})");
    int steps = 0;
    // Only counts, because storing each name as the fixture's handler does could allocate during
    // the measured frames.
    bar->OnSound([&](const std::string&) { ++steps; });
    bar->Glasses(true);
    bar->Rack(true);
    bar->walk.SetDrunk(1);
    // 120 frames are 2 s. Three frames take 0.5 s at 6 fps and 0.75 s at 4 fps, so both sprites go
    // round more than once, and the liquids finish "start" and then a full "loop".
    Frames(120);  // every frame shown once, the liquids on "loop", the shelf down
    struct Case {
        const char* what;
        bool walk;
    } cases[] = {{"seated", false}, {"walking", true}};
    // Seated comes first because Walk(true) is not undone. Walking gets 60 frames of its own
    // before the count is taken, so what its start allocates is left out.
    for (const auto& c : cases) {
        if (c.walk) {
            bar->Walk(true);
            bar->walk.SetStick({0.3f, 1});
            bar->walk.SetLook({2, 0});
            Frames(60);
        }
        const size_t before = AllocationCount();
        for (int i = 0; i < 120; ++i) {
            if (c.walk) bar->walk.SetLook({2, 0});
            Frames(1);
        }
        EXPECT_EQ(AllocationCount() - before, 0u) << c.what;
    }
    EXPECT_GT(steps, 0) << "the walk played its footsteps";
}

}  // namespace
}  // namespace zolva::test
