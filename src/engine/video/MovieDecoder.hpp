#pragma once
// One movie file's picture stream decoded frame by frame into RGBA, and its sound track decoded
// whole. No threads here: the player decides where this runs. The decoding itself lives in a
// module loaded on first use (MovieCodec.hpp).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace zolva {

struct DecodedFrame {
    int index = 0;                   // frame number from the start of the file
    double time = 0;                 // seconds from the first frame
    std::vector<std::uint8_t> rgba;  // width * height * 4, rows top first
};

class MovieCodec;

class MovieDecoder {
public:
    enum class Result { Frame, End, Error };

    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // `threads` decoder threads (1 keeps a movie on one core).
    bool Open(const std::string& path, std::string& error, int threads = 1);
    // Decodes the next picture; `convert` false skips the RGBA conversion (for measurements).
    Result Next(DecodedFrame& out, std::string& error, bool convert = true);
    // Back to the first frame.
    bool Rewind(std::string& error);

    int Width() const;
    int Height() const;
    double FrameRate() const;  // frames per second, 30 when the file does not say
    bool HasSound() const;
    std::string Codec() const;  // the picture's codec as FFmpeg names it ("h264")
    double Duration() const;    // seconds; 0 when the file does not say

    // The whole sound track as a clip (16-bit, mono or stereo), or null without one. Gives up
    // (null, empty error) as soon as `cancel` is set.
    static ClipPtr DecodeSound(const std::string& path, std::string& error,
                               const std::atomic<bool>* cancel = nullptr);
    // Loads the decoding module now, if no one has yet: the first Open otherwise does. Loading
    // maps FFmpeg's libraries, tens of milliseconds during which no other thread can start one.
    static void Prepare();

private:
    std::unique_ptr<MovieCodec> codec;
};

}  // namespace zolva
