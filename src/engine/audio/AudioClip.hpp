#pragma once
// A decoded sound, kept whole in memory: sounds, voice lines and music loops are short, and the
// Fam's mouth reads the samples of the line being spoken.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zolva {

struct AudioClip {
    std::string name;
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;  // interleaved

    // Sample frames per channel.
    int SampleCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    double Length() const { return sampleRate > 0 ? static_cast<double>(SampleCount()) / sampleRate : 0.0; }

    // Fills `out` with interleaved values in -1..1 from sample frame `start` on; false when the
    // range does not lie inside the clip.
    bool ReadSamples(int start, std::span<float> out) const;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Decodes a whole WAV (PCM 8/16/24/32-bit or 32-bit float) or Ogg Vorbis file, chosen by its
// first bytes. On failure returns null and puts the reason into `error`. More than two channels
// are folded down to stereo.
ClipPtr LoadClipFile(const std::string& path, std::string* error = nullptr);
ClipPtr DecodeClip(std::span<const unsigned char> bytes, const std::string& name,
                   std::string* error = nullptr);

}  // namespace zolva
