// The host: reads the command line, loads the rules and the save, opens the window (or the
// headless backend) and runs the frame loop with the controller's steps.
//
//   zolva [--content DIR] [--data DIR] [--headless] [--frames N] [--fast] [--size WxH]
//         [--fullscreen] [--summary]
//
// --frames N ends after N frames, --fast runs them unpaced with a fixed 1/fps step, --summary
// prints what was loaded and exits without opening a window.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "Checker.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "engine/sys/System.hpp"
#include "game/Game.hpp"

namespace {

// The controller's frame steps plug in here; until then they do nothing.
struct GameHost : zolva::FrameHost {
    zolva::Game& game;
    explicit GameHost(zolva::Game& g) : game(g) {}
    void Start(zolva::Engine& engine) override {
        // Start-up steps 1 and 2: keep the screen awake and cap the resolution at 1080 lines.
        engine.KeepAwake(true);
        engine.CapResolution(1080);
        zolva::LogInfo("ZOLVA ready");
    }
};

void PrintSummary(const zolva::Game& game, bool continued) {
    const auto& run = *game.run;
    std::printf("rules: %zu drinks, %zu levels, %zu tricks, %zu fam rules, %zu souls, %zu keys, %zu spots\n",
                game.data->drinks.size(), game.data->levels.size(), game.data->tricks.size(),
                game.data->famSkills.size(), game.data->souls.size(), game.data->keys.size(),
                game.data->spots.size());
    std::printf("save: %s (%s)\n", zolva::Game::SavePath().c_str(), continued ? "continued" : "new game");
    std::printf("level %d round %d, coins %d, player level %d, limit %d, hand %d, lives %d\n",
                run.p.level + 1, run.p.round + 1, run.p.coins, run.PlayerLevel(), run.BaseMax(),
                run.HandLimit(), run.MaxLives());
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false, fast = false, summary = false, fullscreen = false, checkContent = false;
    int frames = -1, width = 1280, height = 720;
    auto& sys = zolva::System();
    for (int i = 1; i < argc; ++i) sys.args.push_back(argv[i]);
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--content" && more)
            zolva::SetContentDir(argv[++i]);
        else if (a == "--data" && more)
            zolva::SetDataDir(argv[++i]);
        else if (a == "--frames" && more)
            frames = std::atoi(argv[++i]);
        else if (a == "--size" && more)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (a == "--headless")
            headless = true;
        else if (a == "--fast")
            fast = true;
        else if (a == "--fullscreen")
            fullscreen = true;
        else if (a == "--summary")
            summary = true;
        else if (a == "--check-content")
            checkContent = true;
    }
    // Every resource the game loads, checked without starting it.
    if (checkContent) return zolva::contentcheck::PrintReport({zolva::ContentDir(), {}}, false);

    std::unique_ptr<zolva::Backend> backend;
    if (!summary) {
        backend = headless ? zolva::MakeHeadlessBackend(width, height) : zolva::MakeSdlGlBackend();
        if (!backend) {
            zolva::LogError("cannot start: this build has no window backend (use --headless)");
            return 1;
        }
    }
    zolva::Engine engine(backend ? std::move(backend) : zolva::MakeHeadlessBackend(width, height));
    if (!summary) {
        zolva::WindowConfig config;
        config.width = width;
        config.height = height;
        config.fullscreen = fullscreen;
        config.vsync = true;  // no tearing; the loop still paces itself to the target rate
        // The backend sets the platform's data folder, so the save is read after it opens.
        if (!engine.Open(config)) return 1;
    }

    zolva::Game game;
    try {
        // Checked before the save is judged against them: unplayable rules must not discard a good save.
        game.data = std::make_shared<zolva::RulesData>(
            zolva::ParseRules(zolva::Game::ReadResourceText("rules"), "rules"));
    } catch (const std::exception& e) {
        zolva::LogError(std::string("cannot start: ") + e.what());
        return 1;
    }
    auto saved = game.Load();
    game.run = std::make_unique<zolva::Run>(*game.data, saved ? &*saved : nullptr, zolva::TickCount());
    if (summary) {
        PrintSummary(game, saved.has_value());
        return 0;
    }

    engine.targetFps = game.settings.fps;
    engine.SetQuality(game.settings.quality * 2);
    engine.fixedStep = fast;
    engine.paced = !fast;
    GameHost host(game);
    int ran = engine.Run(host, frames);
    zolva::LogInfo("ZOLVA quit after " + std::to_string(ran) + " frames");
    return 0;
}
