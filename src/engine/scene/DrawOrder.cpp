/*
 * Turns the scene into a flat, sorted list of draws and tests boxes against the view frustum.
 * CollectDraws walks the active objects, makes one item per non-empty sub-mesh and one per text,
 * splits them by blend mode, sorts each group and joins them. It also refreshes each text it
 * meets, so collecting can rebake glyph images. InView is independent of that list and works from
 * a box and a matrix alone.
 */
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
                // Three sub-meshes with two materials use materials 0, 1 and 1. The check above
                // for an empty list keeps size() - 1 from wrapping around.
                d.material = r->materials[std::min(s, r->materials.size() - 1)];
                d.blend = d.material ? d.material->blend : Blend::Alpha;
                d.world = world;
                if (d.blend == Blend::Alpha || d.blend == Blend::Additive)
                    blended.push_back(d);
                else
                    solid.push_back(d);
            }
        }
        // Refresh has to come first, because it builds the quad and glyph image read below; false
        // means there is nothing to draw.
        if (t && t->Refresh(scene.textBaker)) {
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
    // Squared distance from the eye to the centre of the mesh bounds in world space; leaving out
    // the square root does not change the order.
    auto dist = [&](const DrawItem& d) {
        Vec3 c = Vec3(d.world * Vec4(d.mesh->bounds.Centre(), 1));
        Vec3 v = c - eye;
        return glm::dot(v, v);
    };
    // Keys are worked out once; `nearFirst` orders solid ones near to far (what is hidden behind
    // them then fails the depth test before it is shaded), blended ones far to near.
    auto ordered = [&](const std::vector<DrawItem>& items, bool nearFirst) {
        std::vector<std::pair<float, std::size_t>> keys;
        for (std::size_t i = 0; i < items.size(); ++i) keys.push_back({dist(items[i]), i});
        std::sort(keys.begin(), keys.end(), [&](auto& a, auto& b) {
            // The queue outranks distance: a blended item in queue 1 at squared distance 100 goes
            // before one in queue 2 at 400, although the latter is farther.
            int qa = queue(items[a.second]), qb = queue(items[b.second]);
            if (qa != qb) return qa < qb;
            if (a.first != b.first) return nearFirst ? a.first < b.first : a.first > b.first;
            return a.second < b.second;  // equal distances keep the scene's order
        });
        return keys;
    };
    std::vector<DrawItem> out;
    out.reserve(solid.size() + blended.size());
    // All keys are computed before the loop starts and each index occurs once, so no distance is
    // read from a moved item.
    for (auto& k : ordered(solid, true)) out.push_back(std::move(solid[k.second]));
    for (auto& k : ordered(blended, false)) out.push_back(std::move(blended[k.second]));
    return out;
}

// Answers conservatively: a box near a frustum corner can be outside without all its corners being
// beyond the same plane, and it then still counts as visible.
bool InView(const Bounds& b, const Mat4& worldViewProj) {
    // The box's eight corners in clip space; it is out of view when all of them lie beyond one
    // plane of the frustum.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose max or min per axis: i = 5 takes max x, min y and max z.
        const Vec3 c(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z);
        const Vec4 p = worldViewProj * Vec4(c, 1);
        // Comparing with w instead of dividing by it keeps the tests meaningful for corners behind
        // the camera, where w is not positive.
        outside[0] += p.x < -p.w;
        outside[1] += p.x > p.w;
        outside[2] += p.y < -p.w;
        outside[3] += p.y > p.w;
        outside[4] += p.z < -p.w;
        outside[5] += p.z > p.w;
    }
    for (int n : outside)
        if (n == 8) return false;
    return true;
}

}  // namespace zolva
