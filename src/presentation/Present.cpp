/*
 * Carries out the presentation commands of story scripts. A table ties each command name to a
 * small handler, RegisterPresentation enters the rows in the stage's table, and Game::Present
 * finds a node's command there and runs it. Handlers mostly store targets, speeds and start times;
 * UpdatePresentation moves the eased values a step each frame, while timed effects are worked out
 * from the engine clock when drawn. StaffRoll is the exception that spans frames, and
 * ResetPresentation puts the defaults back.
 */
#include <algorithm>
#include <cmath>
#include <span>

#include "bar/Bar.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Fam.hpp"
#include "presentation/Present.hpp"
#include "presentation/TurnShow.hpp"
#include "stage/Dialogue.hpp"

namespace zolva {

namespace {

float Now(const Game& g) {
    return static_cast<float>(g.engine.Time());
}

// Truncates toward zero, so 3.7 gives 3. NaN becomes 0 and the range is clamped first, because
// casting a float that does not fit an int is undefined.
int Whole(float x) {
    if (std::isnan(x)) return 0;
    return static_cast<int>(std::clamp(x, -2.0e9f, 2.0e9f));
}

// Moves by at most `step` and lands exactly on the target: 0.9 towards 1 with a step of 0.3 gives
// 1. The step must not be negative, or the value would move away.
float Towards(float from, float to, float step) {
    if (from < to) return std::min(from + step, to);
    return std::max(from - step, to);
}

std::optional<std::vector<float>> OrNone(const std::vector<float>& v) {
    if (v.empty()) return std::nullopt;
    return v;
}

// Every command acts at once and hands back an ended sequence: nothing here waits.
using Act = void (*)(Game&, const Node&);

// The handler is a template argument, so each one gets its own function of the signature the table
// stores. It is no coroutine: the handler has run by the time the call returns.
template <Act act>
Seq AtOnce(Game& g, const Node& n) {
    act(g, n);
    return {};
}

// Without an animation name the whole node is ignored, including its hand animation and camera
// offset.
void FamAnimation(Game& g, const Node& n) {
    if (n.s.empty()) return;
    g.fam->FamAnim(n.s, n.s2);
    if (!n.l.empty()) g.presentation->PlayerAnim(n.l[0], Whole(n.m), true);
    if (!n.v.empty() && g.bar) g.bar->Offset(n.v, 0);
}

// The node's flag is inverted: when set, the hand does not hold its last frame.
void PlayPlayerAnim(Game& g, const Node& n) {
    g.presentation->PlayerAnim(n.s, Whole(n.n), !n.b);
}

void HidePlayerAnim(Game& g, const Node&) {
    g.presentation->SetPlayerAnimName(std::nullopt);
}

void SetScreenDark(Game& g, const Node& n) {
    g.presentation->SetDarkTo(n.n);
    // `m` is the time for the full range of 1: with 2 seconds the speed is 0.5, so reaching 0.5
    // from 0 takes one second. The floor of 0.01 avoids a division by zero.
    g.presentation->SetDarkSpeed(1 / std::max(n.m, 0.01f));
}

// The speed is left alone, so the light returns at the pace last set.
void ResetScreenDark(Game& g, const Node&) {
    g.presentation->SetDarkTo(0);
}

void SetVignette(Game& g, const Node& n) {
    g.presentation->SetVignetteTo(n.n);
    // A speed taken from the strength alone would be 0 for a target of 0 and leave the vignette
    // on screen for good: such a target fades as a reset over the same time does.
    const float speed = std::abs(n.n) / std::max(n.m, 0.01f);
    g.presentation->SetVignetteSpeed(speed > 0 ? speed : 2 / std::max(n.m, 0.01f));
}

void ResetVignette(Game& g, const Node& n) {
    g.presentation->SetVignetteTo(0);
    // At two units per interval, a vignette of strength 1 is gone after half of `m`.
    g.presentation->SetVignetteSpeed(2 / std::max(n.m, 0.01f));
}

// Only the moment is stored; DrawEffects turns it into a white flash that fades over 0.35 seconds.
void RadialBlur(Game& g, const Node&) {
    g.presentation->SetFlashAt(Now(g));
}

void ShowLevelUp(Game& g, const Node&) {
    g.presentation->SetLevelUpAt(Now(g));
}

void ShowOverkill(Game& g, const Node& n) {
    g.presentation->SetOverkill(g.T(n.s));
}

void HideOverkill(Game& g, const Node&) {
    g.presentation->SetOverkill(std::nullopt);
}

void SpawnEffect(Game& g, const Node&) {
    g.presentation->SetFireflies(true);
}

void StopEffect(Game& g, const Node&) {
    g.presentation->SetFireflies(false);
}

// Matches the text anywhere in the actor's name; other actors are ignored here.
void SpawnActor(Game& g, const Node& n) {
    if (g.bar && n.s.find("DrunkEffect") != std::string::npos)
        g.bar->walk.SetDrunk(g.presentation->Comfort(2));
}

void SetDrunkLevel(Game& g, const Node& n) {
    if (g.bar) g.bar->walk.SetDrunk(g.presentation->Comfort(n.n));
}

// Switching on keeps a sway that is already stronger than level 1; switching off drops it to 0.
void EnableDrunk(Game& g, const Node& n) {
    if (g.bar) g.bar->walk.SetDrunk(n.b ? std::max(g.bar->walk.Drunk(), g.presentation->Comfort(1)) : 0);
}

void ShowNoise(Game& g, const Node&) {
    g.presentation->SetNoise(true);
}

void HideNoise(Game& g, const Node&) {
    g.presentation->SetNoise(false);
}

void CameraShake(Game& g, const Node& n) {
    if (g.bar) g.bar->Shake(g.presentation->Comfort(n.n));
}

void SetCameraOffset(Game& g, const Node& n) {
    if (g.bar) g.bar->Offset(n.v, n.n);
}

void ResetCameraOffset(Game& g, const Node& n) {
    if (g.bar) g.bar->Offset({}, n.n);
}

void SetCameraFov(Game& g, const Node& n) {
    if (g.bar) g.bar->Fov(n.n);
}

// Sets only the target. UpdatePresentation turns the board at 40 degrees per second, so the 7
// degrees take about 0.18 seconds.
void TiltBoard(Game& g, const Node& n) {
    g.presentation->SetTiltTo(n.b ? 0 : -7);
}

void SetBgmVolume(Game& g, const Node& n) {
    g.presentation->SetVolumeTo(n.n);
    // The distance from the current volume is spread over `m` seconds: from 1 to 0.25 in 3 seconds
    // is 0.25 per second. The floor of 0.05 keeps the speed above 0 when the volume is already
    // there; very short times use 100, which is practically a jump.
    g.presentation->SetVolumeSpeed(
        n.m > 0.01f ? std::max(std::abs(n.n - g.presentation->StoryVolume()), 0.05f) / n.m : 100);
}

// The pitch is set on the voice source and stays until ClearVoiceEffect or ResetPresentation puts
// it back to 1.
void SetVoiceEffect(Game& g, const Node&) {
    if (g.media->Voice()) g.media->Voice()->SetPitch(0.84f);
}

void ClearVoiceEffect(Game& g, const Node&) {
    if (g.media->Voice()) g.media->Voice()->SetPitch(1);
}

void PlaySe(Game& g, const Node& n) {
    ClipPtr clip = g.media->Clip(n.s);
    if (!clip) return;
    // On the voice source it moves her mouth and "StopSE" can end it.
    if (!n.s2.empty()) {
        // There is no fallback to the effects source when the voice source is missing.
        if (!g.media->Voice()) return;
        g.media->Voice()->SetClip(std::move(clip));
        g.media->Voice()->Play();
    } else if (g.media->Sfx()) {
        g.media->Sfx()->PlayOnce(std::move(clip));
    }
}

void PauseMovie(Game& g, const Node&) {
    if (g.media->CutVideo()) g.media->CutVideo()->Pause();
}

// Adds to the images already placed; DrawPlaced draws them in this order, so a later one covers an
// earlier one.
void ShowImage(Game& g, const Node& n) {
    g.presentation->Place(Placed2D{.tex = g.dialogue->Img(n.s), .v = n.v, .at = Now(g), .fade = n.n});
}

// Screen and glow images share one list, so either hide command removes both kinds.
void HideImages(Game& g, const Node&) {
    g.presentation->SetPlaced({});
}

// An unknown name clears the flipbook shown before. Without a placement in `v` the book is stored,
// but DrawComic does not draw it.
void ShowComicFlipbook(Game& g, const Node& n) {
    g.dialogue->SetComicBook(g.presentation->Book(n.s, true, OrNone(n.v)));
}

void PlayFullscreenFlipbook(Game& g, const Node& n) {
    std::optional<Playing> book = g.presentation->Book(n.s, true, std::nullopt);
    if (book) book->opacity = n.n;
    g.presentation->SetFullBook(std::move(book));
}

void StopFullscreenFlipbook(Game& g, const Node&) {
    g.presentation->SetFullBook(std::nullopt);
}

// Plays once; DrawEffects drops it when its frames are over.
void PlayCutIn(Game& g, const Node&) {
    g.presentation->SetCutIn(g.presentation->Book(g.turnShow->CutInKey(), false, std::nullopt));
}

void MoveComicImage(Game& g, const Node& n) {
    // A pose is three numbers; a shorter target is skipped.
    if (n.v.size() < 3) return;
    // The current pose must be read before the target and times change, since ComicPose is
    // computed from them. Starting from it lets a new move take over halfway through an old one
    // without a jump.
    g.dialogue->SetComicFrom(g.presentation->ComicPose());
    g.dialogue->SetComicTo(Vec3(n.v[0], n.v[1], n.v[2]));
    g.presentation->SetComicMoveAt(Now(g));
    g.presentation->SetComicMoveTime(n.n);
}

// A set flag or fewer than two numbers returns the dialogue to its default place.
void SetDialoguePosition(Game& g, const Node& n) {
    if (n.b || n.v.size() < 2)
        g.dialogue->SetDialogueAt(std::nullopt);
    else
        g.dialogue->SetDialogueAt(Vec2(n.v[0], n.v[1]));
}

void ShowGlasses(Game& g, const Node&) {
    if (g.bar) g.bar->Glasses(true);
}

void HideGlasses(Game& g, const Node&) {
    if (g.bar) g.bar->Glasses(false);
}

void BreakGlasses(Game& g, const Node&) {
    if (!g.bar) return;
    for (int i = 0; i < 3; ++i) g.bar->Effect(i, names::effect::hammer);
    g.bar->Glasses(false);
}

struct Entry {
    const char* name;
    CommandFn fn;
};

// Names that share a handler behave identically: the four Fam animation commands differ in name
// only, and "HideBoard" does just what "RemoveAllGlasses" does.
const Entry kPresentation[] = {
    {"PlayFamAnim", AtOnce<FamAnimation>},
    {"PlayFamAnimNoVoice", AtOnce<FamAnimation>},
    {"PlayFamAnimKeepCamera", AtOnce<FamAnimation>},
    {"PlaySearchFamAnim", AtOnce<FamAnimation>},
    {"PlayPlayerAnim", AtOnce<PlayPlayerAnim>},
    {"HidePlayerAnim", AtOnce<HidePlayerAnim>},
    {"SetScreenDark", AtOnce<SetScreenDark>},
    {"ResetScreenDark", AtOnce<ResetScreenDark>},
    {"SetVignette", AtOnce<SetVignette>},
    {"ResetVignette", AtOnce<ResetVignette>},
    {"RadialBlur", AtOnce<RadialBlur>},
    {"ShowLevelUp", AtOnce<ShowLevelUp>},
    {"ShowOverkillBonus", AtOnce<ShowOverkill>},
    {"HideOverkillBonus", AtOnce<HideOverkill>},
    {"SpawnEffect", AtOnce<SpawnEffect>},
    {"StopEffect", AtOnce<StopEffect>},
    {"StopEffectImmediate", AtOnce<StopEffect>},
    {"SpawnActor", AtOnce<SpawnActor>},
    {"SetDrunkEffectLevel", AtOnce<SetDrunkLevel>},
    {"EnableDrunkEffect", AtOnce<EnableDrunk>},
    {"ShowNoise", AtOnce<ShowNoise>},
    {"HideNoise", AtOnce<HideNoise>},
    {"CameraShake", AtOnce<CameraShake>},
    {"SetCameraOffset", AtOnce<SetCameraOffset>},
    {"ResetCameraOffset", AtOnce<ResetCameraOffset>},
    {"SetCameraFOV", AtOnce<SetCameraFov>},
    {"TiltBoard", AtOnce<TiltBoard>},
    {"SetBGMVolume", AtOnce<SetBgmVolume>},
    {"SetVoiceEffect", AtOnce<SetVoiceEffect>},
    {"ClearVoiceEffect", AtOnce<ClearVoiceEffect>},
    {"PlaySE", AtOnce<PlaySe>},
    {"PauseMovie", AtOnce<PauseMovie>},
    {"ShowScreenImage", AtOnce<ShowImage>},
    {"ShowGlowImage", AtOnce<ShowImage>},
    {"HideScreenImage", AtOnce<HideImages>},
    {"HideGlowImages", AtOnce<HideImages>},
    {"ShowComicFlipbook", AtOnce<ShowComicFlipbook>},
    {"PlayFullscreenFlipbook", AtOnce<PlayFullscreenFlipbook>},
    {"StopFullscreenFlipbook", AtOnce<StopFullscreenFlipbook>},
    {"PlayFamTrickCutIn", AtOnce<PlayCutIn>},
    {"MoveComicImage", AtOnce<MoveComicImage>},
    {"SetComicDialoguePosition", AtOnce<SetDialoguePosition>},
    {"AddGlass", AtOnce<ShowGlasses>},
    {"RemoveAllGlasses", AtOnce<HideGlasses>},
    {"HideBoard", AtOnce<HideGlasses>},
    {"BreakAllGlasses", AtOnce<BreakGlasses>},
};

}  // namespace

void RegisterPresentation(StageTable& table) {
    for (const Entry& e : kPresentation) table.Presentation(e.name, e.fn);
}

// A command name not in the table is skipped silently: the caller gets an ended sequence.
Seq Game::Present(const Node& n) {
    if (CommandFn command = stage.FindPresentation(n.t)) return command(*this, n);
    return {};
}

float Presentation::Comfort(float strength) const {
    return strength * effectStrength_;
}

// The first book whose name or key matches wins, so list order decides between duplicates.
std::optional<Playing> Presentation::Book(const std::string& name, bool loop,
                                          std::optional<std::vector<float>> v) {
    if (!game_.fam->Anims()) return std::nullopt;
    for (const BookDef& book : game_.fam->Anims()->books) {
        if (book.name != name && book.key != name) continue;
        // The pointer aims at one book but shares ownership of the whole resource, so the book
        // stays valid while it plays even if the Fam moves on to other animations.
        return Playing{.book = std::shared_ptr<const BookDef>(game_.fam->Anims(), &book),
                       .at = static_cast<float>(game_.engine.Time()),
                       .opacity = 1,
                       .loop = loop,
                       .v = std::move(v)};
    }
    return std::nullopt;
}

// An unknown name leaves the current hand animation running.
void Presentation::PlayerAnim(const std::string& name, int frames, bool keep) {
    const Hand* hand = game_.hands->HandInfo(name);
    if (!hand) return;
    playerAnim_ = name;
    playerAt_ = static_cast<float>(game_.engine.Time());
    playerKeep_ = keep;
    // A shorter count cuts the animation: 12 of 30 plays 12. Zero, a negative count or one of 30
    // or more plays all 30.
    playerFrames_ = frames > 0 && frames < hand->frames ? frames : hand->frames;
}

// The name is taken by value because a coroutine can outlive its caller's argument.
Seq Presentation::StaffRoll(std::string name) {
    roll_ = nullptr;
    if (game_.fam->Anims()) {
        for (const RollDef& r : game_.fam->Anims()->rolls)
            if (r.name == name) {
                roll_ = std::shared_ptr<const RollDef>(game_.fam->Anims(), &r);
                break;
            }
    }
    // A roll without lines has nothing to scroll.
    if (!roll_ || roll_->lines.empty()) {
        roll_ = nullptr;
        co_return;
    }
    rollAt_ = static_cast<float>(game_.engine.Time());
    // Forgets an earlier click, which would otherwise end the roll at once.
    game_.flows->SetClicked(false);
    // Uses the line spacing of 62 and the speed of 90 per second found in DrawTitles; change them
    // together. Thirty lines take (1860 + 900) / 90, about 30.7 seconds.
    const float length = (static_cast<float>(roll_->lines.size()) * 62 + 900) / 90;
    // The first frame passes before any test, so even under fast-forward the roll appears briefly.
    co_yield NextFrame{};
    while (static_cast<float>(game_.engine.Time()) - rollAt_ < length && !game_.flows->Clicked() &&
           !game_.flows->FastForward())
        co_yield NextFrame{};
    roll_ = nullptr;
    rollAt_ = -1;
    // The click that ended the roll must not count for whatever follows.
    game_.flows->SetClicked(false);
}

void Presentation::UpdatePresentation() {
    const float dt = game_.engine.DeltaTime();
    vignette_ = Towards(vignette_, vignetteTo_, vignetteSpeed_ * dt);
    dark_ = Towards(dark_, darkTo_, darkSpeed_ * dt);
    storyVolume_ = Towards(storyVolume_, volumeTo_, volumeSpeed_ * dt);
    tilt_ = Towards(tilt_, tiltTo_, 40 * dt);
    game_.fam->SwapFamClip();
}

void Presentation::ResetPresentation() {
    fullBook_.reset();
    game_.dialogue->SetComicMovie(false);
    game_.dialogue->SetComicKeyed(false);
    fireflies_ = false;
    noise_ = false;
    game_.dialogue->SetComicBook(std::nullopt);
    game_.dialogue->SetDialogueAt(std::nullopt);
    roll_ = nullptr;
    rollAt_ = -1;
    // With equal ends ComicPose gives the same centred, unscaled pose whatever the move's timing
    // says.
    game_.dialogue->SetComicFrom(Vec3{0, 0, 1});
    game_.dialogue->SetComicTo(Vec3{0, 0, 1});
    // Darkness and vignette jump to 0 together with their targets; tilt and volume below only get
    // new targets and still ease there.
    dark_ = darkTo_ = vignette_ = vignetteTo_ = 0;
    volumeTo_ = 1;
    volumeSpeed_ = 100;
    overkill_.reset();
    playerAnim_.reset();
    tiltTo_ = 0;
    // Far enough back that the 2.5 seconds of the title are over even at engine time 0.
    levelUpAt_ = -10;
    placed_.clear();
    if (game_.media->Voice()) game_.media->Voice()->SetPitch(1);
    if (game_.bar) game_.bar->ResetCamera();
}

// Eases in and out with 3q² - 2q³: a quarter of the way through the time, the pose has covered
// about 0.156 of the distance. A move time of 0.01 or less gives the target at once and avoids
// dividing by zero.
Vec3 Presentation::ComicPose() const {
    float e = 1;
    if (comicMoveTime_ > 0.01f) {
        const float q =
            std::clamp((static_cast<float>(game_.engine.Time()) - comicMoveAt_) / comicMoveTime_, 0.0f, 1.0f);
        e = 3 * q * q - 2 * q * q * q;
    }
    return game_.dialogue->ComicFrom() + e * (game_.dialogue->ComicTo() - game_.dialogue->ComicFrom());
}

}  // namespace zolva
