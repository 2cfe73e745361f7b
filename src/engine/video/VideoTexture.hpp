#pragma once
// Where video meets drawing: a texture that follows a player's picture. The pixels are copied
// only when the player shows another frame, and the backend uploads the texture when its
// revision changes, so a paused or waiting movie costs nothing.

#include <cstdint>

#include "engine/render/Texture.hpp"
#include "engine/video/Video.hpp"

namespace zolva {

class VideoTexture {
public:
    explicit VideoTexture(Filter filter = Filter::Linear) : filter(filter) {}

    // Call after the player's Update. Returns the texture with the frame on show, or null while
    // the player has no picture (before its first frame, after Stop).
    const TexturePtr& Follow(const IVideoPlayer& player);
    const TexturePtr& Current() const { return shownPicture ? texture : none; }

private:
    Filter filter;
    TexturePtr texture;
    TexturePtr none;
    const IVideoPlayer* source = nullptr;
    std::uint64_t version = 0;
    bool shownPicture = false;
};

}  // namespace zolva
