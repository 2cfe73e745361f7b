// The depth-and-normals texture: a post pass shows the view-space normals the camera rendered.

#include "Check.hpp"

namespace zolva::check {

namespace {

void Build(Context& ctx) {
    Scene& scene = ctx.engine.scene;
    Camera& cam = MakeCamera(scene, {0, 1, -3}, {0, 0, 1}, 50);
    cam.depthNormals = true;
    auto show = std::make_shared<Material>(ctx.content.Shader("EngineCheckTint"));
    cam.post.push_back({show, 1, true});
    Object& wall = scene.Create("wall");
    wall.localPosition = {0, 1, 0};
    wall.Renderer().mesh = Quad(1, 1);
    wall.Renderer().mesh->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    wall.Renderer().mesh->Changed();
    wall.Renderer().materials = {std::make_shared<Material>()};
    wall.Renderer().materials[0]->blend = Blend::Opaque;
    // A blended quad leaves no trace in the depth-and-normals texture.
    Object& glass = scene.Create("glass");
    glass.localPosition = {0.8f, 1, 0};
    glass.Renderer().mesh = Quad(0.4f, 0.4f);
    glass.Renderer().materials = {std::make_shared<Material>()};
}

void Check(Context& ctx, const Image& img) {
    // Facing the camera: view-space normal (0, 0, -1) encodes as (0.5, 0.5, 0).
    ctx.ExpectColor(img, ctx.ToScreen({0, 1, 0}), {0.5f, 0.5f, 0, 1}, 0.03f, "wall normal faces the camera");
    ctx.ExpectColor(img, {4, 4}, {0.5f, 0.5f, 1, 1}, 0.03f, "nothing drawn: the cleared normal");
    ctx.ExpectColor(img, ctx.ToScreen({0.8f, 1, 0}), {0.5f, 0.5f, 1, 1}, 0.03f,
                    "blended quad is not in the texture");
}

}  // namespace

ZOLVA_CHECK_PAGE("depth_normals", Build, Check);

}  // namespace zolva::check
