#pragma once
// The frame loop and the services it owns and steps: the GUI with its text system, the sequence
// scheduler, the audio and the video players. Each frame, on the one main thread: input; audio
// and every live video player are updated; the controller's Tick; the scheduler's step; the
// bar's AfterTick; the camera renders with its post passes; a GUI pass for every pointer event of
// the frame and one repaint pass whose draw list is drawn over the frame; a pending screen
// capture; present; then it waits for the target frame rate without busy-waiting.
//
// One clock: Time() is the scaled game time and RealTime() the unscaled time, both in seconds
// since the loop started and both fixed for the whole frame. Sequences, audio and video run on
// real time, so slowing the game does not stretch a wait or put a movie out of step with its sound.

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/content/Content.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/host/FrameStats.hpp"
#include "engine/host/RenderScale.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Gui.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/seq/Scheduler.hpp"
#include "engine/text/Text.hpp"
#include "engine/video/Video.hpp"
#include "engine/video/VideoTexture.hpp"

namespace zolva {

class Engine;

// The controller's steps; all empty by default.
struct FrameHost {
    virtual ~FrameHost() = default;
    virtual void Start(Engine&) {}
    virtual void Tick() {}
    virtual void AfterTick() {}
    // One GUI pass, run by the engine between the GUI's BeginPass and EndPass; `gui.EventType()`
    // tells which. Only the repaint pass draws.
    virtual void DrawGui(Gui&) {}
    virtual void Stop() {}
};

class Engine {
public:
    // The text system reads the fonts of the content folder as it is set when the engine is made.
    explicit Engine(std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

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
    // Fonts, shaping and the glyph atlas for the GUI; the scene's 3D text is baked with it too.
    // The content door over the content folder as it is set when the engine is made; the text
    // system, the movies and the controller load through it.
    Content content;
    TextSystem text;
    Gui gui{text};
    // Every started sequence advances once per frame, between Tick and AfterTick, at RealTime().
    Scheduler sequences;
    // OpenAL (silent when no device opens) on the real backend, opened on the first call; the
    // recording twin on the headless one.
    IAudio& Audio();

    // A video player wired to the engine's audio: decoding on its own thread on the real backend,
    // the frame-exact twin on the headless one. The engine updates it every frame, before Tick,
    // for as long as anyone holds it; it must not outlive the engine.
    std::shared_ptr<IVideoPlayer> NewVideoPlayer();
    // On the real backend, starts loading the movie decoder on a worker. While it loads, starting
    // a thread or looking up a symbol (the software renderer's shader compiler does) waits for
    // it, so call this before a frame nobody watches; the first movie then starts without it.
    void PrepareMovies();
    // A movie from the content folder on a quad in one call a frame: `name` is "mov/NAME" or NAME
    // (the file mov/NAME.mp4). The first call makes a player for it (or reuses an idle one), sets
    // the source and plays; every call returns the texture of the frame on show, null until the
    // first frame and on failure. A movie not asked for during a whole frame is stopped and its
    // player kept for the next one.
    const TexturePtr& ShowMovie(std::string_view name, bool loop = false);
    // The player behind a movie being shown (to pause it or read its frame), or null.
    IVideoPlayer* MoviePlayer(std::string_view name);
    // Movies on show, and video players alive (on show, resting for reuse, or held elsewhere).
    size_t MovieCount() const { return movies.size(); }
    size_t PlayerCount() const { return players.size(); }

    // Target frame rate (30 or 60; others are clamped to 1..240); the loop sleeps to keep it when
    // `paced`, and otherwise runs frames back to back.
    int targetFps = 60;
    bool paced = true;
    // Frames advance the clock by exactly 1 / targetFps instead of real time (smoke tests, tours);
    // players made meanwhile decode on the frame, to the clock, so every run shows the same frames.
    bool fixedStep = false;

    // The 3D picture's size against the window's, in percent: 50 to 100 (others clamped), or
    // AutoScale, which moves it between 50 and 100 % to keep targetFps (RenderScaleGovernor). The
    // GUI is always drawn at the window's full size. A change never lands in a frame that is
    // being captured.
    static constexpr int AutoScale = 0;
    void SetRenderScale(int percent);
    int RenderScaleSetting() const { return scaleSetting; }
    float RenderScale() const { return scaleInUse; }  // the scale the last frame was drawn at
    // While set, the picture stays at full scale whatever the setting: the tours' screenshots
    // must not change with the machine's speed.
    bool fullScaleHeld = false;

    // The frame clock: seconds since the loop started, scaled by `timeScale` and unscaled, and the
    // last frame's scaled length. A long stall counts as a quarter of a second.
    double Time() const { return scene.time; }
    float DeltaTime() const { return scene.deltaTime; }
    double RealTime() const { return realTime; }
    float timeScale = 1;

    int FrameCount() const { return frames; }
    // When set, every frame's work time is recorded there.
    FrameStats* frameStats = nullptr;

    // Captures the frame being drawn to a PNG file at its end (the last request in a frame wins).
    void Screenshot(const std::string& path);
    // When the screen (the drawable area) is taller than `lines` pixels, switch to a full-screen
    // mode `lines` high, keeping its aspect (a phone's display; a desktop window rarely is).
    void CapResolution(int lines = 1080);
    void KeepAwake(bool on);
    void Quit() { quitting = true; }
    bool Quitting() const { return quitting; }

    // The GUI's one scale: pixels per unit of a canvas CanvasHeight units tall.
    static constexpr float CanvasHeight = 900;
    float CanvasScale() const;

private:
    struct Movie {
        std::string name;
        std::shared_ptr<IVideoPlayer> player;  // null when the movie has no file to play
        VideoTexture texture;
        int askedIn = 0;  // the frame it was last asked for in
    };
    void UpdateMedia();
    void RunGuiPasses(FrameHost& host);
    void ChooseRenderScale(double busy);

    std::unique_ptr<Backend> backend;
    std::unique_ptr<IAudio> audio;
    std::vector<std::weak_ptr<IVideoPlayer>> players;
    std::future<void> moviesPrepared;  // PrepareMovies' worker; waited for when the engine goes
    std::vector<std::unique_ptr<Movie>> movies;
    std::vector<std::shared_ptr<IVideoPlayer>> idlePlayers;
    GuiList guiList;
    int scaleSetting = 100;
    float scaleInUse = 1;
    RenderScaleGovernor governor;
    double lastBusy = -1;  // the last frame's real seconds from its start to its swap; none yet
    int frames = 0;
    bool quitting = false;
    bool started = false;
    double realTime = 0, lastReal = 0, nextDue = 0;
    std::string shotPath;
};

}  // namespace zolva
