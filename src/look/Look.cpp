// The mood of the bar: the two post passes and their quality switch, the grading, the glows over
// searchable spots, the candles that count the lives, and the lights turned to the camera.
#include <algorithm>
#include <cmath>
#include <glm/gtc/noise.hpp>

#include "bar/Scene.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "ink/Ink.hpp"
#include "look/Look.hpp"

namespace zolva {

void BarLook::Build() {
    ContentProblem problem;  // a missing one is said below, with what it costs
    ShaderPtr shader = engine.content.Shader(names::shader::Grade, &problem);
    if (problem.kind == ContentProblem::Kind::Broken)
        LogError("content: " + problem.file + ": " + problem.why);
    if (!shader)
        LogWarning("content: shaders/Grade.glsl: missing or broken, the bar is drawn without grading or ink");
    else
        for (int pass : {0, 1, 2, 3})
            if (!shader->Pass(pass))
                LogWarning("content: shaders/Grade.glsl: no pass " + std::to_string(pass) +
                           (pass == 3 ? ", the bar grades and inks in two passes instead"
                                      : ", the bar is drawn without it"));
    grade = std::make_shared<Material>(shader);
    if (Camera* cam = scene.Cam()) {
        // A pass the shader lacks copies the image unchanged; the quality switch turns them off.
        if (lookPass < 0) {
            lookPass = int(cam->post.size());
            cam->post.push_back({grade, 0, true});
        }
        ink.Attach(*cam, grade);
        cam->post[std::size_t(lookPass)].material = grade;
        cam->depthNormals = true;
        cam->farPlane = 40;
    }
    glowMaterial = std::make_shared<Material>(engine.content.Shader(names::shader::Glow));
    square = MakeMesh({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}},
                      {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 2, 1, 0, 3, 2});
    spotTexture = Radial(1, 1);
    flameTexture = Radial(1, 0.45f);
}

TexturePtr BarLook::Radial(float strength, float top) {
    constexpr int Size = 64;
    std::vector<std::uint8_t> px(std::size_t(Size) * Size * 4, 255);
    for (int i = 0; i < Size; ++i) {
        const float a = (float(i) + 0.5f) / 32 - 1;
        const float c = 1 + (top - 1) * std::clamp(a, 0.0f, 1.0f);
        for (int j = 0; j < Size; ++j) {
            float d = (float(j) + 0.5f) / 32 - 1;
            if (a > 0) d /= c;
            const float e = std::clamp(1 - std::sqrt(a * a + d * d), 0.0f, 1.0f);
            const float alpha = std::clamp(strength * e * e, 0.0f, 1.0f);
            // Row i counts from the bottom; the texture's rows run from the top.
            px[(std::size_t(Size - 1 - i) * Size + std::size_t(j)) * 4 + 3] =
                std::uint8_t(std::lround(alpha * 255));
        }
    }
    auto t = std::make_shared<Texture>(Size, Size, Wrap::Clamp);
    t->SetPixels(Size, Size, std::move(px));
    return t;
}

void BarLook::Effects(int level) {
    quality = level;
    ChoosePasses();
    if (Camera* cam = scene.Cam()) cam->depthNormals = quality >= 2;
}

void BarLook::ChoosePasses() {
    Camera* cam = scene.Cam();
    if (!cam) return;
    const Shader* shader = grade ? grade->shader.get() : nullptr;
    // Sober at the highest quality, one pass grades and inks with a single read of the image: on a
    // software rasteriser each full-screen pass costs as much as a third of the scene.
    const bool both = quality > 1 && !swimming && shader && shader->Pass(3);
    if (lookPass >= 0) {
        PostPass& look = cam->post[std::size_t(lookPass)];
        look.enabled = quality > 0;
        look.pass = both ? 3 : swimming && shader && shader->Pass(2) ? 2 : 0;
    }
    const bool inked = ink.Run(*cam, quality > 1 && !both);
    // The grading hands the scene's cover (what blended pictures hide) on to a separate ink pass.
    if (grade) grade->SetFloat("_CoverNext", inked ? 1.0f : 0.0f);
}

void BarLook::Grade(int level, float drunkness, bool restroom) {
    if (!grade) return;
    if (Camera* cam = scene.Cam())
        cam->clearColor = restroom ? Color(0.02f, 0.03f, 0.1f, 1) : Color(0.03f, 0.01f, 0.03f, 1);
    Color tint = level == 2   ? Color(1.16f, 0.78f, 0.8f, 1)
                 : level == 3 ? Color(0.95f, 0.9f, 0.96f, 1)
                 : level >= 4 ? Color(1.08f, 0.85f, 1.1f, 1)
                              : Color(1.05f, 0.98f, 1.06f, 1);
    if (restroom) tint = Color(0.6f, 0.76f, 1.55f, 1);
    grade->SetColor("_Tint", tint);
    grade->SetFloat("_Saturation", level == 3 ? 0.62f : 1.05f);
    grade->SetFloat("_Bloom", 0.4f);
    grade->SetFloat("_Smoke", level >= 3 ? 1.0f : 0.0f);
    grade->SetFloat("_Blocks", level == 4 ? 0.6f : 0.0f);
    grade->SetFloat("_Drunk", drunkness);
    // The swimming and blocky variant costs a software rasteriser dearly even when both are off.
    swimming = drunkness > 0 || level == 4;
    ChoosePasses();
}

Object& BarLook::Light(const std::string& name, const TexturePtr& texture, Color colour, Vec3 at, Vec2 size) {
    Object& o = scene.Root()->AddChild(name);
    o.SetWorldPosition(at);
    o.localScale = Vec3(size.x, size.y, 1);
    auto m = std::make_shared<Material>(glowMaterial ? *glowMaterial : Material());
    m->SetMainTexture(texture);
    m->SetColor("_Color", colour);
    o.Renderer().mesh = square;
    o.Renderer().materials = {std::move(m)};
    return o;
}

void BarLook::Clear(std::vector<Object*>& list) {
    // Each light owns its material copy: it goes with the renderer.
    for (Object* o : list) o->Destroy();
    list.clear();
}

void BarLook::Glows(const std::vector<std::pair<std::string, bool>>& list) {
    std::size_t length = 0;
    for (const auto& [id, on] : list) length += id.size() + 1;
    // Compared without building the key: the controller calls this every frame.
    bool same = length == glowKey.size();
    for (std::size_t at = 0, i = 0; same && i < list.size(); ++i) {
        const auto& [id, on] = list[i];
        same = glowKey.compare(at, id.size(), id) == 0 && glowKey[at + id.size()] == (on ? '!' : '.');
        at += id.size() + 1;
    }
    if (same) return;
    glowKey.clear();
    for (const auto& [id, on] : list) glowKey += id + (on ? "!" : ".");
    Clear(glows);
    if (!scene.Root()) return;
    for (const auto& [id, on] : list)
        if (auto at = scene.SpotPosition(id))
            glows.push_back(&Light("glow " + id, spotTexture,
                                   on ? Color(0.2f, 0.65f, 1, 0.8f) : Color(1, 0.15f, 0.6f, 0.65f), *at,
                                   Vec2(0.55f)));
}

void BarLook::Candles(int lit) {
    if (lit == candlesLit) return;
    candlesLit = lit;
    Clear(candles);
    if (skulls.empty() || !scene.Root()) return;
    std::stable_sort(skulls.begin(), skulls.end(),
                     [](Object* a, Object* b) { return a->WorldPosition().x < b->WorldPosition().x; });
    const Vec3 first = skulls.front()->WorldPosition(), last = skulls.back()->WorldPosition();
    const std::size_t n = skulls.size();
    for (int index = 0; index < lit; ++index) {
        Vec3 at = std::size_t(index) < n
                      ? skulls[std::size_t(index)]->WorldPosition()
                      : first + (last - first) / float(std::max<std::size_t>(n - 1, 1)) * float(index);
        at.y += 0.16f;
        candles.push_back(&Light("flame", flameTexture, Color(0.35f, 0.75f, 1, 1), at, Vec2(0.09f, 0.17f)));
        candles.push_back(&Light("halo", spotTexture, Color(0.15f, 0.5f, 1, 0.5f), at, Vec2(0.42f)));
    }
}

void BarLook::TurnToCamera() {
    const Camera* cam = scene.Cam();
    if (!cam || !cam->owner) return;
    const Vec3 f = cam->owner->Forward();
    const Quat q = Euler(0, glm::degrees(std::atan2(f.x, f.z)), 0);
    const float now = float(engine.Time());
    const float pulse = 0.55f + 0.05f * std::sin(3 * now);
    for (Object* g : glows) {
        g->SetWorldRotation(q);
        g->localScale = Vec3(pulse, pulse, 1);
    }
    for (Object* c : candles) {
        c->SetWorldRotation(q);
        if (c->name != "flame") continue;
        const float noise =
            std::clamp(0.5f + 0.5f * glm::perlin(Vec2(9 * now, 31 * c->WorldPosition().x)), 0.0f, 1.0f);
        c->localScale = Vec3(0.09f, 0.14f + 0.07f * noise, 1);
    }
}

}  // namespace zolva
