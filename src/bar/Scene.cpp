// The room from the "scene" resource: meshes, sprites, glows and the solid boxes, with the caches
// every later step shares.
#include <algorithm>
#include <cmath>
#include <exception>

#include "bar/Scene.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/sys/Log.hpp"

namespace zolva {

namespace {

bool Has(std::string_view name, std::string_view word) {
    return name.find(word) != std::string_view::npos;
}

// The object's address is its collider tag, so a tag stands for that object only as long as it
// lives.
std::uint64_t TagOf(const Object& o) {
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(&o));
}

// Scale needs all three numbers; without them the entry keeps unit scale rather than vanishing.
Vec3 ScaleOf(const std::vector<float>& s) {
    return s.size() >= 3 ? Vec3(s[0], s[1], s[2]) : Vec3(1);
}

}  // namespace

// A list that is too short gives the origin instead of reading past its end.
Vec3 BarScene::V(std::span<const float> a) {
    if (a.size() < 3) return Vec3(0);
    return Vec3(a[0], a[1], a[2]);
}

// The scene stores x, y, z, w while Quat's constructor takes w first. A short list means no
// rotation.
Quat BarScene::Q(std::span<const float> a) {
    if (a.size() < 4) return Identity();
    return Quat(a[3], a[0], a[1], a[2]);
}

// Failures are cached as null too, so a missing picture is asked for once. An empty name gives
// null without a load.
TexturePtr BarScene::Tex(const std::string& name) {
    auto it = textures.find(name);
    if (it != textures.end()) return it->second;
    TexturePtr t = name.empty() ? nullptr : engine.content.Texture("tex/" + name);
    textures.emplace(name, t);
    return t;
}

// Equal texture, tint and cutoff give the same material object, so changing a returned material
// changes everything drawn with it.
MaterialPtr BarScene::Mat(const TexturePtr& texture, Color tint, float cutoff) {
    MatKey key{texture.get(), {tint.r, tint.g, tint.b, tint.a}, cutoff};
    auto it = materials.find(key);
    if (it != materials.end()) return it->second;
    // A picture the cutoff would never cut draws with the opaque shader: a shader that can discard
    // makes the rasteriser shade every fragment before its depth test.
    bool cuts = false;
    if (texture && cutoff > 0) {
        // As the shader tests it: texture alpha times the tint's against the cutoff. Filtering only
        // mixes texels, so nothing drawn is more transparent than the least of them.
        cuts = float(texture->LeastAlpha()) / 255 * tint.a < cutoff;
    }
    // Without the opaque shader everything falls back to the unlit one.
    auto m = std::make_shared<Material>(cuts || !opaque ? unlit : opaque);
    if (texture) m->SetMainTexture(texture);
    m->SetColor("_Tint", tint);
    m->SetFloat("_Cutoff", cutoff);
    materials.emplace(key, m);
    return m;
}

namespace {

// Orders each sub-mesh's pieces near to far from the seated eye, so in the view a player has most,
// the near surfaces draw first and hide the rest from the shading. A piece is a run of triangles
// each sharing a corner with the one before, kept in its order: the driver shades a shared corner
// once only while it comes round again soon.
void NearFirst(Mesh& mesh, const Mat4& world) {
    // Works in three passes for each sub-mesh: split the list into pieces, measure each piece's
    // distance in the world, then write the pieces back sorted. Triangles are reordered as whole
    // units, so their winding and the surface stay the same.
    struct Piece {
        float distance;
        std::size_t from, to;  // indices into the sub-mesh's list
        Vec3 sum{0};           // of its corners
        bool operator<(const Piece& o) const {
            // Equal distances fall back to the original order, since std::sort does not keep it by
            // itself.
            return distance != o.distance ? distance < o.distance : from < o.from;
        }
    };
    std::vector<Piece> pieces;
    std::vector<std::uint32_t> sorted;
    // An index beyond the positions counts as the origin here, so a bad index affects the sorting
    // and is not read out of bounds.
    auto corner = [&](std::uint32_t i) { return i < mesh.positions.size() ? mesh.positions[i] : Vec3(0); };
    for (auto& tris : mesh.subMeshes) {
        pieces.clear();
        // Indices left over after the last full triangle are not sorted; they are put back at the
        // end, so the list keeps its length.
        const std::size_t whole = tris.size() / 3 * 3;
        for (std::size_t t = 0; t < whole; t += 3) {
            // Looks just at the triangle before: (0,1,2), (2,1,3), (7,8,9) become two pieces,
            // indices 0 to 6 and 6 to 9. The first triangle is not joined, so there is a piece
            // before back() is used below.
            const bool joined =
                t > 0 && std::any_of(tris.begin() + std::ptrdiff_t(t), tris.begin() + std::ptrdiff_t(t + 3),
                                     [&](std::uint32_t i) {
                                         return i == tris[t - 3] || i == tris[t - 2] || i == tris[t - 1];
                                     });
            if (!joined) pieces.push_back({0, t, t});
            pieces.back().to = t + 3;
            pieces.back().sum += corner(tris[t]) + corner(tris[t + 1]) + corner(tris[t + 2]);
        }
        for (Piece& p : pieces) {
            // to - from counts corners, so this is the mean corner, moved into the world because
            // the eye is given there. The squared distance sorts the same as the distance and
            // needs no root.
            const Vec3 v = Vec3(world * Vec4(p.sum / float(p.to - p.from), 1)) - BarScene::SeatEye;
            p.distance = glm::dot(v, v);
        }
        std::sort(pieces.begin(), pieces.end());
        sorted.clear();
        for (const Piece& p : pieces)
            sorted.insert(sorted.end(), tris.begin() + std::ptrdiff_t(p.from),
                          tris.begin() + std::ptrdiff_t(p.to));
        sorted.insert(sorted.end(), tris.begin() + std::ptrdiff_t(whole), tris.end());
        tris.swap(sorted);
    }
    // The index lists were changed in place, so the mesh has to be told.
    mesh.Changed();
}

}  // namespace

// Picks a tint by words in the mesh's name: bright for things that glow or should catch the eye,
// dim for the rest. Build also calls it with "lamp" and "wall" to get these two tints for sprites.
Color BarScene::Mood(std::string_view name) {
    for (std::string_view bright :
         {"bottle", "candle", "lamp", "lantern", "window", "fire", "picture", "chandelier"})
        if (Has(name, bright)) return {0.92f, 0.82f, 0.92f, 1};
    return {0.5f, 0.38f, 0.46f, 1};
}

// The colour for parts with no texture at all, used in place of the Mood tint. The first matching
// word wins.
Color BarScene::Plain(std::string_view name) {
    if (Has(name, "relief")) return {0.14f, 0.07f, 0.08f, 1};
    if (Has(name, "liquid")) return {0.85f, 0.18f, 0.45f, 1};
    if (Has(name, "dice")) return {0.7f, 0.66f, 0.6f, 1};
    return {0.07f, 0.045f, 0.065f, 1};
}

MeshPtr BarScene::FlatSquare() {
    // Lies flat in x and z, its corners ordered so that it is seen from above.
    return MakeMesh({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}},
                    {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 2, 1, 0, 3, 2});
}

Object& BarScene::MakeSprite(std::shared_ptr<const Placed> s, Object& parent, Color tint) {
    Object& o = parent.AddChild("sprite");
    // An entry without a full position keeps the parent's pose, and its rotation and scale are
    // then ignored as well; BarProps::Ghosts relies on this.
    if (s->p.size() == 3) {
        o.localPosition = V(s->p);
        o.localRotation = Q(s->q);
        o.localScale = ScaleOf(s->s);
    }
    MeshRenderer& r = o.Renderer();
    if (!s->frames.empty()) Show(r, s->frames[0], tint);
    // Just sprites with more than one frame need StepSprites. The list shares ownership of the
    // entry, so its frames live as long as the sprite is listed; the object is a plain pointer, so
    // DropSprites must run before it is destroyed.
    if (s->frames.size() > 1) animated.push_back({&o, std::move(s), tint.r});
    return o;
}

void BarScene::Show(MeshRenderer& renderer, const Frame& frame, Color tint) {
    // The mesh is cached under the frame's address, not its content, so showing a frame again,
    // with whatever tint, reuses it.
    MeshPtr& mesh = quads[&frame];
    if (!mesh) {
        const std::size_t n = frame.v.size() / 2;
        std::vector<Vec3> positions(n);
        std::vector<Vec2> uvs(n, Vec2(0));
        for (std::size_t k = 0; k < n; ++k) {
            positions[k] = Vec3(frame.v[2 * k], frame.v[2 * k + 1], 0);
            if (2 * k + 1 < frame.uv.size()) uvs[k] = Vec2(frame.uv[2 * k], frame.uv[2 * k + 1]);
        }
        // The corners are a plain triangle list, three in a row for each triangle. Leftover
        // corners are dropped: 8 corners give 6 indices.
        std::vector<std::uint32_t> triangles(3 * (n / 3));
        for (std::size_t i = 0; i < triangles.size(); ++i) triangles[i] = std::uint32_t(i);
        mesh = MakeMesh(std::move(positions), std::move(uvs), std::move(triangles));
    }
    renderer.mesh = mesh;
    // A frame whose picture is missing draws nothing rather than a flat white shape.
    TexturePtr texture = Tex(frame.t);
    renderer.enabled = texture != nullptr;
    renderer.materials = {Mat(texture, tint, 0.4f)};
}

// An unknown id falls back to the glass flipbook, and null comes back if there is none, so callers
// must test the result. The pointer leads into the scene's data and holds until Build replaces it.
const Placed* BarScene::Book(const std::string& id) const {
    if (!data) return nullptr;
    for (const Placed& e : data->effects)
        if (e.id == id) return &e;
    return data->hasGlass ? &data->glass : nullptr;
}

// The flipbook plays on a new child of the parent, and its size scales that child alone. With no
// book or frames the child exists but has no mesh yet.
Anim BarScene::NewAnim(const std::string& id, Object& parent, float size) {
    Anim a;
    a.book = Book(id);
    Object& o = parent.AddChild(id);
    o.localScale = Vec3(size);
    a.root = &o;
    a.renderer = &o.Renderer();
    if (a.book && !a.book->frames.empty()) Show(*a.renderer, a.book->frames[0], Color(1));
    return a;
}

// Returns false when there is nothing more to play. It draws nothing then, so the last frame stays
// up and the caller decides what follows.
bool BarScene::Step(Anim& a, bool loop) {
    a.time += engine.DeltaTime();
    if (!a.book || a.book->frames.empty() || !a.renderer) return false;
    const int n = int(a.book->frames.size());
    // At 12 frames a second a 6-frame book shows frame 5 at 0.45 s; at 0.5 s f is 6, so a loop
    // shows frame 0 again and a one-shot ends. The floor of 1 keeps a speed of 0 from holding the
    // first frame for good.
    const int f = int(a.time * std::max(a.book->fps, 1.0f));
    if (f < n || loop) {
        const int shown = loop ? f % n : std::min(f, n - 1);
        Show(*a.renderer, a.book->frames[std::size_t(shown)], Color(1));
        return true;
    }
    return false;
}

// The order matters: the data and shaders come first because Mat and Tex serve all later steps,
// and the root and collision world must exist before BuildSolids. The hook is called once for each
// mesh that was placed.
void BarScene::Build(const MeshHook& placed) {
    Scene& scene = engine.scene;
    if (!root) root = &scene.Create("Bar");
    world = std::make_unique<CollisionWorld>();

    // 1. The scene and the shader. A broken or missing scene leaves an empty room.
    std::optional<SceneData> loaded = engine.content.Optional<SceneData>(
        names::resource::scene, ReadScene, "the bar is empty", Content::Absent::Allowed);
    read = loaded.has_value();
    // The data is never null after this, just empty when the read failed, so the steps below need
    // no test; read keeps the difference. It is shared so that sprites can hold on to it.
    data = std::make_shared<const SceneData>(loaded ? std::move(*loaded) : SceneData{});
    unlit = engine.content.Shader(names::shader::Unlit);
    opaque = engine.content.Shader(names::shader::Opaque);
    const SceneData& sc = *data;
    // The room's pictures decode on workers while the meshes load; Tex takes each as it is done.
    std::vector<std::string> pictures;
    auto pictured = [&](const Placed& e) {
        if (!e.t.empty()) pictures.push_back("tex/" + e.t);
        for (const Frame& f : e.frames)
            if (!f.t.empty()) pictures.push_back("tex/" + f.t);
    };
    for (const auto* list :
         {&sc.meshes, &sc.sprites, &sc.glasses, &sc.warps, &sc.spots, &sc.ghosts, &sc.glows, &sc.effects})
        for (const Placed& e : *list) pictured(e);
    pictured(sc.glass);
    engine.content.Prefetch(pictures);
    auto warn = [](const std::string& where, const std::string& what) {
        LogWarning("content: scene.json " + where + ": " + what);
    };
    // Calling Tex for each frame also fills the cache, so effects and ghosts that appear later
    // find their textures loaded, and a missing picture is reported at the start, not during play.
    auto checkFrames = [&](const Placed& e, const std::string& where) {
        if (e.frames.empty()) warn(where + ".frames", "no frames, nothing is drawn");
        for (std::size_t k = 0; k < e.frames.size(); ++k)
            if (!Tex(e.frames[k].t))
                warn(where + ".frames[" + std::to_string(k) + "].t",
                     "no texture tex/" + e.frames[k].t + ", the frame draws nothing");
    };

    // 2. The camera.
    cam = scene.MainCamera();
    if (!cam) {
        Object& camObj = scene.Create("Main Camera");
        camObj.tag = "MainCamera";
        cam = &camObj.AddCamera();
    }
    cam->clearColor = Color(0.03f, 0.01f, 0.03f, 1);
    cam->nearPlane = 0.03f;

    // 3. The meshes.
    for (std::size_t i = 0; i < sc.meshes.size(); ++i) {
        const Placed& e = sc.meshes[i];
        const std::string where = "meshes[" + std::to_string(i) + "]";
        // These are skipped before the model is loaded: no object, hook, collider or warning.
        if (e.m == "sm_godrays" || e.m == names::mesh::sphere || e.m == "cube") continue;
        ContentProblem mp;
        // The problem's kind separates a broken file from an absent one for the warning; either
        // way the mesh is left out and the room goes on.
        ModelPtr model = e.m.empty() ? nullptr : engine.content.Model("mesh/" + e.m, &mp);
        if (!model) {
            warn(where + ".m", e.m.empty()                               ? "no mesh named"
                               : mp.kind == ContentProblem::Kind::Broken ? mp.file + " is broken: " + mp.why
                                                                         : "no mesh mesh/" + e.m);
            continue;
        }
        Object& o = root->AddChild(e.m);
        // The pose must be set first: the room test, the sorting and the colliders below all read
        // world positions.
        o.SetWorldPosition(V(e.p));
        o.SetWorldRotation(Q(e.q));
        o.localScale = ScaleOf(e.s);
        scene.Instantiate(*model, o);

        Color tint = Mood(e.m);
        // Moves the tint 30 percent towards a warm white: the dim (0.5, 0.38, 0.46) becomes about
        // (0.65, 0.52, 0.59).
        if (InHerRoom(o.WorldPosition())) tint += (Color(1, 0.86f, 0.9f, 1) - tint) * 0.3f;

        // The hook runs before the materials are replaced and the colliders added, so it sees the
        // model as it was loaded.
        if (placed) placed(o, e);

        TexturePtr own;
        if (!e.t.empty()) {
            own = Tex(e.t);
            if (!own) warn(where + ".t", "no texture tex/" + e.t + ", the mesh keeps its own");
        }
        o.Visit([&](Object& part) {
            MeshRenderer* r = part.FindRenderer();
            if (!r) return;
            // A part without materials still gets one slot, so it is drawn with a material from
            // the cache.
            const std::size_t slots = std::max<std::size_t>(r->materials.size(), 1);
            std::vector<MaterialPtr> replaced(slots);
            for (std::size_t k = 0; k < slots; ++k) {
                TexturePtr texture = own;
                const MaterialPtr slot = k < r->materials.size() ? r->materials[k] : nullptr;
                // The entry's own texture wins for all slots; otherwise the slot keeps its model's
                // picture, looked up as the base colour texture first.
                if (!texture && slot)
                    texture = slot->HasProperty("baseColorTexture") ? slot->TextureOf("baseColorTexture")
                                                                    : slot->MainTexture();
                // Without a picture the slot becomes white times the plain colour. Its cutoff of 0
                // can cut nothing, so it takes the opaque shader.
                replaced[k] = texture ? Mat(texture, tint, 0.35f) : Mat(WhiteTexture(), Plain(e.m), 0);
            }
            r->materials = std::move(replaced);
            if (r->mesh) NearFirst(*r->mesh, part.WorldMatrix());
            // The board's parts are drawn and sorted but get no collider.
            if (!r->mesh || e.g == "board") return;
            auto bounds = part.WorldBounds();
            if (!bounds) return;
            // Small or low things do not block the way: a bottle 0.5 high and 0.2 wide gets no
            // collider, nor does a rug, but a part 1 high and 0.6 wide does.
            const Vec3 size = bounds->Size();
            // A little over the limits, so a mesh authored exactly 0.3 high stays walk-through
            // whatever its placement's rounding.
            if (size.y > 0.3f + 1e-4f && std::max(size.x, size.z) > 0.25f + 1e-4f)
                AddMeshCollider(*world, *r->mesh, part.WorldMatrix(), TagOf(part));
        });
    }

    // 4. Glows share one square: they differ only in pose.
    if (!sc.glows.empty()) {
        MeshPtr square = FlatSquare();
        // The tint goes above 1, so white comes out brighter than white.
        MaterialPtr glow = Mat(WhiteTexture(), Color(1.3f, 0.92f, 1.2f, 1), 0);
        for (const Placed& e : sc.glows) {
            Object& o = root->AddChild("glow");
            o.SetWorldPosition(V(e.p));
            o.SetWorldRotation(Q(e.q));
            o.localScale = ScaleOf(e.s);
            o.Renderer().mesh = square;
            o.Renderer().materials = {glow};
        }
    }

    // 5. The sprites: interactive ones bright, the rest dim.
    for (std::size_t i = 0; i < sc.sprites.size(); ++i) {
        const Placed& e = sc.sprites[i];
        checkFrames(e, "sprites[" + std::to_string(i) + "]");
        // This shared pointer points at the entry but owns the whole scene data, so the sprite
        // keeps its frames alive without a copy.
        MakeSprite(std::shared_ptr<const Placed>(data, &e), *root,
                   e.g == "interact" ? Mood("lamp") : Mood("wall"));
    }
    // Effects and ghosts get no objects here, as they appear during play; this just checks and
    // loads their pictures.
    for (std::size_t i = 0; i < sc.effects.size(); ++i)
        checkFrames(sc.effects[i], "effects[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < sc.ghosts.size(); ++i)
        checkFrames(sc.ghosts[i], "ghosts[" + std::to_string(i) + "]");
    if (sc.hasGlass) checkFrames(sc.glass, "glass");
}

// Adds solid boxes with no mesh to draw; the objects give them a name and a tag. Needs the root
// and world from Build. The object's position is relative to the root while the box's is in the
// world, so the two agree as long as the root stays at the origin.
void BarScene::BuildSolids() {
    auto solid = [&](const std::string& name, Vec3 centre, Vec3 size) {
        Object& o = root->AddChild(name);
        o.localPosition = centre;
        world->AddBox(centre, size, Identity(), TagOf(o));
    };
    // The centre is half the thickness below the surface, so the top lies at y = 0.
    solid("floor", {0, -0.1f, 0}, {40, 0.2f, 40});
    // The top is at -5.58, exactly where the walls begin (-4.38 - 1.2). The floor spans x 12.3 to
    // 15.1 and z -7.4 to -4.6, meeting the walls' inner faces without a gap.
    solid("restroom floor", {13.7f, -5.68f, -6}, {2.8f, 0.2f, 2.8f});
    solid("restroom wall", {12.25f, -4.38f, -6}, {0.1f, 2.4f, 3});
    solid("restroom wall", {15.15f, -4.38f, -6}, {0.1f, 2.4f, 3});
    solid("restroom wall", {13.7f, -4.38f, -7.45f}, {3, 2.4f, 0.1f});
    solid("restroom wall", {13.7f, -4.38f, -4.55f}, {3, 2.4f, 0.1f});
}

void BarScene::StepSprites() {
    // Frames come from the engine's clock, not from a time per sprite, so sprites with equal speed
    // and frame count stay in step.
    const float now = float(engine.Time());
    for (const LoopingSprite& s : animated) {
        const auto& frames = s.book->frames;
        if (!s.sprite || frames.empty()) continue;
        const int f = int(now * std::max(s.book->fps, 1.0f)) % int(frames.size());
        Show(s.sprite->Renderer(), frames[std::size_t(f)],
             Color(s.brightness, s.brightness, s.brightness, 1));
    }
}

// Matches direct children of the parent only. It reads each sprite's parent, so it must run while
// the sprites still exist.
void BarScene::DropSprites(const Object* parent) {
    std::erase_if(animated,
                  [parent](const LoopingSprite& s) { return s.sprite && s.sprite->Parent() == parent; });
}

// Tells two cases apart: no value means the name was not asked for yet, a null texture inside
// means it was asked for and is missing.
std::optional<TexturePtr> BarScene::Loaded(const std::string& name) const {
    auto it = textures.find(name);
    if (it == textures.end()) return std::nullopt;
    return it->second;
}

// The borders themselves are outside, and there is no upper limit on height.
bool BarScene::InHerRoom(Vec3 p) {
    return p.z > -8 && p.z < -2.6f && p.x > 2.4f && p.x < 10 && p.y > -1;
}

// The first spot with the id wins. An entry with an incomplete position still counts as found and
// gives the origin.
std::optional<Vec3> BarScene::SpotPosition(const std::string& id) const {
    if (!data) return std::nullopt;
    for (const Placed& e : data->spots)
        if (e.id == id) return V(e.p);
    return std::nullopt;
}

}  // namespace zolva
