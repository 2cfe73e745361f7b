/*
 * Simulates playback without a device by counting time. Each source registers itself with the
 * audio object that made it, and Update passes the elapsed seconds to the registered sources,
 * which move their position and count down their one-shots. Plays, one-shots and stops go into one
 * log shared by the sources, stamped with the time of the latest Update. Either side may be
 * destroyed first: a source takes itself off the list, and the audio object clears the back
 * pointers of the sources that remain.
 */
#include "engine/audio/HeadlessAudio.hpp"

#include <algorithm>
#include <cmath>

namespace zolva {

// A source that only keeps time: the position runs at the pitch from Play on, and one-shots last
// their clip's length over the pitch.
class HeadlessSource : public IAudioSource {
public:
    HeadlessSource(HeadlessAudio& owner, int id) : owner(&owner), id(id) { owner.sources.push_back(this); }
    ~HeadlessSource() override {
        if (owner) std::erase(owner->sources, this);
    }

    void SetClip(ClipPtr c) override {
        Stop();
        clip = std::move(c);
    }
    const ClipPtr& Clip() const override { return clip; }
    void SetVolume(float v) override { volume = std::max(0.0f, v); }
    float Volume() const override { return volume; }
    void SetPitch(float p) override { pitch = std::max(0.0f, p); }
    float Pitch() const override { return pitch; }
    void SetLoop(bool l) override { loop = l; }
    bool Loop() const override { return loop; }

    void Play() override {
        if (!clip) return;
        playing = true;
        paused = false;
        position = 0;
        Record(AudioRecord::Kind::Play, clip->name);
    }
    void Pause() override {
        if (playing) paused = true;
    }
    void Resume() override { paused = false; }
    void Stop() override {
        // An idle source leaves no record, so SetClip, which calls this first, logs a stop just
        // when a clip was playing or paused or one-shots were left.
        if (playing || !shots.empty()) Record(AudioRecord::Kind::Stop, clip ? clip->name : std::string());
        playing = false;
        paused = false;
        position = 0;
        shots.clear();
    }
    void PlayOnce(ClipPtr once) override {
        if (!once) return;
        shots.push_back(once->Length());
        Record(AudioRecord::Kind::Once, once->name);
    }

    bool IsPlaying() const override { return playing && !paused; }
    double Time() const override { return position; }
    int SamplePosition() const override {
        if (!clip) return 0;
        // The index is held to the last sample frame, and an empty clip gives 0.
        return std::min(static_cast<int>(position * clip->sampleRate), std::max(0, clip->SampleCount() - 1));
    }
    int OneShotsPlaying() const override { return static_cast<int>(shots.size()); }

    void Advance(double dt) {
        // One-shots are counted down before the pause check, so pausing the source does not hold
        // them.
        for (auto& left : shots) left -= dt * pitch;
        std::erase_if(shots, [](double left) { return left <= 0; });
        if (!playing || paused || !clip) return;
        position += dt * pitch;
        const double length = clip->Length();
        if (position < length) return;
        // The overshoot is kept: a 1 s loop that reaches 1.25 goes on from 0.25. A clip of length
        // 0 ends here even when looping, since fmod by 0 gives no number.
        if (loop && length > 0) {
            position = std::fmod(position, length);
        } else {
            playing = false;
            position = 0;
        }
    }

    HeadlessAudio* owner;

private:
    void Record(AudioRecord::Kind kind, const std::string& name) {
        if (owner) owner->records.push_back({kind, owner->now, id, name, volume, pitch, loop});
    }

    int id;
    ClipPtr clip;
    float volume = 1, pitch = 1;
    bool loop = false, playing = false, paused = false;
    double position = 0;
    std::vector<double> shots;  // seconds of clip left per one-shot
};

std::unique_ptr<IAudioSource> HeadlessAudio::CreateSource() {
    return std::make_unique<HeadlessSource>(*this, nextSource++);
}

void HeadlessAudio::Update(double t) {
    // The first call only sets the clock, so starting at 100 does not skip 100 seconds of sound. A
    // clock that goes back counts as no time passed.
    const double dt = started ? std::max(0.0, t - now) : 0.0;
    started = true;
    now = t;
    for (auto* s : sources) s->Advance(dt);
}

HeadlessAudio::~HeadlessAudio() {
    for (auto* s : sources) s->owner = nullptr;
}

}  // namespace zolva
