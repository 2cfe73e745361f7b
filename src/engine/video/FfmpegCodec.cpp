/*
 * Decodes H.264 pictures and AAC sound from MP4 files through FFmpeg. Both paths share one pull
 * loop, which takes a frame from the decoder and feeds it packets from the demuxer whenever it
 * runs dry. Pictures are stateful: a successful open builds the state, each step then yields one
 * frame with an index and a time, optionally converted to RGBA, and a rewind resets the position.
 * Sound is independent of that state, since it opens the file itself and decodes the whole track
 * into one 16-bit clip. Failures are reported as a return value plus an error text.
 */
#include "engine/video/MovieCodec.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace zolva {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The decoders a movie may use: H.264 pictures and AAC sound.
constexpr const char* kDecoders = "h264,aac";

// Owns one demuxer and one decoder for a single stream. Pictures and sound each use their own
// instance, so their read positions never disturb each other.
struct Input {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int stream = -1;

    // Both free calls accept null pointers, so this also cleans up after an Open that stopped
    // halfway.
    ~Input() {
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // Call it once on a fresh Input. On failure it may leave a half-built state behind, which the
    // destructor releases.
    bool Open(const std::string& path, AVMediaType type, int threads, std::string& error) {
        // Movies are H.264 (with AAC sound) in MP4: only that demuxer and those decoders are ever
        // reached from a file, so a file of another kind cannot wake the rest of FFmpeg's parsers,
        // not even while the streams are probed.
        const AVInputFormat* mp4 = av_find_input_format("mov");
        if (!mp4) {
            error = "cannot open " + path + ": this FFmpeg has no MP4 reader";
            return false;
        }
        AVDictionary* options = nullptr;
        av_dict_set(&options, "format_whitelist", "mov", 0);
        av_dict_set(&options, "codec_whitelist", kDecoders, 0);
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        int rc = avformat_open_input(&format, path.c_str(), mp4, &options);
        // FFmpeg leaves the options it did not use in the dictionary, so it has to be freed
        // whether or not the open succeeded.
        av_dict_free(&options);
        if (rc < 0) {
            error = "cannot open " + path + ": " + AvError(rc) + " (movies are MP4 files)";
            return false;
        }
        // Streams of other codecs are never probed or read.
        const AVCodecID wanted = type == AVMEDIA_TYPE_VIDEO ? AV_CODEC_ID_H264 : AV_CODEC_ID_AAC;
        // Remembers a rejected codec of the requested type, so the error can name what the file
        // holds instead of just saying the stream is absent.
        AVCodecID other = AV_CODEC_ID_NONE;
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            AVStream* st = format->streams[i];
            if (st->codecpar->codec_type == type && st->codecpar->codec_id == wanted) continue;
            if (st->codecpar->codec_type == type) other = st->codecpar->codec_id;
            st->discard = AVDISCARD_ALL;
        }
        rc = avformat_find_stream_info(format, nullptr);
        if (rc < 0) {
            error = "cannot read " + path + ": " + AvError(rc);
            return false;
        }
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, type, -1, -1, &decoder, 0);
        // The search may still pick a stream that was discarded above. Treating it as not found
        // leads to the error that names its codec.
        if (stream >= 0 && format->streams[stream]->discard == AVDISCARD_ALL) stream = -1;
        if (stream < 0 || !decoder) {
            if (other != AV_CODEC_ID_NONE)
                error = path + ": " +
                        (type == AVMEDIA_TYPE_VIDEO ? "video is not H.264 but " : "sound is not AAC but ") +
                        avcodec_get_name(other);
            else
                error = path + " has no " + (type == AVMEDIA_TYPE_VIDEO ? "picture" : "sound") + " stream";
            return false;
        }
        if (decoder->id != wanted) {
            error = "cannot decode " + path + ": no decoder for " + avcodec_get_name(wanted);
            return false;
        }
        codec = avcodec_alloc_context3(decoder);
        if (!codec) {
            error = "cannot decode " + path + ": out of memory";
            return false;
        }
        // The list given to the demuxer does not cover this separately allocated decoder context,
        // so it is set here again.
        av_opt_set(codec, "codec_whitelist", kDecoders, 0);
        // Brings over the codec's setup data from the container, which the decoder needs before it
        // is opened.
        avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
        codec->thread_count = threads;
        rc = avcodec_open2(codec, decoder, nullptr);
        if (rc < 0) {
            error = "cannot decode " + path + ": " + AvError(rc);
            return false;
        }
        return true;
    }

    // The next decoded frame of the chosen stream into `frame`: 1 a frame, 0 the end, <0 an error.
    int Receive(AVFrame* frame, AVPacket* packet, bool& drained) {
        // Output is asked for before input, because one packet may yield no frame yet or the
        // decoder may still hold earlier ones. Only when it wants more data is another packet
        // read.
        for (;;) {
            int rc = avcodec_receive_frame(codec, frame);
            if (rc == 0) return 1;
            if (rc == AVERROR_EOF) return 0;
            if (rc != AVERROR(EAGAIN)) return rc;
            if (drained) return 0;
            rc = av_read_frame(format, packet);
            if (rc == AVERROR_EOF) {
                drained = true;
                // A null packet switches the decoder to draining: it now hands out the frames it
                // kept back for reordering. Without it the last pictures of a movie would be lost.
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (rc < 0) return rc;
            if (packet->stream_index == stream) {
                rc = avcodec_send_packet(codec, packet);
                av_packet_unref(packet);
                // A damaged packet is skipped; the decoder recovers at the next key frame.
                if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA) return rc;
            } else {
                // Packets of other streams are dropped, but they still hold a reference that must
                // be released before the next read.
                av_packet_unref(packet);
            }
        }
    }
};

}  // namespace

struct CodecState {
    Input in;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    SwsContext* sws = nullptr;
    // Pixel format that `sws` was built for; -1 matches no real format, so the first conversion
    // builds one.
    int swsFormat = -1;
    bool drained = false;
    int index = 0;
    // Timestamp of the first frame since opening or rewinding, taken as time zero.
    std::int64_t firstPts = AV_NOPTS_VALUE;
    // Used when the file gives no usable frame rate.
    double rate = 30;
    double timeBase = 0;
    std::string path;

    ~CodecState() {
        sws_freeContext(sws);
        av_packet_free(&packet);
        av_frame_free(&frame);
    }
};

class FfmpegCodec final : public MovieCodec {
public:
    bool Open(const std::string& path, std::string& error, int threads) override;
    MovieDecoder::Result Next(DecodedFrame& out, std::string& error, bool convert) override;
    bool Rewind(std::string& error) override;
    int Width() const override;
    int Height() const override;
    double FrameRate() const override;
    bool HasSound() const override;
    std::string Codec() const override;
    double Duration() const override;
    ClipPtr DecodeSound(const std::string& path, std::string& error,
                        const std::atomic<bool>* cancel) override;

private:
    std::unique_ptr<CodecState> s;
};

// Any movie opened earlier is dropped first. After a failure `s` is null, so the size getters
// return 0 and Next reports an error.
bool FfmpegCodec::Open(const std::string& path, std::string& error, int threads) {
    s = std::make_unique<CodecState>();
    s->path = path;
    if (!s->in.Open(path, AVMEDIA_TYPE_VIDEO, threads, error)) {
        s.reset();
        return false;
    }
    AVStream* st = s->in.format->streams[s->in.stream];
    const AVRational r = av_guess_frame_rate(s->in.format, st, nullptr);
    if (r.num > 0 && r.den > 0) s->rate = av_q2d(r);
    s->timeBase = av_q2d(st->time_base);
    if (s->in.codec->width <= 0 || s->in.codec->height <= 0) {
        error = path + " has no picture size";
        s.reset();
        return false;
    }
    return true;
}

// With `convert` false the frame is still decoded, counted and timed, but `out.rgba` is left
// untouched, so a caller can skip frames without paying for the colour conversion.
MovieDecoder::Result FfmpegCodec::Next(DecodedFrame& out, std::string& error, bool convert) {
    if (!s) {
        error = "no movie open";
        return MovieDecoder::Result::Error;
    }
    const int rc = s->in.Receive(s->frame, s->packet, s->drained);
    if (rc == 0) return MovieDecoder::Result::End;
    if (rc < 0) {
        error = "decoding " + s->path + " failed: " + AvError(rc);
        return MovieDecoder::Result::Error;
    }
    AVFrame* f = s->frame;
    const std::int64_t pts = f->best_effort_timestamp;
    if (s->firstPts == AV_NOPTS_VALUE && pts != AV_NOPTS_VALUE) s->firstPts = pts;
    out.index = s->index++;
    // Times are seconds from the first frame. With a time base of 1/12800, a first timestamp of
    // 1024 and a current one of 1536 give 512 / 12800 = 0.04 s. Without a timestamp the index is
    // used: frame 3 at 30 fps is at 0.1 s.
    out.time = (pts != AV_NOPTS_VALUE && s->firstPts != AV_NOPTS_VALUE) ? (pts - s->firstPts) * s->timeBase
                                                                        : out.index / s->rate;
    if (convert) {
        const int w = s->in.codec->width, h = s->in.codec->height;
        if (f->width != w || f->height != h) {
            av_frame_unref(f);
            error = s->path + " changes its picture size";
            return MovieDecoder::Result::Error;
        }
        // The converter is kept from frame to frame and rebuilt only when the pixel format
        // changes.
        if (!s->sws || s->swsFormat != f->format) {
            sws_freeContext(s->sws);
            s->sws = sws_getContext(w, h, static_cast<AVPixelFormat>(f->format), w, h, AV_PIX_FMT_RGBA,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
            s->swsFormat = f->format;
            if (!s->sws) {
                av_frame_unref(f);
                error = s->path + ": no conversion to RGBA";
                return MovieDecoder::Result::Error;
            }
        }
        // Rows are packed without padding, four bytes a pixel: 1920x1080 takes 8294400 bytes with
        // a stride of 7680.
        out.rgba.resize(static_cast<size_t>(w) * h * 4);
        uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
        int stride[4] = {w * 4, 0, 0, 0};
        sws_scale(s->sws, f->data, f->linesize, 0, h, dst, stride);
    }
    av_frame_unref(f);
    return MovieDecoder::Result::Frame;
}

bool FfmpegCodec::Rewind(std::string& error) {
    if (!s) return false;
    AVStream* st = s->in.format->streams[s->in.stream];
    // A stream need not begin at timestamp zero; the backward flag then picks a key frame at or
    // before this point.
    const std::int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    const int rc = av_seek_frame(s->in.format, s->in.stream, start, AVSEEK_FLAG_BACKWARD);
    if (rc < 0) {
        error = "cannot rewind " + s->path + ": " + AvError(rc);
        return false;
    }
    // Drops frames and references from the old position. It also ends draining, after which a
    // decoder would otherwise accept no more packets; `drained` must be cleared along with it.
    avcodec_flush_buffers(s->in.codec);
    s->drained = false;
    s->index = 0;
    s->firstPts = AV_NOPTS_VALUE;
    return true;
}

int FfmpegCodec::Width() const {
    return s ? s->in.codec->width : 0;
}
int FfmpegCodec::Height() const {
    return s ? s->in.codec->height : 0;
}
double FfmpegCodec::FrameRate() const {
    return s ? s->rate : 30;
}
std::string FfmpegCodec::Codec() const {
    return s ? avcodec_get_name(s->in.codec->codec_id) : "";
}
double FfmpegCodec::Duration() const {
    if (!s) return 0;
    // The container's duration counts in units of AV_TIME_BASE, so 2500000 means 2.5 s. The
    // stream's own duration, the fallback, counts in its time base instead.
    if (s->in.format->duration > 0) return double(s->in.format->duration) / AV_TIME_BASE;
    const AVStream* st = s->in.format->streams[s->in.stream];
    return st->duration > 0 ? st->duration * s->timeBase : 0;
}
bool FfmpegCodec::HasSound() const {
    return s && av_find_best_stream(s->in.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
}

// Works without an open movie and leaves `s` alone. The sample rate is kept; only the sample
// format and, above two channels, the layout change.
ClipPtr FfmpegCodec::DecodeSound(const std::string& path, std::string& error,
                                 const std::atomic<bool>* cancel) {
    Input in;
    if (!in.Open(path, AVMEDIA_TYPE_AUDIO, 1, error)) return nullptr;
    // Mono stays mono and anything wider is mixed down to stereo, so six channels become two.
    const int channels = std::clamp(in.codec->ch_layout.nb_channels, 1, 2);
    const int rate = in.codec->sample_rate;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    SwrContext* swr = nullptr;
    int rc = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &in.codec->ch_layout,
                                 in.codec->sample_fmt, rate, 0, nullptr);
    if (rc < 0 || swr_init(swr) < 0) {
        swr_free(&swr);
        error = path + ": sound track cannot be converted";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = path;
    clip->channels = channels;
    clip->sampleRate = rate;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool drained = false;
    bool cancelled = false;
    // `rc` outlives the loop: 0 means the track ended, a negative value is an error handled after
    // the cleanup below.
    while ((rc = in.Receive(frame, packet, drained)) > 0) {
        if (cancel && *cancel) {
            cancelled = true;
            av_frame_unref(frame);
            break;
        }
        // An upper bound in samples per channel. The clip grows by that much, then is cut to what
        // was really written: room for 1024 in stereo adds 2048 values. A failed conversion counts
        // as zero and adds nothing.
        const int room = swr_get_out_samples(swr, frame->nb_samples);
        const size_t old = clip->samples.size();
        clip->samples.resize(old + static_cast<size_t>(room) * channels);
        uint8_t* dst = reinterpret_cast<uint8_t*>(clip->samples.data() + old);
        const int got = swr_convert(swr, &dst, room, const_cast<const uint8_t**>(frame->extended_data),
                                    frame->nb_samples);
        clip->samples.resize(old + static_cast<size_t>(std::max(got, 0)) * channels);
        av_frame_unref(frame);
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    swr_free(&swr);
    // A null clip with an empty error tells the caller it was cancelled, not that decoding failed.
    // The partial clip is discarded.
    if (cancelled) {
        error.clear();
        return nullptr;
    }
    if (rc < 0) {
        error = "decoding the sound of " + path + " failed: " + AvError(rc);
        return nullptr;
    }
    return clip;
}

}  // namespace zolva

// C linkage keeps the name unmangled and default visibility keeps it exported, so it can be looked
// up by name. The caller receives a raw pointer and owns the object.
extern "C" __attribute__((visibility("default"))) zolva::MovieCodec* zolva_new_movie_codec() {
#ifdef __EMSCRIPTEN__
    // Built without assembly, the colour converter warns of its portable path on every movie.
    av_log_set_level(AV_LOG_ERROR);
#endif
    return new zolva::FfmpegCodec();
}
