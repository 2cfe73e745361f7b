#pragma once
// What a backend does for the frame loop: a window (or none), input, drawing the scene and the GUI
// list, reading the frame back, and the clock. The real one is SDL2 + OpenGL 3.3 core; the headless
// one draws nothing and keeps what it was asked to draw so tests can look at it.

#include <memory>
#include <string>

#include "engine/input/Input.hpp"
#include "engine/render/Gui.hpp"
#include "engine/scene/Scene.hpp"

namespace zolva {

struct WindowConfig {
    std::string title = "ZOLVA";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = false;  // the frame loop paces itself
    bool hidden = false;
    // An OpenGL ES 3.0 context instead of desktop 3.3 core (what phones and WebGL 2 give), to
    // prove the shaders stay in that subset; also set by ZOLVA_GLES=1.
    bool gles = false;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    // No window and no device: the engine pairs it with the headless audio and video twins.
    virtual bool Headless() const { return false; }
    // Whether work may run on threads of its own (a browser page without isolation has none).
    virtual bool Threads() const { return true; }

    // Opens the window and the drawing context; false (with a reason) when it cannot.
    virtual bool Open(const WindowConfig& config, std::string* error) = 0;
    // Gathers this frame's input (after input.NewFrame()).
    virtual void Poll(Input& input) = 0;
    // Draws the main camera's view with its post passes into the frame.
    virtual void RenderScene(Scene& scene) = 0;
    // Draws the GUI list over the frame.
    virtual void RenderGui(const GuiList& list) = 0;
    // Writes the frame drawn so far as a PNG file; false on failure.
    virtual bool Capture(const std::string& path) = 0;
    virtual void Present() = 0;

    virtual int Width() const = 0;  // drawable pixels
    virtual int Height() const = 0;
    // Changes the drawable size (full-screen at that resolution when asked).
    virtual void SetResolution(int width, int height, bool fullscreen) = 0;
    virtual void KeepAwake(bool on) = 0;
    // The scene and its post passes are drawn at `scale` (0.5 to 1) of the drawable size and then
    // upscaled to it; the GUI is drawn over them at the full size.
    virtual void SetRenderScale(float scale) = 0;
    // The renderer the context runs on ("llvmpipe (LLVM 15.0.6, 256 bits)"); empty when none.
    virtual std::string RendererName() const { return {}; }

    virtual double Now() const = 0;  // seconds, monotonic
    virtual void Sleep(double seconds) = 0;
};

std::unique_ptr<Backend> MakeHeadlessBackend(int width = 1280, int height = 720);
// Null when the build has no real backend.
std::unique_ptr<Backend> MakeSdlGlBackend();

}  // namespace zolva
