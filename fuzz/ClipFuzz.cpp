// The sound clip decoder (WAV and Ogg Vorbis), and reading samples of what it decodes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const zolva::ClipPtr clip = zolva::DecodeClip(std::span(data, size), "fuzz", &error);
    if (clip) {
        std::vector<float> out(64);
        clip->ReadSamples(0, out);
        clip->ReadSamples(clip->SampleCount() / 2, out);
    }
    return 0;
}
