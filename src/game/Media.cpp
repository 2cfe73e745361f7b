#include "game/Game.hpp"

namespace zolva {

namespace {

// Music and effects come from the content folder's "snd/" clips.
ClipPtr SoundClip(ClipLibrary& sounds, const std::string& name) {
    return sounds.Get(name);
}

}  // namespace

void Game::PlayMusic(const std::string& name) {
    if (!music) return;
    ClipPtr clip = SoundClip(sounds, name);
    // Asking again for the piece that plays must not restart it.
    if (!clip || clip == music->Clip()) return;
    music->SetClip(std::move(clip));
    music->SetLoop(true);
    music->Play();
}

void Game::Sound(const std::string& name) {
    if (!sfx) return;
    if (ClipPtr clip = SoundClip(sounds, name)) sfx->PlayOnce(std::move(clip));
}

void Game::StopCutscene() {
    cutsceneOn = false;
    if (cutVideo) cutVideo->Stop();
}

}  // namespace zolva
