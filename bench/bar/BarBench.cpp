// Frames per second and the game's own CPU time per frame for the built bar, seated and walking,
// with the Fam's idle movie on her quad, then a battle in progress (shelf down, three glasses with
// their liquid, the board and its panel updating, the grading) at each quality level, whose
// differences are the cost of each post pass; optionally screenshots of the seated and leaning
// poses, the walk's places, each quality level, three drunkenness levels, the restroom, a shuffle,
// the board's peek, and a search's candles and ghosts.
//
//   zolva-bench-bar [--content DIR] [--frames N] [--headless] [--shots DIR] [--no-fam] [--only RUN]
//                   [--quality Q] [--scale S|auto]
//
// --only runs one measurement: seated, walking, or battle0, battle1, battle2 (the quality level),
// for profiling one case. --quality sets the level of the seated and walking runs (2, a desktop's
// default, unless given). --scale draws the 3D picture at S % (50 to 100) of the window, or lets
// Auto hold 60 fps; with auto, each case first runs until the scale has stood still for a second
// and a half, and then says where it settled and where it went during the measured frames.
//
// Each measurement prints the engine's frame stats, as the controller's --frame-stats does (wall
// time from the frame's start to the end of the draw submission, which includes the time the
// driver blocks waiting for its rasteriser threads; the main thread's CPU time over the same span;
// and the CPU time of the game's steps alone), the bar's own after-frame step alone, and the main
// thread's CPU time over the whole frame (the game and the driver's work on that thread, without
// the waits).
//
// Without --content, the shipped content is used when it has a "scene"; otherwise a bar-sized
// stand-in room is written to a scratch folder (crates for the furniture, flat textures) and used.
// Run the real backend without a screen with SDL_VIDEODRIVER=offscreen; on two cores:
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1 zolva-bench-bar

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bar/Bar.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/host/FrameStats.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "engine/sys/System.hpp"

namespace {

using namespace zolva;
namespace fs = std::filesystem;

// One placed crate (0.6 m cube) as a scene entry: centre, size in metres, mesh name and texture.
std::string Box(const std::string& m, const std::string& t, Vec3 c, Vec3 size, const std::string& g = "") {
    char buf[512];
    std::snprintf(
        buf, sizeof buf,
        R"({"m": "%s", "t": "%s", "g": "%s", "p": [%.3f, %.3f, %.3f], "q": [0, 0, 0, 1], "s": [%.4f, %.4f, %.4f]})",
        m.c_str(), t.c_str(), g.c_str(), c.x, c.y, c.z, size.x / 0.6f, size.y / 0.6f, size.z / 0.6f);
    return buf;
}

std::string Frame(const std::string& t, float w, float h) {
    char buf[256];
    std::snprintf(
        buf, sizeof buf,
        R"({"t": "%s", "v": [%.3f, 0, %.3f, 0, %.3f, %.3f, %.3f, 0, %.3f, %.3f, %.3f, %.3f], "uv": [0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1]})",
        t.c_str(), -w / 2, w / 2, w / 2, h, -w / 2, w / 2, h, -w / 2, h);
    return buf;
}

void Png(const fs::path& path, int size, std::uint8_t r, std::uint8_t g, std::uint8_t b, bool round,
         unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> px;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float grain = 0.8f + 0.2f * float(rng() % 100) / 100 + 0.1f * std::sin(float(y) * 0.7f);
            std::uint8_t a = 255;
            if (round) {
                const float d =
                    std::hypot(float(x) - size / 2.0f + 0.5f, float(y) - size / 2.0f + 0.5f) / (size / 2.0f);
                a = std::uint8_t(std::clamp(1 - d, 0.0f, 1.0f) * 255);
            }
            px.insert(px.end(),
                      {std::uint8_t(std::min(255.0f, r * grain)), std::uint8_t(std::min(255.0f, g * grain)),
                       std::uint8_t(std::min(255.0f, b * grain)), a});
        }
    WritePng(path.string(), size, size, px.data());
}

// A room of the bar's size: walls, floor, the table with three glass places and candles, the
// Fam's side, a counter with bottle shelves, stools, lamps, glows, the restroom below, warps and
// spots. About 320 meshes, 60 sprites, 24 glows.
fs::path WriteStandInRoom() {
    const fs::path dir = fs::temp_directory_path() / ("zolva-bench-bar-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const char* sub : {"shaders", "mesh", "tex", "mov"}) fs::create_directories(dir / sub);
    const fs::path real = ContentDir();
    for (const auto& e : fs::directory_iterator(real / "shaders"))
        fs::copy_file(e.path(), dir / "shaders" / e.path().filename());
    for (const char* m :
         {"sm_wall", "sm_floor", "sm_table", "sm_counter", "sm_shelf", "sm_bottle", "sm_stool",
          "sm_candle_skull", "sm_door", "sm_lamp", "sm_chainshelf01", "sm_famtable", "sm_picture"})
        fs::copy_file(real / "mesh/engine_check_crate.glb", dir / "mesh" / (std::string(m) + ".glb"));
    if (fs::exists(real / "mov/fam_idle.mp4"))
        fs::copy_file(real / "mov/fam_idle.mp4", dir / "mov/fam_idle.mp4");
    Png(dir / "tex/wood.png", 64, 120, 70, 45, false, 1);
    Png(dir / "tex/plaster.png", 64, 150, 90, 100, false, 2);
    Png(dir / "tex/floor.png", 64, 90, 60, 50, false, 3);
    Png(dir / "tex/glass_green.png", 32, 60, 170, 90, false, 4);
    Png(dir / "tex/glass_amber.png", 32, 200, 130, 40, false, 5);
    Png(dir / "tex/brass.png", 32, 210, 170, 80, false, 6);
    Png(dir / "tex/flame0.png", 32, 255, 200, 120, true, 7);
    Png(dir / "tex/flame1.png", 32, 255, 170, 90, true, 8);
    Png(dir / "tex/liquid0.png", 32, 230, 60, 120, true, 9);
    Png(dir / "tex/liquid1.png", 32, 240, 90, 140, true, 10);

    std::vector<std::string> meshes;
    meshes.push_back(Box("sm_floor", "floor", {2, -0.02f, -1}, {16, 0.04f, 14}));
    meshes.push_back(Box("sm_wall", "plaster", {2, 1.6f, -8}, {16, 3.2f, 0.2f}));
    meshes.push_back(Box("sm_wall", "plaster", {2, 1.6f, 6}, {16, 3.2f, 0.2f}));
    meshes.push_back(Box("sm_wall", "plaster", {-6, 1.6f, -1}, {0.2f, 3.2f, 14}));
    meshes.push_back(Box("sm_wall", "plaster", {10, 1.6f, -1}, {0.2f, 3.2f, 14}));
    meshes.push_back(Box("sm_wall", "plaster", {2, 3.25f, -1}, {16, 0.1f, 14}));
    meshes.push_back(Box("sm_wall", "plaster", {6.2f, 1.6f, -5.3f}, {0.2f, 3.2f, 5.4f}));  // her room's wall
    meshes.push_back(Box("sm_door", "wood", {8, 1.1f, 5.85f}, {1.2f, 2.2f, 0.1f}));
    meshes.push_back(Box("sm_table", "wood", {0, 0.72f, -1.1f}, {1.8f, 0.06f, 1.1f}));
    meshes.push_back(Box("sm_table", "wood", {0, 0.35f, -1.1f}, {0.3f, 0.7f, 0.3f}));
    meshes.push_back(Box("sm_famtable", "wood", {0, 0.45f, -2.4f}, {1.4f, 0.9f, 0.5f}));
    meshes.push_back(Box("sm_chainshelf01", "wood", {0, 3.05f, -1.2f}, {1.4f, 0.05f, 0.4f}));
    for (int i = 0; i < 5; ++i)
        meshes.push_back(Box("sm_candle_skull", "brass", {-0.8f + 0.4f * float(i), 0.8f, -0.7f},
                             {0.08f, 0.1f, 0.08f}, "life"));
    // The counter with shelves of bottles behind it.
    meshes.push_back(Box("sm_counter", "wood", {3, 0.55f, 3.6f}, {5, 1.1f, 0.6f}));
    for (int s = 0; s < 4; ++s)
        meshes.push_back(Box("sm_shelf", "wood", {3, 1.2f + 0.45f * float(s), 5.7f}, {5, 0.04f, 0.35f}));
    for (int s = 0; s < 4; ++s)
        for (int b = 0; b < 40; ++b)
            meshes.push_back(Box("sm_bottle", b % 3 ? "glass_green" : "glass_amber",
                                 {0.7f + 0.12f * float(b), 1.37f + 0.45f * float(s), 5.7f},
                                 {0.07f, 0.3f, 0.07f}));
    for (int i = 0; i < 6; ++i) {
        meshes.push_back(Box("sm_stool", "wood", {1 + 0.8f * float(i), 0.7f, 2.9f}, {0.4f, 0.05f, 0.4f}));
        meshes.push_back(Box("sm_stool", "wood", {1 + 0.8f * float(i), 0.35f, 2.9f}, {0.08f, 0.7f, 0.08f}));
    }
    for (int i = 0; i < 12; ++i) {
        meshes.push_back(Box("sm_table", "wood", {-4 + float(i % 4) * 2.5f, 0.72f, -5 + float(i / 4) * 2.6f},
                             {0.8f, 0.06f, 0.8f}));
        meshes.push_back(Box("sm_table", "wood", {-4 + float(i % 4) * 2.5f, 0.35f, -5 + float(i / 4) * 2.6f},
                             {0.12f, 0.7f, 0.12f}));
    }
    for (int i = 0; i < 16; ++i)
        meshes.push_back(
            Box("sm_picture", "brass", {-5.85f, 1.8f, -7 + 0.8f * float(i)}, {0.04f, 0.5f, 0.4f}));
    // The restroom below the bar.
    meshes.push_back(Box("sm_floor", "floor", {13.7f, -5.6f, -6}, {2.8f, 0.04f, 2.8f}));
    for (Vec3 w : {Vec3(12.25f, -4.38f, -6), Vec3(15.15f, -4.38f, -6)})
        meshes.push_back(Box("sm_wall", "plaster", w, {0.1f, 2.4f, 3}));
    for (Vec3 w : {Vec3(13.7f, -4.38f, -7.45f), Vec3(13.7f, -4.38f, -4.55f)})
        meshes.push_back(Box("sm_wall", "plaster", w, {3, 2.4f, 0.1f}));

    std::vector<std::string> sprites;
    const std::string flame = "[" + Frame("flame0", 0.06f, 0.12f) + "," + Frame("flame1", 0.06f, 0.12f) + "]";
    for (int i = 0; i < 5; ++i) {
        char buf[160];
        std::snprintf(
            buf, sizeof buf,
            R"({"g": "interact", "p": [%.2f, 0.86, -0.7], "q": [0, 1, 0, 0], "s": [1, 1, 1], "fps": 8, "frames": )",
            -0.8f + 0.4f * float(i));
        sprites.push_back(buf + flame + "}");
    }
    for (int i = 0; i < 55; ++i) {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      R"({"p": [%.2f, 2.6, %.2f], "q": [0, 1, 0, 0], "s": [3, 3, 3], "fps": 6, "frames": )",
                      -5 + float(i % 11) * 1.4f, -7 + float(i / 11) * 2.8f);
        sprites.push_back(buf + flame + "}");
    }
    std::vector<std::string> glows;
    for (int i = 0; i < 24; ++i) {
        char buf[160];
        std::snprintf(buf, sizeof buf, R"({"p": [%.2f, 3.18, %.2f], "q": [0, 0, 0, 1], "s": [0.5, 1, 0.5]})",
                      -5 + float(i % 8) * 2, -6 + float(i / 8) * 4.5f);
        glows.push_back(buf);
    }
    auto join = [](const std::vector<std::string>& v) {
        std::string s;
        for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ",\n" : "") + v[i];
        return s;
    };
    const std::string liquid = "[" + Frame("liquid0", 2, 3) + "," + Frame("liquid1", 2, 3) + "]";
    const std::string scene =
        "{\"meshes\": [\n" + join(meshes) + "],\n\"sprites\": [\n" + join(sprites) + "],\n\"glows\": [\n" +
        join(glows) +
        "],\n\"glasses\": [{\"p\": [-0.3, 0.75, -0.85]}, {\"p\": [0, 0.75, -0.85]}, {\"p\": [0.3, 0.75, "
        "-0.85]}],\n"
        "\"effects\": [{\"id\": \"start\", \"fps\": 6, \"frames\": " +
        liquid + "}, {\"id\": \"loop\", \"fps\": 4, \"frames\": " + liquid +
        "}],\n\"glass\": {\"fps\": 4, \"frames\": " + liquid +
        "},\n"
        "\"warps\": [{\"tag\": \"AfterInteractGlass\", \"p\": [0, 0, 0.4], \"yaw\": 180},\n"
        "  {\"tag\": \"OP_EnterBar\", \"p\": [8, 0, 5], \"yaw\": 200},\n"
        "  {\"tag\": \"Counter\", \"p\": [3, 0, 2.2], \"yaw\": 0},\n"
        "  {\"tag\": \"Restroom\", \"p\": [13.7, -5.3, -5.2], \"yaw\": 180},\n"
        "  {\"tag\": \"FamSide\", \"p\": [1.6, 0, -3.4], \"yaw\": 300},\n"
        "  {\"tag\": \"Stool\", \"p\": [0.9, 0, 0.9], \"yaw\": 200}],\n"
        "\"spots\": [{\"id\": \"Stool\", \"p\": [0, 0.5, 0.4]}]}\n";
    WriteFileAtomic((dir / "scene.json").string(), scene);
    return dir;
}

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The bar alone, as the controller drives it: the Fam's picture each frame, then the after-frame
// step; walking follows a loop round the room.
struct BarHost : FrameHost {
    Engine* engine = nullptr;
    std::unique_ptr<Bar> bar;
    bool walk = false;
    int walked = 0;  // frames of walking so far
    bool famOn = true;
    bool battle = false;  // the table during a battle: shelf, board, panel and grading each frame
    float drunk = 0;
    FontPtr font;

    void Start(Engine& e) override {
        engine = &e;
        if (!e.scene.MainCamera()) {
            Object& cam = e.scene.Create("Main Camera");
            cam.tag = "MainCamera";
            cam.AddCamera();
        }
        bar = std::make_unique<Bar>(e);
        bar->Build();
        bar->Glasses(true);
    }
    void Tick() override {
        lowScale = std::min(lowScale, engine->RenderScale());
        highScale = std::max(highScale, engine->RenderScale());
        // From one frame's start to the next: the whole frame's CPU time on the main thread.
        const double cpu = ThreadCpuSeconds();
        if (lastCpu >= 0) mainThread.Add(float((cpu - lastCpu) * 1000), engine->Time());
        lastCpu = cpu;
        if (famOn) bar->Vazovav(engine->ShowMovie("mov/fam_idle", true), true);
        if (battle) {
            // The controller's dressing of a battle: levels that move, so the tubes ease every frame.
            const float t = float(engine->Time());
            const int hers = 4 + int(t * 1.5f) % 9, yours = 6 + int(t) % 7;
            bar->Rack(true);
            bar->Grade(3, drunk, bar->Eye().y < -2);
            bar->Board(float(hers) / 14, float(yours) / 15, 1 + int(t) % 5, 0);
            const bool gains = int(t) % 3 == 0;
            bar->Score(font,
                       {"HER", "YOU", std::to_string(hers), std::to_string(yours), "14", "15",
                        gains ? "+3" : "", gains ? "+2" : ""},
                       gains);
        }
        if (walk) {
            // Two seconds from each warp in turn, so the walk crosses the room rather than
            // pressing against the first thing in its way.
            if (walked++ % 120 == 0 && !bar->scene.Data()->warps.empty())
                bar->Warp(bar->scene.Data()
                              ->warps[std::size_t(walked / 120) % bar->scene.Data()->warps.size()]
                              .tag);
            bar->walk.SetStick({0, 1});
            bar->walk.SetLook({1.5f * std::sin(float(engine->Time()) * 0.7f), 0});
        }
    }
    void AfterTick() override {
        const double t0 = Seconds();
        bar->AfterTick();
        afterTick.Add(float((Seconds() - t0) * 1000), engine->Time());
    }
    FrameStats afterTick;   // the bar's own step alone
    FrameStats mainThread;  // CPU time of the main thread per frame, the driver's share included
    double lastCpu = -1;
    float lowScale = 1, highScale = 0;  // the render scale's range over the frames run
};

// With Auto, frames until the scale has not moved for 1.5 s (at most 10 s); then the scale.
void Settle(Engine& engine, BarHost& host) {
    if (engine.RenderScaleSetting() != Engine::AutoScale) return;
    const double from = Seconds();
    double still = Seconds();
    float scale = engine.RenderScale();
    while (Seconds() - still < 1.5 && Seconds() - from < 10) {
        engine.Run(host, 1);
        if (engine.RenderScale() != scale) {
            scale = engine.RenderScale();
            still = Seconds();
        }
    }
    std::printf("%-26s auto settled at %.2f after %.1f s\n", "", scale, Seconds() - from);
}

void PrintScale(const Engine& engine, const BarHost& host) {
    if (engine.RenderScaleSetting() == Engine::AutoScale)
        std::printf("%-26s render scale auto: %.2f at the end, %.2f to %.2f during the run\n", "",
                    engine.RenderScale(), host.lowScale, host.highScale);
    else
        std::printf("%-26s render scale %.2f\n", "", engine.RenderScale());
}

void Measure(Engine& engine, BarHost& host, int frames, const char* label) {
    Settle(engine, host);
    FrameStats stats;
    engine.frameStats = &stats;
    host.lowScale = 1;
    host.highScale = 0;
    host.afterTick = {};
    host.mainThread = {};
    host.lastCpu = -1;
    const double t0 = Seconds();
    engine.Run(host, frames);
    const double wall = Seconds() - t0;
    engine.frameStats = nullptr;
    std::printf("%-26s %5d frames %8.1f fps  %s\n", label, frames, frames / wall, stats.Summary().c_str());
    std::string bar = host.afterTick.Summary();
    bar = bar.substr(bar.find("work_ms"));
    std::printf("%-26s Bar.AfterTick alone: %s\n", "", bar.c_str());
    std::string cpu = host.mainThread.Summary();
    cpu = cpu.substr(cpu.find("work_ms"));
    std::printf("%-26s main thread CPU: %s\n", "", cpu.c_str());
    PrintScale(engine, host);
}

// Frames per second alone, for the cost of a pass as the difference of two runs.
double Fps(Engine& engine, BarHost& host, int frames, const char* label) {
    host.lowScale = 1;
    host.highScale = 0;
    FrameStats stats;
    engine.frameStats = &stats;
    const double t0 = Seconds();
    engine.Run(host, frames);
    const double wall = Seconds() - t0;
    engine.frameStats = nullptr;
    std::printf("%-26s %5d frames %8.1f fps  %s\n", label, frames, frames / wall, stats.Summary().c_str());
    PrintScale(engine, host);
    return frames / wall;
}

const char* kUsage =
    "usage: zolva-bench-bar [--content DIR] [--frames N] [--headless] [--shots DIR] [--no-fam]\n"
    "                       [--only seated|walking|battle0|battle1|battle2] [--quality 0|1|2]\n"
    "                       [--scale 50..100|auto]\n";

int Usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "zolva-bench-bar: %s\n", problem.c_str());
    std::fprintf(problem.empty() ? stdout : stderr, "%s", kUsage);
    return problem.empty() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600, quality = 2, scale = 100;
    bool headless = false, noFam = false;
    std::string content, shots, only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") return Usage("");
        if (a == "--headless" || a == "--no-fam") {
            (a == "--headless" ? headless : noFam) = true;
            continue;
        }
        if (a != "--frames" && a != "--content" && a != "--shots" && a != "--only" && a != "--quality" &&
            a != "--scale")
            return Usage("unknown switch " + a);
        if (i + 1 >= argc) return Usage(a + " needs a value");
        const std::string v = argv[++i];
        char* end = nullptr;
        const long n = std::strtol(v.c_str(), &end, 10);
        const bool number = !v.empty() && *end == '\0';
        if (a == "--frames") {
            if (!number || n < 1) return Usage("--frames takes a count, not " + v);
            frames = int(n);
        } else if (a == "--quality") {
            if (!number || n < 0 || n > 2) return Usage("--quality takes 0, 1 or 2, not " + v);
            quality = int(n);
        } else if (a == "--scale") {
            if (v == "auto")
                scale = Engine::AutoScale;
            else if (number && n >= 50 && n <= 100)
                scale = int(n);
            else
                return Usage("--scale takes a percentage from 50 to 100 or auto, not " + v);
        } else if (a == "--only") {
            if (v != "seated" && v != "walking" && v != "battle0" && v != "battle1" && v != "battle2")
                return Usage("--only takes seated, walking, battle0, battle1 or battle2, not " + v);
            only = v;
        } else {
            (a == "--content" ? content : shots) = v;
        }
    }
    SetLogEcho(getenv("ZOLVA_BENCH_LOG") != nullptr);
    fs::path standIn;
    if (content.empty() && !fs::exists(fs::path(ContentDir()) / "scene.json")) {
        standIn = WriteStandInRoom();
        content = standIn.string();
        std::printf("scene: the stand-in room (%s)\n", content.c_str());
    }
    if (!content.empty()) SetContentDir(content);
    std::printf("content: %s\n", ContentDir().c_str());

    Engine engine(headless ? MakeHeadlessBackend(1280, 720) : MakeSdlGlBackend());
    WindowConfig config;
    config.width = 1280;
    config.height = 720;
    if (!engine.Open(config)) {
        std::printf("cannot open the backend\n");
        return 1;
    }
    engine.paced = false;
    engine.fixedStep = true;
    engine.SetRenderScale(scale);
    BarHost host;
    host.famOn = !noFam;
    engine.Run(host, 30);  // uploads, the movie's first frames, first-use costs
    const Bar& bar = *host.bar;
    std::printf("built: %zu meshes in the scene, %zu materials, %zu flipbook meshes, %zu looping sprites\n",
                bar.scene.Data()->meshes.size(), bar.scene.Materials().size(), bar.scene.Quads().size(),
                bar.scene.Sprites().size());

    if (!shots.empty()) {
        fs::create_directories(shots);
        auto shot = [&](const std::string& name) {
            engine.Run(host, 20);
            engine.Screenshot((fs::path(shots) / (name + ".png")).string());
            engine.Run(host, 1);
            const Vec3 eye = host.bar->Eye();
            std::printf("shot %s at (%.2f, %.2f, %.2f)\n", name.c_str(), eye.x, eye.y, eye.z);
        };
        host.bar->Seat();
        host.bar->Effects(2);
        shot("seated");
        host.bar->Focus();
        shot("leaning");
        for (const Placed& w : host.bar->scene.Data()->warps) {
            host.bar->Walk(false);
            host.bar->Warp(w.tag);
            shot("walk_" + w.tag);
        }
        host.bar->Seat();
        host.font = engine.text.FontFileOf("font/NotoSerif-Black");
        host.battle = true;
        host.bar->Glasses(true);
        for (int q = 0; q < 3; ++q) {
            host.bar->Effects(q);
            shot("battle_quality" + std::to_string(q));
        }
        for (float d : {0.0f, 0.5f, 1.0f}) {
            host.drunk = d;
            shot("battle_drunk" + std::to_string(int(d * 100)));
        }
        host.drunk = 0;
        host.bar->Shuffle();
        engine.Run(host, 75);  // 1.25 s at 60 frames a second: piled on the middle glass
        engine.Screenshot((fs::path(shots) / "battle_shuffle.png").string());
        engine.Run(host, 40);
        host.bar->Peek(BarBoard::PeekSeconds);
        engine.Run(host, 40);
        engine.Screenshot((fs::path(shots) / "battle_peek.png").string());
        engine.Run(host, 80);
        host.battle = false;
        host.bar->Rack(false);
        host.bar->NoScore();
        // A search: candles for three lives, a glow at every spot, a soul and its ghost at every other.
        std::vector<std::pair<std::string, std::string>> haunted;
        std::vector<std::pair<std::string, bool>> glows;
        for (std::size_t i = 0; i < host.bar->scene.Data()->spots.size(); ++i) {
            const Placed& spot = host.bar->scene.Data()->spots[i];
            glows.emplace_back(spot.id, i % 2 == 0);
            if (i % 2 == 0 && !host.bar->scene.Data()->ghosts.empty())
                haunted.emplace_back(
                    spot.id, host.bar->scene.Data()->ghosts[i % host.bar->scene.Data()->ghosts.size()].id);
        }
        host.bar->Ghosts(haunted);
        host.bar->Glows(glows);
        host.bar->Candles(3);
        host.bar->Grade(2, 0, false);
        host.bar->Seat();
        shot("search_candles");
        for (const Placed& w : host.bar->scene.Data()->warps) {
            host.bar->Walk(false);
            host.bar->Warp(w.tag);
            host.bar->Grade(2, 0, host.bar->Eye().y < -2);
            shot("search_" + w.tag);
        }
        host.bar->Ghosts({});
        host.bar->Glows({});
        host.bar->Candles(0);
        host.bar->Seat();
    }

    auto wanted = [&](const std::string& run) { return only.empty() || only == run; };
    host.bar->Seat();
    host.bar->Effects(quality);
    const std::string at = " 1280x720 quality " + std::to_string(quality) + " scale " +
                           (scale == Engine::AutoScale ? std::string("auto") : std::to_string(scale));
    if (wanted("seated")) Measure(engine, host, frames, ("seated" + at).c_str());
    if (wanted("walking")) {
        host.bar->Walk(true);
        host.walk = true;
        Measure(engine, host, frames, ("walking" + at).c_str());
        host.walk = false;
        host.bar->Seat();
    }
    host.bar->Seat();
    host.font = engine.text.FontFileOf("font/NotoSerif-Black");
    host.battle = true;
    host.bar->Glasses(true);
    double fps[3] = {};
    for (int q = 0; q < 3; ++q) {
        if (!wanted("battle" + std::to_string(q))) continue;
        host.bar->Effects(q);
        engine.Run(host, 10);
        const std::string label = "battle quality " + std::to_string(q);
        Measure(engine, host, frames, label.c_str());
        fps[q] = Fps(engine, host, frames, (label + " again").c_str());
    }
    if (only.empty())
        std::printf("post pass cost: grading %.2f ms, ink with depth-and-normals %.2f ms a frame\n",
                    1000 / fps[1] - 1000 / fps[0], 1000 / fps[2] - 1000 / fps[1]);
    if (!standIn.empty()) fs::remove_all(standIn);
    return 0;
}
