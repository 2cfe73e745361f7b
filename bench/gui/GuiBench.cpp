// One GUI repaint pass with a screenful of text, once glyphs and layouts are cached, and the first
// pass that has to shape and rasterise everything; and a whole headless engine frame with a click.

#include <benchmark/benchmark.h>

#include "GuiPage.hpp"
#include "engine/backend/headless/Headless.hpp"
#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"

namespace zolva {
namespace {

// 24 wrapped lines of body text over the whole 1600 x 900 canvas (about 2,300 characters), plus
// buttons: more text than any screen of the game shows.
void Screen(Gui& gui, const TextStyle& style, const std::map<std::string, GuiSample>& samples) {
    gui.Fill({0, 0, 1600, 900}, Color(0.1f, 0.1f, 0.1f, 1));
    const char* langs[] = {"en", "de", "ru", "fr"};
    for (int i = 0; i < 8; ++i) {
        const std::string& t = samples.at(langs[i % 4]).text;
        gui.Label({40.0f + (i % 2) * 780, 20.0f + (i / 2) * 190, 740, 180}, t, style);
    }
    for (int i = 0; i < 6; ++i) {
        Rect r{40.0f + i * 260, 800, 240, 60};
        gui.Fill(r, Color(0.3f, 0.1f, 0.2f, 1));
        gui.Label(r, samples.at("en").button, style);
        gui.Hit(r);
    }
}

struct Fixture {
    Content content{ContentDir()};
    TextSystem text{content};
    Gui gui{text};
    GuiList list;
    TextStyle style;
    std::map<std::string, GuiSample> samples = LoadGuiSamples(ZOLVA_SAMPLES);
    Fixture() {
        SetLogEcho(false);
        style.font = text.LoadFont("font/Oswald-Medium");
        style.size = 26;
    }
    void Pass() {
        GuiEvent repaint;
        gui.BeginPass(repaint, list, 1080.0f / 900.0f);
        Screen(gui, style, samples);
        gui.EndPass();
    }
};

void BM_RepaintScreenOfTextCached(benchmark::State& state) {
    Fixture f;
    f.Pass();
    for (auto _ : state) {
        f.Pass();
        benchmark::DoNotOptimize(f.list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(f.list.quads.size());
}
BENCHMARK(BM_RepaintScreenOfTextCached)->Unit(benchmark::kMicrosecond);

void BM_RepaintGuiPageJapaneseCached(benchmark::State& state) {
    Fixture f;
    const auto& ja = GuiPageLanguages()[0];
    auto pass = [&] {
        GuiEvent repaint;
        f.gui.BeginPass(repaint, f.list, 1080.0f / 900.0f);
        DrawGuiPage(f.gui, f.text, ja, f.samples.at("ja"));
        f.gui.EndPass();
    };
    pass();
    for (auto _ : state) {
        pass();
        benchmark::DoNotOptimize(f.list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(f.list.quads.size());
}
BENCHMARK(BM_RepaintGuiPageJapaneseCached)->Unit(benchmark::kMicrosecond);

// A frame with a click in it as the engine runs it on the headless backend: the press pass, the
// release pass and the repaint of the same screen, each laid out in full.
void BM_EngineFrameWithAClickHeadless(benchmark::State& state) {
    SetLogEcho(false);
    auto owned = MakeHeadlessBackend(1920, 1080);
    auto* backend = static_cast<HeadlessBackend*>(owned.get());
    Engine engine(std::move(owned));
    WindowConfig config;
    config.width = 1920;
    config.height = 1080;
    engine.Open(config);
    engine.paced = false;
    struct Host : FrameHost {
        TextStyle style;
        std::map<std::string, GuiSample> samples = LoadGuiSamples(ZOLVA_SAMPLES);
        void DrawGui(Gui& gui) override { Screen(gui, style, samples); }
    } host;
    host.style.font = engine.text.LoadFont("font/Oswald-Medium");
    host.style.size = 26;
    GuiEvent down, up;
    down.type = GuiEventType::MouseDown;
    up.type = GuiEventType::MouseUp;
    down.position = up.position = {100 * 1.2f, 830 * 1.2f};  // on the first button
    engine.Frame(host);
    for (auto _ : state) {
        backend->pending.events = {down, up};
        engine.Frame(host);
    }
    state.counters["quads"] = static_cast<double>(backend->last.gui.quads.size());
}
BENCHMARK(BM_EngineFrameWithAClickHeadless)->Unit(benchmark::kMicrosecond);

// The cold pass: a fresh text system shapes, breaks and rasterises every glyph.
void BM_FirstPassScreenOfText(benchmark::State& state) {
    for (auto _ : state) {
        Fixture f;
        f.Pass();
        benchmark::DoNotOptimize(f.list.quads.data());
    }
}
BENCHMARK(BM_FirstPassScreenOfText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zolva

BENCHMARK_MAIN();
