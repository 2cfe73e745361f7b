#pragma once
// Audio sources as the game uses them: one clip at a time with volume, pitch, looping and the
// playing position, plus one-shots that overlap each other. Two backends stand behind these
// interfaces: OpenAL (or silence when no device opens) and a headless twin that only keeps time
// and records what was played.

#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.hpp"

namespace zolva {

class IAudioSource {
public:
    virtual ~IAudioSource() = default;

    virtual void SetClip(ClipPtr clip) = 0;  // stops what plays
    virtual const ClipPtr& Clip() const = 0;
    virtual void SetVolume(float volume) = 0;  // also applies to its one-shots still sounding
    virtual float Volume() const = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual float Pitch() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool Loop() const = 0;

    virtual void Play() = 0;  // the clip from its start
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;  // the clip and every one-shot
    // Plays `clip` once over whatever this source already plays, at the source's volume and pitch.
    virtual void PlayOnce(ClipPtr clip) = 0;

    virtual bool IsPlaying() const = 0;  // the clip (not the one-shots)
    virtual double Time() const = 0;     // seconds into the clip
    virtual int SamplePosition() const = 0;
    virtual int OneShotsPlaying() const = 0;
};

class IAudio {
public:
    virtual ~IAudio() = default;

    virtual std::unique_ptr<IAudioSource> CreateSource() = 0;
    // Once per frame with the frame time: finished one-shots are reclaimed, the twin advances.
    virtual void Update(double now) = 0;
    // False in silent mode and on the headless twin.
    virtual bool Audible() const = 0;
};

struct OpenAlOptions {
    // Renders on demand through RenderLoopback instead of a device (deterministic tests).
    bool loopback = false;
    int sampleRate = 44100;
};

// OpenAL on the default device. When none opens, logs "no sound: " with the reason (once per
// program) and returns a silent backend whose sources keep time like the headless twin.
std::unique_ptr<IAudio> MakeAudio(const OpenAlOptions& options = {});

// Renders the next frames of a loopback backend as interleaved stereo floats (out.size() / 2
// frames). False when `audio` is not a loopback backend.
bool RenderLoopback(IAudio& audio, std::span<float> out);

}  // namespace zolva
