#include <exception>

#include "bar/Bar.hpp"
#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/System.hpp"
#include "game/Game.hpp"

namespace zolva {

namespace {

// Content the game can do without: a missing or broken one is logged once, naming it, and the
// game goes on with an empty record.
template <class R>
R ReadOptional(Game& game, const std::string& resource) {
    try {
        return game.ReadJson<R>(resource);
    } catch (const std::exception& e) {
        LogError(std::string("content: ") + e.what());
        return R{};
    }
}

}  // namespace

std::unique_ptr<Game> Game::Boot(Engine& engine) {
    auto game = std::make_unique<Game>(engine);
    game->Initialise();
    return game;
}

void Game::Initialise() {
    engine.KeepAwake(true);
    engine.CapResolution(1080);
    // Without rules there is no game: this throws, and the host stops with the reason.
    data = std::make_shared<const RulesData>(ParseRules(ReadResourceText("rules"), "rules"));
    LoadHands();
    const ScriptSet scripts = ReadOptional<ScriptSet>(*this, "scripts");
    story = std::make_unique<Story>(scripts, *this);
    fx = std::make_unique<Story>(scripts, *this);
    settings = ReadSettings(System().phone);
    Language(settings.lang.empty() ? SystemLang() : settings.lang);
    LoadPalette();
    auto saved = Load();
    run = std::make_unique<Run>(*data, saved ? &*saved : nullptr, TickCount());

    music = engine.Audio().CreateSource();
    music->SetLoop(true);
    voice = engine.Audio().CreateSource();
    sfx = engine.Audio().CreateSource();
    if (ShaderPtr shader = engine.content.Shader("ChromaKey"))
        chroma = std::make_shared<Material>(shader);
    else
        LogError("content: shaders/ChromaKey: missing");
    famVideo = engine.NewVideoPlayer();
    cutVideo = engine.NewVideoPlayer();
    cutVideo->onEnd = [this](IVideoPlayer& player) {
        if (!player.Loop()) cutsceneOn = false;
    };

    if (!engine.scene.MainCamera()) {
        Object& cam = engine.scene.Create("Main Camera");
        cam.tag = "MainCamera";
        cam.AddCamera();
    }
    bar = std::make_unique<Bar>(engine);
    bar->OnSound([this](const std::string& name) { Sound(name); });
    bar->Build();
    ApplySettings();
    SetupPresentation();
    LogInfo("ZOLVA ready");
    StartTourFromArgs(System().args);
}

void Game::StartTourFromArgs(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-zolvashots" && i + 1 < args.size()) {
            engine.sequences.Start(Flatten(Shots(args[i + 1])));
        } else if (args[i] == "-zolvatour" && i + 2 < args.size()) {
            std::vector<std::string> names;
            const std::string& list = args[i + 2];
            for (size_t from = 0; from <= list.size();) {
                size_t comma = list.find(',', from);
                if (comma == std::string::npos) comma = list.size();
                if (comma > from) names.push_back(list.substr(from, comma - from));
                from = comma + 1;
            }
            engine.sequences.Start(Flatten(Tour(args[i + 1], std::move(names))));
            return;  // the script tour ends the start-up
        }
    }
}

void Game::ApplySettings() {
    engine.targetFps = settings.fps;
    if (bar) {
        bar->walk.SetSensitivity(settings.sensitivity);
        bar->walk.SetInvert(settings.invert);
        bar->Effects(settings.quality);
    }
}

std::string Game::SystemLang() {
    const auto& locales = System().languages;
    return locales.empty() ? "en" : LangForLocale(locales.front());
}

}  // namespace zolva
