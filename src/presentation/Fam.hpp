#pragma once
// The Fam's animations, her video players and her mouth.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Texture.hpp"
#include "engine/seq/Scheduler.hpp"
#include "engine/video/Video.hpp"
#include "engine/video/VideoTexture.hpp"

#include "data/Anims.hpp"

namespace zolva {

class Game;

// Her animations by name and row, the two players her clips swap through, and her talking mouth.
class Fam {
public:
    explicit Fam(Game& game) : game_(game) {}

    // At start-up, once the front player exists: the "anims" resource, `fx`, the back player, hooks.
    void SetupPresentation();
    // The first animation of that name; null for none.
    const AnimDef* AnimNamed(const std::string& name) const;
    // The row answering `tag` for her alcohol, the level and the round; null when the tag has none.
    const AnimRow* Row(const std::string& tag) const;
    int HerPhase() const;
    // Plays an animation by name or tag and starts its script on `fx`; 0 when nothing played, else 2.
    float FamAnim(const std::string& name, const std::string& script);
    // Asks for a clip on the back player; the same looping clip is not asked for twice.
    void FamPlay(const std::string& movie, bool loop);
    // Attaches the clip-end and error handlers.
    void HookFam(IVideoPlayer& player);
    static void LoadClip(IVideoPlayer& player, const std::string& movie, bool loop);
    // Clip end: a one-shot on the front player returns her to "Idle".
    void FamEnded(IVideoPlayer& player);
    // The clip swap step, to be called every frame by UpdatePresentation before FamPicture: swaps a
    // ready back player in, reloads a stuck one.
    void SwapFamClip();
    // The picture for her quad this frame, with the mouth drawn in while a voice line plays.
    TexturePtr FamPicture();
    // The root mean square of the voice source's samples now.
    float Loudness();

    // The "anims" resource (none before start-up), or a set put in its place.
    const std::shared_ptr<const AnimSet>& Anims() const { return anims_; }
    void SetAnims(std::shared_ptr<const AnimSet> anims) { anims_ = std::move(anims); }
    // The running animation script.
    SeqHandle FxRun() const { return fxRun_; }
    // Her front player, whose picture is shown, and the back one, where her next clip loads.
    const std::shared_ptr<IVideoPlayer>& Front() const { return front_; }
    const std::shared_ptr<IVideoPlayer>& Back() const { return back_; }
    void SetFront(std::shared_ptr<IVideoPlayer> player) { front_ = std::move(player); }
    // The clip last asked for, whether it loops, and when it was asked for or last reloaded.
    const std::optional<std::string>& AskedClip() const { return clip_; }
    bool Looping() const { return loop_; }
    float AskedAt() const { return askedAt_; }
    // A clip loads in the back player and waits to be swapped in.
    bool Swapping() const { return swap_; }
    // The clip on the front player.
    const std::optional<std::string>& ShownClip() const { return shownClip_; }
    // The front picture with the mouth drawn in, as last made.
    const TexturePtr& Talking() const { return talking_; }
    // She is kept out of the bar during a search (in her room, or hidden by a script).
    bool Hidden() const { return hidden_; }
    void SetHidden(bool hidden) { hidden_ = hidden; }

private:
    Game& game_;
    std::shared_ptr<const AnimSet> anims_;
    SeqHandle fxRun_;
    std::shared_ptr<IVideoPlayer> front_;
    std::shared_ptr<IVideoPlayer> back_;
    std::optional<std::string> clip_;
    bool loop_ = false;
    bool swap_ = false;
    float askedAt_ = 0;
    std::optional<std::string> shownClip_;
    VideoTexture frame_;  // the front player's picture as a texture
    TexturePtr talking_;
    bool hidden_ = false;
    // What `talking_` was last drawn from: one video frame and mouth image are drawn only once.
    struct TalkingFrom {
        const IVideoPlayer* player = nullptr;
        std::uint64_t version = 0;
        const Texture* mouth = nullptr;
        float top = 0;
        bool operator==(const TalkingFrom&) const = default;
    } talkingFrom_;
    std::array<float, 1024> heard_{};  // voice samples read for the loudness
};

}  // namespace zolva
