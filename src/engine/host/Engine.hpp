#pragma once
// The frame loop. Each frame, on the one main thread: input; the controller's Tick; the sequences'
// step; the bar's AfterTick; the camera renders with its post passes; a GUI pass for every pointer
// event of the frame and one repaint pass whose draw list is drawn over the frame; a pending screen
// capture; present; then it waits for the target frame rate without busy-waiting.

#include <memory>
#include <string>

#include "engine/backend/Backend.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Gui.hpp"
#include "engine/scene/Scene.hpp"

namespace zolva {

class Engine;

// The controller's steps; all empty by default.
struct FrameHost {
    virtual ~FrameHost() = default;
    virtual void Start(Engine&) {}
    virtual void Tick() {}
    virtual void StepSequences() {}
    virtual void AfterTick() {}
    // One GUI pass. Only the repaint pass's draws are kept: the list is cleared before each pass.
    virtual void DrawGui(const GuiEvent&, GuiList&) {}
    virtual void Stop() {}
};

class Engine {
public:
    explicit Engine(std::unique_ptr<Backend> backend);
    ~Engine();

    // Opens the backend; false (logged) when it cannot.
    bool Open(const WindowConfig& config);
    // Runs frames until Quit or the window closes, or `maxFrames` frames when >= 0; returns the
    // number of frames run. The frame in which quitting starts is finished.
    int Run(FrameHost& host, int maxFrames = -1);
    // One frame; false once quitting (nothing runs when it already was).
    bool Frame(FrameHost& host);

    Backend& GetBackend() { return *backend; }
    Scene scene;
    Input input;
    GuiList gui;

    // Target frame rate (30 or 60; others are clamped to 1..240); the loop sleeps to keep it when
    // `paced`, and otherwise runs frames back to back.
    int targetFps = 60;
    bool paced = true;
    // Frames advance the clock by exactly 1 / targetFps instead of real time (smoke tests, tours).
    bool fixedStep = false;

    // Quality levels 0..QualityLevels-1; the settings' quality q maps to level 2q.
    static constexpr int QualityLevels = 6;
    int Quality() const { return quality; }
    void SetQuality(int level);  // clamped

    // The frame clock: seconds since the loop started (scaled) and the last frame's length.
    double Time() const { return scene.time; }
    float DeltaTime() const { return scene.deltaTime; }
    double RealTime() const;  // unscaled seconds since the loop started
    float timeScale = 1;

    int FrameCount() const { return frames; }

    // Captures the frame being drawn to a PNG file at its end (the last request in a frame wins).
    void Screenshot(const std::string& path);
    // When the screen (the drawable area) is taller than `lines` pixels, switch to a full-screen
    // mode `lines` high, keeping its aspect (a phone's display; a desktop window rarely is).
    void CapResolution(int lines = 1080);
    void KeepAwake(bool on);
    void Quit() { quitting = true; }
    bool Quitting() const { return quitting; }

    // Canvas helpers for the GUI: pixels per unit of a canvas `unitsHigh` tall.
    float CanvasScale(float unitsHigh = 900) const;

    // The engine of the running program (the last one made), for code that has no reference.
    static Engine* Current();

private:
    std::unique_ptr<Backend> backend;
    int quality = 4;
    int frames = 0;
    bool quitting = false;
    bool started = false;
    double startReal = 0, lastReal = 0, nextDue = 0;
    std::string shotPath;
};

}  // namespace zolva
