/*
 * Stands in for a window and a device by recording. Tests fill `pending`, which Poll hands over
 * once; RenderScene and RenderGui build up `frame`, and Present moves it to `last` and counts it.
 * RenderScene starts a fresh frame, so the GUI list has to be given after it or it is lost. Time
 * comes from the steady clock unless the manual clock is switched on.
 */
#include "engine/backend/headless/Headless.hpp"

#include <chrono>
#include <thread>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/scene/DrawOrder.hpp"

namespace zolva {

std::unique_ptr<Backend> MakeHeadlessBackend(int width, int height) {
    return std::make_unique<HeadlessBackend>(width, height);
}

HeadlessBackend::HeadlessBackend(int w, int h) : width(w > 0 ? w : 1), height(h > 0 ? h : 1) {}

bool HeadlessBackend::Open(const WindowConfig& config, std::string*) {
    if (config.width > 0 && config.height > 0) {
        width = config.width;
        height = config.height;
    }
    fullscreen = config.fullscreen;
    return true;
}

void HeadlessBackend::Poll(Input& input) {
    // A touch with a known id replaces the old entry instead of adding a second one.
    for (const Touch& t : pending.touches) {
        auto it = std::find_if(input.touches.begin(), input.touches.end(),
                               [&](const Touch& o) { return o.id == t.id; });
        if (it == input.touches.end())
            input.touches.push_back(t);
        else
            *it = t;
    }
    // The held state follows from the edges and stays in `input` between polls. A press and
    // release queued together report both edges and end as not held.
    for (int b = 0; b < 3; ++b) {
        if (pending.mouseDown[b]) input.mouseHeld[b] = true;
        if (pending.mouseUp[b]) input.mouseHeld[b] = false;
        input.mouseDown[b] = pending.mouseDown[b];
        input.mouseUp[b] = pending.mouseUp[b];
    }
    input.mousePosition = pending.mousePosition;
    input.keysDown = pending.keysDown;
    input.keysHeld = pending.keysHeld;
    input.horizontal = pending.horizontal;
    input.vertical = pending.vertical;
    input.mouseX = pending.mouseX;
    input.mouseY = pending.mouseY;
    input.events = pending.events;
    input.quitRequested = input.quitRequested || pending.quitRequested;
    input.safeArea = {0, 0, float(width), float(height)};
    // Everything queued is delivered once, but the pointer stays where it was, as a real mouse
    // would.
    Vec2 keep = pending.mousePosition;
    pending = Input{};
    pending.mousePosition = keep;
}

void HeadlessBackend::RenderScene(Scene& scene) {
    frame = HeadlessFrame{};
    Camera* cam = scene.MainCamera();
    // Without an active camera the frame stays empty and `cameraFound` stays false.
    if (!cam || !cam->enabled || !cam->owner || !cam->owner->ActiveInHierarchy()) return;
    frame.cameraFound = true;
    frame.clearColor = cam->clearColor;
    frame.view = cam->View();
    frame.projection = cam->Projection(float(width) / float(height));
    frame.depthNormals = cam->depthNormals;
    for (const DrawItem& d : CollectDraws(scene, *cam)) {
        SceneDraw s;
        s.object = d.object;
        s.name = d.object->name;
        s.mesh = d.mesh;
        s.subMesh = d.subMesh;
        s.material = d.material;
        s.world = d.world;
        s.text = d.text;
        frame.draws.push_back(std::move(s));
    }
    for (const PostPass& p : cam->post)
        if (p.enabled) frame.post.push_back(p);
}

void HeadlessBackend::RenderGui(const GuiList& list) {
    frame.gui = list;
}

bool HeadlessBackend::Capture(const std::string& path) {
    // Four bytes a pixel, all 0; setting every fourth byte from index 3 to 255 makes the black
    // picture opaque.
    std::vector<std::uint8_t> blank(std::size_t(width) * height * 4, 0);
    for (std::size_t i = 3; i < blank.size(); i += 4) blank[i] = 255;
    return WritePng(path, width, height, blank.data());
}

void HeadlessBackend::Present() {
    last = std::move(frame);
    // The moved-from frame is replaced, so nothing of it can show up in the next one.
    frame = HeadlessFrame{};
    ++presented;
}

void HeadlessBackend::SetResolution(int w, int h, bool full) {
    if (w > 0 && h > 0) {
        width = w;
        height = h;
    }
    fullscreen = full;
}

double HeadlessBackend::Now() const {
    if (manualClock) return clock;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// With the manual clock a sleep returns at once and moves the time on, so a loop that paces itself
// runs without waiting.
void HeadlessBackend::Sleep(double seconds) {
    if (manualClock)
        clock += seconds;
    else if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace zolva
