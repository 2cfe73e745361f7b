#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/headless/Headless.hpp"
#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"

namespace zolva {
namespace {

struct Recorder : FrameHost {
    std::vector<std::string> calls;
    Engine* engine = nullptr;
    int stops = 0;
    void Start(Engine& e) override {
        engine = &e;
        calls.push_back("start");
    }
    void Tick() override { calls.push_back("tick " + std::to_string(engine->Time())); }
    void StepSequences() override { calls.push_back("seq"); }
    void AfterTick() override { calls.push_back("after"); }
    void DrawGui(const GuiEvent& e, GuiList& list) override {
        const char* names[] = {"down", "up", "drag", "repaint"};
        calls.push_back(std::string("gui ") + names[int(e.type)]);
        GuiQuad q;
        q.rect = {e.position.x, e.position.y, 1, 1};
        q.color = e.type == GuiEventType::Repaint ? Color(1) : Color(1, 0, 0, 1);
        list.Add(q);
    }
    void Stop() override { ++stops; }
};

struct HeadlessEngine : ::testing::Test {
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        auto b = std::make_unique<HeadlessBackend>(1280, 720);
        backend = b.get();
        backend->manualClock = true;
        engine = std::make_unique<Engine>(std::move(b));
        ASSERT_TRUE(engine->Open({}));
    }
};

TEST_F(HeadlessEngine, RunsTheStepsInFrameOrderWithAGuiPassPerEvent) {
    engine->fixedStep = true;
    engine->paced = false;
    Recorder host;
    GuiEvent down{GuiEventType::MouseDown, {10, 20}, 0, false};
    GuiEvent up{GuiEventType::MouseUp, {10, 20}, 0, false};
    EXPECT_EQ(engine->Run(host, 1), 1);
    backend->pending.events = {down, up};
    backend->pending.mousePosition = {10, 20};
    EXPECT_EQ(engine->Run(host, 1), 1);
    EXPECT_EQ(host.stops, 2);
    std::vector<std::string> want = {"start",       "tick 0.000000", "seq",        "after",
                                     "gui repaint", "tick 0.016667", "seq",        "after",
                                     "gui down",    "gui up",        "gui repaint"};
    EXPECT_EQ(host.calls, want);
    // Only the repaint pass's list reaches the backend.
    ASSERT_EQ(backend->last.gui.quads.size(), 1u);
    EXPECT_EQ(backend->last.gui.quads[0].color, Color(1));
    EXPECT_EQ(backend->last.gui.quads[0].rect.x, 10);
    EXPECT_FLOAT_EQ(backend->last.gui.scale, 0.8f);  // 720 / 900
}

TEST_F(HeadlessEngine, PacesToTheTargetRateBySleeping) {
    engine->targetFps = 30;
    Recorder host;
    engine->Run(host, 6);
    EXPECT_NEAR(backend->clock, 6.0 / 30, 1e-9);  // the manual clock only moves by Sleep
    EXPECT_NEAR(engine->Time(), 5.0 / 30, 1e-6);
    EXPECT_NEAR(engine->DeltaTime(), 1.0 / 30, 1e-6);
    EXPECT_EQ(engine->FrameCount(), 6);
}

TEST_F(HeadlessEngine, QuitsOnRequestAndWhenTheWindowCloses) {
    Recorder host;
    engine->paced = false;
    struct Quitter : Recorder {
        void AfterTick() override {
            Recorder::AfterTick();
            if (calls.size() > 8) engine->Quit();
        }
    } quitter;
    EXPECT_EQ(engine->Run(quitter, 100), 3);  // the third frame asks to quit and is finished
    EXPECT_TRUE(engine->Quitting());
    EXPECT_EQ(engine->Run(quitter, 100), 0);

    auto b = std::make_unique<HeadlessBackend>(64, 64);
    b->pending.quitRequested = true;
    Engine other(std::move(b));
    other.paced = false;
    EXPECT_EQ(other.Run(host, 100), 1);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "seq"), 1);
}

TEST_F(HeadlessEngine, KeepsTheSceneDrawsAndWritesABlankShotOfTheFrameSize) {
    engine->paced = false;
    Object& camObj = engine->scene.Create("Main Camera");
    camObj.tag = "MainCamera";
    Camera& cam = camObj.AddCamera();
    cam.clearColor = {0.03f, 0.01f, 0.03f, 1};
    cam.depthNormals = true;
    auto grade = std::make_shared<Material>();
    cam.post = {{grade, 0, true}, {grade, 1, false}};
    Object& glow = engine->scene.Create("glow");
    glow.localPosition = {0, 1, 2};
    glow.Renderer().mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {0, 1, 2});
    glow.Renderer().materials = {std::make_shared<Material>()};
    std::string shot = (std::filesystem::temp_directory_path() / "zolva-headless-shot.png").string();
    engine->Screenshot(shot);
    Recorder host;
    engine->Run(host, 1);
    const HeadlessFrame& f = backend->last;
    ASSERT_TRUE(f.cameraFound);
    EXPECT_EQ(f.clearColor, cam.clearColor);
    EXPECT_TRUE(f.depthNormals);
    ASSERT_EQ(f.draws.size(), 1u);
    EXPECT_EQ(f.draws[0].name, "glow");
    EXPECT_EQ(Vec3(f.draws[0].world[3]), Vec3(0, 1, 2));
    ASSERT_EQ(f.post.size(), 1u);  // the disabled pass is not run
    EXPECT_EQ(f.post[0].pass, 0);

    TexturePtr img = DecodePng(ReadFile(shot), shot);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->Width(), 1280);
    EXPECT_EQ(img->Height(), 720);
    EXPECT_EQ(img->Pixel(640, 360), 0x000000FFu);
    std::filesystem::remove(shot);

    camObj.active = false;
    engine->Run(host, 1);
    EXPECT_FALSE(backend->last.cameraFound);
    EXPECT_TRUE(backend->last.draws.empty());
}

TEST_F(HeadlessEngine, CapsTheResolutionAt1080LinesAndClampsQuality) {
    backend->SetResolution(2560, 1440, false);
    engine->CapResolution(1080);
    EXPECT_EQ(backend->Width(), 1920);
    EXPECT_EQ(backend->Height(), 1080);
    EXPECT_TRUE(backend->fullscreen);
    backend->SetResolution(1920, 1080, false);
    engine->CapResolution(1080);
    EXPECT_FALSE(backend->fullscreen);  // a 1080-line screen is left alone
    backend->SetResolution(1000, 1081, false);
    engine->CapResolution(1080);
    EXPECT_EQ(backend->Width(), 999);  // integer division
    EXPECT_EQ(backend->Height(), 1080);

    for (auto [in, out] : std::vector<std::pair<int, int>>{{-1, 0}, {0, 0}, {4, 4}, {5, 5}, {9, 5}}) {
        engine->SetQuality(in);
        EXPECT_EQ(engine->Quality(), out) << in;
    }
}

TEST(Input, NewFrameClearsPressesAndFinishedTouches) {
    Input in;
    in.keysDown = {Key::Escape, KeyOf('E')};
    EXPECT_TRUE(in.KeyDown(KeyOf('e')));
    in.mouseDown[0] = in.mouseHeld[0] = true;
    in.mouseX = 3;
    in.touches = {
        {1, TouchPhase::Began, {1, 1}}, {2, TouchPhase::Ended, {2, 2}}, {3, TouchPhase::Cancelled, {}}};
    in.events = {GuiEvent{}};
    in.NewFrame();
    EXPECT_TRUE(in.keysDown.empty());
    EXPECT_FALSE(in.mouseDown[0]);
    EXPECT_TRUE(in.mouseHeld[0]);
    EXPECT_EQ(in.mouseX, 0);
    ASSERT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].id, 1);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Stationary);
    EXPECT_TRUE(in.events.empty());
}

TEST_F(HeadlessEngine, DeliversQueuedInputForOneFrame) {
    engine->paced = false;
    backend->pending.mouseDown[1] = true;
    backend->pending.keysDown = {Key::Escape};
    backend->pending.horizontal = -1;
    backend->pending.mousePosition = {5, 6};
    Recorder host;
    engine->Run(host, 1);
    EXPECT_TRUE(engine->input.mouseHeld[1]);
    EXPECT_TRUE(engine->input.KeyDown(Key::Escape));
    EXPECT_EQ(engine->input.horizontal, -1);
    EXPECT_EQ(engine->input.screenWidth, 1280);
    EXPECT_EQ(engine->input.safeArea, (Rect{0, 0, 1280, 720}));
    engine->Run(host, 1);
    EXPECT_TRUE(engine->input.mouseHeld[1]);  // still held until released
    EXPECT_FALSE(engine->input.mouseDown[1]);
    EXPECT_FALSE(engine->input.KeyDown(Key::Escape));
    EXPECT_EQ(engine->input.mousePosition, Vec2(5, 6));
}

}  // namespace
}  // namespace zolva
