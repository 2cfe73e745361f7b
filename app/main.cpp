// The host: reads the command line, opens the window (or the headless backend) and runs the frame
// loop with the controller on it. `zolva --help` lists the switches.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "check/ContentCheck.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "engine/sys/System.hpp"
#include "game/Game.hpp"
#include "game/Host.hpp"

namespace {

struct Options {
    bool headless = false, fast = false, summary = false, fullscreen = false, checkContent = false;
    bool frameStats = false, help = false, quitAfterTour = false, bootMarks = false;
    int frames = -1, width = 1280, height = 720;
};

struct Switch {
    const char* name;
    int values;  // how many arguments follow it
    const char* args;
    const char* help;
};

const Switch kSwitches[] = {
    {"--content", 1, "DIR", "load content from DIR instead of the shipped folder"},
    {"--data", 1, "DIR", "keep save.json and settings.json in DIR"},
    {"--headless", 0, "", "no window and no sound device (the same game loop)"},
    {"--frames", 1, "N", "quit after N frames"},
    {"--fast", 0, "", "frames back to back, each advancing the clock by 1/fps"},
    {"--size", 1, "WxH", "window size (default 1280x720)"},
    {"--fullscreen", 0, "", "full screen"},
    {"--summary", 0, "", "print the loaded rules and the saved run, then quit"},
    {"--check-content", 0, "", "check every resource the game loads, then quit"},
    {"--frame-stats", 0, "", "print the game's work time per frame at exit"},
    {"-zolvashots", 1, "DIR", "the screenshot tour, writing its pictures to DIR"},
    {"-zolvatour", 2, "DIR NAMES", "the script tour over the comma-separated script NAMES"},
    {"--quit-after-tour", 0, "",
     "quit after the tours' final line: exit 0 when it counted no errors, else 1"},
    {"--boot-marks", 0, "",
     "the start-up yardstick: boot notice, straight to the title, then the first battle; prints "
     "the clock and peak memory at each first frame and the battle's worst frame, then quits"},
    {"--help", 0, "", "this list"},
};

// Fills `o` from the command line; false (reported) for an unknown switch or a missing value.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const Switch* s = nullptr;
        for (const Switch& candidate : kSwitches)
            if (a == candidate.name) s = &candidate;
        if (!s) {
            std::fprintf(stderr, "zolva: unknown switch %s (zolva --help lists them)\n", a.c_str());
            return false;
        }
        if (i + s->values >= argc) {
            std::fprintf(stderr, "zolva: %s needs %d value(s)\n", s->name, s->values);
            return false;
        }
        const char* v = s->values ? argv[i + 1] : "";
        if (a == "--content") zolva::SetContentDir(v);
        if (a == "--data") zolva::SetDataDir(v);
        if (a == "--frames") o.frames = std::atoi(v);
        if (a == "--size" && std::sscanf(v, "%dx%d", &o.width, &o.height) != 2) {
            std::fprintf(stderr, "zolva: --size takes WxH, not %s\n", v);
            return false;
        }
        o.headless |= a == "--headless";
        o.fast |= a == "--fast";
        o.fullscreen |= a == "--fullscreen";
        o.summary |= a == "--summary";
        o.checkContent |= a == "--check-content";
        o.frameStats |= a == "--frame-stats";
        o.help |= a == "--help";
        o.quitAfterTour |= a == "--quit-after-tour";
        o.bootMarks |= a == "--boot-marks";
        i += s->values;  // the tours read their values from System().args at start-up
    }
    return true;
}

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
        auto saved = game.Load();
        zolva::Run run(*game.data, saved ? &*saved : nullptr, zolva::TickCount());
        std::printf("save: %s (%s)\n", zolva::Game::SavePath().c_str(), saved ? "continued" : "new game");
        std::printf("level %d round %d, coins %d, player level %d, limit %d, hand %d, lives %d\n",
                    run.p.level + 1, run.p.round + 1, run.p.coins, run.PlayerLevel(), run.BaseMax(),
                    run.HandLimit(), run.MaxLives());
        return 0;
    } catch (const std::exception& e) {
        zolva::LogError(std::string("cannot start: ") + e.what());
        return 1;
    }
}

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
        } else if (stage == Stage::Title && titleAsked && game.view == zolva::View::Title) {
            Mark("title");
            game.Flow(game.StartMatch());
            stage = Stage::Battle;
            continue;
        } else if (stage == Stage::Battle && game.view == zolva::View::Table && game.match) {
            if (battleSeen++ == 0) Mark("battle");
            worst = std::max(worst, ms);
            if (battleSeen == battleFrames) {
                std::printf("ZOLVA battle-worst-frame-ms %.2f over %d frames\n", worst, battleFrames);
                return 0;
            }
        }
        // The title is asked for once the start-up is through, as the boot notice's click would.
        if (stage == Stage::Title && !titleAsked && game.bar) {
            game.ShowTitle();
            titleAsked = true;
        }
    }
    zolva::LogError("boot marks: the first battle was not reached");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    auto& sys = zolva::System();
    for (int i = 1; i < argc; ++i) sys.args.push_back(argv[i]);
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    if (o.help) {
        std::printf("zolva [switches]\n");
        for (const Switch& s : kSwitches) {
            const std::string head = std::string(s.name) + (*s.args ? " " : "") + s.args;
            std::printf("  %-24s %s\n", head.c_str(), s.help);
        }
        return 0;
    }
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
            if (game.toursRunning == 0) engine.Quit();
        });
    }
    if (o.bootMarks) return RunBootMarks(engine, host, game);
    const int ran = engine.Run(host, o.frames);
    if (tourListener) zolva::RemoveLogListener(tourListener);
    if (host.failed) return 1;
    zolva::LogInfo("ZOLVA quit after " + std::to_string(ran) + " frames");
    if (o.frameStats) std::printf("%s\n", stats.Summary().c_str());
    if (o.quitAfterTour && (tourFailed || game.toursRunning > 0)) {
        if (game.toursRunning > 0) zolva::LogError("the tour did not reach its final line");
        return 1;
    }
    return 0;
}
