/*
 * Plays the Fam's clips and draws her talking mouth. FamAnim turns a name or tag into a clip and a
 * script; FamPlay loads the clip in the back player while the front one keeps showing the old.
 * SwapFamClip, run each frame before FamPicture, exchanges the two once the back has a picture, so
 * there is no gap between clips. FamPicture then hands out the front picture, with a mouth chosen
 * by the voice's loudness drawn over a copy. When a one-shot clip ends, FamEnded returns her to
 * the idle row.
 */
#include "presentation/Fam.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Log.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "ui/Screens.hpp"

namespace zolva {

namespace {

// Loudness thresholds of the voice: below the first the mouth stays shut, below the second it opens
// a little.
constexpr float kQuiet = 0.02f;
constexpr float kSoft = 0.09f;
// A back player that shows no frame for this long is replaced.
constexpr float kStuckAfter = 1.5f;

// Draws `mouth` over `into` at the rectangle (x, y, w, h) of pixels, blending by the mouth's alpha.
// The mouth is sampled at the nearest texel: it is small and drawn near its own size.
void DrawOver(Texture& into, const Texture& mouth, float x, float y, float w, float h) {
    const int mw = mouth.Width(), mh = mouth.Height();
    if (mw <= 0 || mh <= 0 || w <= 0 || h <= 0) return;
    const int iw = into.Width(), ih = into.Height();
    // Rounds outwards to whole pixels and cuts to the texture, so a mouth partly outside the
    // picture is drawn as far as it fits.
    const int x0 = std::max(0, static_cast<int>(std::floor(x))),
              x1 = std::min(iw, static_cast<int>(std::ceil(x + w)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y))),
              y1 = std::min(ih, static_cast<int>(std::ceil(y + h)));
    if (x0 >= x1 || y0 >= y1) return;
    const std::vector<std::uint8_t>& src = mouth.Pixels();
    if (src.size() < static_cast<size_t>(mw) * mh * 4) return;  // its pixels live in the driver only
    std::vector<std::uint8_t> rows(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4);
    const std::vector<std::uint8_t>& dst = into.Pixels();
    for (int py = y0; py < y1; ++py) {
        // Samples at pixel centres. Because the rectangle was rounded outwards, a border pixel's
        // centre can lie just outside the mouth; the clamp gives it the edge texel.
        const int sy = std::clamp(static_cast<int>((py + 0.5f - y) * mh / h), 0, mh - 1);
        for (int px = x0; px < x1; ++px) {
            const int sx = std::clamp(static_cast<int>((px + 0.5f - x) * mw / w), 0, mw - 1);
            const std::uint8_t* s = &src[(static_cast<size_t>(sy) * mw + sx) * 4];
            const std::uint8_t* d = &dst[(static_cast<size_t>(py) * iw + px) * 4];
            std::uint8_t* o = &rows[(static_cast<size_t>(py - y0) * (x1 - x0) + (px - x0)) * 4];
            const int a = s[3];
            // Adding 127 rounds to the nearest value: 200 over 100 at alpha 128 gives 150. The
            // picture keeps its own alpha.
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<std::uint8_t>((s[c] * a + d[c] * (255 - a) + 127) / 255);
            o[3] = d[3];
        }
    }
    into.UpdateRegion(x0, y0, x1 - x0, y1 - y0, rows.data());
}

}  // namespace

void Fam::SetupPresentation() {
    anims_ = std::make_shared<const AnimSet>(
        game_.engine.content.Optional<AnimSet>(names::resource::anims).value_or(AnimSet{}));
    if (!game_.fx) {
        const ScriptSet scripts =
            game_.engine.content.Optional<ScriptSet>(names::resource::scripts).value_or(ScriptSet{});
        game_.fx = std::make_unique<Story>(scripts, game_);
    }
    // A front player set beforehand is kept; both players get the handlers, since either can
    // become the front one.
    if (!front_) front_ = game_.media->NewVideo();
    back_ = game_.media->NewVideo();
    HookFam(*front_);
    HookFam(*back_);
    game_.media->HookCutscene();
}

const AnimDef* Fam::AnimNamed(const std::string& name) const {
    return anims_ ? FindAnim(*anims_, name) : nullptr;
}

const AnimRow* Fam::Row(const std::string& tag) const {
    if (!anims_) return nullptr;
    RowContext at;
    // Her alcohol counts only at the table; elsewhere the context keeps its default.
    if (game_.match && game_.screens->Base() == View::Table)
        at.alcohol = static_cast<float>(game_.match->fam);
    if (game_.run) {
        // Stored level and round are one behind the values the rows use: level 2 asks for 3,
        // anything from 4 up asks for 5, and round 9 counts as a tenth.
        at.level = static_cast<float>(std::min(game_.run->p.level + 1, 5));
        at.tenth = (game_.run->p.round + 1) % 10 == 0;
    }
    return FindRow(*anims_, tag, at);
}

int Fam::HerPhase() const {
    const AnimRow* idle = Row(names::fam::Idle);
    return idle ? std::max(0, idle->phase) : 0;
}

// `name` is tried as an animation first, then as a row tag, and last the idle row stands in. A
// script passed in overrides the animation's own.
float Fam::FamAnim(const std::string& name, const std::string& script) {
    const AnimDef* def = AnimNamed(name);
    if (!def) {
        const AnimRow* row = Row(name);
        if (!row) row = Row(names::fam::Idle);
        if (!row) return 0;
        def = AnimNamed(row->anim);
        if (!def) return 0;
    }
    FamPlay(def->movie, def->loop);
    const std::string& run = script.empty() ? def->script : script;
    // Without a script of its own, the script of an earlier animation carries on.
    if (!game_.fx || !game_.fx->Has(run)) return 2;
    // The old run is stopped before its handle is overwritten; otherwise two scripts would drive
    // `fx` at once.
    game_.engine.sequences.Stop(fxRun_);
    game_.fx->Reset();
    fxRun_ = game_.engine.sequences.Start(Flatten(game_.fx->Run(run)));
    return 2;
}

void Fam::FamPlay(const std::string& movie, bool loop) {
    // Asking again for the running loop would restart it, so it is skipped, also while it still
    // loads. A one-shot is always loaded anew.
    if (loop && loop_ && clip_ == movie) return;
    clip_ = movie;
    loop_ = loop;
    swap_ = true;
    askedAt_ = static_cast<float>(game_.engine.Time());
#ifndef NDEBUG
    LogInfo("fam play " + movie);
#endif
    if (!back_) {
        back_ = game_.media->NewVideo();
        HookFam(*back_);
    }
    LoadClip(*back_, movie, loop);
}

void Fam::HookFam(IVideoPlayer& player) {
    player.onEnd = [this](IVideoPlayer& p) { FamEnded(p); };
    // An error is only logged; if the clip never shows a frame, the timeout in SwapFamClip loads
    // it again.
    player.onError = [](IVideoPlayer&, const std::string& message) { LogWarning("video: " + message); };
}

void Fam::LoadClip(IVideoPlayer& player, const std::string& movie, bool loop) {
    player.Stop();
    player.SetSource(Media::MovieUrl(movie));
    player.SetLoop(loop);
    player.Play();
}

void Fam::FamEnded(IVideoPlayer& player) {
    // Only the visible clip's end counts, and not while a new clip is waiting, which the idle clip
    // would otherwise replace.
    if (&player != front_.get() || swap_ || player.Loop() || game_.flows->Ended() ||
        game_.screens->Base() == View::Title)
        return;
    FamAnim(names::fam::Idle, "");
}

void Fam::SwapFamClip() {
    if (!swap_ || !clip_) return;
    const float now = static_cast<float>(game_.engine.Time());
    if (back_ && back_->FrameIndex() >= 0 && back_->Picture()) {
        // Only the pointers change places. The handlers stay with their players, and FamEnded
        // tells the front one by its address.
        std::swap(front_, back_);
        shownClip_ = clip_;
        if (back_) back_->Stop();
        swap_ = false;
#ifndef NDEBUG
        LogInfo("fam shows " + *clip_);
#endif
        return;
    }
    if (now - askedAt_ <= kStuckAfter) return;
    LogWarning("fam stuck, loading again: " + *clip_);
    back_ = game_.media->NewVideo();
    HookFam(*back_);
    LoadClip(*back_, *clip_, loop_);
    // Gives the new player its own 1.5 seconds; without this another would be made every frame.
    askedAt_ = now;
}

float Fam::Loudness() {
    if (!game_.media->Voice()) return 0;
    const ClipPtr& clip = game_.media->Voice()->Clip();
    if (!clip) return 0;
    const int n = static_cast<int>(heard_.size());
    const int c = clip->channels;
    const int count = clip->SampleCount();
    // Keeps the window of 1024 values inside the clip: with two channels it spans 512 positions,
    // so the start stops 512 before the end. A shorter clip is read from 0.
    const int last = std::max(0, c > 0 ? count - n / c : count);
    const int start = std::clamp(game_.media->Voice()->SamplePosition(), 0, last);
    if (!clip->ReadSamples(start, heard_)) return 0;
    float sum = 0;
    for (float x : heard_) sum += x * x;
    return std::sqrt(sum / static_cast<float>(n));
}

TexturePtr Fam::FamPicture() {
    if (!front_) return nullptr;
    const TexturePtr& p = frame_.Follow(*front_);
    if (!p || !game_.media->Voice() || !game_.media->Voice()->IsPlaying() || front_->FrameIndex() < 0 ||
        !anims_ || !shownClip_)
        return p;
    // Looked up by the shown clip, not the one asked for: until the swap, the front player still
    // shows the old clip.
    const MouthDef* mouth = FindMouth(*anims_, *shownClip_);
    if (!mouth) return p;
    const float v = Loudness();
    if (v < kQuiet) return p;
    const MouthShape& shape = v < kSoft ? mouth->small : mouth->large;
    if (shape.ys.empty() || shape.tex.empty()) return p;
    // The mouth's heights repeat with the clip: with 100 entries, frame 250 uses entry 50. The
    // variants repeat by their own length, and the clamp keeps the picture index in the list.
    const size_t i = static_cast<size_t>(front_->FrameIndex()) % shape.ys.size();
    int ti = shape.variant.empty() ? 0 : shape.variant[i % shape.variant.size()];
    ti = std::clamp(ti, 0, static_cast<int>(shape.tex.size()) - 1);
    const TexturePtr image = game_.ui->Art("mouth/" + shape.tex[static_cast<size_t>(ti)]);
    if (!image) return p;

    const TalkingFrom from{front_.get(), front_->PictureVersion(), image.get(), shape.ys[i]};
    if (talking_ && talking_->Width() == p->Width() && talkingFrom_ == from) return talking_;
    if (!talking_ || talking_->Width() != p->Width())
        talking_ = std::make_shared<Texture>(p->Width(), p->Height(), p->wrap, p->filter);
    // Starts from the plain frame each time, so the mouth drawn for an earlier frame does not
    // remain.
    talking_->SetPixels(p->Width(), p->Height(), p->Pixels().data());
    if (mouth->width > 0 && mouth->height > 0) {
        // Mouth positions are given for a picture of the mouth's own width and height; at half
        // that size they are halved too.
        const float sx = static_cast<float>(p->Width()) / mouth->width;
        const float sy = static_cast<float>(p->Height()) / mouth->height;
        DrawOver(*talking_, *image, shape.x * sx, shape.ys[i] * sy, shape.w * sx, shape.h * sy);
    }
    talkingFrom_ = from;
    return talking_;
}

}  // namespace zolva
