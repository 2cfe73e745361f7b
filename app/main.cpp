// The host: reads the command line, opens the window (or the headless backend) and runs the frame
// loop with the controller on it. `zolva --help` lists the switches.

#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "CommandLine.hpp"
#include "check/ContentCheck.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "engine/sys/System.hpp"
#include "game/Autoplay.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/Host.hpp"
#include "game/MatchFlow.hpp"
#include "game/Save.hpp"
#include "game/Tours.hpp"
#include "ui/Screens.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/backend/web/Web.hpp"
#endif

namespace {

int Summary() {
    try {
        zolva::Engine engine(zolva::MakeHeadlessBackend());
        zolva::Game game(engine);
        const auto data = zolva::ParseRules(game.ReadResourceText("rules"), "rules");
        std::printf(
            "rules: %zu drinks, %zu levels, %zu tricks, %zu fam rules, %zu souls, %zu keys, %zu spots\n",
            data.drinks.size(), data.levels.size(), data.tricks.size(), data.famSkills.size(),
            data.souls.size(), data.keys.size(), data.spots.size());
        game.data = std::make_shared<zolva::RulesData>(data);
        auto saved = game.saves->Load();
        zolva::Run run(*game.data, saved ? &*saved : nullptr, zolva::TickCount());
        std::printf("save: %s (%s)\n", zolva::Saves::SavePath().c_str(), saved ? "continued" : "new game");
        std::printf("level %d round %d, coins %d, player level %d, limit %d, hand %d, lives %d\n",
                    run.p.level + 1, run.p.round + 1, run.p.coins, run.PlayerLevel(), run.BaseMax(),
                    run.HandLimit(), run.MaxLives());
        return 0;
    } catch (const std::exception& e) {
        zolva::LogError(std::string("cannot start: ") + e.what());
        return 1;
    }
}

#ifndef __EMSCRIPTEN__  // the yardstick runs the frames itself, which a page cannot
// One line per milestone for bench/boot/compare.sh: the wall clock in nanoseconds since the epoch
// (the script started its clock before launching us) and the peak resident set so far in KB.
void Mark(const char* what) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    std::printf("ZOLVA mark %s %lld %ld\n", what, static_cast<long long>(ns), u.ru_maxrss);
    std::fflush(stdout);
}

// The player's quickest path with nothing skipped on the way: the boot notice's first frame; the
// title as soon as the start-up has finished (as though the intro were skipped at once); then the
// first battle, whose first frame and worst frame over its first `battleFrames` are reported.
int RunBootMarks(zolva::Engine& engine, zolva::GameHost& host, zolva::Game& game) {
    constexpr int battleFrames = 120;
    enum class Stage { Notice, Title, Battle } stage = Stage::Notice;
    bool titleAsked = false;
    int battleSeen = 0;
    double worst = 0;
    for (int frame = 0; frame < 100000; ++frame) {
        const auto from = std::chrono::steady_clock::now();
        if (!engine.Frame(host)) break;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
        if (host.failed) return 1;
        if (stage == Stage::Notice) {
            Mark("notice");
            stage = Stage::Title;
        } else if (stage == Stage::Title && titleAsked && game.screens->Base() == zolva::View::Title) {
            Mark("title");
            game.flows->Flow(game.matchFlow->StartMatch());
            stage = Stage::Battle;
            continue;
        } else if (stage == Stage::Battle && game.screens->Base() == zolva::View::Table && game.match) {
            if (battleSeen++ == 0) Mark("battle");
            worst = std::max(worst, ms);
            if (battleSeen == battleFrames) {
                std::printf("ZOLVA battle-worst-frame-ms %.2f over %d frames\n", worst, battleFrames);
                return 0;
            }
        }
        // The title is asked for once the start-up is through, as the boot notice's click would.
        if (stage == Stage::Title && !titleAsked && game.bar) {
            game.matchFlow->ShowTitle();
            titleAsked = true;
        }
    }
    zolva::LogError("boot marks: the first battle was not reached");
    return 1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures, movie frames and decoded sound are big buffers made on worker threads. With a
    // fixed threshold each gets its own mapping and goes back to the system when freed; glibc's
    // moving one kept them in the heaps of the threads that decoded them. Every thread that met
    // another in malloc also got a heap of its own; two are plenty for a game whose workers
    // allocate in big pieces. Together some 30 MB at the first battle.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
    auto& sys = zolva::System();
    for (int i = 1; i < argc; ++i) sys.args.push_back(argv[i]);
    zolva::cli::Options o;
    std::string error;
    if (!zolva::cli::Parse(sys.args, o, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (o.help || o.version) {
        std::fputs(o.help ? zolva::cli::HelpText().c_str() : (zolva::cli::VersionLine() + "\n").c_str(),
                   stdout);
        return 0;
    }
    if (!o.content.empty()) zolva::SetContentDir(o.content);
    if (!o.data.empty()) zolva::SetDataDir(o.data);
    if (o.checkContent) return zolva::contentcheck::PrintReport({zolva::ContentDir(), {}}, false);
    if (o.summary) return Summary();

    auto backend = o.headless ? zolva::MakeHeadlessBackend(o.width, o.height) : zolva::MakeSdlGlBackend();
    if (!backend) {
        zolva::LogError("cannot start: this build has no window backend (use --headless)");
        return 1;
    }
    zolva::Engine engine(std::move(backend));
    zolva::WindowConfig config;
    config.width = o.width;
    config.height = o.height;
    config.fullscreen = o.fullscreen;
    config.vsync = true;  // no tearing; the loop still paces itself to the target rate
    // The backend sets the platform's data folder, so the save is read after it opens.
    if (!engine.Open(config)) return 1;
#ifdef __EMSCRIPTEN__
    zolva::web::Install();
#endif

    zolva::FrameStats stats;
    if (o.frameStats) engine.frameStats = &stats;
    engine.fixedStep = o.fast;
    engine.paced = !o.fast;
    zolva::Game game(engine);
    zolva::GameHost host(game);
    bool tourFailed = false;
    int tourListener = 0;
    if (o.quitAfterTour) {
        // Ends the loop at the last final line; any tour that counted errors fails the run.
        tourListener = zolva::AddLogListener([&](zolva::LogLevel, std::string_view line) {
            if (!line.starts_with("ZOLVASHOTS done ") && !line.starts_with("ZOLVATOUR done ")) return;
            if (line.find(" errors=0 ") == std::string_view::npos) tourFailed = true;
            if (game.tours->Running() == 0) engine.Quit();
        });
    }
    auto finish = [&](int ran) {
        if (tourListener) zolva::RemoveLogListener(tourListener);
        if (host.failed) return 1;
        zolva::LogInfo("ZOLVA quit after " + std::to_string(ran) + " frames");
        if (o.frameStats) std::printf("%s\n", stats.Summary().c_str());
        // The autoplay quits by itself; cut short or with errors logged, it fails the run.
        if (game.autoplay->Started() && (game.autoplay->Errors() > 0 || !game.autoplay->Done())) return 1;
        if (o.quitAfterTour && (tourFailed || game.tours->Running() > 0)) {
            if (game.tours->Running() > 0) zolva::LogError("the tour did not reach its final line");
            return 1;
        }
        return 0;
    };
#ifdef __EMSCRIPTEN__
    // The page's frame callback runs the frames; this call does not return.
    zolva::web::RunLoop(engine, host, o.frames, [&](int ran) { zolva::web::Exit(finish(ran)); });
    return 0;
#else
    if (o.bootMarks) return RunBootMarks(engine, host, game);
    return finish(engine.Run(host, o.frames));
#endif
}
