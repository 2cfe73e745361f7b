#pragma once
// The engine check's pages. Each page is one source file in pages/ that registers itself with
// ZOLVA_CHECK_PAGE: it builds a scene (and optionally a GUI list) through the engine's interfaces,
// the tool renders a few frames, writes OUTDIR/<page>.png and hands the captured image back to the
// page, which checks chosen pixels.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"

namespace zolva::check {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
    Color At(int x, int y) const;    // 0..1; black outside
};

struct Context {
    Engine& engine;
    Content& content;
    bool headless = false;  // the headless backend: no pixels to check
    int frames = 3;         // frames to run before the capture
    // Called in every repaint pass the engine runs, to draw with its GUI.
    std::function<void(Gui&)> gui;
    // Where the pointer rests during the frames (pixels), so hovered controls show; none: as polled.
    std::optional<Vec2> pointer;
    // Called before every frame (animation).
    std::function<void(Engine&)> tick;
    std::vector<std::string> failures;

    // Where world point `p` lands on the screen, in pixels from the top-left, for the main camera.
    Vec2 ToScreen(Vec3 p) const;
    // Records a failure when the pixel at `at` is not within `tolerance` (per channel, 0..1) of `want`.
    void ExpectColor(const Image& img, Vec2 at, Color want, float tolerance, const std::string& what);
    void Expect(bool ok, const std::string& what);
};

struct Page {
    std::string name;
    std::function<void(Context&)> build;
    std::function<void(Context&, const Image&)> check;
};

std::vector<Page>& Pages();

struct Register {
    explicit Register(Page page) { Pages().push_back(std::move(page)); }
};

// A fresh main camera "Main Camera" at `at`, looking along `forward`.
Camera& MakeCamera(Scene& scene, Vec3 at, Vec3 forward, float fov);
// A quad in the object's xy plane, `w` × `h`, centred, facing −z; uvs (0,0) bottom-left.
MeshPtr Quad(float w, float h);

}  // namespace zolva::check

#define ZOLVA_CHECK_CONCAT2(a, b) a##b
#define ZOLVA_CHECK_CONCAT(a, b) ZOLVA_CHECK_CONCAT2(a, b)
#define ZOLVA_CHECK_PAGE(...)                                          \
    static ::zolva::check::Register ZOLVA_CHECK_CONCAT(zolvaCheckPage, \
                                                       __LINE__)(::zolva::check::Page{__VA_ARGS__})
