#include "game/Media.hpp"

#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "presentation/Fam.hpp"

namespace zolva {

namespace {

// A waited cutscene that never ends stops by itself after this long.
constexpr double kCutsceneLimit = 150;
// A panel movie is waited for until its first frame, at most this long.
constexpr double kPanelWait = 3;

}  // namespace

std::shared_ptr<IVideoPlayer> Media::NewVideo() {
    return game_.engine.NewVideoPlayer();
}

std::string Media::MovieUrl(const std::string& name) {
    // Movie names come from content and scripts: one that would leave the content folder plays
    // nothing (the player reports the empty source).
    const std::optional<std::string> path = ConfinedFolder(ContentDir()).Resolve("mov/" + name + ".mp4");
    return path ? *path : std::string();
}

void Media::HookCutscene() {
    if (!cutVideo_) {
        cutVideo_ = NewVideo();
        cutVideo_->onEnd = [this](IVideoPlayer& player) {
            if (!player.Loop()) game_.flows->SetCutsceneOn(false);
        };
    }
    cutVideo_->onError = [this](IVideoPlayer&, const std::string& message) {
        LogWarning("video: " + message);
        game_.flows->SetCutsceneOn(false);
    };
}

Seq Media::Cutscene(std::string name, bool wait) {
    if (name.empty()) co_return;
    if (!cutVideo_) HookCutscene();
    game_.flows->SetCutsceneOn(true);
    cutKeyed_ = name.starts_with("t_fam_") || name.starts_with("t_player_");
    Fam::LoadClip(*cutVideo_, name, false);
    if (!wait) co_return;
    // The click that started the scene does not end it.
    co_yield NextFrame{};
    game_.flows->SetClicked(false);
    const double from = game_.engine.RealTime();
    while (game_.flows->CutsceneOn() && !game_.flows->FastForward() && !game_.flows->Clicked() &&
           game_.engine.RealTime() - from < kCutsceneLimit)
        co_yield NextFrame{};
    game_.flows->SetClicked(false);
    StopCutscene();
}

Seq Media::PanelMovie(std::string name, bool loop) {
    if (name.empty()) co_return;
    if (!cutVideo_) HookCutscene();
    game_.flows->SetCutsceneOn(false);
    cutKeyed_ = false;
    Fam::LoadClip(*cutVideo_, name, loop);
    const double from = game_.engine.RealTime();
    // A movie that failed will never show a frame: the page goes on without it.
    while (cutVideo_->FrameIndex() < 0 && cutVideo_->Error().empty() && !game_.flows->FastForward() &&
           game_.engine.RealTime() - from < kPanelWait)
        co_yield NextFrame{};
}

// Every sound is a "snd/" clip of the content door, which reads each once (missing ones too): the
// music is asked for every frame.
ClipPtr Media::Clip(const std::string& name) {
    if (name.empty()) return nullptr;
    return game_.engine.content.Clip("snd/" + name);
}

void Media::PlayMusic(const std::string& name) {
    if (!music_) return;
    bool pending = false;
    ClipPtr clip = name.empty() ? nullptr : game_.engine.content.ClipSoon("snd/" + name, pending);
    musicPending_ = pending ? name : std::string();
    // Asking again for the piece that plays must not restart it.
    if (!clip || clip == music_->Clip()) return;
    music_->SetClip(std::move(clip));
    music_->SetLoop(true);
    music_->Play();
}

void Media::Sound(const std::string& name) {
    if (!sfx_) return;
    if (ClipPtr clip = Clip(name)) sfx_->PlayOnce(std::move(clip));
}

void Media::StopCutscene() {
    game_.flows->SetCutsceneOn(false);
    if (cutVideo_) cutVideo_->Stop();
}

}  // namespace zolva
