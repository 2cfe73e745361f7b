// What blended pictures cover, for the post passes: in the scene's target, alpha falls by each
// blended picture's own alpha and stays where opaque and additive ones draw.

#include "Check.hpp"

namespace zolva::check {

namespace {

// Gives each panel a material of its own, so that one panel's blend mode and alpha cannot change
// another's. The colour is the same for all four; only blend and alpha tell them apart.
void Panel(Scene& scene, const char* name, Vec3 at, float size, Blend blend, float alpha) {
    Object& o = scene.Create(name);
    o.localPosition = at;
    o.Renderer().mesh = Quad(size, size);
    auto m = std::make_shared<Material>();
    m->blend = blend;
    m->SetColor("_Color", Color(0.8f, 0.4f, 0.2f, alpha));
    o.Renderer().materials = {m};
}

void Build(Context& ctx) {
    Scene& scene = ctx.engine.scene;
    Camera& cam = MakeCamera(scene, {0, 1, -3}, {0, 0, 1}, 50);
    cam.clearColor = Color(0, 0, 0, 1);
    cam.post.push_back({std::make_shared<Material>(ctx.content.Shader("EngineCheckTint")), 3, true});
    Panel(scene, "wall", {0, 1, 1}, 3, Blend::Opaque, 1);
    Panel(scene, "half glass", {-0.5f, 1, 0}, 0.4f, Blend::Alpha, 0.5f);
    Panel(scene, "picture", {0.5f, 1, 0}, 0.4f, Blend::Alpha, 1);
    Panel(scene, "glow", {0, 0.5f, 0}, 0.4f, Blend::Additive, 1);
}

void Check(Context& ctx, const Image& img) {
    // The greys expected here are the alpha left in the target: it starts at the clear colour's 1,
    // so a picture of alpha 0.5 leaves 1 - 0.5 = 0.5 and one of alpha 1 leaves 0. This first point
    // lies on the wall, which reaches up to y 2.5, above the three smaller panels.
    ctx.ExpectColor(img, ctx.ToScreen({0, 1.6f, 1}), {1, 1, 1, 1}, 0.03f,
                    "the opaque wall: nothing covers it");
    ctx.ExpectColor(img, ctx.ToScreen({-0.5f, 1, 0}), {0.5f, 0.5f, 0.5f, 1}, 0.03f,
                    "a half-transparent picture covers half");
    ctx.ExpectColor(img, ctx.ToScreen({0.5f, 1, 0}), {0, 0, 0, 1}, 0.03f, "an opaque picture covers all");
    ctx.ExpectColor(img, ctx.ToScreen({0, 0.5f, 0}), {1, 1, 1, 1}, 0.03f, "an additive glow covers nothing");
    ctx.ExpectColor(img, {4, 4}, {1, 1, 1, 1}, 0.03f, "the clear colour's own alpha");
}

}  // namespace

ZOLVA_CHECK_PAGE("scene_cover", Build, Check);

}  // namespace zolva::check
