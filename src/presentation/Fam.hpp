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

struct FamState {
    std::shared_ptr<const AnimSet> anims;  // the "anims" resource
    SeqHandle fxRun;                       // the running animation script
    // Her two players (`famVideo` shows her, the next clip loads in `famBack`) are the media unit's.
    std::optional<std::string> famClip;  // the clip last asked for
    bool famLoop = false;
    bool famSwap = false;                  // a clip loads in the back player and waits to be swapped in
    float famAsked = 0;                    // when the clip was asked for or last reloaded
    std::optional<std::string> shownClip;  // the clip on the front player
    VideoTexture famFrame;                 // the front player's picture as a texture
    TexturePtr talking;                    // the front picture with the mouth drawn in
    // What `talking` was last drawn from: one video frame and mouth image are drawn only once.
    struct TalkingFrom {
        const IVideoPlayer* player = nullptr;
        std::uint64_t version = 0;
        const Texture* mouth = nullptr;
        float top = 0;
        bool operator==(const TalkingFrom&) const = default;
    } talkingFrom;
    std::array<float, 1024> heard{};  // voice samples read for the loudness
};

}  // namespace zolva
