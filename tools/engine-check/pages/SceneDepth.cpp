// The scene's own depth for the post passes: the last of three passes shows the distance over the
// far plane, so the depth must survive the passes before it and blended draws must leave no trace.

#include "Check.hpp"

namespace zolva::check {

namespace {

void Wall(Scene& scene, const char* name, Vec3 at, float size, Blend blend) {
    Object& o = scene.Create(name);
    o.localPosition = at;
    o.Renderer().mesh = Quad(size, size);
    o.Renderer().materials = {std::make_shared<Material>()};
    o.Renderer().materials[0]->blend = blend;
}

void Build(Context& ctx) {
    Scene& scene = ctx.engine.scene;
    Camera& cam = MakeCamera(scene, {0, 1, -3}, {0, 0, 1}, 50);
    cam.nearPlane = 0.3f;
    cam.farPlane = 10;
    cam.depthNormals = true;
    auto show = std::make_shared<Material>(ctx.content.Shader("EngineCheckTint"));
    cam.post.push_back({nullptr, 0, true});
    cam.post.push_back({nullptr, 0, true});
    cam.post.push_back({show, 2, true});
    Wall(scene, "near wall", {0, 1, 0}, 1, Blend::Opaque);
    Wall(scene, "far wall", {-1.6f, 1, 2}, 1.2f, Blend::Opaque);
    Wall(scene, "glass", {0.25f, 1, -1}, 0.3f, Blend::Alpha);
}

void Check(Context& ctx, const Image& img) {
    ctx.ExpectColor(img, ctx.ToScreen({-0.25f, 1, 0}), {0.3f, 0.3f, 0.3f, 1}, 0.03f,
                    "a wall 3 m away reads 0.3");
    ctx.ExpectColor(img, ctx.ToScreen({-1.6f, 1, 2}), {0.5f, 0.5f, 0.5f, 1}, 0.03f,
                    "a wall 5 m away reads 0.5");
    ctx.ExpectColor(img, ctx.ToScreen({0.25f, 1, -1}), {0.3f, 0.3f, 0.3f, 1}, 0.03f,
                    "the blended quad leaves the wall's depth");
    ctx.ExpectColor(img, {4, 4}, {1, 1, 1, 1}, 0.03f, "nothing drawn: the far plane");
}

}  // namespace

ZOLVA_CHECK_PAGE("scene_depth", Build, Check);

}  // namespace zolva::check
