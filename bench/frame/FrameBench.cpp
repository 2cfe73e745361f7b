// Frame-time figures for a scene of the bar's size: CPU time per frame of scene update and draw
// submission (headless backend), and frames per second of the real backend at 1280×720 and
// 1920×1080.
//
//   zolva-bench-frame [--frames N] [--headless-only] [--no-depth-normals] [--no-post]
// Run the real backend without a screen with SDL_VIDEODRIVER=offscreen.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/backend/Backend.hpp"
#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"

namespace {

using namespace zolva;

// About what the bar holds: 300 textured mesh instances, 150 cut-out sprites, 40 additive glows,
// 8 texts, two post passes and 120 GUI quads.
struct BarSized : FrameHost {
    // Raw pointers to objects made in the engine's scene. AfterTick writes through them each tick,
    // so those objects have to stay in place for as long as this host is run.
    std::vector<Object*> moving;
    std::vector<Object*> glows;
    TexturePtr plate;
    Engine* engine = nullptr;
    bool depthNormals = true, post = true;
    // Static because Measure makes a new BarSized for each backend; the missing-font notice then
    // prints once per process.
    static inline bool warned = false;
    Content content{ContentDir()};

    // Set depthNormals and post before calling this, as they are read only here. It must run
    // before the first tick or repaint, because AfterTick reads engine and DrawGui draws with
    // plate.
    void Build(Engine& e) {
        engine = &e;
        Scene& scene = e.scene;
        Object& camObj = scene.Create("Main Camera");
        camObj.tag = "MainCamera";
        camObj.localPosition = {0, 1.75f, -0.12f};
        Camera& cam = camObj.AddCamera();
        cam.fov = 58.7f;
        cam.nearPlane = 0.03f;
        cam.farPlane = 40;
        cam.depthNormals = depthNormals;
        auto tint = std::make_shared<Material>(content.Shader("EngineCheckTint"));
        tint->SetColor("_Tint", Color(1.05f, 0.98f, 1.06f, 1));
        if (post) cam.post = {{tint, 0, true}, {nullptr, 0, true}};

        ModelPtr crate = content.Model("mesh/engine_check_crate");
        ShaderPtr unlit = content.Shader("Unlit");
        ShaderPtr glow = content.Shader("Glow");
        auto wood = std::make_shared<Material>(unlit);
        // A crate that loads must have at least one node with one material, since both are indexed
        // without a check.
        if (crate) wood->SetMainTexture(crate->nodes[0].materials[0]->MainTexture());
        wood->SetColor("_Tint", Color(0.5f, 0.38f, 0.46f, 1));
        wood->SetFloat("_Cutoff", 0.35f);
        // Twenty columns, three levels and five depth rows. For i = 299 the column is 19, the
        // level 14 % 3 = 2 and the row 4, which gives x 9, y 2, z 8. Without the crate model
        // nothing is created and moving stays empty.
        for (int i = 0; i < 300 && crate; ++i) {
            Object& holder = scene.Create("mesh");
            holder.localPosition = {float(i % 20) - 10, float(i / 20 % 3), 2 + float(i / 60) * 1.5f};
            Object& inst = scene.Instantiate(*crate, holder);
            // Two entries, one for each sub-mesh of the crate; this is where the 600 draws for 300
            // instances in the printed heading come from.
            inst.Renderer().materials = {wood, wood};
            moving.push_back(&holder);
        }
        // Unit square centred on the origin, so localScale is its full width and rotation turns it
        // about its middle. Both triangles run clockwise when x points right and y up.
        auto quad = MakeMesh({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}},
                             {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 2, 1, 0, 3, 2});
        auto spot = std::make_shared<Texture>(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // 31.5 is the middle of pixels 0 to 63. A corner lies about 44.5 pixels away, so d
                // is 1.39 and the clamp below is needed: squaring the negative 1 - d would make
                // the corners visible again. The four middle pixels get alpha 243.
                float d = std::hypot(x - 31.5f, y - 31.5f) / 32;
                float e = std::max(0.f, 1 - d);
                spot->SetPixel(x, y, 255, 255, 255, std::uint8_t(e * e * 255));
            }
        auto sprite = std::make_shared<Material>(unlit);
        sprite->SetMainTexture(spot);
        sprite->SetFloat("_Cutoff", 0.4f);
        sprite->SetColor("_Tint", Color(0.92f, 0.82f, 0.92f, 1));
        for (int i = 0; i < 150; ++i) {
            Object& s = scene.Create("sprite");
            s.localPosition = {float(i % 15) - 7, 0.5f + float(i / 15) * 0.3f, 6};
            s.Renderer().mesh = quad;
            s.Renderer().materials = {sprite};
        }
        for (int i = 0; i < 40; ++i) {
            Object& g = scene.Create("glow");
            g.localPosition = {float(i % 10) - 5, 1 + float(i / 10) * 0.4f, 3};
            g.localScale = Vec3(0.55f);
            // Each glow has its own material, unlike the sprites, which all share one, so the
            // scene holds 40 distinct glow materials.
            auto m = std::make_shared<Material>(glow);
            m->SetMainTexture(spot);
            m->SetColor("_Color", Color(0.2f, 0.65f, 1, 0.8f));
            g.Renderer().mesh = quad;
            g.Renderer().materials = {m};
            glows.push_back(&g);
        }
        if (FontPtr font = content.Font("font/Oswald-Medium")) {
            for (int i = 0; i < 8; ++i) {
                Object& t = scene.Create("writing");
                t.localPosition = {float(i % 2) * 0.16f - 0.08f, 1.5f + float(i / 2) * 0.08f, 1};
                t.Text().font = font;
                t.Text().text = std::to_string(i * 7);
                t.Text().fontSize = 120;
                t.Text().characterSize = 0.05f / 8.4f;
            }
        } else if (!warned) {
            warned = true;
            std::printf("(no font/Oswald-Medium in the content: the texts are left out)\n");
        }
        plate = WhiteTexture();
    }

    void AfterTick() override {
        // The per-frame work the bar does: billboards turned to the camera, a few props moved.
        float now = float(engine->Time());
        // The angle swings between -1 and 1 radian, and all glows share the one rotation.
        Quat face = glm::angleAxis(std::sin(now), Vec3(0, 1, 0));
        for (Object* g : glows) {
            g->localRotation = face;
            // Pulses between 0.50 and 0.60 around the size set in Build.
            float s = 0.55f + 0.05f * std::sin(3 * now);
            g->localScale = {s, s, 1};
        }
        // Every tenth holder turns, 30 of the 300; the rest keep their transforms from Build.
        for (std::size_t i = 0; i < moving.size(); i += 10)
            moving[i]->localRotation = glm::angleAxis(now, Vec3(0, 1, 0));
    }

    void DrawGui(Gui& g) override {
        // Passes for other events leave here, so the quads are submitted only when the GUI is
        // painted.
        if (!g.Repaint()) return;
        for (int i = 0; i < 120; ++i) {
            const Rect r{float(i % 12) * 130, float(i / 12) * 85, 120, 40};
            const Color c(0.06f, 0.03f, 0.06f, 0.5f);
            // Picks 0, 7, 14 up to 119, so 18 of the 120 quads open and close a group of their
            // own. The group starts at 0, 0, the same origin as the plain quads.
            if (i % 7 == 0) {
                g.BeginGroup({0, 0, 800, 450});
                g.DrawTexture(r, plate, ScaleMode::StretchToFill, c);
                g.EndGroup();
            } else {
                g.DrawTexture(r, plate, ScaleMode::StretchToFill, c);
            }
        }
    }
};

// A steady clock never jumps back when the system time is changed. Its starting point is
// arbitrary, so only differences between two calls mean anything.
double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Options {
    bool depthNormals = true, post = true;
};

// Takes over the backend and builds a fresh engine and scene around it, so no scene state carries
// over from one measurement to the next.
void Measure(std::unique_ptr<Backend> backend, int w, int h, int frames, const char* label, Options o) {
    Engine engine(std::move(backend));
    WindowConfig config;
    config.width = w;
    config.height = h;
    // A backend that cannot open costs only its own row; main still goes on to the next
    // measurement.
    if (!engine.Open(config)) {
        std::printf("%-28s cannot open the backend\n", label);
        return;
    }
    engine.paced = false;
    engine.fixedStep = true;
    BarSized host;
    host.depthNormals = o.depthNormals;
    host.post = o.post;
    host.Build(engine);
    engine.Run(host, 10);  // uploads and first-use costs
    double t0 = Seconds();
    // Counts processor time of the whole process, so with several busy threads the CPU figure can
    // exceed the wall figure.
    std::clock_t c0 = std::clock();
    engine.Run(host, frames);
    double wall = Seconds() - t0;
    double cpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
    // For example, 300 frames in 1.5 s of wall time print as 5.000 ms/frame and 200.0 fps.
    std::printf("%-28s %5d frames  %8.3f ms/frame wall  %8.3f ms/frame process CPU  %8.1f fps\n", label,
                frames, wall * 1000 / frames, cpu * 1000 / frames, frames / wall);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    bool headlessOnly = false;
    Options o;
    for (int i = 1; i < argc; ++i) {
        // The value is consumed together with the flag. A trailing --frames without a value is
        // ignored and the default of 300 stays.
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        if (!std::strcmp(argv[i], "--headless-only")) headlessOnly = true;
        if (!std::strcmp(argv[i], "--no-depth-normals")) o.depthNormals = false;
        if (!std::strcmp(argv[i], "--no-post")) o.post = false;
    }
    SetLogEcho(false);
    std::printf(
        "scene: 300 mesh instances (600 sub-mesh draws), 150 cut-out sprites, 40 additive glows, 8 texts,\n"
        "       120 GUI quads, depth-and-normals %s, post passes %s\n",
        o.depthNormals ? "on" : "off", o.post ? "on (2)" : "off");
    // Headless: the CPU side only (scene update, draw ordering and submission records).
    Measure(MakeHeadlessBackend(1280, 720), 1280, 720, frames * 10, "headless (update + submit)", o);
    if (headlessOnly) return 0;
    Measure(MakeSdlGlBackend(), 1280, 720, frames, "sdl-gl 1280x720", o);
    Measure(MakeSdlGlBackend(), 1920, 1080, frames, "sdl-gl 1920x1080", o);
    return 0;
}
