#include "engine/host/Engine.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/HeadlessAudio.hpp"
#include "engine/content/Content.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "engine/sys/System.hpp"
#include "engine/video/MovieDecoder.hpp"

namespace zolva {

namespace {

// Both accepted spellings are reduced to one key, so "mov/intro" and "intro" find the same entry.
std::string_view MovieName(std::string_view name) {
    if (name.starts_with("mov/")) name.remove_prefix(4);
    return name;
}

}  // namespace

Engine::Engine(std::unique_ptr<Backend> b) : content(ContentDir()), text(content), backend(std::move(b)) {
    IgnoreFileSizeSignal();  // before the first file is written, screenshots included
    // The sound device opens when the audio is first asked for, not before the first frame.
    if (backend->Headless()) audio = std::make_unique<HeadlessAudio>();
    // Music and pictures decode beside the frames on the real backend where it may start threads;
    // the headless one stays frame-exact.
    content.decodeOnWorkers = !backend->Headless() && backend->Threads();
    scene.textBaker = ShapedBaker(text);
}

Engine::~Engine() {
    // Sequences and movies may hold sounds and players: they go before the audio does.
    sequences = Scheduler();
    movies.clear();
    idlePlayers.clear();
    // The text system goes before the scene: nothing may bake through it after.
    scene.textBaker = nullptr;
}

bool Engine::Open(const WindowConfig& config) {
    std::string error;
    if (!backend->Open(config, &error)) {
        LogError(std::string("cannot open the ") + backend->Name() + " backend: " + error);
        return false;
    }
    input.screenWidth = backend->Width();
    input.screenHeight = backend->Height();
    input.safeArea = {0, 0, float(input.screenWidth), float(input.screenHeight)};
    System().renderer = backend->RendererName();
    return true;
}

void Engine::SetRenderScale(int percent) {
    const bool wasAuto = scaleSetting == AutoScale;
    scaleSetting = percent == AutoScale ? AutoScale : std::clamp(percent, 50, 100);
    // Auto starts from what is on screen, not from a guess.
    if (scaleSetting == AutoScale && !wasAuto) governor.Reset(scaleInUse);
}

void Engine::ChooseRenderScale(double busy) {
    float want = fullScaleHeld ? 1.0f : scaleSetting != AutoScale ? float(scaleSetting) / 100 : scaleInUse;
    if (!fullScaleHeld && scaleSetting == AutoScale && busy >= 0)
        want = governor.Frame(backend->Now(), busy, 1.0 / std::clamp(targetFps, 1, 240));
    if (want == scaleInUse) return;
    if (!shotPath.empty()) {
        // Not in a captured frame; the frames from here on decide again.
        if (scaleSetting == AutoScale) governor.Reset(scaleInUse);
        return;
    }
    scaleInUse = want;
    // The frames measured so far were drawn at the old size.
    if (scaleSetting == AutoScale) governor.Reset(scaleInUse);
    backend->SetRenderScale(scaleInUse);
}

void Engine::Screenshot(const std::string& path) {
    shotPath = path;
}

void Engine::KeepAwake(bool on) {
    backend->KeepAwake(on);
}

void Engine::CapResolution(int lines) {
    int w = backend->Width(), h = backend->Height();
    // Integer arithmetic keeps the aspect: 3200 x 1440 capped to 1080 lines becomes 2400 x 1080.
    if (lines > 0 && h > lines) backend->SetResolution(w * lines / h, lines, true);
}

float Engine::CanvasScale() const {
    // A drawable 1800 pixels high gives a scale of 2.
    return float(backend->Height()) / CanvasHeight;
}

IAudio& Engine::Audio() {
    if (!audio) audio = MakeAudio();
    return *audio;
}

std::shared_ptr<IVideoPlayer> Engine::NewVideoPlayer() {
    VideoOptions options;
    options.audio = &Audio();
    // On a fixed step the clock runs ahead of the wall, so a decoder thread falls behind by however
    // much the machine lets it: the frame on show would be a race. The twin decodes to the clock.
    options.threaded = !backend->Headless() && backend->Threads() && !fixedStep;
    std::shared_ptr<IVideoPlayer> player = MakeVideoPlayer(options);
    players.push_back(player);
    return player;
}

void Engine::PrepareMovies() {
    if (moviesPrepared.valid() || backend->Headless() || !backend->Threads()) return;
    moviesPrepared = std::async(std::launch::async, [] { MovieDecoder::Prepare(); });
}

const TexturePtr& Engine::ShowMovie(std::string_view name, bool loop) {
    name = MovieName(name);
    auto it = std::find_if(movies.begin(), movies.end(), [&](const auto& m) { return m->name == name; });
    // An entry is added even when no file is found, so the path is not looked up again while the
    // movie keeps being asked for.
    if (it == movies.end()) {
        auto movie = std::make_unique<Movie>();
        movie->name = std::string(name);
        if (auto path = content.MoviePath("mov/" + movie->name)) {
            if (idlePlayers.empty()) {
                movie->player = NewVideoPlayer();
            } else {
                movie->player = std::move(idlePlayers.back());
                idlePlayers.pop_back();
            }
            movie->player->SetSource(*path);
            movie->player->SetLoop(loop);
            movie->player->Play();
            // The twin shows its first frame at once rather than a frame late.
            movie->player->Update(realTime);
        }
        it = movies.insert(movies.end(), std::move(movie));
    }
    Movie& m = **it;
    m.askedIn = frames;
    if (!m.player) return m.texture.Current();
    m.player->SetLoop(loop);
    return m.texture.Follow(*m.player);
}

IVideoPlayer* Engine::MoviePlayer(std::string_view name) {
    name = MovieName(name);
    for (const auto& m : movies)
        if (m->name == name) return m->player.get();
    return nullptr;
}

void Engine::UpdateMedia() {
    // Movies nobody asked for during the last frame are off the screen: their players rest.
    std::erase_if(movies, [&](const std::unique_ptr<Movie>& m) {
        if (m->askedIn + 1 >= frames) return false;
        if (m->player) {
            m->player->Stop();
            m->player->onEnd = nullptr;
            m->player->onError = nullptr;
            idlePlayers.push_back(std::move(m->player));
        }
        return true;
    });
    if (audio) audio->Update(realTime);
    // By index: an end or error handler may make another player.
    for (size_t i = 0; i < players.size(); ++i)
        if (std::shared_ptr<IVideoPlayer> p = players[i].lock()) p->Update(realTime);
    std::erase_if(players, [](const auto& p) { return p.expired(); });
}

void Engine::RunGuiPasses(FrameHost& host) {
    const float scale = CanvasScale();
    for (const GuiEvent& e : input.events) {
        gui.BeginPass(e, guiList, scale);
        host.DrawGui(gui);
        gui.EndPass();
    }
    // The repaint is not among the input events, so it is made here, after the pointer events have
    // had their effect on the host's state.
    GuiEvent repaint;
    repaint.type = GuiEventType::Repaint;
    repaint.position = input.mousePosition;
    gui.BeginPass(repaint, guiList, scale);
    host.DrawGui(gui);
    gui.EndPass();
    backend->RenderGui(guiList);
}

// Stop is called even when no frame ran, as with maxFrames = 0. The count is a difference, so Run
// can be called again on the same engine.
int Engine::Run(FrameHost& host, int maxFrames) {
    int before = frames;
    while (maxFrames < 0 || frames - before < maxFrames)
        if (!Frame(host)) break;
    host.Stop();
    return frames - before;
}

bool Engine::Frame(FrameHost& host) {
    if (quitting) return false;
    double now = backend->Now();
    if (!started) {
        started = true;
        lastReal = nextDue = now;
        realTime = 0;
        scene.time = 0;
        scene.deltaTime = 0;
        host.Start(*this);
        if (quitting) return false;
    } else {
        double dt = fixedStep ? 1.0 / std::clamp(targetFps, 1, 240) : now - lastReal;
        // A long stall (a breakpoint, a dragged window) must not fling everything forward at once.
        dt = std::clamp(dt, 0.0, 0.25);
        realTime += dt;
        scene.deltaTime = float(dt * double(timeScale));
        scene.time += dt * double(timeScale);
    }
    lastReal = now;

    input.NewFrame();
    backend->Poll(input);
    input.screenWidth = backend->Width();
    input.screenHeight = backend->Height();
    if (input.quitRequested) quitting = true;

    const double workFrom = backend->Now();
    const double cpuFrom = frameStats ? ThreadCpuSeconds() : 0;
    content.NextFrame();
    UpdateMedia();
    host.Tick();
    sequences.Step(realTime);
    host.AfterTick();
    const double cpuGame = frameStats ? ThreadCpuSeconds() : 0;
    ChooseRenderScale(lastBusy);
    backend->RenderScene(scene);
    RunGuiPasses(host);
    // The frame's cost for the render scale: its drawing, without a capture or the swap, which
    // with vsync waits for the display (a CPU renderer has drawn its pixels before the swap).
    lastBusy = backend->Now() - now;
    if (frameStats)
        frameStats->Add(float((backend->Now() - workFrom) * 1000), workFrom,
                        float((ThreadCpuSeconds() - cpuFrom) * 1000), float((cpuGame - cpuFrom) * 1000));

    if (!shotPath.empty()) {
        if (!backend->Capture(shotPath)) LogError("screenshot failed: " + shotPath);
        shotPath.clear();
    }
    backend->Present();
    ++frames;

    if (paced) {
        double period = 1.0 / std::clamp(targetFps, 1, 240);
        nextDue += period;
        double after = backend->Now();
        if (nextDue < after - period) nextDue = after;  // fell behind: do not try to catch up
        if (nextDue > after) backend->Sleep(nextDue - after);
    }
    return !quitting;
}

}  // namespace zolva
