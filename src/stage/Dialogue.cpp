/*
 * Runs the talking parts of a scene as coroutines that give control back each frame while they
 * wait for time, a click, a fade or an answer. The current line and the click flag live in
 * game_.flows and are shared, so a wait that uses a click clears the flag to keep it from
 * answering the next wait too. Fast-forward cuts lines, pauses and fades short, but Choose still
 * waits for its answer, which comes from AutoPick or from outside through SetLastResult.
 */
#include "stage/Dialogue.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/host/Engine.hpp"
#include "engine/sys/Utf.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "presentation/Present.hpp"
#include "ui/Story.hpp"

namespace zolva {

namespace {

// Equal within a relative 1e-6, or both next to zero.
bool Landed(float a, float b) {
    const float diff = std::fabs(a - b);
    // The relative test alone would fail beside a target of 0, where the allowed difference
    // shrinks along with the values; the fixed 1e-9 covers that case.
    return diff <= 1e-6f * std::max(std::fabs(a), std::fabs(b)) || diff <= 1e-9f;
}

}  // namespace

float Dialogue::TypeSpeed() const {
    return game_.settings.textSpeed == 0 ? 28.0f : game_.settings.textSpeed == 2 ? 90.0f : 48.0f;
}

bool Dialogue::Typing() const {
    if (!typedLine_) return false;
    // At 48 per second a line of 24 UTF-16 units takes half a second. A start of -999 puts at
    // least 999 seconds behind it, enough for nearly 28000 units even at the slowest speed.
    const float shown = (static_cast<float>(game_.engine.Time()) - typedAt_) * TypeSpeed();
    return shown < static_cast<float>(Utf16Length(*typedLine_));
}

float Dialogue::LineTime(const std::string& text, const std::string& voiceName) {
    if (ClipPtr clip = game_.media->Clip(voiceName)) return static_cast<float>(clip->Length()) + 0.4f;
    // Without a clip, 20 units give 1.2 + 0.9 = 2.1 seconds.
    return 1.2f + 0.045f * static_cast<float>(Utf16Length(text));
}

Seq Dialogue::Say(std::string text, std::string voiceName, bool automatic) {
    typedLine_ = text;
    game_.flows->SetLine(text);
    typedAt_ = static_cast<float>(game_.engine.Time());
    // Drops a click left from before, which would otherwise finish this line's typing at once.
    game_.flows->SetClicked(false);
    if (ClipPtr clip = game_.media->Clip(voiceName); clip && game_.media->Voice()) {
        game_.media->Voice()->SetClip(std::move(clip));
        game_.media->Voice()->Play();
    }
    const float factor = game_.settings.textSpeed == 0 ? 1.5f : game_.settings.textSpeed == 2 ? 0.7f : 1.0f;
    // A line that is not automatic gets a time that frame steps cannot use up, so only a click or
    // fast-forward ends it. The factor stretches automatic lines for slow readers: 2.1 seconds
    // become 3.15 at setting 0.
    float left = automatic ? LineTime(text, voiceName) * factor : std::numeric_limits<float>::max();
    bool byClick = false;
    while (left > 0 && !game_.flows->FastForward()) {
        if (game_.flows->Clicked() && !Typing()) {
            byClick = true;
            break;
        }
        // The first click only finishes the typing.
        if (game_.flows->Clicked()) {
            typedAt_ = -999;
            game_.flows->SetClicked(false);
        }
        left -= game_.engine.DeltaTime();
        co_yield NextFrame{};
    }
    // Gives a skipped line one frame, so that a row of them does not run through within a single
    // frame.
    if (!byClick && game_.flows->FastForward()) co_yield NextFrame{};
    game_.flows->SetClicked(false);
    if (game_.media->Voice()) game_.media->Voice()->Stop();
    game_.flows->SetLine(std::nullopt);
}

// Leaves the typing state and the click flag alone. The line stays up until something replaces or
// clears it, and without a clip a voice already playing goes on.
void Dialogue::Bark(const Node& n) {
    game_.flows->SetLine(game_.T(n.s));
    if (ClipPtr clip = game_.media->Clip(n.s2); clip && game_.media->Voice()) {
        game_.media->Voice()->SetClip(std::move(clip));
        game_.media->Voice()->Play();
    }
}

// Zero or less returns without giving up a frame.
Seq Dialogue::Pause(float seconds) {
    float elapsed = 0;
    while (elapsed < seconds && !game_.flows->FastForward()) {
        co_yield NextFrame{};
        elapsed += game_.engine.DeltaTime();
    }
}

Seq Dialogue::WaitClick() {
    co_yield NextFrame{};
    // The click that ended what came before must not end this wait too.
    game_.flows->SetClicked(false);
    if (game_.flows->FastForward()) co_return;
    co_yield NextFrame{};
    while (!game_.flows->Clicked() && !game_.flows->FastForward()) co_yield NextFrame{};
    game_.flows->SetClicked(false);
}

Seq Dialogue::FadeTo(float target, float seconds, bool white, bool wait) {
    fadeWhite_ = white;
    game_.frameStep->SetFadeTarget(target);
    // The speed is per second: 2 seconds give 0.5. Very short times use 100, which also avoids
    // dividing by zero.
    game_.frameStep->SetFadeSpeed(seconds > 0.01f ? 1 / seconds : 100);
    if (game_.flows->FastForward()) game_.frameStep->SetFade(target);
    // Without the wait, the target and speed set above remain in frameStep after this sequence
    // ends.
    if (!wait) co_return;
    while (!Landed(game_.frameStep->Fade(), game_.frameStep->FadeTarget()) && !game_.flows->FastForward())
        co_yield NextFrame{};
}

Seq Dialogue::Choose(std::vector<std::string> options) {
    // An empty list could not be answered and would hold the script here.
    if (options.empty()) co_return;
    const int count = static_cast<int>(options.size());
    choices_ = std::move(options);
    // Marks the choice as open; an earlier answer left here would end the loop before it began.
    lastResult_ = -1;
    float waited = 0;
    while (lastResult_ <= 0) {
        waited += game_.engine.DeltaTime();
        // A queued answer below 1 would leave the choice open and drain the queue frame by frame.
        if (waited > 0.3f && game_.flows->AutoPlay()) lastResult_ = std::clamp(AutoPick(), 1, count);
        co_yield NextFrame{};
    }
    choices_.reset();
    game_.flows->SetClicked(false);
}

int Dialogue::AutoPick() {
    if (autoPicks_.empty()) return 1;
    // Taken as queued, without a range check; Choose clamps it, so 7 among three options becomes
    // 3.
    const int pick = autoPicks_.front();
    autoPicks_.pop_front();
    return pick;
}

void Dialogue::ComicImage(const std::string& name, const std::string& backdrop) {
    const bool movie = name == "*movie";
    // Going from one movie page to another leaves the player running.
    if (comicMovie_ && !movie) game_.media->StopCutscene();
    comicKeyed_ = false;
    comicMovie_ = movie;
    comic_ = Img(movie ? backdrop : name);
    comicOver_ = nullptr;
    comicOn_ = true;
    blackout_ = false;
    comicFrom_ = comicTo_ = Vec3{0, 0, 1};
    comicBook_.reset();
}

TexturePtr Dialogue::Img(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = images_.find(name);
    if (it == images_.end()) it = images_.emplace(name, game_.engine.content.Texture("img/" + name)).first;
    return it->second;
}

int Dialogue::RoundSkipCost(int rounds) {
    // Five rounds cost 400 and ten cost 800; the ChallengeCanAdvance conditions test the coins
    // against these same prices.
    return rounds < 10 ? 400 : 800;
}

void Dialogue::ResetOverlay() {
    comic_ = nullptr;
    comicOver_ = nullptr;
    game_.storyOverlay->SetPopupImage(nullptr);
    game_.storyOverlay->SetEndingImage(nullptr);
    comicOn_ = false;
    blackout_ = false;
    game_.frameStep->SetFade(0);
    // The target must be cleared with the fade, or the old one would pull it away from 0 again.
    // The last result and the queued picks are kept, so a script can still test the answer after a
    // reset.
    game_.frameStep->SetFadeTarget(0);
    game_.presentation->SetStoryVolume(1);
    game_.storyOverlay->SetGrowth({});
    question_.reset();
    game_.flows->SetLine(std::nullopt);
    game_.storyOverlay->SetBanner({});
    game_.storyOverlay->SetPopupTitle({});
    game_.storyOverlay->SetPopupText({});
    game_.storyOverlay->SetEndingHeading({});
    game_.storyOverlay->SetEndingName({});
    choices_.reset();
    pickingGlass_ = false;
    offeredGlasses_.clear();
    glassLabels_.clear();
    game_.media->StopCutscene();
    game_.presentation->ResetPresentation();
}

// Takes the node by value because the coroutine still reads it after suspending. Any command type
// containing "Dialogue" counts as a line, and its length is measured on the translated text.
Seq Dialogue::Chat(Node n) {
    if (n.t.find("Dialogue") != std::string::npos) {
        Bark(n);
        co_await Pause(LineTime(game_.T(n.s), n.s2));
    } else if (n.t == "Wait") {
        co_await Pause(n.n);
    } else {
        co_await game_.Present(n);
    }
}

}  // namespace zolva
