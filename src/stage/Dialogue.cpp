#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/host/Engine.hpp"
#include "engine/sys/Utf.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"

namespace zolva {

namespace {

// Equal within a relative 1e-6, or both next to zero.
bool Landed(float a, float b) {
    const float diff = std::fabs(a - b);
    return diff <= 1e-6f * std::max(std::fabs(a), std::fabs(b)) || diff <= 1e-9f;
}

}  // namespace

float Game::TypeSpeed() const {
    return settings.textSpeed == 0 ? 28.0f : settings.textSpeed == 2 ? 90.0f : 48.0f;
}

bool Game::Typing() const {
    if (!typedLine) return false;
    const float shown = (static_cast<float>(engine.Time()) - typedAt) * TypeSpeed();
    return shown < static_cast<float>(Utf16Length(*typedLine));
}

float Game::LineTime(const std::string& text, const std::string& voiceName) {
    if (ClipPtr clip = media->Clip(voiceName)) return static_cast<float>(clip->Length()) + 0.4f;
    return 1.2f + 0.045f * static_cast<float>(Utf16Length(text));
}

Seq Game::Say(std::string text, std::string voiceName, bool automatic) {
    typedLine = text;
    line = text;
    typedAt = static_cast<float>(engine.Time());
    clicked = false;
    if (ClipPtr clip = media->Clip(voiceName); clip && media->Voice()) {
        media->Voice()->SetClip(std::move(clip));
        media->Voice()->Play();
    }
    const float factor = settings.textSpeed == 0 ? 1.5f : settings.textSpeed == 2 ? 0.7f : 1.0f;
    float left = automatic ? LineTime(text, voiceName) * factor : std::numeric_limits<float>::max();
    bool byClick = false;
    while (left > 0 && !fastForward) {
        if (clicked && !Typing()) {
            byClick = true;
            break;
        }
        // The first click only finishes the typing.
        if (clicked) {
            typedAt = -999;
            clicked = false;
        }
        left -= engine.DeltaTime();
        co_yield NextFrame{};
    }
    if (!byClick && fastForward) co_yield NextFrame{};
    clicked = false;
    if (media->Voice()) media->Voice()->Stop();
    line.reset();
}

void Game::Bark(const Node& n) {
    line = T(n.s);
    if (ClipPtr clip = media->Clip(n.s2); clip && media->Voice()) {
        media->Voice()->SetClip(std::move(clip));
        media->Voice()->Play();
    }
}

Seq Game::Pause(float seconds) {
    float elapsed = 0;
    while (elapsed < seconds && !fastForward) {
        co_yield NextFrame{};
        elapsed += engine.DeltaTime();
    }
}

Seq Game::WaitClick() {
    co_yield NextFrame{};
    // The click that ended what came before must not end this wait too.
    clicked = false;
    if (fastForward) co_return;
    co_yield NextFrame{};
    while (!clicked && !fastForward) co_yield NextFrame{};
    clicked = false;
}

Seq Game::FadeTo(float target, float seconds, bool white, bool wait) {
    fadeWhite = white;
    fadeTarget = target;
    fadeSpeed = seconds > 0.01f ? 1 / seconds : 100;
    if (fastForward) fade = target;
    if (!wait) co_return;
    while (!Landed(fade, fadeTarget) && !fastForward) co_yield NextFrame{};
}

Seq Game::Choose(std::vector<std::string> options) {
    if (options.empty()) co_return;
    const int count = static_cast<int>(options.size());
    choices = std::move(options);
    lastResult = -1;
    float waited = 0;
    while (lastResult <= 0) {
        waited += engine.DeltaTime();
        // A queued answer below 1 would leave the choice open and drain the queue frame by frame.
        if (waited > 0.3f && autoPlay) lastResult = std::clamp(AutoPick(), 1, count);
        co_yield NextFrame{};
    }
    choices.reset();
    clicked = false;
}

int Game::AutoPick() {
    if (autoPicks.empty()) return 1;
    const int pick = autoPicks.front();
    autoPicks.pop_front();
    return pick;
}

void Game::ComicImage(const std::string& name, const std::string& backdrop) {
    const bool movie = name == "*movie";
    if (comicMovie && !movie) media->StopCutscene();
    comicKeyed = false;
    comicMovie = movie;
    comic = Img(movie ? backdrop : name);
    comicOver = nullptr;
    comicOn = true;
    blackout = false;
    comicFrom = comicTo = Vec3{0, 0, 1};
    comicBook.reset();
}

TexturePtr Game::Img(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = images.find(name);
    if (it == images.end()) it = images.emplace(name, engine.content.Texture("img/" + name)).first;
    return it->second;
}

int Game::RoundSkipCost(int rounds) {
    return rounds < 10 ? 400 : 800;
}

void Game::ResetOverlay() {
    comic = nullptr;
    comicOver = nullptr;
    popupImage = nullptr;
    endingImage = nullptr;
    comicOn = false;
    blackout = false;
    fade = 0;
    fadeTarget = 0;
    storyVolume = 1;
    growth.reset();
    question.reset();
    line.reset();
    banner.reset();
    popupTitle.reset();
    popupText.reset();
    endingHeading.clear();
    endingName.clear();
    choices.reset();
    pickingGlass = false;
    offeredGlasses.clear();
    glassLabels.clear();
    media->StopCutscene();
    ResetPresentation();
}

}  // namespace zolva
