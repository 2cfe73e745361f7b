/*
 * Passes MovieDecoder's calls on to a MovieCodec that NewCodecOrNull supplies. A linked build
 * calls the factory directly; otherwise Load searches the candidate paths once per process and
 * keeps either the module's factory or an error text for later calls. Open has to come first:
 * until it has made a codec, Next and Rewind fail with a message and the getters return fixed
 * defaults. Prepare and DecodeSound are static and need no open movie.
 */
#include "engine/video/MovieDecoder.hpp"

#ifndef ZOLVA_MOVIE_CODEC_LINKED
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <climits>
#include <filesystem>
#include <mutex>

#include "engine/video/MovieCodec.hpp"

namespace zolva {

namespace {

#ifdef ZOLVA_MOVIE_CODEC_LINKED
// Linked into the program (the web build, which loads no modules).
MovieCodec* NewCodecOrNull(std::string*) {
    return zolva_new_movie_codec();
}
#else
using NewCodec = MovieCodec* (*)();

struct Module {
    NewCodec make = nullptr;
    std::string error;
};

// The installed module folder seen from the program's, then next to the program, then where this
// build wrote it. All are fixed by the program itself, never by input.
std::vector<std::string> Candidates() {
    std::vector<std::string> out;
    char self[PATH_MAX];
    // readlink adds no terminator, so one byte is held back for the '\0' written at self[n].
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        self[n] = '\0';
        const auto dir = std::filesystem::path(self).parent_path();
        out.push_back(
            (dir / ZOLVA_MOVIE_CODEC_INSTALLED / ZOLVA_MOVIE_CODEC_FILE).lexically_normal().string());
        out.push_back((dir / ZOLVA_MOVIE_CODEC_FILE).string());
    }
    out.push_back(ZOLVA_MOVIE_CODEC_PATH);
    return out;
}

const Module& Load() {
    static Module module;
    static std::once_flag once;
    // Threads arriving during the first load wait here until it ends. A failure is kept as well:
    // later calls get the same error and no path is tried again.
    std::call_once(once, [] {
        std::string tried;
        for (const std::string& path : Candidates()) {
            // A missing file adds nothing to `tried`, so the final message lists just the modules
            // that exist but could not be used, or "not found" when none exists.
            if (!std::filesystem::exists(path)) continue;
            // Local: the decoder's libraries never join the global scope later loads search.
            void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                tried += std::string(tried.empty() ? "" : "; ") + ::dlerror();
                continue;
            }
            module.make = reinterpret_cast<NewCodec>(::dlsym(handle, "zolva_new_movie_codec"));
            // The handle stays open because `make` and the codecs it creates run code inside the
            // module.
            if (module.make) return;
            tried += (tried.empty() ? "" : "; ") + path + " lacks its entry point";
        }
        module.error = "movie decoding is not available: " +
                       (tried.empty() ? std::string(ZOLVA_MOVIE_CODEC_FILE) + " not found" : tried);
    });
    return module;
}

MovieCodec* NewCodecOrNull(std::string* error) {
    const Module& m = Load();
    if (!m.make) {
        if (error) *error = m.error;
        return nullptr;
    }
    return m.make();
}
#endif

}  // namespace

// Defined here, where MovieCodec is a complete type, because the unique_ptr has to be able to
// delete it.
MovieDecoder::MovieDecoder() = default;
MovieDecoder::~MovieDecoder() = default;

bool MovieDecoder::Open(const std::string& path, std::string& error, int threads) {
    // Any earlier codec is destroyed first, even if this Open then fails.
    codec.reset(NewCodecOrNull(&error));
    return codec && codec->Open(path, error, threads);
}

MovieDecoder::Result MovieDecoder::Next(DecodedFrame& out, std::string& error, bool convert) {
    if (!codec) {
        error = "no movie is open";
        return Result::Error;
    }
    return codec->Next(out, error, convert);
}

bool MovieDecoder::Rewind(std::string& error) {
    if (!codec) {
        error = "no movie is open";
        return false;
    }
    return codec->Rewind(error);
}

int MovieDecoder::Width() const {
    return codec ? codec->Width() : 0;
}
int MovieDecoder::Height() const {
    return codec ? codec->Height() : 0;
}
double MovieDecoder::FrameRate() const {
    return codec ? codec->FrameRate() : 30;
}
bool MovieDecoder::HasSound() const {
    return codec && codec->HasSound();
}
std::string MovieDecoder::Codec() const {
    return codec ? codec->Codec() : std::string();
}
double MovieDecoder::Duration() const {
    return codec ? codec->Duration() : 0;
}

void MovieDecoder::Prepare() {
#ifndef ZOLVA_MOVIE_CODEC_LINKED
    Load();  // a linked codec has nothing to load
#endif
}

ClipPtr MovieDecoder::DecodeSound(const std::string& path, std::string& error,
                                  const std::atomic<bool>* cancel) {
    // A codec of its own, freed on return, so a movie being decoded elsewhere keeps its position.
    std::unique_ptr<MovieCodec> c(NewCodecOrNull(&error));
    return c ? c->DecodeSound(path, error, cancel) : nullptr;
}

}  // namespace zolva
