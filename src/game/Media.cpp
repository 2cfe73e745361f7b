#include "engine/host/Engine.hpp"
#include "game/Game.hpp"

namespace zolva {

// Every sound is a "snd/" clip of the content door, which reads each once (missing ones too): the
// music is asked for every frame.
ClipPtr Game::Clip(const std::string& name) {
    if (name.empty()) return nullptr;
    return engine.content.Clip("snd/" + name);
}

void Game::PlayMusic(const std::string& name) {
    if (!music) return;
    ClipPtr clip = Clip(name);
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
