#pragma once
// The headless twin: no device; sources keep time from Update and every play is recorded so tests
// can see what sounded, when, and how loud.

#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"

namespace zolva {

struct AudioRecord {
    enum class Kind { Play, Once, Stop };
    Kind kind = Kind::Play;
    double time = 0;
    int source = 0;  // creation order, from 0
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};

class HeadlessAudio : public IAudio {
public:
    HeadlessAudio() = default;
    HeadlessAudio(const HeadlessAudio&) = delete;
    HeadlessAudio& operator=(const HeadlessAudio&) = delete;
    ~HeadlessAudio() override;
    std::unique_ptr<IAudioSource> CreateSource() override;
    void Update(double now) override;
    bool Audible() const override { return false; }

    const std::vector<AudioRecord>& Records() const { return records; }
    void ClearRecords() { records.clear(); }
    double Now() const { return now; }

private:
    friend class HeadlessSource;
    double now = 0;
    bool started = false;
    int nextSource = 0;
    std::vector<AudioRecord> records;
    std::vector<class HeadlessSource*> sources;
};

}  // namespace zolva
