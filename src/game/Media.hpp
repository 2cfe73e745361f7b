#pragma once
// Movies and sound: cutscenes, panel movies, and the music, voice and effects sources.

#include <memory>
#include <string>

#include "engine/audio/Audio.hpp"
#include "engine/video/Video.hpp"

namespace zolva {

struct MediaState {
    std::unique_ptr<IAudioSource> music;  // loops
    std::string musicPending;             // the piece asked for while it still decodes
    std::unique_ptr<IAudioSource> voice;  // one line at a time; drives the Fam's mouth
    std::unique_ptr<IAudioSource> sfx;    // each sound once over the others
    // The Fam's front player, whose picture is shown, and the back one, where her next clip loads.
    std::shared_ptr<IVideoPlayer> famVideo;
    std::shared_ptr<IVideoPlayer> famBack;
    std::shared_ptr<IVideoPlayer> cutVideo;  // cutscenes and panel movies
    bool cutKeyed = false;                   // the cutscene's key colour is removed (drawn over the scene)
};

}  // namespace zolva
