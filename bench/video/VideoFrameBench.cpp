// What a playing 720p movie adds to a rendered frame: the real backend draws a full-screen quad
// with a still texture, then with the movie's frames (decode thread, pixel copy, texture upload).
// Frames are paced at 60 Hz (unpaced, llvmpipe queues frames without bound and the first texture
// upload waits for all of them); the figure is the main thread's busy time per frame, that is the
// frame minus the engine's sleep. Run with SDL_VIDEODRIVER=offscreen on a machine without a screen.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/backend/Backend.hpp"
#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Paths.hpp"
#include "engine/video/VideoTexture.hpp"

namespace {

using namespace zolva;
using Clock = std::chrono::steady_clock;

// Forwards to the real backend and adds up how long the engine slept.
struct TimingBackend : Backend {
    // Owns the backend that does the work; the overrides below only pass calls on, apart from
    // Sleep, which also times them.
    std::unique_ptr<Backend> real;
    double slept = 0;
    explicit TimingBackend(std::unique_ptr<Backend> b) : real(std::move(b)) {}
    const char* Name() const override { return real->Name(); }
    bool Open(const WindowConfig& c, std::string* e) override { return real->Open(c, e); }
    void Poll(Input& i) override { real->Poll(i); }
    void RenderScene(Scene& s) override { real->RenderScene(s); }
    void RenderGui(const GuiList& l) override { real->RenderGui(l); }
    bool Capture(const std::string& p) override { return real->Capture(p); }
    void Present() override { real->Present(); }
    int Width() const override { return real->Width(); }
    int Height() const override { return real->Height(); }
    void SetResolution(int w, int h, bool f) override { real->SetResolution(w, h, f); }
    void KeepAwake(bool on) override { real->KeepAwake(on); }
    void SetRenderScale(float scale) override { real->SetRenderScale(scale); }
    double Now() const override { return real->Now(); }
    // Adds the time that really passed, not the s asked for, since a sleep can overrun its
    // request. Run zeroes slept before each frame.
    void Sleep(double s) override {
        const auto t0 = Clock::now();
        real->Sleep(s);
        slept += std::chrono::duration<double>(Clock::now() - t0).count();
    }
};

// One Host serves every run: while player is null, Tick returns at once and ours stays 0, so ours
// covers the movie run only. The raw pointers are borrowed; main holds the owners.
struct Host : FrameHost {
    IVideoPlayer* player = nullptr;
    VideoTexture video;
    Material* material = nullptr;
    Engine* engine = nullptr;
    double ours = 0;  // seconds in the player's Update and the pixel copy
    void Tick() override {
        if (!player) return;
        const auto t0 = Clock::now();
        player->Update(engine->Time());
        // A null result from Follow leaves the material on the texture it already has, so the
        // still stays up until there is a movie texture to show.
        if (const TexturePtr& t = video.Follow(*player)) material->SetMainTexture(t);
        ours += std::chrono::duration<double>(Clock::now() - t0).count();
    }
};

struct Figures {
    double mean = 0, p99 = 0, max = 0;
    int frames = 0;
};

// Renders frames for the given seconds and sums up their busy times. The clock is checked before
// each frame, so the last may run past the end. The span must fit at least one frame, as the
// figures below need a non-empty list.
Figures Run(Engine& engine, TimingBackend& timing, Host& host, double seconds) {
    std::vector<double> ms;
    const auto start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        const auto t0 = Clock::now();
        timing.slept = 0;
        engine.Frame(host);
        // Wall time minus sleep, in milliseconds: a frame of 16.7 ms that slept 14.2 ms counts as
        // 2.5 ms.
        ms.push_back((std::chrono::duration<double>(Clock::now() - t0).count() - timing.slept) * 1000);
    }
    std::sort(ms.begin(), ms.end());
    Figures f;
    for (double v : ms) f.mean += v;
    f.frames = int(ms.size());
    f.mean /= f.frames;
    // Relies on the sort above. With 240 frames the index is 240 * 99 / 100 = 237, leaving two
    // slower frames above it; with one frame it is 0.
    f.p99 = ms[ms.size() * 99 / 100];
    f.max = ms.back();
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    // An empty first argument also selects the default clip, so a duration can be given without
    // naming a file.
    const std::string path =
        argc > 1 && *argv[1] ? argv[1] : std::string(ZOLVA_TEST_MEDIA_DIR) + "/filmed720.mp4";
    const double seconds = argc > 2 ? std::stod(argv[2]) : 4.0;
    auto backend = std::make_unique<TimingBackend>(MakeSdlGlBackend());
    // Taken before the move below empties backend. Moving the unique_ptr leaves the object where
    // it is, so the reference still reaches the backend the engine uses.
    TimingBackend& timing = *backend;
    Engine engine(std::move(backend));
    WindowConfig config;
    config.title = "video frame cost";
    if (!engine.Open(config)) return 1;
    engine.paced = true;
    engine.targetFps = 60;

    Object& camera = engine.scene.Create("Main Camera");
    camera.localPosition = Vec3(0, 0, -1);
    Camera& cam = camera.AddCamera();
    cam.fov = 60;
    engine.scene.SetMainCamera(&cam);
    Object& screen = engine.scene.Create("screen");
    // The camera sits 1 unit from the quad and half its 60 degree fov is 30, so the visible height
    // is 2 * tan(30°), about 1.155, and a 16:9 width is about 2.053.
    const float h = 2 * std::tan(glm::radians(30.f)), w = h * 16 / 9;
    screen.Renderer().mesh =
        MakeMesh({{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}},
                 {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 2, 1, 0, 3, 2});
    Content content(ContentDir());
    auto material = std::make_shared<Material>(content.Shader("Unlit"));
    auto still = std::make_shared<Texture>(1280, 720);
    // Sets one pixel in each 8x8 block, 160 * 90 = 14400 in all.
    for (int y = 0; y < 720; y += 8)
        for (int x = 0; x < 1280; x += 8) still->SetPixel(x, y, 200, 100, 50, 255);
    material->SetMainTexture(still);
    screen.Renderer().materials = {material};

    Host host;
    host.engine = &engine;
    host.material = material.get();
    // The result is dropped, so first-use costs fall here and not in the still-texture figures.
    Run(engine, timing, host, 0.5);  // warm up
    const Figures base = Run(engine, timing, host, seconds);

    auto player = MakeVideoPlayer();
    player->SetSource(path);
    player->SetLoop(true);
    player->Play();
    // From here Tick drives the movie. This must follow the baseline run, which needs a null
    // player.
    host.player = player.get();
    // Only the difference between two versions is used, so the count need not start at 0.
    const std::uint64_t v0 = player->PictureVersion();
    const Figures movie = Run(engine, timing, host, seconds);
    const auto pictures = player->PictureVersion() - v0;

    std::printf("backend %s, %dx%d, %s\n", engine.GetBackend().Name(), engine.GetBackend().Width(),
                engine.GetBackend().Height(), path.c_str());
    std::printf("main-thread busy time per 60 Hz frame:\n");
    std::printf("still texture   %.2f ms a frame (p99 %.2f, max %.2f) over %d frames\n", base.mean, base.p99,
                base.max, base.frames);
    std::printf(
        "playing movie   %.2f ms a frame (p99 %.2f, max %.2f) over %d frames, %llu pictures (%.1f fps), %d "
        "dropped\n",
        movie.mean, movie.p99, movie.max, movie.frames, static_cast<unsigned long long>(pictures),
        pictures / seconds, player->FramesDropped());
    // Spreads the extra time over the new pictures: 1.5 ms more a frame over 240 frames with 120
    // pictures is 3.00 ms each. With no pictures it prints 0 instead of dividing by zero.
    std::printf("cost of the movie: %+.2f ms a frame on average; %.2f ms per new picture shown\n",
                movie.mean - base.mean, pictures ? (movie.mean - base.mean) * movie.frames / pictures : 0.0);
    // ours is in seconds, hence the 1000: 0.048 s over 240 frames is 0.200 ms a frame.
    std::printf(
        "  of which player Update + copy into the texture: %.3f ms a frame, %.2f ms per picture; the rest is "
        "the backend's upload\n",
        host.ours * 1000 / movie.frames, pictures ? host.ours * 1000 / pictures : 0.0);
    return 0;
}
