// The shipped room itself: built from content/scene.json with its own meshes and textures, walked
// against its real walls, steps and furniture, and seen from the seat.
#include <gtest/gtest.h>
#include "DefaultContentDir.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bar/Bar.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/host/Engine.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"

namespace zolva::test {
namespace {

// Reads the default content folder in place, so unlike the fixture with a temporary folder it
// copies nothing and TearDown deletes nothing. The bar is built on a reference to the engine and
// must be destroyed before it. The log listener writes into this object and has to be removed
// before the object goes away.
class BarRoomTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Bar> bar;
    std::vector<std::string> logged;
    int listener = -1;

    void SetUp() override {
        listener = AddLogListener([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) logged.emplace_back(line);
        });
        SetLogEcho(false);
        SetContentDir(ZOLVA_DEFAULT_CONTENT_DIR);
        engine = std::make_unique<Engine>(MakeHeadlessBackend());
        bar = std::make_unique<Bar>(*engine);
        bar->OnSound([](const std::string&) {});
        bar->Build();
    }
    void TearDown() override {
        bar.reset();
        engine.reset();
        RemoveLogListener(listener);
        SetLogEcho(true);
        SetContentDir("");
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) {
            engine->scene.deltaTime = dt;
            engine->scene.time += dt;
            bar->AfterTick();
        }
    }
    // Walking at a place, facing `yaw`, settled on what is below.
    void StandAt(Vec3 feet, float yaw) {
        // Place takes centimetres in the order x, z, height, with x negated: feet at (-1, 0, 4)
        // become {100, 400, 90}. The 0.9 m is 0.05 m more than FootHeight takes off, so the body
        // starts slightly above the floor and the 20 frames let it settle.
        bar->Walk(false);
        bar->Place(std::vector<float>{-feet.x * 100, feet.z * 100, (feet.y + 0.9f) * 100});
        bar->walk.Face(yaw, bar->walk.Pitch());
        bar->walk.Face(bar->walk.Yaw(), 0);
        Frames(20);
    }
    // Feet() reports a point 0.85 m above the sole, so this gives the height of the floor stood
    // on.
    float FootHeight() const { return bar->Feet().y - 0.85f; }
};

TEST_F(BarRoomTest, BuildsEveryPartTheGameLooksForWithoutAProblem) {
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(logged.empty()) << logged.front();
    for (int i = 0; i < 3; ++i) EXPECT_NE(bar->props.GlassObjects()[size_t(i)], nullptr) << "glass " << i;
    ASSERT_NE(bar->props.Shelf(), nullptr);
    EXPECT_NEAR(bar->props.Shelf()->WorldPosition().y, 3.05f, 1e-4f);

    // Candle places in a row along her side of the table.
    ASSERT_GE(bar->look.Skulls().size(), 3u);
    for (const Object* s : bar->look.Skulls()) {
        EXPECT_NEAR(s->WorldPosition().y, 1.2f, 0.01f);
        EXPECT_LT(s->WorldPosition().z, -1.5f);
    }

    // One key prop of each kind, all hidden until their key is owned.
    int silver = 0, gold = 0, plain = 0;
    // A name with neither "silver" nor "gold" counts as plain, so the three counts together also
    // fix the number of key props at three.
    for (const auto& [texture, prop] : bar->props.KeyProps()) {
        EXPECT_FALSE(prop->active) << texture;
        if (texture.find("silver") != std::string::npos)
            ++silver;
        else if (texture.find("gold") != std::string::npos)
            ++gold;
        else
            ++plain;
    }
    EXPECT_EQ(silver, 1);
    EXPECT_EQ(gold, 1);
    EXPECT_EQ(plain, 1);
}

TEST_F(BarRoomTest, TheSeatedPlayerSeesTheThreeGlassesInOrderAcrossTheTable) {
    bar->Glasses(true);
    Frames(1);
    ASSERT_NE(bar->scene.Cam(), nullptr);
    const float w = 1280, h = 720;
    // Maps a world point to clip space. A positive w means the point is in front of the camera,
    // and dividing by w gives screen coordinates from -1 to 1. On a 1280 x 720 screen the limits
    // below keep x between pixels 128 and 1152 and y between 36 and 684.
    const Mat4 toClip = bar->scene.Cam()->Projection(w / h) * bar->scene.Cam()->View();
    std::vector<float> xs;
    for (Object* g : bar->props.GlassObjects()) {
        const Vec4 clip = toClip * Vec4(g->WorldPosition() + Vec3(0, 0.08f, 0), 1);
        ASSERT_GT(clip.w, 0);
        const Vec2 ndc = Vec2(clip) / clip.w;
        EXPECT_LT(std::abs(ndc.x), 0.8f);
        EXPECT_LT(std::abs(ndc.y), 0.9f) << "the glass is on the screen, not under its edge";
        xs.push_back(ndc.x);
    }
    EXPECT_LT(xs[0], xs[1]);
    EXPECT_LT(xs[1], xs[2]);
}

TEST_F(BarRoomTest, WallsAndFurnitureStopTheWalkerAndOnlyLowStepsAreClimbed) {
    struct Case {
        const char* what;
        Vec3 from;
        float yaw;
        float seconds;
        Vec3 lo, hi;  // where the body's foot ends up
    } cases[] = {
        {"up the entrance step", {-1.0f, 0, 4.0f}, 0, 1.6f, {-1.1f, 0.17f, 5.4f}, {-0.9f, 0.19f, 5.85f}},
        {"down the entrance step", {-1.0f, 0.18f, 5.5f}, 180, 1, {-1.1f, -0.01f, 3.5f}, {-0.9f, 0.01f, 5.0f}},
        {"onto the piano stage", {-3.2f, 0, 3.0f}, 0, 1, {-3.3f, 0.21f, 3.8f}, {-3.1f, 0.23f, 5.2f}},
        {"the hearth is too high", {4.0f, 0, 2.0f}, 90, 2, {4.5f, -0.01f, 1.9f}, {4.85f, 0.01f, 2.1f}},
        {"the counter", {-2.5f, 0, 0}, -90, 2, {-3.75f, -0.01f, -0.1f}, {-3.55f, 0.01f, 0.1f}},
        {"the back curtain", {-1.2f, 0, -2.0f}, 180, 2, {-1.3f, -0.01f, -3.2f}, {-1.1f, 0.01f, -3.0f}},
        {"the front wall", {2.0f, 0, 4.5f}, 0, 2, {1.9f, -0.01f, 5.6f}, {2.1f, 0.01f, 5.8f}},
        {"her table, over the rug", {0.5f, 0, -0.3f}, 180, 2, {0.4f, -0.01f, -0.85f}, {0.6f, 0.02f, -0.7f}},
        {"into her room", {4.1f, 0, -1.5f}, 180, 2, {4.0f, -0.01f, -5.2f}, {4.2f, 0.02f, -2.9f}},
    };
    // Yaw is in degrees: 0 walks towards +z, 90 towards +x and 180 towards -z. The walk is long
    // enough to reach the obstacle, and the 20 frames after the stick is released let the body
    // come to rest before it is measured. A step that was climbed shows in the y range, such as
    // 0.17 to 0.19 for the entrance, while a blocked walker stays near 0.
    for (const auto& c : cases) {
        StandAt(c.from, c.yaw);
        bar->walk.SetStick({0, 1});
        Frames(int(c.seconds * 60));
        bar->walk.SetStick({0, 0});
        Frames(20);
        const Vec3 end(bar->Feet().x, FootHeight(), bar->Feet().z);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(end[k], c.lo[k]) << c.what << " axis " << k;
            EXPECT_LE(end[k], c.hi[k]) << c.what << " axis " << k;
        }
    }
}

// Inside the rooms a walker can reach: the hall without the closed-off barkeep's side, her room,
// the restroom outside the toilet's stall.
bool Reachable(Vec3 p) {
    const bool hall = p.x > -6.2f && p.x < 5.8f && p.z > -3.2f && p.z < 5.8f &&
                      !(p.x < -3.9f && p.z < 3.45f) && !(p.x > 2.4f && p.z < -2.6f);
    const bool hers = p.x > 2.8f && p.x < 9.6f && p.z > -7.6f && p.z < -2.9f;
    const bool restroom = p.x > 12.45f && p.x < 14.95f && p.z > -7.25f && p.z < -4.75f;
    const bool stall = p.x < 13.8f && p.z < -6.45f;
    // The restroom lies on a lower level, so the height decides which outlines apply. There (14,
    // -7) in x and z is allowed, but (13, -7) is in the stall.
    return p.y > -1 ? hall || hers : restroom && !stall;
}

TEST_F(BarRoomTest, EverySpotCanBeLookedAtFromSomewhereAWalkerStands) {
    ASSERT_FALSE(bar->scene.Data()->spots.empty());
    for (const auto& spot : bar->scene.Data()->spots) {
        const Vec3 at(spot.p[0], spot.p[1], spot.p[2]);
        const float floor = at.y < -3 ? BarWalk::RestroomFloor : 0.0f;
        bool seen = false;
        // Tries up to 48 places: three distances, each in 16 directions 22.5 degrees apart. The
        // first one that works ends both loops.
        for (float r : {0.9f, 1.3f, 1.7f}) {
            for (int k = 0; k < 16 && !seen; ++k) {
                const float a = 6.2831853f * float(k) / 16;
                const Vec3 stand(at.x + r * std::sin(a), floor, at.z + r * std::cos(a));
                if (!Reachable(stand)) continue;
                StandAt(stand, 0);
                const Vec3 feet = bar->Feet();
                // A body placed inside something is pushed aside, so a shift of more than 2 cm
                // marks the place as taken.
                if (std::hypot(feet.x - stand.x, feet.z - stand.z) > 0.02f) continue;  // in something
                if (FootHeight() - floor > 0.3f) continue;                             // on something
                // atan2(x, z) gives the yaw used here, 0 towards +z and 90 towards +x, once turned
                // into degrees. StandAt left the pitch level, so the spot must be found without
                // looking up or down.
                bar->walk.Face(std::atan2(at.x - feet.x, at.z - feet.z) * 57.29578f, bar->walk.Pitch());
                Frames(1);
                // Looking can answer with another name than the one asked for, so the answer is
                // compared with this spot's id.
                seen = bar->Looking({spot.id}) == spot.id;
            }
            if (seen) break;
        }
        EXPECT_TRUE(seen) << spot.id << " cannot be looked at from any free place within reach";
    }
}

TEST_F(BarRoomTest, EveryWarpLandsOnFreeFloor) {
    ASSERT_GE(bar->scene.Data()->warps.size(), 3u);
    for (const auto& w : bar->scene.Data()->warps) {
        bar->Walk(false);
        bar->Warp(w.tag);
        // Taken before any frame runs, so the distance to the place after half a second is what
        // collisions pushed the body sideways.
        const Vec3 at = bar->Feet();
        Frames(30);
        const Vec3 rest = bar->Feet();
        EXPECT_LT(std::hypot(rest.x - at.x, rest.z - at.z), 0.01f)
            << w.tag << " is not pushed out of anything";
        // A height slightly below zero counts as the main floor: -0.1 gives 0, while 0.18 stays
        // 0.18 for a warp on a raised step.
        const float floor = w.p[1] < -1 ? BarWalk::RestroomFloor : std::max(w.p[1], 0.0f);
        EXPECT_NEAR(rest.y - 0.85f, floor, 0.02f) << w.tag << " stands on its floor";
    }
}

}  // namespace
}  // namespace zolva::test
