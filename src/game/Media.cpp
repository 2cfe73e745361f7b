#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Game.hpp"

namespace zolva {

namespace {

// A waited cutscene that never ends stops by itself after this long.
constexpr double kCutsceneLimit = 150;
// A panel movie is waited for until its first frame, at most this long.
constexpr double kPanelWait = 3;

}  // namespace

std::shared_ptr<IVideoPlayer> Game::NewVideo() {
    return engine.NewVideoPlayer();
}

std::string Game::MovieUrl(const std::string& name) {
    // Movie names come from content and scripts: one that would leave the content folder plays
    // nothing (the player reports the empty source).
    const std::optional<std::string> path = ConfinedFolder(ContentDir()).Resolve("mov/" + name + ".mp4");
    return path ? *path : std::string();
}

void Game::HookCutscene() {
    if (!cutVideo) {
        cutVideo = NewVideo();
        cutVideo->onEnd = [this](IVideoPlayer& player) {
            if (!player.Loop()) cutsceneOn = false;
        };
    }
    cutVideo->onError = [this](IVideoPlayer&, const std::string& message) {
        LogWarning("video: " + message);
        cutsceneOn = false;
    };
}

Seq Game::Cutscene(std::string name, bool wait) {
    if (name.empty()) co_return;
    if (!cutVideo) HookCutscene();
    cutsceneOn = true;
    cutKeyed = name.starts_with("t_fam_") || name.starts_with("t_player_");
    LoadClip(*cutVideo, name, false);
    if (!wait) co_return;
    // The click that started the scene does not end it.
    co_yield NextFrame{};
    clicked = false;
    const double from = engine.RealTime();
    while (cutsceneOn && !fastForward && !clicked && engine.RealTime() - from < kCutsceneLimit)
        co_yield NextFrame{};
    clicked = false;
    StopCutscene();
}

Seq Game::PanelMovie(std::string name, bool loop) {
    if (name.empty()) co_return;
    if (!cutVideo) HookCutscene();
    cutsceneOn = false;
    cutKeyed = false;
    LoadClip(*cutVideo, name, loop);
    const double from = engine.RealTime();
    // A movie that failed will never show a frame: the page goes on without it.
    while (cutVideo->FrameIndex() < 0 && cutVideo->Error().empty() && !fastForward &&
           engine.RealTime() - from < kPanelWait)
        co_yield NextFrame{};
}

// Every sound is a "snd/" clip of the content door, which reads each once (missing ones too): the
// music is asked for every frame.
ClipPtr Game::Clip(const std::string& name) {
    if (name.empty()) return nullptr;
    return engine.content.Clip("snd/" + name);
}

void Game::PlayMusic(const std::string& name) {
    if (!music) return;
    // A piece still decoding starts from Tick once it is ready; a later piece asked for wins.
    bool pending = false;
    ClipPtr clip = name.empty() ? nullptr : engine.content.ClipSoon("snd/" + name, pending);
    musicPending = pending ? name : std::string();
    // Asking again for the piece that plays must not restart it.
    if (!clip || clip == music->Clip()) return;
    music->SetClip(std::move(clip));
    music->SetLoop(true);
    music->Play();
}

void Game::Sound(const std::string& name) {
    if (!sfx) return;
    if (ClipPtr clip = Clip(name)) sfx->PlayOnce(std::move(clip));
}

void Game::StopCutscene() {
    cutsceneOn = false;
    if (cutVideo) cutVideo->Stop();
}

}  // namespace zolva
