#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/Collision.hpp"
#include "engine/physics/MeshCollider.hpp"

namespace zolva {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kStand = 0.85f;  // the walker's centre above the floor it stands on

// The bar's walker on a 40 × 40 m floor whose top is at y = 0.
struct Room : ::testing::Test {
    CollisionWorld world;
    int floor = world.AddBox({0, -0.1f, 0}, {40, 0.2f, 40}, glm::quat(1, 0, 0, 0), 1);
    CharacterBody body{world, CharacterBody::Shape{}, {0, kStand + 0.01f, 0}};

    // Walks at `speed` m/s along `dir` and falls at 3 m/s, as the bar's walking step does.
    void Walk(glm::vec3 dir, float speed, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i)
            body.Move((dir * speed + glm::vec3(0, -3, 0)) * kDt);
    }
};

TEST_F(Room, StandsOnTheFloorWithoutDrifting) {
    Walk({0, 0, 0}, 0, 0.5f);
    const float y = body.Position().y;
    EXPECT_NEAR(y, kStand, 0.02f);
    Walk({1, 0, 0}, 1.7f, 3);
    EXPECT_TRUE(body.Grounded());
    EXPECT_NEAR(body.Position().y, y, 0.002f);
    EXPECT_NEAR(body.Position().x, 1.7f * 3, 0.05f);
}

TEST_F(Room, FallsOntoTheFloorFromAbove) {
    body.SetPosition({0, 2, 0});
    Walk({0, 0, 0}, 0, 1);
    EXPECT_NEAR(body.Position().y, kStand, 0.02f);
    EXPECT_TRUE(body.Grounded());
}

TEST_F(Room, StopsAtAWallAndSlidesAlongIt) {
    world.AddBox({1.05f, 1, 0}, {0.1f, 2, 4});  // its near face at x = 1
    Walk({1, 0, 0}, 1.7f, 2);
    EXPECT_NEAR(body.Position().x, 1 - 0.2f, 0.02f);
    EXPECT_TRUE(body.HitWall());

    // Pushed into the wall at 45 degrees it keeps the along-wall part of the motion.
    const float z = body.Position().z;
    Walk(glm::normalize(glm::vec3(1, 0, 1)), 1.7f, 0.5f);
    EXPECT_NEAR(body.Position().x, 1 - 0.2f, 0.02f);
    EXPECT_NEAR(body.Position().z - z, 1.7f * 0.5f * 0.7071f, 0.05f);
}

TEST_F(Room, StepsOutOfAWallItWasPlacedInto) {
    world.AddBox({1.05f, 1, 0}, {0.1f, 2, 4});    // its near face at x = 1
    body.SetPosition({0.9f, kStand + 0.01f, 0});  // 0.1 m into the wall
    Walk({1, 0, 0}, 1.7f, 0.5f);
    EXPECT_NEAR(body.Position().x, 1 - 0.2f, 0.02f);
    EXPECT_NEAR(body.Position().y, kStand, 0.02f);
    body.SetPosition({0, kStand - 0.1f, 0});  // sunk into the floor
    Walk({0, 0, 0}, 0, 0.1f);
    EXPECT_NEAR(body.Position().y, kStand, 0.02f);
}

TEST_F(Room, CannotLeaveABoxedRoom) {
    // The restroom: four walls around the walker, walked into in every direction.
    world.AddBox({-1.5f, 1.2f, 0}, {0.1f, 2.4f, 3});
    world.AddBox({1.5f, 1.2f, 0}, {0.1f, 2.4f, 3});
    world.AddBox({0, 1.2f, -1.5f}, {3, 2.4f, 0.1f});
    world.AddBox({0, 1.2f, 1.5f}, {3, 2.4f, 0.1f});
    for (glm::vec3 dir :
         {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0.3f), glm::vec3(0.2f, 0, 1), glm::vec3(-0.7f, 0, -1)}) {
        Walk(glm::normalize(dir), 1.7f, 3);
        const glm::vec3 p = body.Position();
        EXPECT_LT(std::abs(p.x), 1.45f - 0.19f);
        EXPECT_LT(std::abs(p.z), 1.45f - 0.19f);
        EXPECT_NEAR(p.y, kStand, 0.02f);
    }
}

struct StepCase {
    float height;
    bool climbs;
};

class Steps : public Room, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, ClimbsOnlyUpToTheStepHeight) {
    const auto [height, climbs] = GetParam();
    world.AddBox({1.5f, height / 2, 0}, {2, height, 40});  // its edge at x = 0.5
    // Slowly and at full speed, head-on and at an angle: a rounded cap must not ride up edges.
    for (const auto& [dir, speed] : {std::pair{glm::vec3(1, 0, 0), 1.7f}, std::pair{glm::vec3(1, 0, 0), 0.3f},
                                     std::pair{glm::normalize(glm::vec3(1, 0, 0.6f)), 1.7f}}) {
        SCOPED_TRACE(speed);
        body.SetPosition({0, kStand + 0.01f, 0});
        Walk({0, 0, 0}, 0, 0.1f);
        Walk(dir, speed, 1.4f / speed);
        const glm::vec3 p = body.Position();
        if (climbs) {
            EXPECT_GT(p.x, 0.8f);
            EXPECT_NEAR(p.y, height + kStand, 0.02f);
            EXPECT_TRUE(body.Grounded());
        } else {
            EXPECT_NEAR(p.x, 0.5f - 0.2f, 0.03f);
            EXPECT_NEAR(p.y, kStand, 0.02f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, Steps,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.2f, true}, StepCase{0.24f, true},
                                           StepCase{0.27f, false}, StepCase{0.3f, false},
                                           StepCase{0.6f, false}));

TEST_F(Room, WalksDownAStepStayingOnTheFloor) {
    world.AddBox({-1, 0.1f, 0}, {4, 0.2f, 4});  // a platform from x = -3 to 1
    body.SetPosition({0, 0.2f + kStand + 0.01f, 0});
    Walk({0, 0, 0}, 0, 0.2f);
    Walk({1, 0, 0}, 1.7f, 1);
    EXPECT_GT(body.Position().x, 1.5f);
    EXPECT_NEAR(body.Position().y, kStand, 0.02f);
    EXPECT_TRUE(body.Grounded());
}

TEST_F(Room, StandsAndStopsOnTriangleMeshes) {
    // A 0.2 m high mesh plinth and a mesh wall, both from triangles.
    const glm::vec3 quad[] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    const std::uint32_t up[] = {0, 2, 1, 0, 3, 2};
    world.AddMesh(quad, up, glm::translate(glm::mat4(1), glm::vec3(0, 0.2f, 5)));
    body.SetPosition({0, 0.2f + kStand + 0.01f, 5});
    Walk({0, 0, 0}, 0, 0.3f);
    EXPECT_NEAR(body.Position().y, 0.2f + kStand, 0.02f);

    const glm::vec3 wall[] = {{2, 0, 3}, {2, 0, 7}, {2, 3, 7}, {2, 3, 3}};
    const std::uint32_t faces[] = {0, 1, 2, 0, 2, 3};
    world.AddMesh(wall, faces);
    Walk({1, 0, 0}, 1.7f, 2);
    EXPECT_NEAR(body.Position().x, 2 - 0.2f, 0.03f);
}

TEST_F(Room, DisabledBodyNeitherMovesNorBlocksRays) {
    body.SetEnabled(false);
    const glm::vec3 before = body.Position();
    body.Move({1, -1, 0});
    EXPECT_EQ(body.Position(), before);
    auto hit = world.RayCast({-2, 1, 0}, {1, 0, 0}, 10);
    EXPECT_FALSE(hit.has_value());
    body.SetEnabled(true);
    hit = world.RayCast({-2, 1, 0}, {1, 0, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, body.Collider());
}

// Many pieces in one place (a room placed many times over) keep no pair for each two of them, and
// are still found by rays and by a body among them.
TEST(Rays, OverlappingCollidersAreNeverPairedAndStillHit) {
    CollisionWorld world;
    const std::vector<glm::vec3> quad = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    const std::vector<std::uint32_t> tris = {0, 1, 2, 0, 2, 3};
    int last = -1;
    for (int i = 0; i < 300; ++i) {
        world.AddBox({0, -0.5f, 0}, {10, 1, 10}, glm::quat(1, 0, 0, 0), 1);
        last = world.AddMesh(quad, tris, glm::mat4(1), 2);
    }
    const int capsule = world.AddCapsule({0, 1, 0}, 0.3f, 1.8f);
    world.SetEnabled(last, false);
    world.SetEnabled(last, true);
    EXPECT_EQ(world.PairCount(), 0);
    const auto hit = world.RayCast({0, 5, 0}, {0, -1, 0}, 20, capsule);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0, 1e-3);
}

TEST(Rays, HitTheNearestEnabledColliderWithPointAndTag) {
    CollisionWorld world;
    const int near = world.AddBox({0, 0, -3}, {1, 1, 1}, glm::quat(1, 0, 0, 0), 11);
    const int far = world.AddBox({0, 0, -6}, {1, 1, 1}, glm::quat(1, 0, 0, 0), 22);

    auto hit = world.RayCast({0, 0, 0}, {0, 0, -5}, 10);  // the direction need not be unit length
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, near);
    EXPECT_EQ(hit->tag, 11u);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, -2.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, 1, 1e-3f);

    EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, -1}, 2.4f).has_value());  // too short
    EXPECT_EQ(world.RayCast({0, 0, 0}, {0, 0, -1}, 10, near)->collider, far);

    world.SetEnabled(near, false);
    EXPECT_EQ(world.RayCast({0, 0, 0}, {0, 0, -1}, 10)->collider, far);
    world.Remove(far);
    EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, -1}, 10).has_value());
    world.SetEnabled(near, true);
    EXPECT_EQ(world.RayCast({0, 0, 0}, {0, 0, -1}, 10)->collider, near);

    world.SetPose(near, {5, 0, -3});
    EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, -1}, 10).has_value());
    EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 0}, 10).has_value());
}

TEST(Rays, HitEverySubMeshOfASceneMesh) {
    CollisionWorld world;
    // Two sub-meshes: a unit quad at z = 0 and one at z = 1; the object is moved 2 m along x.
    Mesh mesh;
    mesh.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0},
                      {-0.5f, -0.5f, 1}, {0.5f, -0.5f, 1}, {0.5f, 0.5f, 1}, {-0.5f, 0.5f, 1}};
    mesh.subMeshes = {{0, 1, 2, 0, 2, 3}, {4, 5, 6, 4, 6, 7}};
    const int id = AddMeshCollider(world, mesh, glm::translate(glm::mat4(1), glm::vec3(2, 0, 0)), 9);
    auto hit = world.RayCast({2, 0, -1}, {0, 0, 1}, 5);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, id);
    EXPECT_NEAR(hit->distance, 1, 1e-3f);
    hit = world.RayCast({2, 0, 0.5f}, {0, 0, 1}, 5);  // past the first: the second sub-mesh
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.z, 1, 1e-3f);
    EXPECT_FALSE(world.RayCast({0, 0, -1}, {0, 0, 1}, 5).has_value());
}

TEST(Rays, HitRotatedBoxesAndMeshes) {
    CollisionWorld world;
    // A 2 m wide slab turned 45 degrees about y: its corner points at the ray.
    world.AddBox({0, 0, -4}, {2, 1, 2}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    auto hit = world.RayCast({0, 0, 0}, {0, 0, -1}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 4 - std::sqrt(2.0f), 1e-3f);

    const glm::vec3 tri[] = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
    const std::uint32_t idx[] = {0, 1, 2, 0, 1, 7};  // the second triangle is broken and left out
    const int mesh = world.AddMesh(tri, idx, glm::translate(glm::mat4(1), glm::vec3(0, 0, 3)), 5);
    hit = world.RayCast({0, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, mesh);
    EXPECT_NEAR(hit->distance, 3, 1e-3f);
}

}  // namespace
}  // namespace zolva
