// The movie decoder on a file written from each input: the first frames and the sound track.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/video/MovieDecoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made once per process and overwritten by each input; the process id keeps parallel fuzzers
    // apart.
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("zolva-fuzz-movie-" + std::to_string(::getpid()) + ".mp4"))
            .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::string error;
    zolva::MovieDecoder decoder;
    if (decoder.Open(path, error)) {
        zolva::DecodedFrame frame;
        // The limit bounds the time a long movie can take.
        for (int i = 0; i < 8; ++i) {
            if (decoder.Next(frame, error) != zolva::MovieDecoder::Result::Frame) break;
        }
        // Tried even when the loop stopped early, so rewinding after an end or error is covered.
        decoder.Rewind(error);
        decoder.Next(frame, error);
    }
    // Runs even if Open refused the file.
    zolva::MovieDecoder::DecodeSound(path, error);
    return 0;
}
