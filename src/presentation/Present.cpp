#include <algorithm>
#include <cmath>
#include <span>

#include "bar/Bar.hpp"
#include "engine/host/Engine.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Fam.hpp"
#include "presentation/TurnShow.hpp"
#include "stage/Dialogue.hpp"

namespace zolva {

namespace {

float Now(const Game& g) {
    return static_cast<float>(g.engine.Time());
}

int Whole(float x) {
    if (std::isnan(x)) return 0;
    return static_cast<int>(std::clamp(x, -2.0e9f, 2.0e9f));
}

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

template <Act act>
Seq AtOnce(Game& g, const Node& n) {
    act(g, n);
    return {};
}

void FamAnimation(Game& g, const Node& n) {
    if (n.s.empty()) return;
    g.fam->FamAnim(n.s, n.s2);
    if (!n.l.empty()) g.PlayerAnim(n.l[0], Whole(n.m), true);
    if (!n.v.empty() && g.bar) g.bar->Offset(n.v, 0);
}

void PlayPlayerAnim(Game& g, const Node& n) {
    g.PlayerAnim(n.s, Whole(n.n), !n.b);
}

void HidePlayerAnim(Game& g, const Node&) {
    g.playerAnim.reset();
}

void SetScreenDark(Game& g, const Node& n) {
    g.darkTo = n.n;
    g.darkSpeed = 1 / std::max(n.m, 0.01f);
}

void ResetScreenDark(Game& g, const Node&) {
    g.darkTo = 0;
}

void SetVignette(Game& g, const Node& n) {
    g.vignetteTo = n.n;
    // A speed taken from the strength alone would be 0 for a target of 0 and leave the vignette
    // on screen for good: such a target fades as a reset over the same time does.
    const float speed = std::abs(n.n) / std::max(n.m, 0.01f);
    g.vignetteSpeed = speed > 0 ? speed : 2 / std::max(n.m, 0.01f);
}

void ResetVignette(Game& g, const Node& n) {
    g.vignetteTo = 0;
    g.vignetteSpeed = 2 / std::max(n.m, 0.01f);
}

void RadialBlur(Game& g, const Node&) {
    g.flashAt = Now(g);
}

void ShowLevelUp(Game& g, const Node&) {
    g.levelUpAt = Now(g);
}

void ShowOverkill(Game& g, const Node& n) {
    g.overkill = g.T(n.s);
}

void HideOverkill(Game& g, const Node&) {
    g.overkill.reset();
}

void SpawnEffect(Game& g, const Node&) {
    g.fireflies = true;
}

void StopEffect(Game& g, const Node&) {
    g.fireflies = false;
}

void SpawnActor(Game& g, const Node& n) {
    if (g.bar && n.s.find("DrunkEffect") != std::string::npos) g.bar->drunk = g.Comfort(2);
}

void SetDrunkLevel(Game& g, const Node& n) {
    if (g.bar) g.bar->drunk = g.Comfort(n.n);
}

void EnableDrunk(Game& g, const Node& n) {
    if (g.bar) g.bar->drunk = n.b ? std::max(g.bar->drunk, g.Comfort(1)) : 0;
}

void ShowNoise(Game& g, const Node&) {
    g.noise = true;
}

void HideNoise(Game& g, const Node&) {
    g.noise = false;
}

void CameraShake(Game& g, const Node& n) {
    if (g.bar) g.bar->Shake(g.Comfort(n.n));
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

void TiltBoard(Game& g, const Node& n) {
    g.tiltTo = n.b ? 0 : -7;
}

void SetBgmVolume(Game& g, const Node& n) {
    g.volumeTo = n.n;
    g.volumeSpeed = n.m > 0.01f ? std::max(std::abs(n.n - g.storyVolume), 0.05f) / n.m : 100;
}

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

void ShowImage(Game& g, const Node& n) {
    g.placed.push_back(Placed2D{.tex = g.dialogue->Img(n.s), .v = n.v, .at = Now(g), .fade = n.n});
}

void HideImages(Game& g, const Node&) {
    g.placed.clear();
}

void ShowComicFlipbook(Game& g, const Node& n) {
    g.dialogue->SetComicBook(g.Book(n.s, true, OrNone(n.v)));
}

void PlayFullscreenFlipbook(Game& g, const Node& n) {
    g.fullBook = g.Book(n.s, true, std::nullopt);
    if (g.fullBook) g.fullBook->opacity = n.n;
}

void StopFullscreenFlipbook(Game& g, const Node&) {
    g.fullBook.reset();
}

void PlayCutIn(Game& g, const Node&) {
    g.cutIn = g.Book(g.turnShow->CutInKey(), false, std::nullopt);
}

void MoveComicImage(Game& g, const Node& n) {
    // A pose is three numbers; a shorter target is skipped.
    if (n.v.size() < 3) return;
    g.dialogue->SetComicFrom(g.ComicPose());
    g.dialogue->SetComicTo(Vec3(n.v[0], n.v[1], n.v[2]));
    g.comicMoveAt = Now(g);
    g.comicMoveTime = n.n;
}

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
    for (int i = 0; i < 3; ++i) g.bar->Effect(i, "hammer");
    g.bar->Glasses(false);
}

struct Entry {
    const char* name;
    CommandFn fn;
};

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

Seq Game::Present(const Node& n) {
    if (CommandFn command = stage.FindPresentation(n.t)) return command(*this, n);
    return {};
}

float Game::Comfort(float strength) const {
    return strength * effectStrength;
}

std::optional<Playing> Game::Book(const std::string& name, bool loop, std::optional<std::vector<float>> v) {
    if (!fam->Anims()) return std::nullopt;
    for (const BookDef& book : fam->Anims()->books) {
        if (book.name != name && book.key != name) continue;
        return Playing{.book = std::shared_ptr<const BookDef>(fam->Anims(), &book),
                       .at = static_cast<float>(engine.Time()),
                       .opacity = 1,
                       .loop = loop,
                       .v = std::move(v)};
    }
    return std::nullopt;
}

void Game::PlayerAnim(const std::string& name, int frames, bool keep) {
    const Hand* hand = hands->HandInfo(name);
    if (!hand) return;
    playerAnim = name;
    playerAt = static_cast<float>(engine.Time());
    playerKeep = keep;
    playerFrames = frames > 0 && frames < hand->frames ? frames : hand->frames;
}

Seq Game::StaffRoll(std::string name) {
    roll = nullptr;
    if (fam->Anims()) {
        for (const RollDef& r : fam->Anims()->rolls)
            if (r.name == name) {
                roll = std::shared_ptr<const RollDef>(fam->Anims(), &r);
                break;
            }
    }
    // A roll without lines has nothing to scroll.
    if (!roll || roll->lines.empty()) {
        roll = nullptr;
        co_return;
    }
    rollAt = static_cast<float>(engine.Time());
    clicked = false;
    const float length = (static_cast<float>(roll->lines.size()) * 62 + 900) / 90;
    co_yield NextFrame{};
    while (static_cast<float>(engine.Time()) - rollAt < length && !clicked && !fastForward)
        co_yield NextFrame{};
    roll = nullptr;
    rollAt = -1;
    clicked = false;
}

void Game::UpdatePresentation() {
    const float dt = engine.DeltaTime();
    vignette = Towards(vignette, vignetteTo, vignetteSpeed * dt);
    dark = Towards(dark, darkTo, darkSpeed * dt);
    storyVolume = Towards(storyVolume, volumeTo, volumeSpeed * dt);
    tilt = Towards(tilt, tiltTo, 40 * dt);
    fam->SwapFamClip();
}

void Game::ResetPresentation() {
    fullBook.reset();
    dialogue->SetComicMovie(false);
    dialogue->SetComicKeyed(false);
    fireflies = false;
    noise = false;
    dialogue->SetComicBook(std::nullopt);
    dialogue->SetDialogueAt(std::nullopt);
    roll = nullptr;
    rollAt = -1;
    dialogue->SetComicFrom(Vec3{0, 0, 1});
    dialogue->SetComicTo(Vec3{0, 0, 1});
    dark = darkTo = vignette = vignetteTo = 0;
    volumeTo = 1;
    volumeSpeed = 100;
    overkill.reset();
    playerAnim.reset();
    tiltTo = 0;
    levelUpAt = -10;
    placed.clear();
    if (media->Voice()) media->Voice()->SetPitch(1);
    if (bar) bar->ResetCamera();
}

Vec3 Game::ComicPose() const {
    float e = 1;
    if (comicMoveTime > 0.01f) {
        const float q =
            std::clamp((static_cast<float>(engine.Time()) - comicMoveAt) / comicMoveTime, 0.0f, 1.0f);
        e = 3 * q * q - 2 * q * q * q;
    }
    return dialogue->ComicFrom() + e * (dialogue->ComicTo() - dialogue->ComicFrom());
}

}  // namespace zolva
