#pragma once
// Movies and sound: cutscenes, panel movies, and the music, voice and effects sources.

namespace zolva {

struct MediaState {};

}  // namespace zolva
