// The camera, walking and looking.
#include <algorithm>
#include <cmath>

#include "bar/Walk.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "look/Board.hpp"

namespace zolva {

namespace {

constexpr float Pi = 3.14159265358979f;

// A vector with almost no horizontal part gives zero instead of a division by nearly nothing; such
// a direction then scores 0 in Looking.
Vec3 Flat(Vec3 v) {
    Vec3 f(v.x, 0, v.z);
    const float l = glm::length(f);
    return l < 0.00001f ? Vec3(0) : f / l;
}

// How far short of a spot a hit may be and still count as the prop the spot lies on or in.
constexpr float LookSlack = 0.5f;

}  // namespace

// Needs the scene built first: without its root or colliders `body` stays null, which the other
// methods test before using it.
void BarWalk::Build() {
    Object* root = scene.Root();
    CollisionWorld* world = scene.World();
    if (!root || !world) return;
    walker = &root->AddChild("walker");
    body = std::make_unique<CharacterBody>(*world, CharacterBody::Shape{1.7f, 0.2f, 0.25f}, Vec3(0));
    body->SetEnabled(false);
}

// Pose runs even while frozen, so offsets, shaking and sway go on with the input held off.
void BarWalk::AfterTick() {
    if (walking && !frozen) WalkStep();
    Pose();
}

void BarWalk::WalkStep() {
    if (!body) return;
    const Input& in = engine.input;
    const float dt = engine.DeltaTime();
    const Vec2 m = move + Vec2(in.horizontal, in.vertical);
    Vec2 l = look;
    if (in.mouseHeld[int(MouseButton::Right)]) {
        l.x += 6 * in.mouseX;
        l.y -= 6 * in.mouseY;
    }
    yaw += l.x * sensitivity * 0.3f;
    pitch += (invert ? -l.y : l.y) * sensitivity * 0.3f;
    pitch = std::clamp(pitch, -55.0f, 60.0f);
    // Spent now; left in place it would turn the view again next frame.
    look = Vec2(0);

    Vec3 dir = Euler(0, yaw, 0) * Vec3(m.x, 0, m.y);
    const float length = glm::length(dir);
    // Longer input is cut to 1, shorter is kept: stick (1, 1) has length 1.41 but walks no faster
    // than (0, 1), while (0, 0.5) walks at half speed.
    if (length < 0.00001f)
        dir = Vec3(0);
    else if (length > 1)
        dir /= length;
    body->Move((dir * 1.7f + Vec3(0, -3, 0)) * dt);
    if (walker) walker->SetWorldPosition(body->Position());

    const float old = bob;
    bob += glm::length(dir) * dt * 7;
    // Counts finished half turns: going from 3.1 to 3.2 passes Pi, so before = 0, after = 1 and
    // the left step sounds; the next crossing has before = 1 and sounds the right.
    const int before = int(old / Pi), after = int(bob / Pi);
    if (before != after && sound) {
        static const std::string steps[2][2] = {
            {names::sound::footstep_bar_l, names::sound::footstep_bar_r},
            {names::sound::footstep_toilet_l, names::sound::footstep_toilet_r}};
        sound(steps[body->Position().y < -3][before % 2]);
    }
}

void BarWalk::Seat() {
    walking = false;
    if (body) body->SetEnabled(false);
    baseFov = Lens;
    basePos = BarScene::SeatEye;
    baseRot = Euler(0, 180, 0);
    Pose();
}

void BarWalk::Focus() {
    walking = false;
    if (body) body->SetEnabled(false);
    baseFov = Lens;
    basePos = Vec3(0.6f, 1.85f, -1.02f);
    baseRot = Euler(0, 180, 0);
    Pose();
}

void BarWalk::FocusOn(Vec3 point) {
    // Read before the pose changes, so the camera approaches from the side it is on now.
    const Vec3 c = Eye();
    walking = false;
    if (body) body->SetEnabled(false);
    baseFov = 50;
    const Vec3 n = Flat(point - c);
    // From the point back towards the eye, rising a little. The rise also keeps this from being
    // zero when the eye is straight above or below the point.
    const Vec3 d = Vec3(0, 0.1f, 0) - n;
    // The ray starts 0.25 from the point on the eye's side, and the camera stops about 0.1 short
    // of what it hits: a hit at 0.4 gives 0.55. With no hit it stands 1.1 away.
    float dist = 1.1f;
    if (CollisionWorld* world = scene.World())
        if (auto hit = world->RayCast(point - 0.25f * n, d, 0.85f)) dist = hit->distance + 0.15f;
    basePos = point + glm::normalize(d) * dist;
    const Vec3 towards = point - basePos;
    const float across = std::hypot(towards.x, towards.z);
    // Positive pitch looks down, hence the minus: a point 1 below and 1 ahead gives atan2(-1, 1) =
    // -45 degrees, so pitch 45.
    baseRot = Euler(-glm::degrees(std::atan2(towards.y, across)),
                    glm::degrees(std::atan2(towards.x, towards.z)), 0);
    Pose();
}

void BarWalk::Walk(bool restart) {
    walking = true;
    baseFov = Lens;
    if (restart) Warp(names::warp::AfterInteractGlass);
    if (body) body->SetEnabled(true);
}

void BarWalk::Warp(const std::string& tag) {
    const SceneData* data = scene.Data();
    CollisionWorld* world = scene.World();
    if (!data || !body || !world) return;
    const Placed* w = nullptr;
    // When several warps share the tag, the first one wins.
    for (const Placed& e : data->warps)
        if (e.tag == tag) {
            w = &e;
            break;
        }
    if (!w) return;
    const Vec3 p = BarScene::V(w->p);
    // Kept and put back at the end, so moving a body whose collider is off does not switch it on.
    const bool was = world->Enabled(body->Collider());
    world->SetEnabled(body->Collider(), false);
    // The body's position is 0.9 above its floor. A warp below -1 goes to the restroom's floor, at
    // -5.58 + 0.9 = -4.68; others are held at floor 0 or higher, so -0.5 gives 0.9 and 0.3 gives
    // 1.2.
    body->SetPosition(Vec3(p.x, p.y < -1 ? RestroomFloor + 0.9f : std::max(p.y, 0.0f) + 0.9f, p.z));
    if (walker) walker->SetWorldPosition(body->Position());
    if (tag == names::warp::AfterInteractGlass) {
        yaw = 180;
        pitch = -4;
    } else {
        yaw = w->yaw;
        pitch = 5;
    }
    world->SetEnabled(body->Collider(), was);
}

void BarWalk::Place(std::span<const float> ue) {
    CollisionWorld* world = scene.World();
    if (ue.size() < 3 || !body || !world) return;
    const bool was = world->Enabled(body->Collider());
    world->SetEnabled(body->Collider(), false);
    // Centimetres to metres, first axis mirrored, last one up: (100, 200, 90) becomes (-1, 0.9,
    // 2). Unlike in Warp, no height is added.
    body->SetPosition(Vec3(-ue[0] / 100, ue[2] / 100, ue[1] / 100));
    if (walker) walker->SetWorldPosition(body->Position());
    world->SetEnabled(body->Collider(), was);
}

void BarWalk::Turn(float uePitch, float ueYaw) {
    // The authoring frame's first axis is negative x here, so its yaw 0 becomes -90.
    yaw = ueYaw - 90;
    pitch = -uePitch;
}

void BarWalk::Face(float yawDegrees, float pitchDegrees) {
    yaw = yawDegrees;
    pitch = pitchDegrees;
}

void BarWalk::Offset(std::span<const float> v, float seconds) {
    // A new offset starts from where the running one has got to, so the camera does not jump:
    // halfway from 0 to 0.2 it starts at 0.1. Eased must be read before offsetAt and offsetTime
    // change.
    const float e = std::clamp(Eased(), 0.0f, 1.0f);
    offsetFrom = glm::mix(offsetFrom, offsetTo, e);
    nodFrom = glm::mix(nodFrom, nodTo, e);
    offsetTo = v.size() >= 3 ? Vec3(v[1] / 100, v[2] / 100, v[0] / 100) : Vec3(0);
    nodTo = v.size() >= 4 ? -v[3] : 0;
    offsetAt = float(engine.Time());
    offsetTime = seconds;
}

void BarWalk::Fov(float horizontal) {
    // 90 degrees across gives 2 * atan(9 / 16), about 58.7 degrees of height, the same as Lens.
    fov = horizontal > 0 ? glm::degrees(2 * std::atan(std::tan(glm::radians(horizontal) / 2) * 9.0f / 16.0f))
                         : 0;
}

void BarWalk::Shake(float seconds) {
    shake = seconds;
}

void BarWalk::ResetCamera() {
    drunk = nodFrom = nodTo = fov = shake = 0;
    offsetFrom = offsetTo = Vec3(0);
}

float BarWalk::Eased() const {
    // Very short times count as done, which also keeps zero out of the division below.
    if (offsetTime <= 0.01f) return 1;
    const float t = std::clamp((float(engine.Time()) - offsetAt) / offsetTime, 0.0f, 1.0f);
    return 3 * t * t - 2 * t * t * t;
}

void BarWalk::Pose() {
    const float now = float(engine.Time());
    Vec3 position = basePos;
    Quat rotation = baseRot;
    if (walking && body) {
        position = body->Position() + Vec3(0, 0.7f + 0.02f * std::sin(bob), 0);
        rotation = Euler(pitch, yaw, 0);
    }
    const float e = std::clamp(Eased(), 0.0f, 1.0f);
    // Uses the rotation before the nod, so a nod tilts the view without moving the camera.
    position += rotation * glm::mix(offsetFrom, offsetTo, e);
    rotation = rotation * Euler(glm::mix(nodFrom, nodTo, e), 0, 0);
    if (shake > 0) {
        shake -= engine.DeltaTime();
        position.y += 0.025f * std::sin(40 * now);
    }
    // After the offsets but before the sway, so the sway is added on top of the peek.
    board.PeekAtBoard(position, rotation);
    if (drunk > 0)
        rotation = rotation * Euler(0.5f * drunk * std::sin(1.3f * now), 0.8f * drunk * std::sin(0.9f * now),
                                    drunk * std::sin(1.1f * now));
    Camera* cam = scene.Cam();
    if (!cam || !cam->owner) return;
    cam->owner->SetWorldPosition(position);
    cam->owner->SetWorldRotation(rotation);
    cam->fov = fov > 0 ? fov : baseFov;
}

Vec3 BarWalk::Eye() const {
    const Camera* cam = scene.Cam();
    return cam && cam->owner ? cam->owner->WorldPosition() : basePos;
}

Vec3 BarWalk::Feet() const {
    return body ? body->Position() : Vec3(0);
}

std::optional<std::string> BarWalk::Looking(const std::vector<std::string>& ids) const {
    std::optional<std::string> best;
    // The cosine of the widest accepted angle, about 37 degrees off the heading; it rises to the
    // best score found so far.
    float score = 0.8f;
    const Vec3 from = Eye();
    const Camera* cam = scene.Cam();
    const Vec3 f = cam && cam->owner ? cam->owner->Forward() : baseRot * Vec3(0, 0, 1);
    const Vec3 ahead = Flat(f);
    auto tryAt = [&](const std::string& id, Vec3 at, float reach) {
        const Vec3 d(at.x - from.x, 0, at.z - from.z);
        if (glm::length(d) > reach) return;
        const float s = glm::dot(ahead, Flat(d));
        if (s <= score) return;
        // Nothing solid may stand between the eye and the spot, short of the prop it is on.
        if (CollisionWorld* world = scene.World()) {
            const Vec3 ray = at - from;
            const float dist = glm::length(ray);
            const int self = body ? body->Collider() : -1;
            // A spot 1.5 away is hidden by a hit at 0.9 but not by one at 1.2, which is within the
            // slack.
            if (dist > 0.00001f)
                if (auto hit = world->RayCast(from, ray, dist, self); hit && hit->distance < dist - LookSlack)
                    return;
        }
        best = id;
        score = s;
    };
    for (const std::string& id : ids)
        if (auto at = scene.SpotPosition(id)) tryAt(id, *at, 1.8f);
    // Tried whatever `ids` holds, with a longer reach but against the same score.
    tryAt("Vazovav", Vec3(famX, 1.5f, -2.1f), 2.8f);
    return best;
}

}  // namespace zolva
