// The OpenAL backend rendered through its loopback device: deterministic, no sound card needed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/Audio.hpp"

namespace zolva {
namespace {

const std::string kMedia = ZOLVA_TEST_MEDIA_DIR;
constexpr int kRate = 44100;

struct Loopback : ::testing::Test {
    std::unique_ptr<IAudio> audio = MakeAudio({.loopback = true, .sampleRate = kRate});
    ClipPtr tone = LoadClipFile(kMedia + "/tone.wav");  // 0.5 s at 0.5
    ClipPtr blip = LoadClipFile(kMedia + "/blip.wav");  // 0.1 s at 0.5

    void SetUp() override {
        ASSERT_TRUE(audio->Audible()) << "no loopback device";
        ASSERT_TRUE(tone && blip);
    }

    // RMS of the left channel over the next `seconds`.
    double Render(double seconds) {
        std::vector<float> out(static_cast<size_t>(seconds * kRate) * 2);
        EXPECT_TRUE(RenderLoopback(*audio, out));
        double sum = 0;
        for (size_t i = 0; i < out.size(); i += 2) sum += out[i] * out[i];
        audio->Update(0);
        return std::sqrt(sum / (out.size() / 2));
    }
};

TEST_F(Loopback, VolumeScalesTheMix) {
    auto source = audio->CreateSource();
    source->SetClip(tone);
    source->Play();
    const double full = Render(0.1);
    EXPECT_GT(full, 0.1);
    source->SetVolume(0.5f);
    Render(0.02);  // OpenAL ramps gain changes over a few milliseconds
    EXPECT_NEAR(Render(0.1) / full, 0.5, 0.02);
    source->Stop();
    Render(0.02);
    EXPECT_LT(Render(0.1), 1e-4);
}

TEST_F(Loopback, PitchShortensTheClipAndLoopingKeepsItGoing) {
    auto fast = audio->CreateSource();
    auto looped = audio->CreateSource();
    fast->SetClip(tone);
    fast->SetPitch(2);
    fast->Play();
    looped->SetClip(tone);
    looped->SetLoop(true);
    looped->Play();
    Render(0.2);
    EXPECT_TRUE(fast->IsPlaying());
    EXPECT_NEAR(fast->SamplePosition(), 2 * 0.2 * kRate, 0.01 * kRate);
    EXPECT_NEAR(looped->Time(), 0.2, 0.01);
    Render(0.1);
    EXPECT_FALSE(fast->IsPlaying());  // 0.5 s of clip at double speed ends after 0.25 s
    Render(0.4);
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_NEAR(looped->Time(), 0.2, 0.01);  // 0.7 s in, wrapped at 0.5
}

TEST_F(Loopback, OneShotsOverlapOnOneSource) {
    auto sfx = audio->CreateSource();
    sfx->PlayOnce(blip);
    const double one = Render(0.05);
    sfx->Stop();
    Render(0.1);
    sfx->PlayOnce(blip);
    sfx->PlayOnce(blip);
    EXPECT_EQ(sfx->OneShotsPlaying(), 2);
    EXPECT_NEAR(Render(0.05) / one, 2, 0.05);  // in phase, so they add up
    Render(0.1);
    EXPECT_EQ(sfx->OneShotsPlaying(), 0);  // reclaimed by Update once over
    EXPECT_FALSE(sfx->IsPlaying());
}

TEST_F(Loopback, ClipsReplaceEachOtherAndMissingOnesPlayNothing) {
    auto voice = audio->CreateSource();
    voice->SetClip(tone);
    voice->Play();
    Render(0.1);
    voice->SetClip(blip);
    EXPECT_FALSE(voice->IsPlaying());
    voice->Play();
    EXPECT_EQ(voice->Clip(), blip);
    Render(0.05);
    EXPECT_TRUE(voice->IsPlaying());
    voice->SetClip(nullptr);
    voice->Play();
    voice->PlayOnce(nullptr);
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_LT(Render(0.05), 1e-4);
}

TEST(Audio, RenderLoopbackRefusesOtherBackends) {
    auto silent = MakeAudio({.loopback = false});  // no sound card here: silent, or a real device
    std::vector<float> out(64);
    EXPECT_FALSE(RenderLoopback(*silent, out));
}

}  // namespace
}  // namespace zolva
