#include "engine/physics/Collision.hpp"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zolva {

namespace {

btVector3 Bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion Bt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}

// Gap kept between the walker and what it touches, so the next sweep does not start in contact.
constexpr float kSkin = 0.005f;
// Lengths below this count as zero, which keeps normalisations and divisions away from null
// vectors.
constexpr float kTiny = 1e-5f;

// Colliders are asked by rays, sweeps and one contact test at a time, so a few pooled contacts
// serve; Bullet's default pools of 4096 held 4.4 MB from start-up on (past the pool it takes
// what more it needs from the heap).
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

}  // namespace

struct CollisionWorld::Impl {
    // Bullet keeps raw pointers to the object, the shape and the mesh arrays. Each entry therefore
    // owns them all and sits on the heap, where its address survives growth of the list.
    struct Entry {
        btCollisionObject object;
        std::unique_ptr<btCollisionShape> shape;
        std::vector<btVector3> vertices;
        std::vector<int> indices;
        std::unique_ptr<btTriangleIndexVertexArray> mesh;
        std::uint64_t tag = 0;
        bool enabled = true;
        bool alive = true;
    };

    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<Entry>> entries;

    // Every collider is static and only asked by rays, sweeps and contact tests, never paired with
    // another: left in the default group, each overlap of two colliders would be kept as a pair,
    // which for many overlapping pieces grows with the square of their number.
    void AddToWorld(btCollisionObject& object) {
        world.addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }

    // Gives null for ids that are out of range or removed, which makes the public calls on such
    // ids harmless no-ops.
    Entry* Find(int id) const {
        if (id < 0 || id >= static_cast<int>(entries.size()) || !entries[id]->alive) return nullptr;
        return entries[id].get();
    }

    int Add(std::unique_ptr<Entry> e, const btTransform& pose) {
        const int id = static_cast<int>(entries.size());
        e->object.setCollisionShape(e->shape.get());
        e->object.setWorldTransform(pose);
        e->object.setUserIndex(id);
        e->object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        AddToWorld(e->object);
        entries.push_back(std::move(e));
        return id;
    }
};

CollisionWorld::CollisionWorld() : impl(std::make_unique<Impl>()) {}

// The entries are destroyed before the world, being declared after it, so the objects still
// registered are taken out first.
CollisionWorld::~CollisionWorld() {
    for (auto& e : impl->entries)
        if (e->alive && e->enabled) impl->world.removeCollisionObject(&e->object);
}

int CollisionWorld::AddBox(glm::vec3 centre, glm::vec3 size, glm::quat rotation, std::uint64_t tag) {
    auto e = std::make_unique<Impl::Entry>();
    // Bullet takes half extents: a box of size 2 is passed as 1. A flat box still gets a tiny
    // thickness.
    e->shape = std::make_unique<btBoxShape>(Bt(glm::max(size * 0.5f, glm::vec3(kTiny))));
    e->tag = tag;
    return impl->Add(std::move(e), btTransform(Bt(rotation), Bt(centre)));
}

int CollisionWorld::AddMesh(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                            const glm::mat4& transform, std::uint64_t tag) {
    auto e = std::make_unique<Impl::Entry>();
    e->tag = tag;
    // The transform is baked into the vertices, so the object itself starts at the identity pose.
    // A later SetPose acts on top of that.
    for (const auto& v : vertices) e->vertices.push_back(Bt(glm::vec3(transform * glm::vec4(v, 1))));
    // One or two indices left over at the end do not form a triangle and are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
            continue;  // broken triangles are left out
        e->indices.insert(e->indices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    if (e->indices.empty()) {
        // Nothing to collide with, but the id still behaves like any other collider.
        e->shape = std::make_unique<btEmptyShape>();
    } else {
        // The arrays are referenced, not copied, so they must not change size after this. The
        // stride is that of btVector3, which is padded beyond three floats.
        e->mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(e->indices.size() / 3), e->indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(e->vertices.size()), &e->vertices[0][0], static_cast<int>(sizeof(btVector3)));
        e->shape = std::make_unique<btBvhTriangleMeshShape>(e->mesh.get(), true);
    }
    btTransform identity;
    identity.setIdentity();
    return impl->Add(std::move(e), identity);
}

int CollisionWorld::AddCapsule(glm::vec3 centre, float radius, float height, std::uint64_t tag) {
    auto e = std::make_unique<Impl::Entry>();
    radius = std::max(radius, kTiny);
    // Bullet's capsule height covers only the cylinder between the caps: radius 0.3 and total
    // height 1.8 give 1.2. A height below the diameter gives a sphere.
    e->shape = std::make_unique<btCapsuleShape>(radius, std::max(height - 2 * radius, 0.0f));
    e->tag = tag;
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(Bt(centre));
    return impl->Add(std::move(e), pose);
}

int CollisionWorld::PairCount() const {
    return impl->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}

// The entry stays as a dead slot, so its id is never given to another collider.
void CollisionWorld::Remove(int id) {
    auto* e = impl->Find(id);
    if (!e) return;
    if (e->enabled) impl->world.removeCollisionObject(&e->object);
    e->alive = false;
}

void CollisionWorld::SetEnabled(int id, bool enabled) {
    auto* e = impl->Find(id);
    if (!e || e->enabled == enabled) return;
    if (enabled)
        impl->AddToWorld(e->object);
    else
        impl->world.removeCollisionObject(&e->object);
    e->enabled = enabled;
}

bool CollisionWorld::Enabled(int id) const {
    auto* e = impl->Find(id);
    return e && e->enabled;
}

void CollisionWorld::SetPose(int id, glm::vec3 position, glm::quat rotation) {
    auto* e = impl->Find(id);
    if (!e) return;
    e->object.setWorldTransform(btTransform(Bt(rotation), Bt(position)));
    // A disabled object is not in the broadphase, so only its pose is stored; its bounds are
    // computed when it is enabled again.
    if (e->enabled) impl->world.updateSingleAabb(&e->object);
}

std::uint64_t CollisionWorld::Tag(int id) const {
    auto* e = impl->Find(id);
    return e ? e->tag : 0;
}

namespace {

// Drops the ignored collider in the broadphase stage, so it can neither be reported nor hide
// something behind it.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int ignore)
        : ClosestRayResultCallback(from, to), ignore(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->getUserIndex() != ignore && ClosestRayResultCallback::needsCollision(proxy);
    }
    int ignore;
};

}  // namespace

std::optional<RayHit> CollisionWorld::RayCast(glm::vec3 from, glm::vec3 direction, float maxDistance,
                                              int ignore) const {
    const float length = glm::length(direction);
    // The direction need not be a unit vector. Written as negated comparisons, these tests also
    // reject NaN.
    if (!(length > kTiny) || !(maxDistance > 0)) return std::nullopt;
    const glm::vec3 to = from + direction / length * maxDistance;
    RayCallback cb(Bt(from), Bt(to), ignore);
    impl->world.rayTest(Bt(from), Bt(to), cb);
    if (!cb.hasHit()) return std::nullopt;
    RayHit hit;
    hit.point = Glm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(Glm(cb.m_hitNormalWorld));
    // The fraction runs along the whole ray: 0.25 of a maximum distance of 8 is a hit at 2.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = cb.m_collisionObject->getUserIndex();
    hit.tag = Tag(hit.collider);
    return hit;
}

// --- the walker ---

namespace {

// The closest hit of a sweep, skipping the body itself and surfaces the motion leaves.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, int self)
        : ClosestConvexResultCallback(from, to), self(self), dir((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->getUserIndex() != self && ClosestConvexResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Only surfaces that face the motion count. A level slide over a flat floor gives a dot
        // product near 0 and is not blocked by it. Returning without calling the base leaves the
        // closest hit as it was.
        if (normal.dot(dir) > -kTiny) return btScalar(1);  // touching something we move away from
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int self;
    btVector3 dir;
};

// The deepest overlap of the body with anything, as the move that would end it.
struct PushOut : btCollisionWorld::ContactResultCallback {
    explicit PushOut(const btCollisionObject* self) : self(self) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet reports penetration as a negative distance. Only a contact deeper than the
        // deepest so far replaces the push.
        const btScalar depth = -cp.getDistance();
        if (depth <= deepest) return 0;
        deepest = depth;
        // The normal points from the second object to the first.
        const btVector3 n = a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        push = n * depth;
        return 0;
    }
    const btCollisionObject* self;
    btScalar deepest = 0.001f;  // touching is not overlapping
    btVector3 push{0, 0, 0};
};

}  // namespace

// The shape used for sweeps is separate from the collider in the world but has the same
// dimensions.
struct CharacterBody::Sweeper {
    btCapsuleShape capsule;
    Sweeper(float radius, float cylinder) : capsule(radius, cylinder) {}
};

struct CharacterBody::Sweep {
    bool hit = false;
    float fraction = 1;
    glm::vec3 normal{0};
    glm::vec3 point{0};
};

CharacterBody::CharacterBody(CollisionWorld& w, const Shape& s, glm::vec3 centre)
    : world(&w), shape(s), position(centre) {
    // The radius is fixed first because the height limit depends on it: radius 0.5 and height 0.8
    // become a height of 1.0, a sphere.
    shape.radius = std::max(shape.radius, 0.01f);
    shape.height = std::max(shape.height, 2 * shape.radius);
    shape.stepHeight = std::max(shape.stepHeight, 0.0f);
    sweeper = std::make_unique<Sweeper>(shape.radius, shape.height - 2 * shape.radius);
    collider = world->AddCapsule(centre, shape.radius, shape.height);
}

CharacterBody::~CharacterBody() {
    world->Remove(collider);
}

void CharacterBody::SetEnabled(bool on) {
    enabled = on;
    world->SetEnabled(collider, on);
}

void CharacterBody::SetPosition(glm::vec3 centre) {
    position = centre;
    // The floor at the old place says nothing about the new one, so the next Move does not reach
    // down an extra step.
    grounded = false;
    world->SetPose(collider, centre);
}

// Sweeps the upright capsule between two centres. Without a hit, or for a move too short to have a
// direction, the result keeps fraction 1 and no hit.
CharacterBody::Sweep CharacterBody::Cast(glm::vec3 from, glm::vec3 to) const {
    Sweep s;
    if (glm::length(to - from) < kTiny) return s;
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(Bt(from));
    b.setOrigin(Bt(to));
    SweepCallback cb(a.getOrigin(), b.getOrigin(), collider);
    world->Internals().world.convexSweepTest(&sweeper->capsule, a, b, cb);
    if (!cb.hasHit()) return s;
    s.hit = true;
    s.fraction = cb.m_closestHitFraction;
    s.normal = glm::normalize(Glm(cb.m_hitNormalWorld));
    s.point = Glm(cb.m_hitPointWorld);
    return s;
}

// Horizontal collide-and-slide. Walls are treated as vertical even where the capsule meets an
// edge with its rounded end, so sliding never lifts the body: only the step logic climbs.
glm::vec3 CharacterBody::Slide(glm::vec3 from, glm::vec3 motion, bool& blocked) const {
    glm::vec3 pos = from;
    glm::vec3 left = motion;
    const glm::vec3 wanted = motion;
    // Each round deals with one surface, so a body can slide along several walls in one move; the
    // bound ends the search in tight places.
    for (int i = 0; i < 4; ++i) {
        const float length = glm::length(left);
        if (length < kTiny) break;
        const Sweep s = Cast(pos, pos + left);
        if (!s.hit) {
            pos += left;
            break;
        }
        blocked = true;
        const glm::vec3 dir = left / length;
        // Stops short by the skin: a hit at fraction 0.5 of a length of 1 allows a travel of
        // 0.495. The maximum keeps a hit closer than the skin from moving the body backwards.
        const float travel = std::max(0.0f, s.fraction * length - kSkin);
        pos += dir * travel;
        left -= dir * travel;
        glm::vec3 n(s.normal.x, 0, s.normal.z);
        // A normal that points straight up or down gives no wall direction to slide along.
        if (glm::length(n) < kTiny) break;
        n = glm::normalize(n);
        // Removes the part of the motion that goes into the wall: a remainder of (1, 0, 1) against
        // normal (-1, 0, 0) becomes (0, 0, 1).
        left -= n * glm::dot(left, n);
        left.y = 0;
        if (glm::dot(left, wanted) <= 0) break;  // pushed back into a corner: stop rather than jitter
    }
    return pos;
}

// Each round ends only the deepest overlap, and that move may create or leave others, hence the
// repeats. The collider's pose is updated every time because the next contact test reads it.
void CharacterBody::Recover() {
    auto& impl = world->Internals();
    auto* self = impl.Find(collider);
    if (!self) return;
    for (int i = 0; i < 4; ++i) {
        PushOut cb(&self->object);
        impl.world.contactTest(&self->object, cb);
        if (cb.push.length2() == 0) return;
        position += Glm(cb.push) + glm::normalize(Glm(cb.push)) * kSkin;
        world->SetPose(collider, position);
    }
}

glm::vec3 CharacterBody::Move(glm::vec3 motion) {
    if (!enabled) return glm::vec3(0);
    // Taken before Recover, so the returned displacement includes any push out of an overlap.
    const glm::vec3 before = position;
    // Placed into something (a warp, a collider switched back on): step out of it first, since
    // sweeps that start inside a shape cannot leave it.
    Recover();
    const glm::vec3 start = position;
    const float foot = start.y - shape.height * 0.5f;
    // A floor's normal has a y equal to the cosine of its slope: a limit of 45 degrees demands at
    // least about 0.707.
    const float minFloorY = std::cos(glm::radians(shape.slopeLimit));
    glm::vec3 pos = start;
    const glm::vec3 across(motion.x, 0, motion.z);
    hitWall = false;

    if (glm::length(across) > kTiny) {
        // Lift by the step height, slide, then come down onto whatever is below.
        const Sweep up = Cast(start, start + glm::vec3(0, shape.stepHeight, 0));
        // A low ceiling reduces the lift, and with it the height of the step that can be climbed.
        const float rise = up.hit ? std::max(0.0f, up.fraction * shape.stepHeight - kSkin) : shape.stepHeight;
        bool blockedHigh = false;
        glm::vec3 high = Slide(start + glm::vec3(0, rise, 0), across, blockedHigh);
        // With a step height of 0.3 and a free lift, a grounded body probes 0.6 down and an
        // airborne one only 0.3. This reads grounded from the previous move, so it must come
        // before the reset below.
        const float reach = rise + (grounded ? shape.stepHeight : 0.0f);  // follow the floor down a step too
        const Sweep down = Cast(high, high - glm::vec3(0, reach, 0));
        bool stepped = true;
        if (down.hit) {
            high.y -= std::max(0.0f, down.fraction * reach - kSkin);
            // What the lower cap rests on must be within a step of where the feet were. The
            // contact comes from the normal (the reported point drifts by the shapes' margins).
            const float contact =
                high.y - (shape.height * 0.5f - shape.radius) - shape.radius * down.normal.y;
            // On a flat floor normal.y is 1 and the contact is the capsule's lowest point; on an
            // edge it lies higher up the cap.
            stepped = contact - foot <= shape.stepHeight + kSkin;
        } else {
            // Nothing is within reach, so only the lift is undone. Falling is left to the vertical
            // part of the motion.
            high.y -= rise;
        }
        if (stepped) {
            pos = high;
            hitWall = blockedHigh;
        } else {
            // The lifted path would climb too high, so its result is dropped and the slide is
            // repeated from the start at foot level.
            bool blockedLow = false;
            pos = Slide(start, across, blockedLow);
            hitWall = blockedLow;
        }
    }

    // Only a downward sweep that hits can set this again, so a caller must keep passing some
    // downward motion for a standing body to stay grounded.
    grounded = false;
    if (std::fabs(motion.y) > kTiny) {
        const Sweep v = Cast(pos, pos + glm::vec3(0, motion.y, 0));
        if (v.hit) {
            pos.y += std::copysign(std::max(0.0f, v.fraction * std::fabs(motion.y) - kSkin), motion.y);
            // A slope that is too steep still stops the fall but does not count as ground, and
            // neither does a ceiling.
            if (motion.y < 0) grounded = v.normal.y >= minFloorY;
        } else {
            pos.y += motion.y;
        }
    }

    position = pos;
    // Moves the collider along with the body, so that rays and other walkers meet it at its new
    // place.
    world->SetPose(collider, pos);
    return pos - before;
}

}  // namespace zolva
