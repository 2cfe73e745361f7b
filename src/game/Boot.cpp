#include <exception>

#include "bar/Bar.hpp"
#include "base/Names.hpp"
#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/System.hpp"
#include "game/Autoplay.hpp"
#include "game/Boot.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/Language.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "game/Tours.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Fam.hpp"

namespace zolva {

std::unique_ptr<Game> Game::Boot(Engine& engine) {
    auto game = std::make_unique<Game>(engine);
    game->startup->Initialise();
    return game;
}

void Startup::Initialise() {
    InitialiseNotice();
    InitialiseRest();
}

void Startup::InitialiseNotice() {
    game_.engine.KeepAwake(true);
    game_.engine.CapResolution(1080);
    // Without rules there is no game: this throws, and the host stops with the reason.
    game_.data = std::make_shared<const RulesData>(
        game_.engine.content.Read<RulesData>(names::resource::rules, ParseRules));
    game_.hands->LoadHands();
    const ScriptSet scripts =
        game_.engine.content.Optional<ScriptSet>(names::resource::scripts).value_or(ScriptSet{});
    game_.story = std::make_unique<Story>(scripts, game_);
    game_.fx = std::make_unique<Story>(scripts, game_);
    // A renderer that draws on the CPU cannot hold the frame rate at HIGH: a first start there
    // begins at MEDIUM, as a phone does. Saved settings are the player's and stay as saved.
    const bool software = IsSoftwareRenderer(System().renderer);
    if (software && !FileExists(Saves::SettingsPath()))
        LogInfo("first start on the software renderer " + System().renderer + ": quality MEDIUM");
    game_.settings = Saves::ReadSettings(System().phone || software);
    game_.languages->Choose(game_.settings.lang.empty() ? Languages::SystemLang() : game_.settings.lang);
    game_.ui->LoadPalette();
    auto saved = game_.saves->Load();
    game_.run = std::make_unique<Run>(*game_.data, saved ? &*saved : nullptr, TickCount());
    pending_ = true;
}

void Startup::InitialiseRest() {
    if (!pending_) return;
    pending_ = false;
    // The title's pictures (its logo as DrawTitle picks it, its buttons) decode on workers meanwhile.
    const std::string& lang = game_.settings.lang;
    game_.engine.content.Prefetch({"ui/frame", "ui/btn_off", "ui/btn_line",
                                   lang == names::language::ja ? "ui/logo_ja"
                                   : lang.starts_with("zh")    ? "ui/logo_zh"
                                                               : "ui/logo_en"});
    game_.media->SetMusic(game_.engine.Audio().CreateSource());
    game_.media->Music()->SetLoop(true);
    game_.media->SetVoice(game_.engine.Audio().CreateSource());
    game_.media->SetSfx(game_.engine.Audio().CreateSource());
    if (ShaderPtr shader = game_.engine.content.Shader(names::shader::ChromaKey))
        game_.ui->SetChroma(std::make_shared<Material>(shader));
    else
        LogError("content: shaders/ChromaKey: missing");
    game_.fam->SetFront(game_.engine.NewVideoPlayer());
    game_.media->SetCutVideo(game_.engine.NewVideoPlayer());
    // The callbacks hold the controller, not this unit.
    game_.media->CutVideo()->onEnd = [&game = game_](IVideoPlayer& player) {
        if (!player.Loop()) game.flows->SetCutsceneOn(false);
    };

    if (!game_.engine.scene.MainCamera()) {
        Object& cam = game_.engine.scene.Create("Main Camera");
        cam.tag = "MainCamera";
        cam.AddCamera();
    }
    game_.bar = std::make_unique<Bar>(game_.engine);
    game_.bar->OnSound([&game = game_](const std::string& name) { game.media->Sound(name); });
    game_.bar->Build();
    ApplySettings();
    game_.fam->SetupPresentation();
    // The movie decoder loads while the room's first frame draws under the boot notice: what
    // waits for the loading (threads being started, the shader compiler's look-ups) waits there,
    // not in the title's first frame, whose movie would load it otherwise.
    game_.engine.PrepareMovies();
    LogInfo("ZOLVA ready");
    StartTourFromArgs(System().args);
}

void Startup::StartTourFromArgs(const std::vector<std::string>& args) {
    if (const std::optional<AutoplayArgs> a = Autoplay::FromArgs(args))
        game_.engine.sequences.Start(Flatten(game_.autoplay->Play(a->battles, a->seed)));
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-zolvashots" && i + 1 < args.size()) {
            game_.engine.fullScaleHeld = true;  // the tours' pictures must not follow the machine's speed
            game_.engine.sequences.Start(Flatten(game_.tours->Shots(args[i + 1])));
        } else if (args[i] == "-zolvatour" && i + 2 < args.size()) {
            std::vector<std::string> names;
            const std::string& list = args[i + 2];
            for (size_t from = 0; from <= list.size();) {
                size_t comma = list.find(',', from);
                if (comma == std::string::npos) comma = list.size();
                if (comma > from) names.push_back(list.substr(from, comma - from));
                from = comma + 1;
            }
            game_.engine.fullScaleHeld = true;
            game_.engine.sequences.Start(Flatten(game_.tours->Tour(args[i + 1], std::move(names))));
            return;  // the script tour ends the start-up
        }
    }
}

void Startup::ApplySettings() {
    game_.engine.targetFps = game_.settings.fps;
    game_.engine.SetRenderScale(game_.settings.renderScale);
    if (game_.bar) {
        game_.bar->walk.SetSensitivity(game_.settings.sensitivity);
        game_.bar->walk.SetInvert(game_.settings.invert);
        game_.bar->Effects(game_.settings.quality);
    }
}

}  // namespace zolva
