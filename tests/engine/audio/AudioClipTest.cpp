/*
 * Checks the decoding of sound files into 16-bit interleaved samples, and the reading of those
 * samples back as floats. Most inputs are WAV files built in memory by one helper, so each case
 * controls the header and the bytes exactly. Those go through DecodeClip, both for layouts that
 * must decode and for input that must be refused with a message. Files on disk go through
 * LoadClipFile and are judged by their loudness per channel, since lossy Ogg samples cannot be
 * compared one by one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.hpp"

namespace zolva {
namespace {

const std::string kMedia = ZOLVA_TEST_MEDIA_DIR;

// Builds a whole WAV file at 8000 Hz around the given sample bytes. With extensible set, the
// format code moves into the longer header and the usual place holds 0xFFFE.
std::vector<unsigned char> Wav(int format, int channels, int bits, std::vector<unsigned char> data,
                               bool extensible = false) {
    std::vector<unsigned char> b;
    // Writes the low n bytes of v, lowest first, as WAV wants: put(0xFFFE, 2) gives FE FF.
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size stays 0, so the cases that must decode also show that the decoder does not
    // depend on it.
    put(0, 4);
    tag("WAVE");
    tag("LIST");  // an unknown chunk first, to be skipped
    put(3, 4);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size plus its pad byte
    tag("fmt ");
    // 40 is the plain 16 bytes, a 2-byte extension size and the 22 bytes of extension written
    // below.
    put(extensible ? 40 : 16, 4);
    put(extensible ? 0xFFFE : format, 2);
    put(channels, 2);
    put(8000, 4);
    put(8000 * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    if (extensible) {
        // The extension is 22 bytes: valid bits (2), channel mask (4) and a 16-byte subformat
        // whose first two bytes carry the format code.
        put(22, 2);
        put(bits, 2);
        put(0, 4);
        put(format, 2);
        for (int i = 0; i < 14; ++i) b.push_back(0);
    }
    tag("data");
    put(static_cast<std::uint32_t>(data.size()), 4);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

std::vector<unsigned char> FloatBytes(std::initializer_list<float> values) {
    std::vector<unsigned char> out;
    for (float v : values) {
        unsigned char raw[4];
        std::memcpy(raw, &v, 4);
        out.insert(out.end(), raw, raw + 4);
    }
    return out;
}

struct WavCase {
    const char* label;
    std::vector<unsigned char> file;
    int channels;
    std::vector<std::int16_t> samples;
};

TEST(AudioClip, DecodesEveryPcmLayout) {
    // 8-bit samples are unsigned around 128, so 255 becomes 127 << 8 and 0 becomes -32768. Wider
    // integers keep their top 16 bits: 0x1234FF gives 0x1234. Floats scale by 32767, round and
    // clamp: 0.5 gives 16384 and 2.0 gives 32767. Four channels fold by averaging the first with
    // the third and the second with the fourth: 0x1000 and 0x3000 give 0x2000.
    const std::vector<WavCase> cases = {
        {"8-bit", Wav(1, 1, 8, {128, 255, 0}), 1, {0, 127 << 8, -32768}},
        {"16-bit stereo", Wav(1, 2, 16, {0x00, 0x40, 0x00, 0xC0}), 2, {0x4000, -0x4000}},
        {"24-bit", Wav(1, 1, 24, {0xFF, 0x34, 0x12}), 1, {0x1234}},
        {"32-bit", Wav(1, 1, 32, {0, 0, 0x00, 0x80}), 1, {-32768}},
        {"float", Wav(3, 1, 32, FloatBytes({0.5f, -1.0f, 2.0f})), 1, {16384, -32767, 32767}},
        {"extensible 16-bit", Wav(1, 1, 16, {0x01, 0x00}, true), 1, {1}},
        {"odd trailing byte", Wav(1, 1, 16, {0x01, 0x00, 0x07}), 1, {1}},
        {"four channels fold to two",
         Wav(1, 4, 16, {0x00, 0x10, 0x00, 0x20, 0x00, 0x30, 0x00, 0x40}),
         2,
         {0x2000, 0x3000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        auto clip = DecodeClip(c.file, "x", &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->sampleRate, 8000);
        EXPECT_EQ(clip->samples, c.samples);
    }
}

TEST(AudioClip, RefusesWhatItCannotRead) {
    auto noData = Wav(1, 1, 16, {});
    // With no samples, the 8-byte data header is the end of the file, so cutting it leaves a valid
    // format and nothing to play.
    noData.resize(noData.size() - 8);  // drop the data chunk header
    const std::vector<std::pair<const char*, std::vector<unsigned char>>> cases = {
        {"neither", {'a', 'b', 'c', 'd', 'e'}},
        {"not a WAVE", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}},
        {"no data chunk", noData},
        {"ADPCM", Wav(2, 1, 4, {1, 2})},
        {"no channels", Wav(1, 0, 16, {1, 2})},
        {"not an Ogg Vorbis", {'O', 'g', 'g', 'S', 0, 0, 0}},
    };
    for (const auto& [label, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(DecodeClip(bytes, "x", &error)) << label;
        EXPECT_FALSE(error.empty()) << label;
    }
}

TEST(AudioClip, ReadsSamplesOnlyInsideTheClip) {
    auto clip = DecodeClip(Wav(1, 2, 16, {0x00, 0x40, 0x00, 0xC0, 0x00, 0x20, 0x00, 0xE0}), "x");
    ASSERT_TRUE(clip);
    // Counts per channel: the four stored samples make two stereo frames.
    EXPECT_EQ(clip->SampleCount(), 2);
    float out[2];
    // The offset is in frames too. Frame 1 holds 0x2000 and 0xE000, which over 32768 are 0.25 and
    // -0.25.
    ASSERT_TRUE(clip->ReadSamples(1, out));
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.25f);
    EXPECT_FALSE(clip->ReadSamples(2, out));
    EXPECT_FALSE(clip->ReadSamples(-1, out));
    // Only two samples are left from frame 1, so a request for three is refused and not partly
    // filled.
    float three[3];
    EXPECT_FALSE(clip->ReadSamples(1, three));
}

// Root mean square of one channel on a scale where full volume is 1. The clip must not be empty,
// as the sum is divided by its length.
double Rms(const AudioClip& clip, int channel) {
    double sum = 0;
    const int n = clip.SampleCount();
    for (int i = 0; i < n; ++i) {
        const double v = clip.samples[static_cast<size_t>(i) * clip.channels + channel] / 32768.0;
        sum += v * v;
    }
    return std::sqrt(sum / n);
}

TEST(AudioClip, DecodesOggVorbisAndWavFiles) {
    std::string error;
    auto ogg = LoadClipFile(kMedia + "/tone.ogg", &error);
    ASSERT_TRUE(ogg) << error;
    EXPECT_EQ(ogg->channels, 2);
    EXPECT_EQ(ogg->sampleRate, 44100);
    EXPECT_NEAR(ogg->Length(), 0.5, 0.01);
    // A 440 Hz sine at 0.5 on the left and 0.25 on the right.
    EXPECT_NEAR(Rms(*ogg, 0), 0.5 / std::sqrt(2.0), 0.01);
    // A sine's RMS is its peak over the square root of 2, here about 0.354 and 0.177; the two
    // levels differ so that swapped channels would fail.
    EXPECT_NEAR(Rms(*ogg, 1), 0.25 / std::sqrt(2.0), 0.01);

    auto wav = LoadClipFile(kMedia + "/tone.wav", &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->SampleCount(), 22050);
    // A much tighter tolerance than for the Ogg file, as nothing is lost in a WAV.
    EXPECT_NEAR(Rms(*wav, 0), 0.5 / std::sqrt(2.0), 0.002);

    EXPECT_FALSE(LoadClipFile(kMedia + "/nothing.wav", &error));
    EXPECT_NE(error.find("nothing.wav"), std::string::npos);
}

}  // namespace
}  // namespace zolva
