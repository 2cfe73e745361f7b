#include "engine/scene/DrawOrder.hpp"

#include <algorithm>

namespace zolva {

std::vector<DrawItem> CollectDraws(Scene& scene, const Camera& camera) {
    std::vector<DrawItem> solid, blended;
    Vec3 eye = camera.owner ? camera.owner->WorldPosition() : Vec3(0);
    std::vector<float> depth;
    scene.VisitActive([&](Object& o) {
        MeshRenderer* r = o.FindRenderer();
        Text3D* t = o.FindText();
        if (!r && !t) return;
        Mat4 world = o.WorldMatrix();
        if (r && r->enabled && r->mesh && !r->mesh->positions.empty() && !r->materials.empty()) {
            for (std::size_t s = 0; s < r->mesh->subMeshes.size(); ++s) {
                if (r->mesh->subMeshes[s].empty()) continue;
                DrawItem d;
                d.object = &o;
                d.mesh = r->mesh;
                d.subMesh = int(s);
                d.material = r->materials[std::min(s, r->materials.size() - 1)];
                d.blend = d.material ? d.material->blend : Blend::Alpha;
                d.world = world;
                if (d.blend == Blend::Alpha || d.blend == Blend::Additive)
                    blended.push_back(d);
                else
                    solid.push_back(d);
            }
        }
        if (t && t->Refresh()) {
            DrawItem d;
            d.object = &o;
            d.mesh = t->Quad();
            d.material = t->material;
            d.blend = t->material ? t->material->blend : Blend::Alpha;
            d.world = world;
            d.text = true;
            d.textGlyphs = t->Glyphs();
            d.textColor = t->color;
            (d.blend == Blend::Alpha || d.blend == Blend::Additive ? blended : solid).push_back(d);
        }
    });
    auto queue = [](const DrawItem& d) { return d.material ? d.material->renderQueue : 0; };
    std::stable_sort(solid.begin(), solid.end(), [&](auto& a, auto& b) { return queue(a) < queue(b); });
    auto dist = [&](const DrawItem& d) {
        Vec3 c = Vec3(d.world * Vec4(d.mesh->bounds.Centre(), 1));
        Vec3 v = c - eye;
        return glm::dot(v, v);
    };
    std::vector<std::pair<float, std::size_t>> keys;
    for (std::size_t i = 0; i < blended.size(); ++i) keys.push_back({dist(blended[i]), i});
    std::stable_sort(keys.begin(), keys.end(), [&](auto& a, auto& b) {
        int qa = queue(blended[a.second]), qb = queue(blended[b.second]);
        if (qa != qb) return qa < qb;
        return a.first > b.first;
    });
    for (auto& k : keys) solid.push_back(blended[k.second]);
    return solid;
}

}  // namespace zolva
