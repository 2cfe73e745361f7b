#include <exception>

#include "bar/Bar.hpp"
#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/System.hpp"
#include "game/Autoplay.hpp"
#include "game/Game.hpp"
#include "game/Language.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "game/Tours.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Fam.hpp"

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
    InitialiseNotice();
    InitialiseRest();
}

void Game::InitialiseNotice() {
    engine.KeepAwake(true);
    engine.CapResolution(1080);
    // Without rules there is no game: this throws, and the host stops with the reason.
    data = std::make_shared<const RulesData>(ParseRules(ReadResourceText("rules"), "rules"));
    hands->LoadHands();
    const ScriptSet scripts = ReadOptional<ScriptSet>(*this, "scripts");
    story = std::make_unique<Story>(scripts, *this);
    fx = std::make_unique<Story>(scripts, *this);
    // A renderer that draws on the CPU cannot hold the frame rate at HIGH: a first start there
    // begins at MEDIUM, as a phone does. Saved settings are the player's and stay as saved.
    const bool software = IsSoftwareRenderer(System().renderer);
    if (software && !FileExists(Saves::SettingsPath()))
        LogInfo("first start on the software renderer " + System().renderer + ": quality MEDIUM");
    settings = ReadSettings(System().phone || software);
    languages->Choose(settings.lang.empty() ? Languages::SystemLang() : settings.lang);
    LoadPalette();
    auto saved = saves->Load();
    run = std::make_unique<Run>(*data, saved ? &*saved : nullptr, TickCount());
    startupPending = true;
}

void Game::InitialiseRest() {
    if (!startupPending) return;
    startupPending = false;
    // The title's pictures (its logo as DrawTitle picks it) decode on workers meanwhile.
    const std::string& lang = settings.lang;
    engine.content.Prefetch({"ui/frame", lang == "ja"             ? "ui/logo_ja"
                                         : lang.starts_with("zh") ? "ui/logo_zh"
                                                                  : "ui/logo_en"});
    media->SetMusic(engine.Audio().CreateSource());
    media->Music()->SetLoop(true);
    media->SetVoice(engine.Audio().CreateSource());
    media->SetSfx(engine.Audio().CreateSource());
    if (ShaderPtr shader = engine.content.Shader("ChromaKey"))
        chroma = std::make_shared<Material>(shader);
    else
        LogError("content: shaders/ChromaKey: missing");
    fam->SetFront(engine.NewVideoPlayer());
    media->SetCutVideo(engine.NewVideoPlayer());
    media->CutVideo()->onEnd = [this](IVideoPlayer& player) {
        if (!player.Loop()) cutsceneOn = false;
    };

    if (!engine.scene.MainCamera()) {
        Object& cam = engine.scene.Create("Main Camera");
        cam.tag = "MainCamera";
        cam.AddCamera();
    }
    bar = std::make_unique<Bar>(engine);
    bar->OnSound([this](const std::string& name) { media->Sound(name); });
    bar->Build();
    ApplySettings();
    fam->SetupPresentation();
    LogInfo("ZOLVA ready");
    StartTourFromArgs(System().args);
}

void Game::StartTourFromArgs(const std::vector<std::string>& args) {
    if (const std::optional<AutoplayArgs> a = Autoplay::FromArgs(args))
        engine.sequences.Start(Flatten(autoplay->Play(a->battles, a->seed)));
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-zolvashots" && i + 1 < args.size()) {
            engine.fullScaleHeld = true;  // the tours' pictures must not follow the machine's speed
            engine.sequences.Start(Flatten(tours->Shots(args[i + 1])));
        } else if (args[i] == "-zolvatour" && i + 2 < args.size()) {
            std::vector<std::string> names;
            const std::string& list = args[i + 2];
            for (size_t from = 0; from <= list.size();) {
                size_t comma = list.find(',', from);
                if (comma == std::string::npos) comma = list.size();
                if (comma > from) names.push_back(list.substr(from, comma - from));
                from = comma + 1;
            }
            engine.fullScaleHeld = true;
            engine.sequences.Start(Flatten(tours->Tour(args[i + 1], std::move(names))));
            return;  // the script tour ends the start-up
        }
    }
}

void Game::ApplySettings() {
    engine.targetFps = settings.fps;
    engine.SetRenderScale(settings.renderScale);
    if (bar) {
        bar->walk.SetSensitivity(settings.sensitivity);
        bar->walk.SetInvert(settings.invert);
        bar->Effects(settings.quality);
    }
}

}  // namespace zolva
