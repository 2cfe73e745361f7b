// zolva-engine-check OUTDIR [--headless] [--size WxH] [--page NAME] [--content DIR]
// Renders every registered page, writes OUTDIR/<page>.png and checks chosen pixels. Exit status 0
// when every check held.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "Check.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"

namespace zolva::check {

// The vector is built on the first call. Pages register from static initialisers in other source
// files, whose order across files is unspecified, so a plain global might not exist yet when the
// first Register runs.
std::vector<Page>& Pages() {
    static std::vector<Page> pages;
    return pages;
}

// Four bytes per pixel without row padding: in an image 1280 wide, pixel (2, 1) starts at byte
// (1280 + 2) * 4 = 5128.
Color Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color(0);
    const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.f;
}

// Projects through the main camera current at the call, then turns y over because clip space
// points up and image rows run down. At 1280 × 720, ndc (0, 0) gives (640, 360) and ndc (-1, 1)
// gives (0, 0). Without a camera the result is (-1, -1), which Image::At reads as black. The point
// must lie in front of the camera.
Vec2 Context::ToScreen(Vec3 p) const {
    Camera* cam = engine.scene.MainCamera();
    if (!cam) return Vec2(-1);
    float w = float(engine.GetBackend().Width()), h = float(engine.GetBackend().Height());
    Vec4 clip = cam->Projection(w / h) * cam->View() * Vec4(p, 1);
    Vec2 ndc = Vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * w, (0.5f - ndc.y * 0.5f) * h};
}

// The position is truncated to a whole pixel, and alpha is printed nowhere and not compared.
void Context::ExpectColor(const Image& img, Vec2 at, Color want, float tolerance, const std::string& what) {
    Color got = img.At(int(at.x), int(at.y));
    bool ok = std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
              std::abs(got.b - want.b) <= tolerance;
    // A long description is cut to fit the 255 characters, and the cut text is also what goes into
    // failures.
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s at (%d, %d): got (%.3f, %.3f, %.3f), want (%.3f, %.3f, %.3f) +- %.2f", what.c_str(),
                  int(at.x), int(at.y), got.r, got.g, got.b, want.r, want.g, want.b, tolerance);
    std::printf("  %s %s\n", ok ? "ok  " : "FAIL", line);
    if (!ok) failures.push_back(line);
}

void Context::Expect(bool ok, const std::string& what) {
    std::printf("  %s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) failures.push_back(what);
}

// Forward may have any length but zero, and must not run parallel to the y axis, which serves as
// up. Pages rely on the camera becoming the main one here, since ToScreen asks the scene for it.
Camera& MakeCamera(Scene& scene, Vec3 at, Vec3 forward, float fov) {
    Object& o = scene.Create("Main Camera");
    o.tag = "MainCamera";
    o.localPosition = at;
    o.localRotation = glm::quatLookAtLH(glm::normalize(forward), Vec3(0, 1, 0));
    Camera& cam = o.AddCamera();
    cam.fov = fov;
    scene.SetMainCamera(&cam);
    return cam;
}

// Both triangles wind clockwise as seen from −z, which makes that side the front.
MeshPtr Quad(float w, float h) {
    return MakeMesh({{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}},
                    {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 2, 1, 0, 3, 2});
}

namespace {

// Passes the engine's callbacks on to the page's context; ctx must be set before the first frame.
struct PageHost : FrameHost {
    Context* ctx = nullptr;
    void Tick() override {
        // Written again on each tick and ahead of the page's own tick, which therefore sees the
        // resting position.
        if (ctx->pointer) ctx->engine.input.mousePosition = *ctx->pointer;
        if (ctx->tick) ctx->tick(ctx->engine);
    }
    void DrawGui(Gui& gui) override {
        if (gui.Repaint() && ctx->gui) ctx->gui(gui);
    }
};

// The main camera is unset first so that the scene keeps no pointer to a destroyed one. The loop
// relies on Destroy taking the object out of Children at once.
void ClearScene(Scene& scene) {
    scene.SetMainCamera(nullptr);
    while (!scene.Root().Children().empty()) scene.Root().Children().back()->Destroy();
}

}  // namespace

}  // namespace zolva::check

int main(int argc, char** argv) {
    using namespace zolva;
    using namespace zolva::check;
    std::string out, only;
    bool headless = false;
    int width = 1280, height = 720;
    // An option missing its value falls through to the usage error, as does a second positional
    // argument.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless")
            headless = true;
        else if (a == "--size" && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (a == "--page" && i + 1 < argc)
            only = argv[++i];
        else if (a == "--content" && i + 1 < argc)
            SetContentDir(argv[++i]);
        else if (out.empty() && a[0] != '-')
            out = a;
        else {
            std::fprintf(stderr, "usage: %s OUTDIR [--headless] [--size WxH] [--page NAME] [--content DIR]\n",
                         argv[0]);
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: %s OUTDIR [--headless] [--size WxH] [--page NAME] [--content DIR]\n",
                     argv[0]);
        return 2;
    }
    MakeDir(out);
    int errors = 0;
    // Counts errors from the engine's opening onwards, so one logged error fails the run even when
    // each page passes.
    int listener = AddLogListener([&](LogLevel level, std::string_view) {
        if (level == LogLevel::Error) ++errors;
    });
    std::unique_ptr<Backend> backend = headless ? MakeHeadlessBackend(width, height) : MakeSdlGlBackend();
    Engine engine(std::move(backend));
    WindowConfig config;
    config.title = "ZOLVA engine check";
    config.width = width;
    config.height = height;
    if (!engine.Open(config)) return 1;
    engine.paced = false;
    engine.fixedStep = true;

    auto& pages = Pages();
    // Registration order depends on linking, so names decide. The bar_scale pages need this:
    // "_100" sorts before "_50" and "_75", which compare against its picture.
    std::sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) { return a.name < b.name; });
    int failed = 0, ran = 0;
    for (const Page& page : pages) {
        if (!only.empty() && page.name != only) continue;
        ++ran;
        std::printf("page %s\n", page.name.c_str());
        // One engine serves all pages, so what the previous page left in the scene goes before the
        // next build.
        ClearScene(engine.scene);
        engine.SetRenderScale(100);  // a page that wants another sets it
        // Lives for one turn of the loop, so objects held only by its callbacks are released
        // before the engine is.
        Context ctx{engine, engine.content, headless};
        page.build(ctx);
        PageHost host;
        host.ctx = &ctx;
        std::string shot = JoinPath(out, page.name + ".png");
        for (int f = 0; f < std::max(ctx.frames, 1); ++f) {
            // Requested just before the last frame: with 3 frames, at f = 2. At least one frame
            // runs even if a page asks for none.
            if (f + 1 == std::max(ctx.frames, 1)) engine.Screenshot(shot);
            engine.Frame(host);
        }
        Image img;
        // Without a decoded file the image stays 0 × 0, and the size check below reports it.
        if (auto tex = FileExists(shot) ? DecodePng(ReadFile(shot), shot) : nullptr) {
            img.width = tex->Width();
            img.height = tex->Height();
            img.rgba = tex->Pixels();
        }
        ctx.Expect(img.width == engine.GetBackend().Width() && img.height == engine.GetBackend().Height(),
                   "screenshot " + shot + " has the frame's size");
        if (headless)
            std::printf("  (headless: pixel checks skipped)\n");
        else if (page.check)
            page.check(ctx, img);
        // A page counts once, however many of its checks failed.
        if (!ctx.failures.empty()) ++failed;
    }
    RemoveLogListener(listener);
    if (ran == 0) {
        std::fprintf(stderr, "no page named %s\n", only.c_str());
        return 2;
    }
    std::printf("engine check: %d page(s), %d failed, %d error(s) logged\n", ran, failed, errors);
    return failed == 0 && errors == 0 ? 0 : 1;
}
