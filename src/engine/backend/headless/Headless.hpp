#pragma once
// The headless backend: no window, no device. It keeps the last frame's draw submissions (scene
// draws in the order a real backend would issue them, and the GUI list) for tests, and writes a
// blank image of the right size as its screenshot.

#include <string>
#include <vector>

#include "engine/backend/Backend.hpp"

namespace zolva {

struct SceneDraw {
    const Object* object = nullptr;
    std::string name;  // the object's name
    MeshPtr mesh;
    int subMesh = 0;
    MaterialPtr material;  // null: the built-in default
    Mat4 world{1};
    bool text = false;  // a 3D text quad
};

struct HeadlessFrame {
    bool cameraFound = false;
    Color clearColor{0};
    Mat4 view{1}, projection{1};
    std::vector<SceneDraw> draws;  // opaque and cut-out first, then blended back to front
    std::vector<PostPass> post;    // the enabled post passes, in order
    bool depthNormals = false;
    GuiList gui;
};

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(int width, int height);
    const char* Name() const override { return "headless"; }
    bool Headless() const override { return true; }
    bool Open(const WindowConfig& config, std::string* error) override;
    void Poll(Input& input) override;
    void RenderScene(Scene& scene) override;
    void RenderGui(const GuiList& list) override;
    bool Capture(const std::string& path) override;
    void Present() override;
    int Width() const override { return width; }
    int Height() const override { return height; }
    void SetResolution(int w, int h, bool fullscreen) override;
    void KeepAwake(bool on) override { awake = on; }
    void SetRenderScale(float scale) override { renderScale = scale; }
    double Now() const override;
    void Sleep(double seconds) override;

    // Test hooks: events queued here are delivered by the next Poll; the clock is manual when set.
    Input pending;
    bool manualClock = false;
    double clock = 0;

    HeadlessFrame frame;  // being built, then last presented
    HeadlessFrame last;
    int presented = 0;
    bool awake = false;
    bool fullscreen = false;
    float renderScale = 1;

private:
    int width, height;
};

}  // namespace zolva
