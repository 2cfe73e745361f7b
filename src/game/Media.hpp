#pragma once
// Movies and sound: cutscenes, panel movies, and the music, voice and effects sources.

#include <memory>

#include "engine/audio/Audio.hpp"
#include "engine/video/Video.hpp"

namespace zolva {

struct MediaState {
    std::unique_ptr<IAudioSource> music;  // loops
    std::unique_ptr<IAudioSource> voice;  // one line at a time; drives the Fam's mouth
    std::unique_ptr<IAudioSource> sfx;    // each sound once over the others
    // The "snd/" clips of the music and the effects, each read once: the music is asked for
    // every frame.
    ClipLibrary sounds;
    // The Fam's front player, whose picture is shown, and the back one, where her next clip loads.
    std::unique_ptr<IVideoPlayer> famVideo;
    std::unique_ptr<IVideoPlayer> famBack;
    std::unique_ptr<IVideoPlayer> cutVideo;  // cutscenes and panel movies
    bool cutKeyed = false;                   // the cutscene's key colour is removed (drawn over the scene)
};

}  // namespace zolva
