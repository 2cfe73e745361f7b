// The score board: the tubes and their bubbles, the gauge lights, the text panel and the card, the
// tilt, and the camera's peek at the board after a judged drink.
#include <algorithm>
#include <cmath>

#include "bar/Scene.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "look/Board.hpp"
#include "look/Look.hpp"

namespace zolva {

namespace {

// Eases from 0 to 1 with no slope at either end: 0.25 gives about 0.16 and 0.5 gives 0.5. Input
// outside the range is clamped, so callers can pass times that run past it.
float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return 3 * x * x - 2 * x * x * x;
}

}  // namespace

void BarBoard::OnBoard(Object& part, const std::string& mesh) {
    if (!boardRoot) boardRoot = &scene.Root()->AddChild("score board");
    if (mesh == names::mesh::sm_board01) {
        boardFace = &part;
        // The root sits where the face is, so the tilt in Levels turns the board about its face.
        boardRoot->SetWorldPosition(part.WorldPosition());
    } else if (mesh == names::mesh::sm_boardliquid_wave) {
        // The side is told by world x: -0.6 goes to slot 0 (hers), -0.8 to slot 1. The fills,
        // colours and bubbles use the same index.
        liquids[part.WorldPosition().x > -0.7f ? 0 : 1] = &part;
    }
}

// Looks at direct children only, so parts that Build has moved under the board root are no longer
// listed.
std::vector<Object*> BarBoard::Parts() const {
    std::vector<Object*> parts;
    Object* root = scene.Root();
    if (!root) return parts;
    for (const auto& c : root->Children())
        if (c->name == names::mesh::sm_board01 || c->name == names::mesh::sm_boardtube01 ||
            c->name == names::mesh::sm_boardliquid_wave)
            parts.push_back(c.get());
    return parts;
}

// Runs after OnBoard has seen the parts and after BarLook::Build, which makes the square and the
// spot texture that the lights use.
void BarBoard::Build() {
    if (!boardFace) return;
    // Collected first: re-parenting changes the children being walked.
    for (Object* part : Parts()) {
        part->SetParent(boardRoot, true);
        if (part->name == names::mesh::sm_boardtube01) part->active = false;
    }
    BuildWriting();
    const Color colours[2] = {{0.86f, 0.36f, 0.58f, 1}, {0.36f, 0.72f, 0.66f, 1}};
    for (int j = 0; j < 2; ++j) {
        Object* tube = liquids[std::size_t(j)];
        if (!tube) continue;
        tube->SetWorldPosition(tube->WorldPosition() + 0.024f * boardFace->Forward());
        MaterialPtr m = scene.Mat(WhiteTexture(), colours[j], 0);
        tube->Visit([&](Object& o) {
            if (MeshRenderer* r = o.FindRenderer()) r->materials = {m};
        });
        // With both tubes present, bubbles 0 to 3 belong to tube 0 and 4 to 7 to tube 1; Move
        // relies on this order when it divides the index by 4.
        for (int i = 0; i < 4; ++i)
            bubbles.push_back(&look.Light("bubble " + std::to_string(j) + " " + std::to_string(i),
                                          look.SpotTexture(), Color(1, 1, 1, 0.45f), tube->WorldPosition(),
                                          Vec2(0.011f)));
    }
    for (const Placed& e : scene.Data()->meshes) {
        if (e.g != "board" || e.m != names::mesh::sphere) continue;
        Object& eye =
            look.Light("eye", look.SpotTexture(), Color(1, 0.1f, 0.25f, 1), BarScene::V(e.p), Vec2(0.075f));
        // The gauge lights are only turned by Move, never placed again, so they need this parent
        // to follow the tilt. The bubbles get a new world position each frame instead.
        eye.SetParent(boardRoot, true);
        eye.active = false;
        eyes.push_back(&eye);
    }
}

void BarBoard::BuildWriting() {
    panel = &boardFace->AddChild("score");
    panel->localPosition = Vec3(0, 0.05f, 0.108f);
    panel->localRotation = Euler(0, 180, 0);
    for (std::size_t i = 0; i < writing.size(); ++i) {
        Object& o = panel->AddChild("writing");
        // Even slots form one column and odd ones the other, with i / 2 as the row: slot 5 is at x
        // 0.08 in row 2.
        o.localPosition = Vec3(i % 2 == 0 ? -0.08f : 0.08f, RowY[i / 2], 0);
        Text3D& t = o.Text();
        t.anchor = TextAnchor::MiddleCenter;
        t.align = TextAlign::Center;
        t.fontSize = 120;
        t.characterSize = RowHeight[i / 2] / 8.4f;
        writing[i] = &t;
    }
    Picture(names::art::divider, Vec3(0), Vec2(0.008f, 0.24f), Color(0.55f, 0.5f, 0.55f, 1));
    for (float x : {-0.08f, 0.08f})
        Picture(names::art::boardline, Vec3(x, -0.042f, 0), Vec2(0.095f, 0.012f),
                Color(0.7f, 0.65f, 0.7f, 1));
    card = &Picture(names::art::nopuke, Vec3(-0.088f, -0.197f, 0), Vec2(0.088f), Color(1));
    card->localRotation = Euler(0, 0, 13);
    panel->active = false;
}

Object& BarBoard::Picture(const std::string& art, Vec3 at, Vec2 size, Color tint) {
    Object& o = panel->AddChild(art);
    o.localPosition = at;
    o.localScale = Vec3(size.x, size.y, 1);
    auto m = std::make_shared<Material>();
    if (TexturePtr t = engine.content.Texture(art)) m->SetMainTexture(t);
    m->SetColor("_Color", tint);
    o.Renderer().mesh = look.Square();
    o.Renderer().materials = {std::move(m)};
    return o;
}

void BarBoard::Levels(float hers, float yours, int gauge, float tilt) {
    fill[0] = std::clamp(hers, 0.0f, 1.0f);
    fill[1] = std::clamp(yours, 0.0f, 1.0f);
    // Lights the first `gauge` of them: 2 turns on eyes 0 and 1 and turns off the rest.
    for (std::size_t k = 0; k < eyes.size(); ++k) eyes[k]->active = int(k) < gauge;
    if (!boardRoot || !boardFace || tilt == tilted) return;
    // Only the difference to the tilt already applied is turned: from 5 to 8 degrees adds 3. The
    // axis is the face's own forward, which this turn leaves unchanged, so the steps add up.
    const Quat turn = glm::angleAxis(glm::radians(tilt - tilted), glm::normalize(boardFace->Forward()));
    boardRoot->SetWorldRotation(turn * boardRoot->WorldRotation());
    tilted = tilt;
}

void BarBoard::Score(const FontPtr& font, const std::array<std::string, 8>& text, bool gains) {
    if (!panel) return;
    panel->active = true;
    if (card) card->active = !gains;
    for (std::size_t i = 0; i < writing.size(); ++i) {
        Text3D& t = *writing[i];
        if (t.font != font) {
            t.font = font;
            t.material = nullptr;  // the font's own glyph material
        }
        if (t.text != text[i]) t.text = text[i];
        // Slots 6 and 7 are the two halves of the bottom row.
        t.color = i == 6   ? Color(1, 0.1f, 0.4f, 1)
                  : i == 7 ? Color(0.2f, 0.9f, 0.6f, 1)
                           : Color(1, 0.98f, 0.95f, 1);
    }
}

void BarBoard::NoScore() {
    if (panel) panel->active = false;
}

void BarBoard::Peek(float seconds) {
    peekAt = float(engine.Time());
    peekFor = seconds;
}

// Blends the pose it is given and stores nothing, so the caller's own view returns as the weight
// falls to 0. The initial peekAt of -10 keeps a peek from running at time 0.
void BarBoard::PeekAtBoard(Vec3& position, Quat& rotation) const {
    const float t = float(engine.Time()) - peekAt;
    if (!boardFace || t > peekFor || t < 0) return;
    // The weight rises over the first third of a second and falls over the last quarter. A peek of
    // 1.9 seconds is fully at the board from about 0.33 to 1.65; one shorter than about 0.58 never
    // gets there.
    const float k = std::clamp(Smooth(t * 3) * Smooth((peekFor - t) * 4), 0.0f, 1.0f);
    const Vec3 face = boardFace->TransformPoint(Vec3(0, 0.04f, 0.05f));
    const Vec3 eye = face + 0.95f * boardFace->Forward();
    position = glm::mix(position, eye, k);
    const Quat look = glm::quatLookAtLH(glm::normalize(face - eye), Vec3(0, 1, 0));
    rotation = glm::slerp(rotation, look, k);
}

void BarBoard::Move() {
    const float dt = engine.DeltaTime();
    const float now = float(engine.Time());
    for (std::size_t j = 0; j < 2; ++j) {
        if (!liquids[j]) continue;
        const float step = 0.8f * dt;
        const float gap = fill[j] - shownFill[j];
        // Moves at 0.8 per second, so empty to full takes 1.25 seconds. Within one step it takes
        // the target itself, which prevents overshooting and trembling around it.
        shownFill[j] = std::fabs(gap) <= step ? fill[j] : shownFill[j] + (gap > 0 ? step : -step);
        liquids[j]->localScale = Vec3(0.85f, std::max(shownFill[j], 0.001f), 0.85f);
    }
    const Camera* cam = scene.Cam();
    const Quat facing = cam && cam->owner ? cam->owner->WorldRotation() : Identity();
    for (std::size_t b = 0; b < bubbles.size(); ++b) {
        const std::size_t j = std::min<std::size_t>(b / 4, 1);
        Object* tube = liquids[j];
        if (!tube) {
            bubbles[b]->active = false;
            continue;
        }
        const float level = shownFill[j] * LiquidHeight;
        // Keeps the division below from being by zero when the tube is empty.
        const float h = std::max(level, 0.001f);
        bubbles[b]->active = level > 0.03f;
        // The offset differs by bubble and the speed by its place in the tube, so the four do not
        // rise in step.
        const float f = 0.091f * float(b) + (0.05f + 0.017f * float(b % 4)) * now;
        // Wraps the climb back to the bottom at the liquid's surface: with f at 1.0 and h at 0.39
        // two full heights drop out and the bubble sits at 0.22.
        const float rise = std::clamp(f - h * std::floor(f / h), 0.0f, h);
        bubbles[b]->SetWorldPosition(tube->WorldPosition() + rise * tube->Up() + 0.015f * tube->Forward());
        bubbles[b]->SetWorldRotation(facing);
    }
    for (Object* eye : eyes) eye->SetWorldRotation(facing);
}

}  // namespace zolva
