// The media page: the keyed test movie decoded on its own thread and shown on a quad through the
// video texture and the "ChromaWorld" key, over a yellow backdrop that must show through the key;
// the raw frame beside it in the GUI; and a short sound mixed by OpenAL's loopback device, written
// to a WAV file and read back.

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Check.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/video/VideoTexture.hpp"

namespace zolva::check {

namespace {

// keyed.mp4: 320 × 180 at 30 fps, a magenta square 90 px wide on pure green, moving 4 px a frame.
constexpr int kW = 320, kH = 180, kSquare = 90;
const Vec3 kMovie(0, 1, 0);
constexpr float kQuadW = 1.6f, kQuadH = 0.9f;

struct MediaState {
    std::shared_ptr<IVideoPlayer> player;
    VideoTexture video;
    MaterialPtr keyed;
    int shownFrame = -1;
};

// The movies and sounds written at build time; $ZOLVA_TEST_MEDIA_DIR points elsewhere.
std::string MediaDir() {
    const char* dir = std::getenv("ZOLVA_TEST_MEDIA_DIR");
    return dir && *dir ? dir : ZOLVA_TEST_MEDIA_DIR;
}

MediaState& State() {
    static MediaState s;
    return s;
}

// Where movie pixel (x, y) lies on the quad, in the world.
Vec3 OnQuad(float x, float y) {
    return kMovie + Vec3((x / kW - 0.5f) * kQuadW, (0.5f - y / kH) * kQuadH, 0);
}

void Put16(std::ofstream& f, int v) {
    f.put(char(v & 0xFF));
    f.put(char((v >> 8) & 0xFF));
}
void Put32(std::ofstream& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}

bool WriteStereoWav(const std::string& path, const std::vector<float>& mix, int rate) {
    std::ofstream f(path, std::ios::binary);
    const auto bytes = std::uint32_t(mix.size() * 2);
    f.write("RIFF", 4);
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, 2);
    Put32(f, std::uint32_t(rate));
    Put32(f, std::uint32_t(rate * 4));
    Put16(f, 4);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    for (float v : mix) Put16(f, int(std::lround(std::clamp(v, -1.f, 1.f) * 32767)));
    return bool(f);
}

double Rms(const AudioClip& clip, int channel, double from, double to) {
    const int a = int(from * clip.sampleRate), b = std::min(int(to * clip.sampleRate), clip.SampleCount());
    double sum = 0;
    for (int i = a; i < b; ++i) {
        const double v = clip.samples[std::size_t(i) * clip.channels + channel] / 32768.0;
        sum += v * v;
    }
    return b > a ? std::sqrt(sum / (b - a)) : 0;
}

// tone.wav (0.5 s of 440 Hz at 0.5) at volume 0.5 for 0.75 s: 0.5 s of tone, then silence.
void CheckSound(Context& ctx) {
    constexpr int rate = 44100;
    auto audio = MakeAudio({.loopback = true, .sampleRate = rate});
    ctx.Expect(audio->Audible(), "OpenAL loopback device opens");
    ClipPtr tone = LoadClipFile(MediaDir() + "/tone.wav");
    ctx.Expect(tone != nullptr, "test sound tone.wav loads");
    if (!audio->Audible() || !tone) return;
    auto source = audio->CreateSource();
    source->SetClip(tone);
    source->SetVolume(0.5f);
    source->Play();
    std::vector<float> mix(std::size_t(0.75 * rate) * 2);
    RenderLoopback(*audio, mix);
    const char* env = std::getenv("ZOLVA_CHECK_SOUND");
    const std::string path =
        env && *env ? env : (std::filesystem::temp_directory_path() / "zolva-check-media.wav").string();
    ctx.Expect(WriteStereoWav(path, mix, rate), "sound written to " + path);
    std::string error;
    ClipPtr back = LoadClipFile(path, &error);
    ctx.Expect(back != nullptr, "written sound reads back" + (error.empty() ? std::string() : ": " + error));
    if (!back) return;
    ctx.Expect(back->channels == 2 && back->sampleRate == rate && back->SampleCount() == int(mix.size() / 2),
               "written sound: stereo, 44100 Hz, 0.75 s");
    // A centred mono source: both channels alike, each between -6 dB (the strictest pan law) and full scale.
    const double left = Rms(*back, 0, 0.05, 0.45), right = Rms(*back, 1, 0.05, 0.45);
    const double toneRms = 0.5 * 0.5 / std::sqrt(2.0);
    char line[160];
    std::snprintf(line, sizeof line, "written sound: tone at RMS %.3f / %.3f (expected %.3f .. %.3f)", left,
                  right, toneRms * 0.49, toneRms * 1.01);
    ctx.Expect(left > toneRms * 0.49 && left < toneRms * 1.01 && std::abs(left - right) < 0.01, line);
    const double tail = Rms(*back, 0, 0.55, 0.75);
    ctx.Expect(tail < 1e-3, "written sound: silent after the clip ends (RMS " + std::to_string(tail) + ")");
}

void Build(Context& ctx) {
    Scene& scene = ctx.engine.scene;
    MakeCamera(scene, {0, 1, -2}, {0, 0, 1}, 50).clearColor = Color(0.1f, 0.1f, 0.1f, 1);

    Object& backdrop = scene.Create("backdrop");
    backdrop.localPosition = kMovie + Vec3(0, 0, 0.3f);
    auto yellow = std::make_shared<Material>();
    yellow->blend = Blend::Opaque;
    yellow->SetColor("_Color", Color(1, 1, 0, 1));
    backdrop.Renderer().mesh = Quad(2.4f, 1.4f);
    backdrop.Renderer().materials = {yellow};

    MediaState& s = State();
    ShaderPtr key = ctx.content.Shader("ChromaWorld");
    ctx.Expect(key != nullptr, "shader ChromaWorld loads");
    s.keyed = std::make_shared<Material>(key);
    Object& movie = scene.Create("movie");
    movie.localPosition = kMovie;
    movie.Renderer().mesh = Quad(kQuadW, kQuadH);
    movie.Renderer().materials = {s.keyed};

    s.player = ctx.engine.NewVideoPlayer();
    s.player->SetSource(MediaDir() + "/keyed.mp4");
    s.player->SetLoop(true);
    s.player->Play();
    ctx.frames = 20;
    ctx.tick = [&ctx](Engine& engine) {
        MediaState& st = State();
        // The capture must show the movie: give the decoder up to 2 s for its first frame (a game
        // keeps showing the previous picture instead).
        for (int i = 0; i < 400 && st.player->FrameIndex() < 0 && st.player->IsPlaying(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            st.player->Update(engine.RealTime());
        }
        if (const TexturePtr& t = st.video.Follow(*st.player)) st.keyed->SetMainTexture(t);
        st.shownFrame = st.player->FrameIndex();
        ctx.gui = [t = st.video.Current()](Gui& gui) { gui.DrawTexture({20, 20, 320, 180}, t); };
    };
    CheckSound(ctx);
}

void Check(Context& ctx, const Image& img) {
    MediaState& s = State();
    ctx.Expect(s.shownFrame >= 0, "the movie shows a frame (" + std::to_string(s.shownFrame) + ")");
    ctx.Expect(s.player && s.player->Width() == kW && s.player->Height() == kH, "the movie is 320 x 180");
    if (s.shownFrame >= 0) {
        const float x0 = float((s.shownFrame * 4) % (kW - kSquare));
        ctx.ExpectColor(img, ctx.ToScreen(OnQuad(x0 + kSquare / 2.f, kH / 2.f)),
                        Color(200, 30, 160, 255) / 255.f, 0.08f,
                        "keyed movie: the square of frame " + std::to_string(s.shownFrame));
        const float keyX = x0 > kW / 2.f ? 20.f : kW - 20.f;
        ctx.ExpectColor(img, ctx.ToScreen(OnQuad(keyX, 20)), {1, 1, 0, 1}, 0.06f,
                        "keyed movie: its green shows the backdrop");
        const float s2 = ctx.engine.CanvasScale();
        ctx.ExpectColor(img, Vec2(20 + keyX, 20 + 20) * s2, {0, 1, 0, 1}, 0.08f,
                        "raw frame in the GUI: key green");
        ctx.ExpectColor(img, Vec2(20 + x0 + kSquare / 2.f, 20 + kH / 2.f) * s2,
                        Color(200, 30, 160, 255) / 255.f, 0.08f, "raw frame in the GUI: the square");
    }
    s.player.reset();
}

}  // namespace

ZOLVA_CHECK_PAGE("media", Build, Check);

}  // namespace zolva::check
