// The props the game moves during play: the glasses, their liquids and shuffle, the effects, the
// shelf, the Fam's quad, the ghosts, the keys and the rabbit.
#include <algorithm>
#include <cmath>

#include "bar/Props.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "look/Look.hpp"

namespace zolva {

namespace {

// The quad the Fam's video is shown on: her frame is one metre square in x, y, seen from -z. Her
// clips keep her figure within columns 240 to 1040 of their 1280 (the fam kind refuses a frame that
// does not), so the quad spans only that middle and the key on either side is never shaded.
MeshPtr FrontQuad() {
    // The quad's x runs from -0.3125 to 0.3125 while u runs from 0.1875 to 0.8125, so u stays x +
    // 0.5 and her picture is cropped, not squeezed.
    constexpr float left = 240.0f / 1280, right = 1040.0f / 1280;
    return MakeMesh(
        {{left - 0.5f, -0.5f, 0}, {right - 0.5f, -0.5f, 0}, {right - 0.5f, 0.5f, 0}, {left - 0.5f, 0.5f, 0}},
        {{left, 0}, {right, 0}, {right, 1}, {left, 1}}, {0, 2, 1, 0, 3, 2});
}

}  // namespace

// Finds a key by its texture name's beginning and the shelf by its mesh name. Keys start hidden,
// and Keys later switches them through the map filled here.
void BarProps::OnMesh(Object& made, const Placed& e) {
    if (e.t.rfind("t_key_i_", 0) == 0) {
        keyProps[e.t] = &made;
        made.active = false;
    }
    if (e.m == names::mesh::sm_chainshelf01) rack = &made;
}

// Needs a built BarScene: without its data or root nothing is made, and fam and the glasses stay
// null, which is why the other methods test them before use.
void BarProps::Build() {
    const SceneData* data = scene.Data();
    Object* root = scene.Root();
    if (!data || !root) return;
    const SceneData& sc = *data;
    // The glasses, only with the fallback flipbook.
    for (std::size_t i = 0; i < 3 && sc.hasGlass && i < sc.glasses.size(); ++i) {
        Object& g = root->AddChild("glass" + std::to_string(i));
        g.SetWorldPosition(BarScene::V(sc.glasses[i].p));
        // The liquid is a child object of the glass, so it moves along when the shuffle moves the
        // glass.
        liquid[i] = scene.NewAnim(names::effect::start, g, 0.025f);
        glasses[i] = &g;
    }
    // A scene that could not be read also has no glass flipbook; testing Read() keeps this warning
    // for a scene that was read but lacks the entry.
    if (scene.Read() && !sc.hasGlass)
        LogWarning("content: scene.json glass: no fallback flipbook, no glasses are built");

    // The Fam's quad; Vazovav places it once there is a picture.
    fam = &root->AddChild("vazovav");
    // The Fam gets a material of her own instead of one from BarScene::Mat, because Vazovav keeps
    // changing its texture and a cached material is shared with whatever else asked for the same
    // key.
    famMaterial = std::make_shared<Material>(engine.content.Shader(names::shader::ChromaWorld));
    fam->Renderer().mesh = FrontQuad();
    fam->Renderer().materials = {famMaterial};
    fam->active = false;
}

void BarProps::Glasses(bool visible) {
    for (std::size_t i = 0; i < glasses.size(); ++i) {
        if (!glasses[i]) continue;
        glasses[i]->active = visible;
        if (!visible) continue;
        Anim& a = liquid[i];
        a.book = scene.Book(names::effect::start);
        a.time = 0;
        a.select = false;
        // The first frame is put up at once; otherwise the liquid would show its old frame until
        // the next StepLiquids.
        if (a.renderer && a.book && !a.book->frames.empty())
            scene.Show(*a.renderer, a.book->frames[0], Color(1));
    }
}

void BarProps::StepLiquids() {
    // Book returns pointers into the scene's data, so comparing pointers tells whether a liquid is
    // already in its idle loop. If the start and loop ids both fall back to the glass flipbook,
    // the pointers are equal and that book simply loops.
    const Placed* idle = scene.Book(names::effect::loop);
    for (std::size_t i = 0; i < glasses.size(); ++i) {
        if (!glasses[i] || !glasses[i]->active) continue;
        Anim& a = liquid[i];
        // Step has to run first, as it advances the time and draws. When the filling book ends,
        // the liquid goes over to idle from its first frame; a picked glass is left on the last
        // frame of its select book instead.
        if (!scene.Step(a, a.book == idle) && !a.select) {
            a.book = idle;
            a.time = 0;
        }
    }
    // Walks backwards so that erasing an ended burst does not shift the ones still to be stepped.
    // The object is destroyed before its entry, the list's pointer to it, goes.
    for (std::size_t i = bursts.size(); i-- > 0;) {
        if (scene.Step(bursts[i], false)) continue;
        if (bursts[i].root) bursts[i].root->Destroy();
        bursts.erase(bursts.begin() + std::ptrdiff_t(i));
    }
}

void BarProps::Select(int i, bool on) {
    if (i < 0 || i > 2 || !glasses[std::size_t(i)]) return;
    Anim& a = liquid[std::size_t(i)];
    // Without this return, repeated calls with the same state would set the time back to 0 and
    // hold the flipbook at its start.
    if (a.select == on) return;
    a.select = on;
    // Unpicking goes to the idle loop, not to the filling book, so the glass does not fill again.
    a.book = scene.Book(on ? names::effect::select : names::effect::loop);
    a.time = 0;
}

void BarProps::Effect(int glass, const std::string& id) {
    Object* root = scene.Root();
    const SceneData* data = scene.Data();
    if (!root) return;
    Object& o = root->AddChild("effect " + id);
    // The middle of the table; it also serves when the glass index has no entry in the scene.
    Vec3 at(0, 1.85f, -2);
    if (data && glass >= 0 && std::size_t(glass) < data->glasses.size())
        at = BarScene::V(data->glasses[std::size_t(glass)].p) + Vec3(0, 0.12f, 0.01f);
    o.SetWorldPosition(at);
    // Book answers an unknown id with the glass flipbook, so getting that very pointer back marks
    // a miss. The insert comes last and succeeds once per id, which limits the warning to one.
    if (data && scene.Book(id) == (data->hasGlass ? &data->glass : nullptr) &&
        reported.insert("effect " + id).second)
        LogWarning("content: scene.json effects: no flipbook \"" + id +
                   "\", the glass flipbook plays instead");
    Anim a = scene.NewAnim(id, o, glass >= 0 ? 0.05f : 0.12f);
    // NewAnim sets root to the child it made. Pointing it at the placed parent makes StepLiquids
    // destroy that parent when the burst ends, rather than leave it behind empty.
    a.root = &o;
    bursts.push_back(a);
}

void BarProps::Shuffle() {
    shuffle = ShuffleSeconds;
}

bool BarProps::NumbersShowing() const {
    // True while more than 1.85 - 0.9 - 0.3 = 0.65 seconds are left, so for the first 1.2 seconds,
    // through reading and gathering. With no shuffle running the timer is 0 and this is false.
    return shuffle > ShuffleSeconds - ReadTime - GatherTime;
}

bool BarProps::Shuffling() const {
    return shuffle > 0;
}

std::optional<Vec2> BarProps::GlassOnScreen(int i) const {
    if (i < 0 || i > 2 || !glasses[std::size_t(i)] || !glasses[std::size_t(i)]->ActiveInHierarchy())
        return {};
    const Camera* cam = scene.Cam();
    if (!cam || !cam->owner) return {};
    const Backend& screen = engine.GetBackend();
    const float w = float(screen.Width()), h = float(screen.Height());
    // Projects a point 0.08 above the glass's origin.
    const Vec4 clip = cam->Projection(w / h) * cam->View() *
                      Vec4(glasses[std::size_t(i)]->WorldPosition() + Vec3(0, 0.08f, 0), 1);
    // At or behind the camera's plane the division by w would fail or mirror the point to a false
    // place on the screen.
    if (clip.w <= 0) return {};
    const Vec2 ndc = Vec2(clip) / clip.w;
    // Maps -1..1 to pixels and flips y, which points up before and down after: at 1920 by 1080,
    // (0, 0.5) becomes (960, 270). A glass outside the view still gets a position, beyond the
    // screen's edges.
    return Vec2((ndc.x * 0.5f + 0.5f) * w, h - (ndc.y * 0.5f + 0.5f) * h);
}

void BarProps::StepShuffle() {
    const SceneData* data = scene.Data();
    if (shuffle <= 0 || !glasses[0] || !data) return;
    shuffle -= engine.DeltaTime();
    const float e = ShuffleSeconds - shuffle;
    auto s = [](float x) {
        x = std::clamp(x, 0.0f, 1.0f);
        return 3 * x * x - 2 * x * x * x;
    };
    // k is how far the glasses are from home (0) to piled (1). The clamp in s makes the phases: 0
    // up to 0.9 s, 0.5 at 1.05 s, 1 from 1.2 to 1.5 s, 0.5 again at 1.675 s and 0 at 1.85 s.
    const float k = e < ReadTime + GatherTime + PileTime
                        ? s((e - ReadTime) / GatherTime)
                        : 1 - s((e - ReadTime - GatherTime - PileTime) / SpreadTime);
    const std::size_t n = std::min<std::size_t>(3, data->glasses.size());
    // The glasses gather at the second one's home, so a scene with fewer than two has no place to
    // gather.
    if (n < 2) return;
    const Vec3 centre = BarScene::V(data->glasses[1].p);
    for (std::size_t i = 0; i < n; ++i) {
        if (!glasses[i]) continue;
        const Vec3 home = BarScene::V(data->glasses[i].p);
        const float side = float(i) - 1;
        // The small side offset keeps piled glasses from sitting in exactly the same place. On the
        // last step they are set to home itself, so no rounding remains.
        glasses[i]->SetWorldPosition(
            shuffle > 0 ? home + k * (centre + Vec3(side * 0.015f, 0, side * 0.004f) - home) : home);
    }
}

void BarProps::Ghosts(const std::vector<std::pair<std::string, std::string>>& list) {
    for (Object* g : ghosts) {
        // The scene's list of looping sprites holds plain pointers to the ghosts' child sprites,
        // so these entries must go before the objects are destroyed.
        scene.DropSprites(g);
        g->Destroy();
    }
    ghosts.clear();
    const SceneData* data = scene.Data();
    Object* root = scene.Root();
    if (!data || !root) return;
    for (const auto& [spot, soul] : list) {
        const std::optional<Vec3> p = scene.SpotPosition(spot);
        const Placed* art = nullptr;
        for (const Placed& e : data->ghosts)
            if (e.id == soul) {
                art = &e;
                break;
            }
        if (!art && reported.insert("ghost " + soul).second)
            LogWarning("content: scene.json ghosts: no picture for \"" + soul + "\", " +
                       (data->ghosts.empty() ? "the soul is not shown" : "the first picture stands in"));
        if (!art && !data->ghosts.empty()) art = &data->ghosts[0];
        if (!art || !p) continue;
        Object& o = root->AddChild("ghost " + soul);
        o.SetWorldPosition(*p + Vec3(0, 0.15f, 0));
        // The copy takes the frames and speed but no position, so MakeSprite leaves the sprite at
        // its parent's origin and the spot alone decides where the ghost stands.
        auto picture = std::make_shared<Placed>();
        picture->frames = art->frames;
        picture->fps = art->fps;
        float low = 0, high = 0;
        if (!picture->frames.empty()) {
            const auto& v = picture->frames[0].v;
            // v holds x, y pairs, so the odd indices are the heights; the first one seeds both
            // bounds.
            for (std::size_t k = 1; k < v.size(); k += 2) {
                low = k == 1 ? v[k] : std::min(low, v[k]);
                high = k == 1 ? v[k] : std::max(high, v[k]);
            }
        }
        Object& sprite = scene.MakeSprite(std::move(picture), o, Color(1));
        const float height = high - low;
        // Scales the picture to 0.55 high whatever units it was drawn in: heights from -1 to 1
        // give 0.275. A picture without height keeps scale 1.
        sprite.localScale = Vec3(height > 0 ? 0.55f / height : 1);
        ghosts.push_back(&o);
    }
}

std::pair<TexturePtr, Rect> BarProps::SoulArt(const std::string& id) const {
    const SceneData* data = scene.Data();
    if (!data || data->ghosts.empty()) return {};
    const Placed* art = &data->ghosts[0];
    for (const Placed& e : data->ghosts)
        if (e.id == id) {
            art = &e;
            break;
        }
    if (art->frames.empty()) return {};
    const Frame& f = art->frames[0];
    // This const method cannot fill the cache through Tex, so it looks there first and loads
    // directly on a miss. A cached null means the picture is known to be missing and is not asked
    // for again.
    const std::optional<TexturePtr> cached = scene.Loaded(f.t);
    TexturePtr texture = cached ? *cached : f.t.empty() ? nullptr : engine.content.Texture("tex/" + f.t);
    // The bounds start inside out so the first corner sets both: corners from (0.25, 0) to (0.5,
    // 1) give a rectangle at (0.25, 0), 0.25 wide and 1 high.
    Vec2 low(1), high(0);
    for (std::size_t k = 0; k + 1 < f.uv.size(); k += 2) {
        low = glm::min(low, Vec2(f.uv[k], f.uv[k + 1]));
        high = glm::max(high, Vec2(f.uv[k], f.uv[k + 1]));
    }
    return {texture, Rect{low.x, low.y, high.x - low.x, high.y - low.y}};
}

void BarProps::Keys(const std::vector<std::string>& owned) {
    for (auto& [texture, prop] : keyProps) {
        // The key comes from a word in the texture's name, silver tested before gold; a key
        // texture with neither word counts as the fragment.
        const char* key = texture.find("silver") != std::string::npos ? "KEY_SILVER"
                          : texture.find("gold") != std::string::npos ? "KEY_GOLD"
                                                                      : "KEY_VAZOVAV_FRAGMENT";
        prop->active = std::find(owned.begin(), owned.end(), key) != owned.end();
    }
}

Object& BarProps::Standee(const std::string& name, const TexturePtr& texture, Vec3 at, float height) {
    Object& o = scene.Root()->AddChild(name);
    o.SetWorldPosition(at);
    const float aspect =
        texture && texture->Height() > 0 ? float(texture->Width()) / float(texture->Height()) : 1;
    o.localScale = Vec3(aspect * height, height, 1);
    o.Renderer().mesh = look.Square();
    o.Renderer().materials = {scene.Mat(texture, Color(0.9f, 0.85f, 0.9f, 1), 0.4f)};
    return o;
}

void BarProps::Bunny(const std::optional<std::string>& spot) {
    if (bunny) bunny->Destroy();
    // Cleared before the early returns below, so TurnBunny does not reach a destroyed object when
    // no new rabbit is placed.
    bunny = nullptr;
    if (!spot || !scene.Root()) return;
    const std::optional<Vec3> at = scene.SpotPosition(*spot);
    if (!at) return;
    ContentProblem problem;  // reported here, with what it costs
    TexturePtr doll = engine.content.Texture(names::art::doll, &problem);
    if (!doll) {
        if (!dollMissing) LogWarning("content: ui/doll.png: missing, the toy rabbit is not shown");
        dollMissing = true;
        return;
    }
    bunny = &Standee("bunny", doll, *at, 0.36f);
}

void BarProps::Rack(bool down) {
    // Sounds only on the change from up to down, so calling this every frame with the same value
    // is silent. MoveRack does the moving.
    if (down && !rackDown && sound) sound(names::sound::rackdown);
    rackDown = down;
}

void BarProps::MoveRack() {
    if (!rack) return;
    const float target = rackDown ? RackDown : RackUp;
    const float step = 5 * engine.DeltaTime();
    Vec3 p = rack->WorldPosition();
    // Snaps to the target once it is within one step, else the shelf would jump back and forth
    // across it. At 5 units a second the 1.44 between up and down takes about 0.29 seconds.
    if (std::fabs(p.y - target) <= step)
        p.y = target;
    else
        p.y += p.y < target ? step : -step;
    rack->SetWorldPosition(p);
}

void BarProps::Vazovav(const TexturePtr& video, bool visible, float famX) {
    if (!fam) return;
    fam->active = visible && video;
    if (!video || video->Height() <= 0) return;
    famMaterial->SetMainTexture(video);
    fam->SetWorldPosition(Vec3(famX, 1.74f, famX == 0 ? -2.12f : -2.35f));
    // The quad is made to be seen from -z, so the half turn shows it towards +z.
    fam->SetWorldRotation(Euler(0, 180, 0));
    // Scaled by the whole frame's proportions, as the quad itself is already cropped: 1280 by 720
    // gives 3.38 by 1.9, of which the quad's 0.625 shows about 2.11.
    fam->localScale = Vec3(1.9f * float(video->Width()) / float(video->Height()), 1.9f, 1);
}

void BarProps::TurnGhosts() {
    const Camera* cam = scene.Cam();
    if (!cam || !cam->owner) return;
    const Vec3 f = cam->owner->Forward();
    // Only the heading is taken from the camera, so the pictures stay upright when it looks up or
    // down. Looking along +x gives 90 degrees, along +z 0.
    const float camYaw = glm::degrees(std::atan2(f.x, f.z));
    for (Object* g : ghosts) g->localRotation = Euler(0, camYaw, 0);
}

void BarProps::TurnBunny() {
    const Camera* cam = scene.Cam();
    if (!bunny || !cam || !cam->owner) return;
    const Vec3 f = cam->owner->Forward();
    bunny->SetWorldRotation(Euler(0, glm::degrees(std::atan2(f.x, f.z)), 0));
}

}  // namespace zolva
