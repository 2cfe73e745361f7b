/*
 * Hands out one texture, made at the first picture and refilled afterwards, or a null one without
 * a picture.
 */
#include "engine/video/VideoTexture.hpp"

namespace zolva {

const TexturePtr& VideoTexture::Follow(const IVideoPlayer& player) {
    const VideoPicture* pic = player.Picture();
    if (!pic || pic->width <= 0 || pic->height <= 0) {
        shownPicture = false;
        return none;
    }
    // Versions are counted per player, so two players can share a number; the address tells them
    // apart.
    if (&player != source || player.PictureVersion() != version || !shownPicture) {
        if (!texture) texture = std::make_shared<Texture>(pic->width, pic->height, Wrap::Clamp, filter);
        texture->SetPixels(pic->width, pic->height, pic->rgba.data());
        source = &player;
        version = player.PictureVersion();
    }
    shownPicture = true;
    return texture;
}

}  // namespace zolva
