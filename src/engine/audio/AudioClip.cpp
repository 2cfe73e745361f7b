/*
 * Decodes WAV and Ogg Vorbis bytes into interleaved 16-bit samples of at most two channels.
 * LoadClipFile reads a file and hands it to DecodeClip, which picks the decoder by the first four
 * bytes. Both decoders fill a new clip and fold extra channels as their last step. A failure comes
 * back as a null clip, with the reason in an optional string.
 */
#include "engine/audio/AudioClip.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/sys/Files.hpp"

namespace zolva {

// `start` counts frames while out.size() counts single samples: in a stereo clip, start 100 begins
// at sample 200. A range that runs past the end is refused whole and leaves `out` untouched.
// Dividing by 32768 maps -32768 to -1.0 and keeps 32767 just below 1.0.
bool AudioClip::ReadSamples(int start, std::span<float> out) const {
    if (start < 0 || channels <= 0) return false;
    const size_t first = static_cast<size_t>(start) * static_cast<size_t>(channels);
    if (first + out.size() > samples.size()) return false;
    for (size_t i = 0; i < out.size(); ++i) out[i] = samples[first + i] / 32768.0f;
    return true;
}

namespace {

// `error` may be null when the caller does not want the reason.
ClipPtr Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
}

// Little-endian whatever the host. The top byte is widened first because shifting it by 24 as an
// int could reach the sign bit.
std::uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Clamped before scaling because a sample beyond 1.0 would not fit; full scale becomes 32767 or
// -32767.
std::int16_t ToI16(float v) {
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

// Folds more than two channels to stereo by averaging odd and even channels.
void FoldToStereo(AudioClip& clip) {
    if (clip.channels <= 2) return;
    const int c = clip.channels;
    const size_t frames = clip.samples.size() / c;
    std::vector<std::int16_t> out(frames * 2);
    for (size_t f = 0; f < frames; ++f) {
        // Counted per side because an odd channel count splits unevenly: three channels put two on
        // the left and one on the right. At least three channels get here, so neither count is
        // zero.
        int sum[2] = {0, 0}, n[2] = {0, 0};
        for (int ch = 0; ch < c; ++ch) {
            sum[ch & 1] += clip.samples[f * c + ch];
            ++n[ch & 1];
        }
        out[f * 2] = static_cast<std::int16_t>(sum[0] / n[0]);
        out[f * 2 + 1] = static_cast<std::int16_t>(sum[1] / n[1]);
    }
    clip.samples = std::move(out);
    clip.channels = 2;
}

ClipPtr DecodeWav(std::span<const unsigned char> b, const std::string& name, std::string* error) {
    if (b.size() < 12 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return Fail(error, "not a WAVE file");
    size_t at = 12;
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    // Chunks other than "fmt " and "data" are skipped, and decoding waits for the end of the walk,
    // so the order of the two does not matter.
    while (at + 8 <= b.size()) {
        const std::uint32_t size = U32(b.data() + at + 4);
        const unsigned char* body = b.data() + at + 8;
        const size_t avail = b.size() - at - 8;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) return Fail(error, "short fmt chunk");
            format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
            // In the extensible form the real encoding is the first two bytes of the sub-format
            // identifier, 24 bytes into the chunk.
            if (format == 0xFFFE && size >= 26 && avail >= 26) format = U16(body + 24);  // extensible
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            data = body;
            dataSize = std::min<size_t>(size, avail);  // a truncated file keeps what it has
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + static_cast<size_t>(size) + (size & 1);
    }
    if (!data) return Fail(error, "no data chunk");
    if (channels <= 0 || rate <= 0) return Fail(error, "no usable fmt chunk");
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt)
        return Fail(error, "unsupported WAV encoding " + std::to_string(format) + "/" + std::to_string(bits));

    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels = channels;
    clip->sampleRate = rate;
    const int bytes = bits / 8;
    // Rounded down to whole frames: 1000 bytes of 24-bit stereo hold 333 samples, which make 166
    // frames, so 332 samples are kept.
    const size_t count = dataSize / bytes / channels * channels;
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = data + i * bytes;
        std::int16_t v = 0;
        if (flt) {
            float f;
            // Copied bytewise because `p` need not be aligned for a float.
            std::memcpy(&f, p, 4);
            v = ToI16(f);
        } else if (bits == 8) {
            // 8-bit WAV is unsigned with silence at 128: 0 becomes -32768 and 255 becomes 32512.
            v = static_cast<std::int16_t>((p[0] - 128) << 8);
        } else {
            v = static_cast<std::int16_t>(p[bytes - 2] | (p[bytes - 1] << 8));  // the top 16 bits
        }
        clip->samples[i] = v;
    }
    FoldToStereo(*clip);
    return clip;
}

// A read position over borrowed bytes for the vorbisfile callbacks. `at` never passes the end,
// which the subtraction in ReadMem relies on.
struct Memory {
    std::span<const unsigned char> bytes;
    size_t at = 0;
};

size_t ReadMem(void* ptr, size_t size, size_t n, void* source) {
    auto& m = *static_cast<Memory*>(source);
    const size_t want = size * n;
    const size_t got = std::min(want, m.bytes.size() - m.at);
    std::memcpy(ptr, m.bytes.data() + m.at, got);
    m.at += got;
    return size ? got / size : 0;
}

int SeekMem(void* source, ogg_int64_t offset, int whence) {
    auto& m = *static_cast<Memory*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m.at)
                                            : static_cast<ogg_int64_t>(m.bytes.size());
    const ogg_int64_t to = base + offset;
    // The end itself is a valid target, since vorbisfile seeks there to learn the length. A
    // refused seek leaves the position as it was.
    if (to < 0 || to > static_cast<ogg_int64_t>(m.bytes.size())) return -1;
    m.at = static_cast<size_t>(to);
    return 0;
}

long TellMem(void* source) {
    return static_cast<long>(static_cast<Memory*>(source)->at);
}

ClipPtr DecodeOgg(std::span<const unsigned char> b, const std::string& name, std::string* error) {
    Memory mem{b, 0};
    OggVorbis_File vf;
    // There is no close callback, as the bytes belong to the caller.
    ov_callbacks calls{ReadMem, SeekMem, nullptr, TellMem};
    if (ov_open_callbacks(&mem, &vf, nullptr, 0, calls) != 0) return Fail(error, "not an Ogg Vorbis stream");
    vorbis_info* info = ov_info(&vf, -1);
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels = info->channels;
    clip->sampleRate = static_cast<int>(info->rate);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0) clip->samples.reserve(static_cast<size_t>(total) * info->channels);
    char buffer[16384];
    int section = 0;
    bool broken = false;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples; the result counts bytes, not samples.
        const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the stream: keep going
        if (got < 0) {
            broken = true;
            break;
        }
        // A chained stream can change its channel count between sections. One clip has a single
        // count, so decoding ends there.
        if (ov_info(&vf, section)->channels != clip->channels) {
            broken = true;
            break;
        }
        const size_t n = static_cast<size_t>(got) / 2;
        const size_t old = clip->samples.size();
        clip->samples.resize(old + n);
        std::memcpy(clip->samples.data() + old, buffer, n * 2);
    }
    ov_clear(&vf);
    // A stream that breaks midway still yields the part decoded before the break.
    if (broken && clip->samples.empty()) return Fail(error, "undecodable Ogg Vorbis stream");
    FoldToStereo(*clip);
    return clip;
}

}  // namespace

ClipPtr DecodeClip(std::span<const unsigned char> bytes, const std::string& name, std::string* error) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, name, error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, name, error);
    return Fail(error, "neither WAV nor Ogg Vorbis");
}

ClipPtr LoadClipFile(const std::string& path, std::string* error) {
    std::string bytes;
    try {
        bytes = ReadFile(path);
    } catch (const FileError& e) {
        return Fail(error, e.what());
    }
    std::string why;
    // The path also serves as the clip's name. The reason is collected locally so that the path
    // can be put before it.
    auto clip = DecodeClip({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, path, &why);
    if (!clip) return Fail(error, path + ": " + why);
    return clip;
}

}  // namespace zolva
