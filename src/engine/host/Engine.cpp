#include "engine/host/Engine.hpp"

#include <algorithm>
#include <cmath>

#include "engine/sys/Log.hpp"

namespace zolva {

namespace {
Engine*& CurrentEngine() {
    static Engine* e = nullptr;
    return e;
}
}  // namespace

Engine::Engine(std::unique_ptr<Backend> b) : backend(std::move(b)) {
    CurrentEngine() = this;
}

Engine::~Engine() {
    if (CurrentEngine() == this) CurrentEngine() = nullptr;
}

Engine* Engine::Current() {
    return CurrentEngine();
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
    return true;
}

void Engine::SetQuality(int level) {
    quality = std::clamp(level, 0, QualityLevels - 1);
}

double Engine::RealTime() const {
    return backend->Now() - startReal;
}

void Engine::Screenshot(const std::string& path) {
    shotPath = path;
}

void Engine::KeepAwake(bool on) {
    backend->KeepAwake(on);
}

void Engine::CapResolution(int lines) {
    int w = backend->Width(), h = backend->Height();
    if (lines > 0 && h > lines) backend->SetResolution(w * lines / h, lines, true);
}

float Engine::CanvasScale(float unitsHigh) const {
    return unitsHigh > 0 ? float(backend->Height()) / unitsHigh : 1.f;
}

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
        startReal = lastReal = nextDue = now;
        scene.time = 0;
        scene.deltaTime = 0;
        host.Start(*this);
        if (quitting) return false;
    } else {
        double dt = fixedStep ? 1.0 / std::clamp(targetFps, 1, 240) : now - lastReal;
        // A long stall (a breakpoint, a dragged window) must not fling everything forward at once.
        dt = std::clamp(dt, 0.0, 0.25) * double(timeScale);
        scene.deltaTime = float(dt);
        scene.time += dt;
    }
    lastReal = now;

    input.NewFrame();
    backend->Poll(input);
    input.screenWidth = backend->Width();
    input.screenHeight = backend->Height();
    if (input.quitRequested) quitting = true;

    host.Tick();
    host.StepSequences();
    host.AfterTick();
    backend->RenderScene(scene);

    gui.scale = CanvasScale();
    for (const GuiEvent& e : input.events) {
        gui.Clear();
        host.DrawGui(e, gui);
    }
    gui.Clear();
    GuiEvent repaint;
    repaint.type = GuiEventType::Repaint;
    repaint.position = input.mousePosition;
    host.DrawGui(repaint, gui);
    backend->RenderGui(gui);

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
