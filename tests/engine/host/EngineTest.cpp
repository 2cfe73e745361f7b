/*
 * Drives the engine frame by frame on the headless backend and checks what each frame did: step
 * order, clocks, GUI passes, input, audio, movies, scene text, pacing, render scale and
 * screenshots. Most tests queue input in the backend's `pending`, call `Run` for a set number of
 * frames, then read the result from `last`, from the engine or from a host that noted its
 * callbacks. Time comes from a clock the test holds still or from a fixed step, so times and frame
 * numbers can be compared closely. Settings and queued input must be in place before the `Run`
 * that is to see them.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.hpp"
#include "engine/audio/HeadlessAudio.hpp"
#include "engine/backend/headless/Headless.hpp"
#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/host/FrameStats.hpp"
#include "engine/scene/DrawOrder.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "engine/sys/System.hpp"

namespace zolva {
namespace {

// Four decimals let times be compared as text inside the call log: 1/120 s becomes "0.0083" and
// 1/60 s becomes "0.0167".
std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// Logs the real time of every frame it is advanced in.
Seq EveryFrame(std::vector<std::string>& calls, const Engine& engine) {
    // The loop has no end, so the sequence stays suspended at the yield between frames. It holds
    // both arguments by reference, so the log and the engine must outlive its last resumption.
    for (;;) {
        calls.push_back("seq " + Fixed(engine.RealTime()));
        co_yield NextFrame{};
    }
}

// Turns each callback into one line of text, so a whole run is checked with a single vector
// comparison. `Start` stores the engine pointer that `Tick` reads, so it has to run first.
struct Recorder : FrameHost {
    std::vector<std::string> calls;
    Engine* engine = nullptr;
    int stops = 0;
    bool sequence = false;
    void Start(Engine& e) override {
        engine = &e;
        calls.push_back("start");
        if (sequence) e.sequences.Start(EveryFrame(calls, e));
    }
    void Tick() override { calls.push_back("tick " + Fixed(engine->Time())); }
    void AfterTick() override { calls.push_back("after"); }
    void DrawGui(Gui& gui) override {
        const char* names[] = {"down", "up", "drag", "repaint"};
        // The event type's number picks the name, so this array must stay in the enum's order. A
        // type numbered above 3 would read past its end.
        calls.push_back(std::string("gui ") + names[int(gui.EventType())] + " " + Fixed(gui.Scale()));
        // Asked for in every pass, but a quad is recorded only in the repaint pass. Its corner is
        // the pointer, which shows the units the GUI works in.
        gui.Fill({gui.Pointer().x, gui.Pointer().y, 1, 1}, Color(1));
    }
    void Stop() override { ++stops; }
};

// The engine owns the backend; `backend` is a plain pointer taken before the move and is valid
// only while `engine` lives.
struct HeadlessEngine : ::testing::Test {
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        auto b = std::make_unique<HeadlessBackend>(1280, 720);
        backend = b.get();
        // Set before the engine is made, so the engine never sees the wall clock through this
        // backend.
        backend->manualClock = true;
        engine = std::make_unique<Engine>(std::move(b));
        // A fatal failure here makes the test framework skip the test body, so tests can take an
        // opened engine for granted.
        ASSERT_TRUE(engine->Open({}));
    }
};

TEST_F(HeadlessEngine, RunsTheStepsInFrameOrderWithAGuiPassPerEvent) {
    engine->fixedStep = true;
    engine->paced = false;
    // At the default rate a step is 1/60 s, so the second frame is at real time 0.0167 but game
    // time 0.0083. The first frame is at zero on both clocks.
    engine->timeScale = 0.5f;
    Recorder host;
    host.sequence = true;
    GuiEvent down{GuiEventType::MouseDown, {10, 20}, 0, false};
    GuiEvent up{GuiEventType::MouseUp, {10, 20}, 0, false};
    // Nothing is queued yet, so this frame has the repaint pass alone. The events queued below add
    // one pass each to the next frame, ahead of its repaint.
    EXPECT_EQ(engine->Run(host, 1), 1);
    backend->pending.events = {down, up};
    backend->pending.mousePosition = {10, 20};
    EXPECT_EQ(engine->Run(host, 1), 1);
    // `Stop` closes each `Run`, while "start" appears once in the list below although `Run` was
    // called twice.
    EXPECT_EQ(host.stops, 2);
    // The game clock runs at half speed; the sequence sees the real time, once a frame, between
    // Tick and AfterTick; every GUI pass has the one canvas scale, 720 / 900.
    std::vector<std::string> want = {
        "start",      "tick 0.0000", "seq 0.0000",      "after",         "gui repaint 0.8000", "tick 0.0083",
        "seq 0.0167", "after",       "gui down 0.8000", "gui up 0.8000", "gui repaint 0.8000"};
    EXPECT_EQ(host.calls, want);
    // Only the repaint pass draws, in canvas units, and its list reaches the backend.
    ASSERT_EQ(backend->last.gui.quads.size(), 1u);
    // The pointer at pixel (10, 20) divided by the scale 0.8 gives (12.5, 25).
    EXPECT_EQ(backend->last.gui.quads[0].rect, (Rect{12.5f, 25, 1, 1}));
    EXPECT_FLOAT_EQ(backend->last.gui.scale, 0.8f);
}

// Spends `ms` of this thread's CPU.
void Burn(double ms) {
    // Measured on the thread's own CPU clock, so time during which the thread is not scheduled
    // does not count and the full amount is still spent.
    const double until = ThreadCpuSeconds() + ms / 1000;
    // Volatile keeps the compiler from dropping the arithmetic, whose result nobody reads.
    volatile double x = 1;
    while (ThreadCpuSeconds() < until) x = x * 1.0000001 + 1e-9;
}

TEST_F(HeadlessEngine, FrameStatsTellTheMainThreadsCpuFromItsWaitsAndTheGamesStepsFromTheRest) {
    struct Busy : FrameHost {
        void Tick() override {
            Burn(3);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));  // a wait is no work
        }
        void DrawGui(Gui&) override { Burn(2); }
    } host;
    // Pacing is off, so the sleep in `Tick` is the only wait the test itself puts into a frame.
    engine->paced = false;
    FrameStats stats;
    // The engine is given the address of a local, so no frame may run after `stats` goes out of
    // scope.
    engine->frameStats = &stats;
    ASSERT_EQ(engine->Run(host, 3), 3);
    ASSERT_EQ(stats.cpuMs.size(), 3u);
    ASSERT_EQ(stats.gameMs.size(), 3u);
    // `Tick` burns 3 ms and sleeps 15, so a count that included the sleep would be at least 18 and
    // break the limit of 14. `DrawGui` burns 2 ms more, which must show in the CPU column but not
    // in the game column.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(stats.gameMs[i], 3.f) << "frame " << i << ": the game's steps";
        EXPECT_LT(stats.gameMs[i], 14.f) << "frame " << i << ": the sleep is not counted";
        EXPECT_GE(stats.cpuMs[i], stats.gameMs[i] + 2.f) << "frame " << i << ": the GUI pass counts too";
        EXPECT_LT(stats.cpuMs[i], 14.f) << "frame " << i;
    }
    const std::string line = stats.Summary();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(line.rfind("frame stats: frames=3 ", 0), 0u) << line;
    for (const char* part : {" work_ms p50=", " cpu_ms p50=", " game_ms p50="})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

// A file-size limit below a screenshot: the first file the game writes fails and says so, and the
// kernel's signal for it does not end the game.
TEST(FileSizeLimit, AScreenshotPastItIsAFailedWriteAndTheGameGoesOn) {
    const std::string shot = test::TempDir("zolva-size-limit-shot").string() + ".png";
    // The size limit and the signal setting belong to the whole process, so they are changed in a
    // child and the other tests keep theirs.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Reset before the engine exists, so only code that runs after this line can keep the
        // signal from ending the child. If nothing did, the child would die by signal and the
        // `WIFEXITED` check below would fail.
        std::signal(SIGXFSZ, SIG_DFL);  // as a fresh process has it
        // Soft and hard limit are both 100 bytes, less than the screenshot needs.
        rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        bool failed = false;
        // Registered before the engine is made, so no message of its start or its frames is
        // missed.
        AddLogListener([&](LogLevel level, std::string_view line) {
            failed |= level == LogLevel::Error && line.starts_with("screenshot failed: ");
        });
        Engine engine(std::make_unique<HeadlessBackend>(64, 36));
        if (!engine.Open({})) ::_exit(2);
        // Only files the request; the picture is written while frames run.
        engine.Screenshot(shot);
        Recorder host;
        // The second frame shows that the loop carries on after the failed write. The child then
        // leaves through `_exit`, which skips the exit handlers and buffered output it inherited
        // from the test program. Its code is 0 if the error was logged, 1 if it was not and 2 if
        // the engine did not open.
        engine.Run(host, 2);
        ::_exit(failed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not logged";
    // A failed write leaves neither the picture nor its temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_FALSE(std::filesystem::exists(shot + ".tmp"));
}

TEST(FrameStats, SummaryGivesMedianNinetyNinthAndWorstOfEachColumn) {
    FrameStats stats;
    // The work column holds 1 to 101, so in sorted order from zero the median 51 is at index 50
    // and the 99th percentile 100 is at index 99. The other columns are the same numbers divided
    // by 10 and 100. The rate counts gaps, not frames: 100 gaps over 100/60 s make 60.
    for (int i = 1; i <= 101; ++i) stats.Add(float(i), i / 60.0, float(i) / 10, float(i) / 100);
    EXPECT_EQ(stats.Summary(),
              "frame stats: frames=101 fps=60.0 work_ms p50=51.000 p99=100.000 max=101.000 cpu_ms p50=5.100 "
              "p99=10.000 max=10.100 game_ms p50=0.510 p99=1.000 max=1.010");
    // Frames added without the CPU and game values leave those columns out of the line. With two
    // values the median is the upper one, 6, and one gap of 0.5 s makes 2 frames a second.
    FrameStats wallOnly;
    wallOnly.Add(4, 0);
    wallOnly.Add(6, 0.5);
    EXPECT_EQ(wallOnly.Summary(), "frame stats: frames=2 fps=2.0 work_ms p50=6.000 p99=6.000 max=6.000");
}

TEST_F(HeadlessEngine, SequencesWaitInRealTimeWhileTheGameClockIsScaled) {
    engine->fixedStep = true;
    engine->paced = false;
    // An eighth of a second is exact in binary, so the sums below can be compared without a
    // tolerance.
    engine->targetFps = 8;  // frames of exactly 0.125 s
    engine->timeScale = 0.25f;
    std::vector<double> resumed;
    // The log and the engine come in as parameters rather than captures. A coroutine keeps its
    // parameters in its own frame, whereas captures would stay in the lambda object.
    auto wait = [](std::vector<double>& out, const Engine& e) -> Seq {
        out.push_back(e.RealTime());
        co_yield WaitSeconds{0.5f};
        out.push_back(e.RealTime());
    };
    engine->sequences.Start(wait(resumed, *engine));
    Recorder host;
    // These four frames are at real times 0, 0.125, 0.25 and 0.375, all short of the 0.5 s wait.
    // The fifth is at 0.5 and resumes the sequence.
    engine->Run(host, 4);
    EXPECT_EQ(resumed, (std::vector<double>{0}));
    engine->Run(host, 1);
    EXPECT_EQ(resumed, (std::vector<double>{0, 0.5}));
    EXPECT_DOUBLE_EQ(engine->RealTime(), 0.5);
    // Four steps of 0.125 s at a quarter of the speed make 0.125 s. Had the wait followed this
    // clock, it would still be running.
    EXPECT_DOUBLE_EQ(engine->Time(), 0.125);
    EXPECT_EQ(engine->sequences.Count(), 0u);
}

TEST_F(HeadlessEngine, UpdatesTheAudioAndEveryLiveVideoPlayerEachFrameAtRealTime) {
    engine->fixedStep = true;
    engine->paced = false;
    engine->targetFps = 10;
    engine->timeScale = 0.5f;
    auto* twin = dynamic_cast<HeadlessAudio*>(&engine->Audio());
    ASSERT_NE(twin, nullptr) << "the headless backend gets the headless audio";
    auto clip = std::make_shared<AudioClip>();
    clip->name = "long";
    clip->channels = 1;
    clip->sampleRate = 1000;
    // Ten seconds of silence at 1000 samples a second, far longer than the test runs, so the
    // source does not reach its end.
    clip->samples.assign(10000, 0);
    auto source = engine->Audio().CreateSource();
    source->SetClip(clip);
    source->Play();

    std::shared_ptr<IVideoPlayer> player = engine->NewVideoPlayer();
    int ends = 0;
    player->onEnd = [&](IVideoPlayer&) { ++ends; };
    player->SetSource(std::string(ZOLVA_TEST_MEDIA_DIR) + "/count.mp4");
    player->Play();

    Recorder host;
    // Each run is one frame of 0.1 s and the movie has 30 pictures a second, so the picture due
    // moves on by 3 each time. At game time, which runs at half speed, it would lag behind these
    // numbers.
    for (int frame : {0, 3, 6, 9}) {
        engine->Run(host, 1);
        // The twin decodes in Update, so the frame shown is exactly the one due at the real time.
        EXPECT_EQ(player->FrameIndex(), frame);
        EXPECT_DOUBLE_EQ(twin->Now(), engine->RealTime());
    }
    // After frames at 0, 0.1, 0.2 and 0.3 s the source has played 0.3 s, not the 0.15 s of the
    // scaled game clock.
    EXPECT_NEAR(source->Time(), 0.3, 1e-9);
    // The two frames are at 0.4 and 0.5 s, so the second one also checks that the end is not
    // reported again.
    engine->Run(host, 2);  // count.mp4 has 12 frames: over at 0.4 s
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->IsPlaying());
    // A player nobody holds any more is dropped, not updated.
    player.reset();
    // These frames run with the player gone, so the engine must cope with one that vanished
    // between frames.
    engine->Run(host, 2);
    source.reset();
}

// A backend that passes for a window's: the engine would give it threaded decoders.
struct WindowedBackend : HeadlessBackend {
    using HeadlessBackend::HeadlessBackend;
    bool Headless() const override { return false; }
};

TEST(WindowedEngine, OnAFixedStepAMovieShowsTheFrameDueAtTheClockNotTheOneItsDecoderReached) {
    // Same movie, rate and expected pictures as on the headless backend, so both kinds of backend
    // are held to the same result.
    auto b = std::make_unique<WindowedBackend>(320, 180);
    b->manualClock = true;
    Engine engine(std::move(b));
    ASSERT_TRUE(engine.Open({}));
    engine.fixedStep = true;
    engine.paced = false;
    engine.targetFps = 10;
    std::shared_ptr<IVideoPlayer> player = engine.NewVideoPlayer();
    player->SetSource(std::string(ZOLVA_TEST_MEDIA_DIR) + "/count.mp4");
    player->Play();
    Recorder host;
    // The wall clock stands still, so a decoder thread would still be opening the file.
    for (int frame : {0, 3, 6, 9}) {
        engine.Run(host, 1);
        EXPECT_EQ(player->FrameIndex(), frame);
    }
}

// A content folder with two movies, for the one-call movie quad.
struct MovieFolder : HeadlessEngine {
    // Read when the fixture is constructed, before `SetUp` points the process-wide content folder
    // elsewhere. `TearDown` puts it back so that later tests find the usual content.
    std::string saved = ContentDir();
    std::filesystem::path dir;
    void SetUp() override {
        dir = test::TempDir("zolva-engine-movies");
        std::filesystem::create_directories(dir / "mov");
        const std::string media = ZOLVA_TEST_MEDIA_DIR;
        std::filesystem::copy_file(media + "/count.mp4", dir / "mov/count.mp4",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(media + "/keyed.mp4", dir / "mov/keyed.mp4",
                                   std::filesystem::copy_options::overwrite_existing);
        // The engine's content door reads the folder set when it is made.
        SetContentDir(dir.string());
        HeadlessEngine::SetUp();
        engine->fixedStep = true;
        engine->paced = false;
        engine->targetFps = 10;
    }
    void TearDown() override {
        SetContentDir(saved);
        // The engine is a fixture member and is destroyed only after this, so the folder goes
        // while the engine still exists.
        std::filesystem::remove_all(dir);
    }
};

struct MovieHost : FrameHost {
    Engine* engine = nullptr;
    std::string name = "mov/count";
    TexturePtr shown;
    void Start(Engine& e) override { engine = &e; }
    void DrawGui(Gui& gui) override {
        // Only the repaint pass asks for the movie, which makes it one request a frame however
        // many events arrive. On an early return `shown` keeps its last texture, so it is not
        // cleared when the name is.
        if (!gui.Repaint() || name.empty()) return;
        shown = engine->ShowMovie(name);
        gui.DrawTexture({0, 0, 160, 90}, shown);
    }
};

TEST_F(MovieFolder, ShowsAMovieByNameInOneCallAFrame) {
    MovieHost host;
    engine->Run(host, 1);
    // The first call already has the first frame: top half red, bottom half blue.
    ASSERT_NE(host.shown, nullptr);
    EXPECT_EQ(host.shown->Width(), 160);
    EXPECT_EQ(host.shown->Height(), 90);
    // Red is in the top byte, blue in the third and alpha in the lowest. Row 5 lies in the upper
    // half and row 85 in the lower, so this also fixes which way up the picture is.
    const std::uint32_t top = host.shown->Pixel(80, 5), bottom = host.shown->Pixel(80, 85);
    EXPECT_GT(top >> 24, 200u);
    EXPECT_LT((top >> 8) & 0xFF, 60u);
    EXPECT_GT((bottom >> 8) & 0xFF, 200u);
    ASSERT_EQ(backend->last.gui.quads.size(), 1u);
    EXPECT_EQ(backend->last.gui.quads[0].texture, host.shown);

    // A borrowed pointer, kept to recognise the same player again further down.
    IVideoPlayer* player = engine->MoviePlayer("count");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(engine->MoviePlayer("mov/count"), player) << "with or without the folder, one movie";
    const TexturePtr first = host.shown;
    const std::uint64_t revision = first->Revision();
    // Two more frames bring the real time to 0.2 s, which at 30 pictures a second is picture 6.
    // The texture object stays the same and only its revision grows, so users can keep the pointer
    // and still notice new pixels.
    engine->Run(host, 2);
    EXPECT_EQ(player->FrameIndex(), 6);
    EXPECT_EQ(host.shown, first);
    EXPECT_GT(first->Revision(), revision) << "the texture follows the picture";

    // Off the screen for a whole frame: stopped, and its player goes to the next movie.
    host.name.clear();
    engine->Run(host, 2);
    EXPECT_EQ(engine->MoviePlayer("count"), nullptr);
    host.name = "keyed";
    engine->Run(host, 1);
    // The pointer equals the one first seen under "count", so the player was reused rather than
    // made anew. The width of 320 against 160 shows that it carries the other movie.
    EXPECT_EQ(engine->MoviePlayer("keyed"), player);
    ASSERT_NE(host.shown, nullptr);
    EXPECT_EQ(host.shown->Width(), 320);
}

TEST_F(MovieFolder, AMissingMovieShowsNothingAndIsReportedOnce) {
    std::vector<std::string> lines;
    // The listener writes to a local vector, so it is removed below before that vector goes away.
    int listener = AddLogListener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    MovieHost host;
    // One name has no file and the other climbs out of the movie folder. Over three frames each,
    // the six requests may leave just one line starting with "video: ".
    for (const char* name : {"mov/none", "../count"}) {
        host.name = name;
        engine->Run(host, 3);
        EXPECT_EQ(host.shown, nullptr) << name;
        EXPECT_TRUE(backend->last.gui.quads.empty()) << name;
    }
    RemoveLogListener(listener);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("video: "); }),
              1);
}

// The scene's 3D text is shaped by its own engine's text system, whatever other engine comes and goes.
TEST_F(HeadlessEngine, BakesTheScenesTextWithItsTextSystem) {
    FontPtr font = engine->text.FontFileOf("font/Oswald-Medium");
    ASSERT_NE(font, nullptr);
    auto shaped = BakeShaped(engine->text, font->name, "Tavern 42", 48, TextAlign::Left);
    ASSERT_TRUE(shaped);
    // Baked only for contrast. If both bakers gave the same pixels, the comparisons below could
    // not tell which one the scene used.
    auto plainToo = BakePlain(*font, "Tavern 42", 48, TextAlign::Left);
    ASSERT_TRUE(plainToo);
    EXPECT_NE(shaped->rgba, plainToo->rgba) << "the two bakers must be told apart";

    // This reference is used after another object is created, so creating objects must not move
    // existing ones.
    Text3D& sign = engine->scene.Create("sign").Text();
    sign.font = font;
    sign.text = "Tavern 42";
    sign.fontSize = 48;
    const Camera& eye = engine->scene.Create("eye").AddCamera();
    // Collecting the draws is what bakes the text, so the glyphs are read only after it. The font,
    // size and words match the direct bake above, hence the pixels must be equal.
    CollectDraws(engine->scene, eye);
    ASSERT_TRUE(sign.Glyphs());
    EXPECT_EQ(sign.Glyphs()->Pixels(), shaped->rgba);

    { Engine other(MakeHeadlessBackend()); }
    // New words force a new bake, now that another engine has been made and destroyed. Without the
    // change the old pixels would remain and prove nothing.
    sign.text = "Tavern 43";
    CollectDraws(engine->scene, eye);
    auto shaped43 = BakeShaped(engine->text, font->name, "Tavern 43", 48, TextAlign::Left);
    ASSERT_TRUE(shaped43);
    EXPECT_EQ(sign.Glyphs()->Pixels(), shaped43->rgba) << "another engine's end leaves this baker alone";

    // Text refreshed with no baker is baked plain.
    Text3D loose;
    loose.font = font;
    loose.text = "Tavern 43";
    loose.fontSize = 48;
    ASSERT_TRUE(loose.Refresh({}));
    auto plain = BakePlain(*font, "Tavern 43", 48, TextAlign::Left);
    ASSERT_TRUE(plain);
    EXPECT_EQ(loose.Glyphs()->Pixels(), plain->rgba);
}

// Whoever writes the scene's text asks for its font every frame (the score board does): the same
// resource must give the same file, or the text is baked and uploaded again each frame.
TEST_F(HeadlessEngine, SceneTextAskedForItsFontEachFrameIsBakedOnce) {
    // Asking again gives the identical pointer, not just an equal font, and an unknown name gives
    // null.
    FontPtr first = engine->text.FontFileOf("font/Oswald-Medium");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine->text.FontFileOf("font/Oswald-Medium"), first);
    EXPECT_EQ(engine->text.FontFileOf("font/Nothing"), nullptr);

    Text3D& score = engine->scene.Create("score").Text();
    score.text = "20";
    score.fontSize = 48;
    const Camera& eye = engine->scene.Create("eye").AddCamera();
    score.font = engine->text.FontFileOf("font/Oswald-Medium");
    CollectDraws(engine->scene, eye);
    ASSERT_TRUE(score.Glyphs());
    // The revision after the first bake is the mark: a repeated bake would raise it. The loop
    // assigns the font anew each time, as a caller that rewrites its text every frame would.
    const std::uint64_t baked = score.Glyphs()->Revision();
    for (int frame = 0; frame < 3; ++frame) {
        score.font = engine->text.FontFileOf("font/Oswald-Medium");
        CollectDraws(engine->scene, eye);
    }
    EXPECT_EQ(score.Glyphs()->Revision(), baked);
}

TEST_F(HeadlessEngine, PacesToTheTargetRateBySleeping) {
    engine->targetFps = 30;
    Recorder host;
    engine->Run(host, 6);
    EXPECT_NEAR(backend->clock, 6.0 / 30, 1e-9);  // the manual clock only moves by Sleep
    // The first frame is at time zero, so the sixth is at five steps, while the backend has
    // already slept six times.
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
            // The log has 3 lines at this point in the first frame, counting "start", then 6 and 9
            // in the next two, since each GUI pass adds one more. So 9 > 8 holds first in the
            // third frame.
            if (calls.size() > 8) engine->Quit();
        }
    } quitter;
    EXPECT_EQ(engine->Run(quitter, 100), 3);  // the third frame asks to quit and is finished
    EXPECT_TRUE(engine->Quitting());
    // The request to quit stays in force, so a later `Run` does no frame at all.
    EXPECT_EQ(engine->Run(quitter, 100), 0);

    auto b = std::make_unique<HeadlessBackend>(64, 64);
    b->pending.quitRequested = true;
    Engine other(std::move(b));
    other.paced = false;
    // A closed window still gets its one frame to the end, which the single "after" in the log
    // confirms.
    EXPECT_EQ(other.Run(host, 100), 1);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "after"), 1);
}

TEST_F(HeadlessEngine, KeepsTheSceneDrawsAndWritesABlankShotOfTheFrameSize) {
    engine->paced = false;
    Object& camObj = engine->scene.Create("Main Camera");
    camObj.tag = "MainCamera";
    Camera& cam = camObj.AddCamera();
    cam.clearColor = {0.03f, 0.01f, 0.03f, 1};
    cam.depthNormals = true;
    auto grade = std::make_shared<Material>();
    // The last field switches a pass on or off, so only pass 0 should reach the backend.
    cam.post = {{grade, 0, true}, {grade, 1, false}};
    Object& glow = engine->scene.Create("glow");
    glow.localPosition = {0, 1, 2};
    glow.Renderer().mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {0, 1, 2});
    glow.Renderer().materials = {std::make_shared<Material>()};
    std::string shot = test::TempDir("zolva-headless-shot").string() + ".png";
    engine->Screenshot(shot);
    Recorder host;
    engine->Run(host, 1);
    const HeadlessFrame& f = backend->last;
    ASSERT_TRUE(f.cameraFound);
    EXPECT_EQ(f.clearColor, cam.clearColor);
    EXPECT_TRUE(f.depthNormals);
    ASSERT_EQ(f.draws.size(), 1u);
    EXPECT_EQ(f.draws[0].name, "glow");
    // The fourth column of the world matrix is the translation, here the object's local position
    // as it has no parent.
    EXPECT_EQ(Vec3(f.draws[0].world[3]), Vec3(0, 1, 2));
    ASSERT_EQ(f.post.size(), 1u);  // the disabled pass is not run
    EXPECT_EQ(f.post[0].pass, 0);

    TexturePtr img = DecodePng(ReadFile(shot), shot);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->Width(), 1280);
    EXPECT_EQ(img->Height(), 720);
    // Opaque black rather than the camera's clear colour: this backend records the frame's data
    // but its picture is blank.
    EXPECT_EQ(img->Pixel(640, 360), 0x000000FFu);
    std::filesystem::remove(shot);

    // Without an active camera nothing is collected, although the glowing object itself is still
    // active.
    camObj.active = false;
    engine->Run(host, 1);
    EXPECT_FALSE(backend->last.cameraFound);
    EXPECT_TRUE(backend->last.draws.empty());
}

TEST_F(HeadlessEngine, CapsTheResolutionAt1080Lines) {
    backend->SetResolution(2560, 1440, false);
    // The width follows the height: 2560 * 1080 / 1440 = 1920. Lowering the resolution also turns
    // fullscreen on, though it was set to false just above.
    engine->CapResolution(1080);
    EXPECT_EQ(backend->Width(), 1920);
    EXPECT_EQ(backend->Height(), 1080);
    EXPECT_TRUE(backend->fullscreen);
    backend->SetResolution(1920, 1080, false);
    engine->CapResolution(1080);
    EXPECT_FALSE(backend->fullscreen);  // a 1080-line screen is left alone
    // One line over the cap is enough to act on: 1000 * 1080 / 1081 is 999.07, cut to 999.
    backend->SetResolution(1000, 1081, false);
    engine->CapResolution(1080);
    EXPECT_EQ(backend->Width(), 999);  // integer division
    EXPECT_EQ(backend->Height(), 1080);
}

TEST(Input, NewFrameClearsPressesAndFinishedTouches) {
    Input in;
    in.keysDown = {Key::Escape, KeyOf('E')};
    // Letter keys ignore case, so a key stored as 'E' is found as 'e'.
    EXPECT_TRUE(in.KeyDown(KeyOf('e')));
    in.mouseDown[0] = in.mouseHeld[0] = true;
    in.mouseX = 3;
    // One touch for each way a frame can leave it: the one that began stays and becomes
    // stationary, while the ended and the cancelled ones are removed.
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
    // Only the press is queued. The engine's input must work out the held state from it and keep
    // it after the press itself is cleared.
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
    // The pointer position is a state, not an event, so it survives a frame that brings no input.
    EXPECT_EQ(engine->input.mousePosition, Vec2(5, 6));
}

// Each frame costs `cost` seconds of the manual clock; `shoot` asks for a screenshot in it.
struct SlowHost : FrameHost {
    HeadlessBackend* backend = nullptr;
    Engine* engine = nullptr;
    double cost = 0.03;
    std::string shoot;
    void Tick() override {
        // Moving the manual clock inside the frame makes it look 30 ms long to the engine without
        // any real waiting. Both pointers must be set before the first frame.
        backend->clock += cost;
        if (!shoot.empty()) engine->Screenshot(shoot);
    }
};

TEST(EngineRenderScale, FollowsTheSettingOrTheFrameTimeAndHoldsFullForToursAndScreenshots) {
    auto owned = std::make_unique<HeadlessBackend>(64, 36);
    HeadlessBackend* backend = owned.get();
    backend->manualClock = true;
    Engine engine(std::move(owned));
    ASSERT_TRUE(engine.Open({}));
    engine.paced = false;
    SlowHost host;
    host.backend = backend;
    host.engine = &engine;

    // A setting of 30 lands at 0.5, so the scale has a floor at 50 percent. The last entry, 100,
    // leaves the scale at 1 for the automatic part below.
    for (auto [setting, scale] :
         std::vector<std::pair<int, float>>{{75, 0.75f}, {30, 0.5f}, {50, 0.5f}, {100, 1}}) {
        engine.SetRenderScale(setting);
        engine.Run(host, 1);
        EXPECT_FLOAT_EQ(backend->renderScale, scale) << setting;
        EXPECT_FLOAT_EQ(engine.RenderScale(), scale) << setting;
    }

    // 30 ms frames against 60 fps: Auto steps down, a tenth at a time, twice a second at most.
    engine.SetRenderScale(Engine::AutoScale);
    EXPECT_EQ(engine.RenderScaleSetting(), Engine::AutoScale);
    // Sixty frames of 0.03 s allow at most three half-second steps, so from 1 the scale must have
    // come down by two or three tenths.
    engine.Run(host, 60);  // 1.8 s
    EXPECT_LE(backend->renderScale, 0.8f + 1e-4f);
    EXPECT_GE(backend->renderScale, 0.7f - 1e-4f);

    // Held (a tour), the picture is at full scale at once and stays there however slow it is.
    engine.fullScaleHeld = true;
    engine.Run(host, 60);
    EXPECT_FLOAT_EQ(backend->renderScale, 1);
    engine.fullScaleHeld = false;

    // While every frame is captured no change lands; without captures the next decision does.
    const auto dir = test::TempDir("zolva-scale-shots");
    std::filesystem::create_directories(dir);
    host.shoot = (dir / "shot.png").string();
    engine.Run(host, 60);
    EXPECT_FLOAT_EQ(backend->renderScale, 1);
    host.shoot.clear();
    // Twenty frames are 0.6 s, just over the half second between decisions, so one is sure to fall
    // due.
    engine.Run(host, 20);
    EXPECT_LT(backend->renderScale, 1);
    std::filesystem::remove_all(dir);
}

TEST(SoftwareRenderer, KnowsTheRenderersThatDrawOnTheCpu) {
    // Matching ignores case and looks for the renderer's own name. "LLVM" alone must not count,
    // because a hardware driver may list it too, as one of the false cases does.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa swrast", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
         true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& [name, software] : cases) EXPECT_EQ(IsSoftwareRenderer(name), software) << name;
}

}  // namespace
}  // namespace zolva
