// Its own program: OpenAL reads its driver list once per process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/Audio.hpp"
#include "engine/sys/Log.hpp"

namespace zolva {
namespace {

TEST(SilentAudio, GoesOnQuietlyAndSaysSoOnce) {
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    std::vector<std::string> lines;
    const int listener = AddLogListener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    auto first = MakeAudio();
    auto second = MakeAudio();
    RemoveLogListener(listener);
    EXPECT_FALSE(first->Audible());
    EXPECT_FALSE(second->Audible());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("no sound: ", 0), 0u);

    // The sources still keep time, so waits on a voice line end as they would with sound.
    auto clip = std::make_shared<AudioClip>();
    clip->channels = 1;
    clip->sampleRate = 100;
    clip->samples.assign(50, 0);
    auto voice = first->CreateSource();
    first->Update(1);
    voice->SetClip(clip);
    voice->Play();
    first->Update(1.25);
    EXPECT_TRUE(voice->IsPlaying());
    first->Update(1.6);
    EXPECT_FALSE(voice->IsPlaying());
}

}  // namespace
}  // namespace zolva
