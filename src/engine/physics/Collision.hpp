#pragma once
// Colliders (boxes, triangle meshes, capsules), ray casts against them, and a capsule character
// body that moves by collide-and-slide, climbs steps up to its step height and stays on the
// floor. Bullet's collision world answers the queries; the walking logic is ours.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <span>

namespace zolva {

struct RayHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    int collider = -1;
    std::uint64_t tag = 0;  // what the owner stored with the collider (its scene object, say)
};

class CollisionWorld {
public:
    CollisionWorld();
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // Each returns the collider's id, enabled. `size` is the full size, not the half.
    int AddBox(glm::vec3 centre, glm::vec3 size, glm::quat rotation = glm::quat(1, 0, 0, 0),
               std::uint64_t tag = 0);
    // Triangles as index triples into `vertices`, placed by `transform` (scale included).
    int AddMesh(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                const glm::mat4& transform = glm::mat4(1), std::uint64_t tag = 0);
    // Upright capsule; `height` includes both caps.
    int AddCapsule(glm::vec3 centre, float radius, float height, std::uint64_t tag = 0);

    void Remove(int id);
    void SetEnabled(int id, bool enabled);
    bool Enabled(int id) const;
    void SetPose(int id, glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0));
    std::uint64_t Tag(int id) const;

    // The nearest enabled collider along `direction` (any length) within `maxDistance`, skipping
    // `ignore`. Rays that start inside a collider do not hit it.
    std::optional<RayHit> RayCast(glm::vec3 from, glm::vec3 direction, float maxDistance,
                                  int ignore = -1) const;

    // Overlapping colliders the broadphase keeps as pairs: none, since static colliders are never
    // paired (their number would grow with the square of the colliders').
    int PairCount() const;

    struct Impl;
    Impl& Internals() { return *impl; }

private:
    std::unique_ptr<Impl> impl;
};

class CharacterBody {
public:
    struct Shape {
        float height = 1.7f;  // caps included
        float radius = 0.2f;
        float stepHeight = 0.25f;
        float slopeLimit = 45;  // degrees: steeper ground does not count as floor
    };

    // Created enabled at `centre`, with its own capsule collider in `world` (which must outlive it).
    CharacterBody(CollisionWorld& world, const Shape& shape, glm::vec3 centre);
    ~CharacterBody();
    CharacterBody(const CharacterBody&) = delete;
    CharacterBody& operator=(const CharacterBody&) = delete;

    // A disabled body neither moves nor is collided with.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled; }

    // Places the centre with no collision test (warps).
    void SetPosition(glm::vec3 centre);
    glm::vec3 Position() const { return position; }

    // Moves by `motion`, sliding along what it meets and climbing steps no higher than the step
    // height; a body that overlaps a collider is first pushed out of it. Returns the change of
    // position.
    glm::vec3 Move(glm::vec3 motion);

    bool Grounded() const { return grounded; }
    // Set when the last move was blocked sideways.
    bool HitWall() const { return hitWall; }
    int Collider() const { return collider; }
    const Shape& GetShape() const { return shape; }

private:
    struct Sweep;
    Sweep Cast(glm::vec3 from, glm::vec3 to) const;
    glm::vec3 Slide(glm::vec3 from, glm::vec3 motion, bool& blocked) const;
    void Recover();

    CollisionWorld* world;
    Shape shape;
    glm::vec3 position;
    int collider = -1;
    bool enabled = true, grounded = false, hitWall = false;
    struct Sweeper;
    std::unique_ptr<Sweeper> sweeper;
};

}  // namespace zolva
