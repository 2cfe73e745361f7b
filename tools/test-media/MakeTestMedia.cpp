// Writes the small movies and sounds the video and audio tests, the engine check and the decode
// benchmark play, into the folder given. Made with FFmpeg's own encoders so the build needs no
// command-line media tools; every file is deterministic (fixed content, one encoder thread).

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Painter = std::function<void(int frame, std::vector<std::uint8_t>& rgb, int w, int h)>;

// Filled positionally by the braced lists in main, so reordering or inserting a field silently
// changes what those calls mean. Trailing fields left out there keep the defaults given here.
struct MovieSpec {
    std::string path;
    int width = 160, height = 90, fps = 30, frames = 12;
    // Called once per frame with the same RGB buffer, which is not cleared in between: a painter
    // must repaint whatever should not carry over from the previous frame.
    Painter paint;
    double toneSeconds = 0;  // a 440 Hz sound track of this length, none when 0
    // The preset and crf are applied only when the encoder is libx264; other encoders ignore both.
    const char* preset = "veryfast";
    int crf = 23;
    const char* encoder = "libx264";
    const char* container = "mp4";
};

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "zolva-test-media: %s\n", what.c_str());
    std::exit(1);
}

// FFmpeg reports failure as a negative code, so zero and positive results pass through. Any
// failure ends the program, which is why callers do no cleanup on error paths.
void Check(int rc, const char* what) {
    if (rc >= 0) return;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(rc, text, sizeof text);
    Die(std::string(what) + ": " + text);
}

// The format context owns the stream and frees it, while the codec context must be freed by
// whoever made the pair. A null codec marks a track that was not requested.
struct Stream {
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
};

// Hands one frame to the encoder and writes out every packet that is ready, which may be none or
// several. A null frame puts the encoder into flush mode, so it must be the last call for that
// stream.
void Drain(AVFormatContext* out, Stream& s, AVFrame* frame) {
    Check(avcodec_send_frame(s.codec, frame), "send frame");
    AVPacket* pkt = av_packet_alloc();
    for (;;) {
        const int rc = avcodec_receive_packet(s.codec, pkt);
        // Neither code is an error here: EAGAIN means the encoder wants more input, EOF that a
        // flush has delivered everything.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) break;
        Check(rc, "receive packet");
        // The muxer may replace the stream's time base when the header is written, so timestamps
        // are converted from encoder ticks. If it settled on 1/15360, frame 1 at 30 fps would
        // become 512.
        av_packet_rescale_ts(pkt, s.codec->time_base, s.stream->time_base);
        pkt->stream_index = s.stream->index;
        // This call takes over the packet's data and leaves the packet blank, so the same one can
        // be reused in the next pass.
        Check(av_interleaved_write_frame(out, pkt), "write packet");
    }
    av_packet_free(&pkt);
}

// Must run before the container header is written, since the header describes every stream.
Stream AddAudio(AVFormatContext* out, const char* encoderName, int channels, int rate) {
    const AVCodec* enc = avcodec_find_encoder_by_name(encoderName);
    if (!enc) Die(std::string("no encoder ") + encoderName);
    Stream s;
    s.stream = avformat_new_stream(out, nullptr);
    s.codec = avcodec_alloc_context3(enc);
    // Planar float gives each channel its own plane, the layout WriteTone fills.
    s.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    s.codec->sample_rate = rate;
    av_channel_layout_default(&s.codec->ch_layout, channels);
    s.codec->bit_rate = 96000;
    s.codec->time_base = {1, rate};
    // Containers with this flag keep codec setup data in the file header instead of the packets.
    // The encoder must know before it is opened.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    s.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    Check(avcodec_open2(s.codec, enc, nullptr), "open audio encoder");
    // Copied only after opening, because opening is what produces the setup data the muxer needs.
    Check(avcodec_parameters_from_context(s.stream->codecpar, s.codec), "audio parameters");
    s.stream->time_base = s.codec->time_base;
    return s;
}

// A 440 Hz tone, the left channel at full scale × 0.5 and the right one at half that.
void WriteTone(AVFormatContext* out, Stream& a, double seconds) {
    const int rate = a.codec->sample_rate;
    const int channels = a.codec->ch_layout.nb_channels;
    const int total = static_cast<int>(seconds * rate);
    // A frame size of 0 means the encoder accepts any length, so 1024 is used then.
    const int chunk = a.codec->frame_size > 0 ? a.codec->frame_size : 1024;
    AVFrame* f = av_frame_alloc();
    for (int at = 0; at < total; at += chunk) {
        f->nb_samples = std::min(chunk, total - at);
        // An encoder with a fixed frame size gets a full last chunk, padded with silence below.
        // With 22050 samples and a size of 1024, the last chunk starts at 21504, holding 546 tone
        // samples and 478 zeros.
        if (a.codec->frame_size > 0 && !(a.codec->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
            f->nb_samples = chunk;
        f->format = a.codec->sample_fmt;
        av_channel_layout_copy(&f->ch_layout, &a.codec->ch_layout);
        f->sample_rate = rate;
        // Allocation relies on the format, sample count and layout set just above. The unref at
        // the end of each pass clears them, so they are set again every time.
        Check(av_frame_get_buffer(f, 0), "audio buffer");
        for (int c = 0; c < channels; ++c) {
            auto* data = reinterpret_cast<float*>(f->data[c]);
            for (int i = 0; i < f->nb_samples; ++i) {
                // Counting from the start of the track keeps the sine's phase continuous across
                // chunks.
                const int n = at + i;
                data[i] = n < total ? static_cast<float>((c == 0 ? 0.5 : 0.25) *
                                                         std::sin(2 * std::numbers::pi * 440.0 * n / rate))
                                    : 0.0f;
            }
        }
        // The audio time base is one sample, so the sample position serves as the timestamp.
        f->pts = at;
        Drain(out, a, f);
        av_frame_unref(f);
    }
    av_frame_free(&f);
    Drain(out, a, nullptr);
}

// The order is fixed: add streams, open the file, write the header, send packets, flush both
// encoders, write the trailer. With zero frames the same steps still run, giving a container
// without pictures.
void WriteMovie(const MovieSpec& m) {
    AVFormatContext* out = nullptr;
    Check(avformat_alloc_output_context2(&out, nullptr, m.container, m.path.c_str()), "output");
    out->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodec* enc = avcodec_find_encoder_by_name(m.encoder);
    if (!enc) Die(std::string("no ") + m.encoder + " encoder");
    Stream v;
    v.stream = avformat_new_stream(out, nullptr);
    v.codec = avcodec_alloc_context3(enc);
    // Width and height should be even, as libx264 refuses odd sizes with 4:2:0 chroma.
    v.codec->width = m.width;
    v.codec->height = m.height;
    v.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    v.codec->time_base = {1, m.fps};
    v.codec->framerate = {m.fps, 1};
    v.codec->gop_size = m.fps * 2;
    v.codec->thread_count = 1;
    v.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER | AV_CODEC_FLAG_BITEXACT;
    if (std::strcmp(m.encoder, "libx264") == 0) {
        av_opt_set(v.codec->priv_data, "preset", m.preset, 0);
        av_opt_set_int(v.codec->priv_data, "crf", m.crf, 0);
    }
    Check(avcodec_open2(v.codec, enc, nullptr), "open video encoder");
    Check(avcodec_parameters_from_context(v.stream->codecpar, v.codec), "video parameters");
    v.stream->time_base = v.codec->time_base;
    Stream a;
    // The sound stream has to exist before the header is written; without a tone, a.codec stays
    // null and later steps skip it.
    if (m.toneSeconds > 0) a = AddAudio(out, "aac", 1, 44100);

    Check(avio_open(&out->pb, m.path.c_str(), AVIO_FLAG_WRITE), "open file");
    AVDictionary* options = nullptr;
    av_dict_set(&options, "fflags", "+bitexact", 0);
    Check(avformat_write_header(out, &options), "header");
    av_dict_free(&options);

    // Source and target sizes match, so this only converts RGB to YUV.
    SwsContext* sws = sws_getContext(m.width, m.height, AV_PIX_FMT_RGB24, m.width, m.height,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> rgb(static_cast<size_t>(m.width) * m.height * 3);
    AVFrame* f = av_frame_alloc();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = m.width;
    f->height = m.height;
    Check(av_frame_get_buffer(f, 0), "picture buffer");
    for (int i = 0; i < m.frames; ++i) {
        // The encoder may still hold a reference to the previous picture; this gives the frame a
        // buffer of its own before it is overwritten.
        Check(av_frame_make_writable(f), "writable frame");
        m.paint(i, rgb, m.width, m.height);
        const std::uint8_t* src[1] = {rgb.data()};
        const int stride[1] = {m.width * 3};
        sws_scale(sws, src, stride, 0, m.height, f->data, f->linesize);
        f->pts = i;
        Drain(out, v, f);
    }
    // Releases pictures the encoder was holding back for lookahead or reordering; without it the
    // end of the clip would be lost.
    Drain(out, v, nullptr);
    // Sound is encoded after all the pictures, yet the interleaving write call queues packets and
    // orders them by time.
    if (a.codec) WriteTone(out, a, m.toneSeconds);
    Check(av_write_trailer(out), "trailer");
    av_frame_free(&f);
    sws_freeContext(sws);
    avcodec_free_context(&v.codec);
    if (a.codec) avcodec_free_context(&a.codec);
    // Freeing the format context does not close its file, so the file is closed first.
    avio_closep(&out->pb);
    avformat_free_context(out);
}

void WriteOgg(const std::string& path, double seconds) {
    AVFormatContext* out = nullptr;
    Check(avformat_alloc_output_context2(&out, nullptr, "ogg", path.c_str()), "ogg output");
    out->flags |= AVFMT_FLAG_BITEXACT;
    Stream a = AddAudio(out, "libvorbis", 2, 44100);
    Check(avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE), "open ogg");
    AVDictionary* options = nullptr;
    // In bit-exact mode Ogg stream serial numbers count from this offset rather than being random,
    // which keeps the file identical between runs.
    av_dict_set(&options, "serial_offset", "7", 0);
    Check(avformat_write_header(out, &options), "ogg header");
    av_dict_free(&options);
    WriteTone(out, a, seconds);
    Check(av_write_trailer(out), "ogg trailer");
    avcodec_free_context(&a.codec);
    avio_closep(&out->pb);
    avformat_free_context(out);
}

void Put16(std::ofstream& f, int v) {
    // Low byte first, as WAV requires. Negative samples come out as two's complement: -2 becomes
    // FE FF.
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    f.write(b, 2);
}
void Put32(std::ofstream& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// 16-bit mono: `seconds` of a tone at `amplitude`, then silence to make up `total` seconds.
void WriteWav(const std::string& path, double seconds, double amplitude, double hz, double total) {
    const int rate = 44100;
    const int n = static_cast<int>(total * rate), sounding = static_cast<int>(seconds * rate);
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    // Counts all bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // chunk's header, then the samples. 22050 samples give 44136.
    Put32(f, 36 + n * 2);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, 1);
    Put32(f, rate);
    Put32(f, rate * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, n * 2);
    for (int i = 0; i < n; ++i) {
        const double v = i < sounding ? amplitude * std::sin(2 * std::numbers::pi * hz * i / rate) : 0.0;
        // Amplitude must stay within 1, which maps to 32767; anything larger would wrap when cut
        // to 16 bits.
        Put16(f, static_cast<int>(std::lround(v * 32767)));
    }
    // Stream failures stick, so one test here catches a failed open as well as an earlier failed
    // write.
    if (!f) Die("cannot write " + path);
}

// Paints the half-open rectangle from x0, y0 up to but excluding x1, y1. It does no clipping, so
// callers must keep coordinates inside the picture; an empty range paints nothing.
void Fill(std::vector<std::uint8_t>& rgb, int w, int x0, int y0, int x1, int y1, std::uint8_t r,
          std::uint8_t g, std::uint8_t b) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = r;
            p[1] = g;
            p[2] = b;
        }
}

// Top half red, bottom half blue; a white bar whose width grows with the frame number.
void PaintCount(int i, std::vector<std::uint8_t>& rgb, int w, int h) {
    Fill(rgb, w, 0, 0, w, h / 2, 230, 20, 20);
    Fill(rgb, w, 0, h / 2, w, h, 20, 20, 230);
    // Drawn last so it covers the seam between the halves. It is 8 pixels wide in frame 0 and 96
    // in frame 11, capped at the picture width.
    Fill(rgb, w, 0, h / 2 - 8, std::min(w, 8 + i * 8), h / 2 + 8, 240, 240, 240);
}

// An opaque magenta square walking across a pure green key.
void PaintKeyed(int i, std::vector<std::uint8_t>& rgb, int w, int h) {
    Fill(rgb, w, 0, 0, w, h, 0, 255, 0);
    const int size = h / 2;
    // The square wraps before it would cross the right edge. At 320x180 it is 90 wide and the
    // modulus 230, so frame 57 puts it at 228 and frame 58 at 2.
    const int x = (i * 4) % (w - size);
    Fill(rgb, w, x, h / 4, x + size, h / 4 + size, 200, 30, 160);
}

// Something like a filmed clip: soft moving gradients, a few moving shapes and sensor noise.
void PaintFilmed(int i, std::vector<std::uint8_t>& rgb, int w, int h) {
    // Seeding from the frame number makes the grain differ between frames but repeat exactly on
    // each run.
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(i) * 7919u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Takes the top byte, as the low bits of such a generator repeat quickly, and maps it
            // to -3 to 3. The same value goes into all three channels, so it changes brightness
            // rather than hue.
            const int noise = static_cast<int>((seed >> 24) % 7) - 3;
            const double t = i / 30.0;
            const int r = static_cast<int>(90 + 60 * std::sin(x * 0.006 + t) + noise);
            const int g = static_cast<int>(60 + 40 * std::sin(y * 0.01 - t * 0.7) + noise);
            const int b = static_cast<int>(70 + 50 * std::cos((x + y) * 0.004 + t * 1.3) + noise);
            auto* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp(b, 0, 255));
        }
    for (int k = 0; k < 5; ++k) {
        const int cx = static_cast<int>(w * (0.2 + 0.15 * k) + 80 * std::sin(i * 0.05 + k));
        const int cy = static_cast<int>(h * 0.5 + 120 * std::cos(i * 0.04 + k * 1.7));
        // Fill does not clip, so squares reaching past an edge are trimmed here.
        Fill(rgb, w, std::clamp(cx - 60, 0, w), std::clamp(cy - 60, 0, h), std::clamp(cx + 60, 0, w),
             std::clamp(cy + 60, 0, h), static_cast<std::uint8_t>(200 - k * 30), 180,
             static_cast<std::uint8_t>(60 + k * 30));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The second argument's text is never examined: its mere presence selects the benchmark clip,
    // and then nothing else is written. The folder must already exist.
    if (argc < 2 || argc > 3) Die("usage: zolva-test-media FOLDER [bench]");
    const std::string dir = argv[1];
    av_log_set_level(AV_LOG_ERROR);
    if (argc == 3) {
        // 720p30 with moving shapes and grain: the bit rate of an ordinary filmed clip.
        WriteMovie({dir + "/filmed720.mp4", 1280, 720, 30, 90, PaintFilmed, 0, "veryfast", 21});
        return 0;
    }
    WriteMovie({dir + "/count.mp4", 160, 90, 30, 12, PaintCount});
    // 15 frames at 30 fps last 0.5 s, matching the tone's length.
    WriteMovie({dir + "/sound.mp4", 160, 90, 30, 15, PaintCount, 0.5});
    WriteMovie({dir + "/keyed.mp4", 320, 180, 30, 60, PaintKeyed});
    {
        std::ofstream broken(dir + "/broken.mp4", std::ios::binary);
        broken << "this is not a movie, only its name says so";
    }
    // The bad movies a player must survive: another codec, no frames at all, and a file cut short.
    WriteMovie({dir + "/mpeg4.mp4", 160, 90, 30, 12, PaintCount, 0, "", 0, "mpeg4"});
    WriteMovie({dir + "/empty.mp4", 160, 90, 30, 0, PaintCount});
    // Good H.264 in another container: movies are read as MP4 only.
    WriteMovie(
        {dir + "/matroska.mp4", 160, 90, 30, 12, PaintCount, 0, "veryfast", 23, "libx264", "matroska"});
    {
        // Needs count.mp4 finished and closed by the earlier call. The MP4 muxer puts its index at
        // the end by default, so the first half lacks a complete one.
        std::ifstream whole(dir + "/count.mp4", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        std::ofstream cut(dir + "/truncated.mp4", std::ios::binary);
        cut.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    }
    WriteWav(dir + "/tone.wav", 0.5, 0.5, 440, 0.5);
    WriteWav(dir + "/blip.wav", 0.1, 0.5, 880, 0.1);
    WriteOgg(dir + "/tone.ogg", 0.5);
    return 0;
}
