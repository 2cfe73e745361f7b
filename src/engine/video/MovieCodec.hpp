#pragma once
// The movie decoder behind MovieDecoder, built as a module of its own that is loaded on first use:
// FFmpeg's hundred-odd libraries then stay out of the program's global symbol scope, which
// otherwise makes every later library load (the GL driver's above all) slower at start-up.

#include <atomic>
#include <string>

#include "engine/video/MovieDecoder.hpp"

namespace zolva {

class MovieCodec {
public:
    virtual ~MovieCodec() = default;
    virtual bool Open(const std::string& path, std::string& error, int threads) = 0;
    virtual MovieDecoder::Result Next(DecodedFrame& out, std::string& error, bool convert) = 0;
    virtual bool Rewind(std::string& error) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual double FrameRate() const = 0;
    virtual bool HasSound() const = 0;
    virtual std::string Codec() const = 0;
    virtual double Duration() const = 0;
    virtual ClipPtr DecodeSound(const std::string& path, std::string& error,
                                const std::atomic<bool>* cancel) = 0;
};

}  // namespace zolva

// The module's one entry point: a new decoder, owned by the caller.
extern "C" zolva::MovieCodec* zolva_new_movie_codec();
