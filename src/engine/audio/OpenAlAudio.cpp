// The OpenAL backend. Each game source is one AL source for its clip plus pooled AL sources for
// its one-shots; clips become AL buffers on first use and are dropped once no one holds them.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/audio/HeadlessAudio.hpp"
#include "engine/sys/Log.hpp"

namespace zolva {

namespace {

class OpenAlAudio;

// One playing voice for the game: `source` holds the looping or one-time clip, while `shots` holds
// AL sources borrowed from the owner's pool. Every AL name it uses comes from `OpenAlAudio::Take`
// and goes back through `Give`.
class OpenAlSource : public IAudioSource {
public:
    OpenAlSource(OpenAlAudio& owner, ALuint source);
    ~OpenAlSource() override;

    void SetClip(ClipPtr c) override;
    const ClipPtr& Clip() const override { return clip; }
    void SetVolume(float v) override;
    float Volume() const override { return volume; }
    void SetPitch(float p) override;
    float Pitch() const override { return pitch; }
    void SetLoop(bool l) override;
    bool Loop() const override { return loop; }
    void Play() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    void PlayOnce(ClipPtr once) override;
    bool IsPlaying() const override;
    double Time() const override;
    int SamplePosition() const override;
    int OneShotsPlaying() const override { return static_cast<int>(shots.size()); }

    void Reclaim();

    // Not owned. The `OpenAlAudio` destructor sets it to null, which tells a source that outlives
    // the backend that its AL names are gone.
    OpenAlAudio* owner;

private:
    // The clip pointer keeps the clip alive while its AL source plays. Without it, `Update` would
    // see the clip as expired and try to delete a buffer still in use.
    struct Shot {
        ALuint source;
        ClipPtr clip;
    };
    ALuint source;
    ClipPtr clip;
    float volume = 1, pitch = 1;
    bool loop = false;
    std::vector<Shot> shots;
};

// Puts the source on the listener itself with no distance falloff, so position never changes how
// loud it is. `Take` applies this to new and reused sources alike.
void Quiet(ALuint s) {
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0);
}

// AL refuses a pitch of 0; the slowest it plays stands in for "still".
float AlPitch(float p) {
    return std::max(p, 0.01f);
}

// Owns the device, the context, the pool of idle AL sources and one AL buffer per living clip. It
// keeps plain pointers to the sources it created; each removes itself through `Forget` when
// destroyed.
class OpenAlAudio : public IAudio {
public:
    OpenAlAudio(ALCdevice* device, ALCcontext* context, bool loopback, LPALCRENDERSAMPLESSOFT render)
        : device(device), context(context), loopback(loopback), render(render) {}
    // Surviving sources are detached first, so that their destructors return early instead of
    // calling into a destroyed context. The context must stop being current before it is
    // destroyed, and the device can close only after its context is gone.
    ~OpenAlAudio() override {
        for (auto* s : sources) s->owner = nullptr;
        sources.clear();
        if (!free.empty()) alDeleteSources(static_cast<ALsizei>(free.size()), free.data());
        for (auto& [key, entry] : buffers) alDeleteBuffers(1, &entry.buffer);
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }

    std::unique_ptr<IAudioSource> CreateSource() override {
        ALuint s = Take();
        auto src = std::make_unique<OpenAlSource>(*this, s);
        sources.push_back(src.get());
        return src;
    }

    // One-shots are reclaimed before the buffers are swept: reclaiming drops a finished shot's
    // hold on its clip, so a clip nobody else holds loses its buffer in this same call.
    void Update(double) override {
        for (auto* s : sources) s->Reclaim();
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    bool Audible() const override { return true; }

    ALuint Take() {
        ALuint s = 0;
        if (!free.empty()) {
            s = free.back();
            free.pop_back();
        } else {
            alGenSources(1, &s);
        }
        Quiet(s);
        return s;
    }

    // The buffer is detached because AL refuses to delete a buffer that is still attached to a
    // source, even a stopped one. Gain and pitch stay as they were, so whoever takes the source
    // next must set them, as `PlayOnce` does.
    void Give(ALuint s) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
        alSourcei(s, AL_LOOPING, AL_FALSE);
        free.push_back(s);
    }

    // Returns the AL buffer for a clip, uploading it on first use. The lookup goes by address, so
    // the weak pointer is compared too: a new clip may have been allocated where a dead one lived.
    // The caller must pass a clip that is not null.
    ALuint Buffer(const ClipPtr& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            if (it->second.clip.lock() == clip) return it->second.buffer;
            alDeleteBuffers(1, &it->second.buffer);  // an old clip that lived at the same address
            buffers.erase(it);
        }
        // Buffers of clips that are gone (the content door forgets clips nobody plays) hold their
        // samples in the library until deleted: one buffer per clip alive, not per clip ever played.
        std::erase_if(buffers, [](auto& entry) {
            if (!entry.second.clip.expired()) return false;
            alDeleteBuffers(1, &entry.second.buffer);
            return true;
        });
        ALuint b = 0;
        alGenBuffers(1, &b);
        // The samples are 16-bit, so the byte size is twice the sample count: one second of stereo
        // at 44100 Hz is 88200 samples, or 176400 bytes.
        const ALenum format = clip->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        alBufferData(b, format, clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * 2),
                     clip->sampleRate);
        buffers[clip.get()] = {clip, b};
        return b;
    }

    // `out` holds interleaved stereo floats, matching the format `MakeAudio` asks for, while the
    // library counts frames: a span of 1024 floats renders 512 frames. Returns false on a real
    // device, which plays by itself.
    bool Render(std::span<float> out) {
        if (!loopback || !render) return false;
        render(device, out.data(), static_cast<ALCsizei>(out.size() / 2));
        return true;
    }

    void Forget(OpenAlSource* s) { std::erase(sources, s); }

private:
    struct Entry {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };
    ALCdevice* device;
    ALCcontext* context;
    bool loopback;
    LPALCRENDERSAMPLESSOFT render;
    std::vector<OpenAlSource*> sources;
    std::vector<ALuint> free;
    std::unordered_map<const AudioClip*, Entry> buffers;
};

OpenAlSource::OpenAlSource(OpenAlAudio& o, ALuint s) : owner(&o), source(s) {}

// `Stop` hands back the one-shots before the main source goes back to the pool, and `Forget` comes
// last so that `Update` no longer reaches this object.
OpenAlSource::~OpenAlSource() {
    if (!owner) return;  // the device went first and took every AL source with it
    Stop();
    owner->Give(source);
    owner->Forget(this);
}

// The old buffer is detached before the old clip is released, since releasing it may be what lets
// the backend delete that buffer. A null clip, or one without channels, leaves the source with
// nothing attached.
void OpenAlSource::SetClip(ClipPtr c) {
    Stop();
    alSourcei(source, AL_BUFFER, 0);
    clip = std::move(c);
    if (clip && owner && clip->channels > 0)
        alSourcei(source, AL_BUFFER, static_cast<ALint>(owner->Buffer(clip)));
}

void OpenAlSource::SetVolume(float v) {
    volume = std::max(0.0f, v);
    alSourcef(source, AL_GAIN, volume);
    // Volume reaches one-shots that are already sounding; pitch, in `SetPitch`, applies to the
    // main source and to one-shots started later.
    for (auto& s : shots) alSourcef(s.source, AL_GAIN, volume);
}

void OpenAlSource::SetPitch(float p) {
    pitch = std::max(0.0f, p);
    alSourcef(source, AL_PITCH, AlPitch(pitch));
}

void OpenAlSource::SetLoop(bool l) {
    loop = l;
    alSourcei(source, AL_LOOPING, l ? AL_TRUE : AL_FALSE);
}

// Rewinding first makes a repeated call start from the beginning, also when the source is paused.
void OpenAlSource::Play() {
    if (!clip || clip->channels <= 0) return;
    alSourceRewind(source);
    alSourcePlay(source);
}

void OpenAlSource::Pause() {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) alSourcePause(source);
}

// Only a paused source continues; a stopped one stays silent, because `alSourcePlay` would start
// it over.
void OpenAlSource::Resume() {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(source);
}

void OpenAlSource::Stop() {
    alSourceStop(source);
    if (!owner) return;
    for (auto& s : shots) owner->Give(s.source);
    shots.clear();
}

// Each call takes its own AL source, so the same clip can overlap itself and the main clip. Volume
// and pitch are copied from this source at the moment of the call.
void OpenAlSource::PlayOnce(ClipPtr once) {
    if (!once || once->channels <= 0 || !owner) return;
    ALuint s = owner->Take();
    alSourcei(s, AL_BUFFER, static_cast<ALint>(owner->Buffer(once)));
    alSourcef(s, AL_GAIN, volume);
    alSourcef(s, AL_PITCH, AlPitch(pitch));
    alSourcePlay(s);
    shots.push_back({s, std::move(once)});
}

bool OpenAlSource::IsPlaying() const {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

double OpenAlSource::Time() const {
    ALfloat t = 0;
    alGetSourcef(source, AL_SEC_OFFSET, &t);
    return t;
}

int OpenAlSource::SamplePosition() const {
    ALint n = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &n);
    return n;
}

// Returns finished one-shots to the pool. `owner` needs no check here, since the call comes from
// the owner's own `Update`.
void OpenAlSource::Reclaim() {
    std::erase_if(shots, [&](const Shot& s) {
        ALint state = 0;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) return false;
        owner->Give(s.source);
        return true;
    });
}

// Falls back to the headless audio, so the caller still gets a working object. The warning is
// logged once per process, however often audio is requested.
std::unique_ptr<IAudio> Silent(const std::string& reason) {
    static bool told = false;
    if (!told) LogWarning("no sound: " + reason);
    told = true;
    return std::make_unique<HeadlessAudio>();
}

}  // namespace

std::unique_ptr<IAudio> MakeAudio(const OpenAlOptions& options) {
    ALCdevice* device = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    std::vector<ALCint> attributes;
    if (options.loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
            return Silent("OpenAL has no loopback rendering");
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !render) return Silent("OpenAL has no loopback rendering");
        device = open(nullptr);
        // The attribute list is key and value pairs closed by a 0. It fixes the stereo float
        // format that `Render` relies on when it turns floats into frames.
        attributes = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      options.sampleRate,
                      0};
    } else {
        device = alcOpenDevice(nullptr);
    }
    if (!device) return Silent("no audio device could be opened");
    ALCcontext* context = alcCreateContext(device, attributes.empty() ? nullptr : attributes.data());
    // A failure here must undo what was already opened, in reverse order: the context if there is
    // one, then the device.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return Silent("the audio device refused a context");
    }
    return std::make_unique<OpenAlAudio>(device, context, options.loopback, render);
}

bool RenderLoopback(IAudio& audio, std::span<float> out) {
    auto* al = dynamic_cast<OpenAlAudio*>(&audio);
    return al && al->Render(out);
}

}  // namespace zolva
