#pragma once
// Movies and sound: cutscenes, panel movies, and the music, voice and effects sources.

#include <memory>

#include "engine/audio/Audio.hpp"
#include "engine/video/Video.hpp"

namespace zolva {

struct MediaState {
    std::unique_ptr<IAudioSource> music;     // loops
    std::unique_ptr<IAudioSource> voice;     // one line at a time; drives the Fam's mouth
    std::unique_ptr<IAudioSource> sfx;       // each sound once over the others
    std::shared_ptr<IVideoPlayer> cutVideo;  // cutscenes and panel movies
    bool cutKeyed = false;                   // the cutscene's key colour is removed (drawn over the scene)
};

}  // namespace zolva
