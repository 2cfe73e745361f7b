/*
 * Checks an audio backend that plays nothing but keeps time and writes down what would have been
 * heard. Time moves only when a test passes a new absolute time to Update, so positions and
 * endings are exact and no test has to wait. Sources made by one backend share its clock and its
 * list of records, which the tests read back after driving the sources.
 */
#include <gtest/gtest.h>

#include "engine/audio/HeadlessAudio.hpp"

namespace zolva {
namespace {

// Makes a silent clip at 1000 Hz, so that a sample position reads as milliseconds: 0.5 s is sample
// 500.
ClipPtr Clip(const std::string& name, double seconds, int channels = 1) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->channels = channels;
    c->sampleRate = 1000;
    c->samples.assign(static_cast<size_t>(seconds * 1000) * channels, 0);
    return c;
}

using Kind = AudioRecord::Kind;

TEST(HeadlessAudio, RecordsWhatPlayedWhenAndHowLoud) {
    HeadlessAudio audio;
    auto music = audio.CreateSource();
    auto voice = audio.CreateSource();
    audio.Update(3);
    music->SetClip(Clip("bgm", 10));
    music->SetLoop(true);
    music->SetVolume(0.6f);
    music->Play();
    audio.Update(4);
    voice->SetClip(Clip("line", 1));
    voice->SetPitch(1.5f);
    voice->Play();
    voice->SetClip(Clip("next", 1));  // replacing the clip stops the old one

    const auto& r = audio.Records();
    // Two plays and one stop; setting a clip, volume, pitch or loop on an idle source adds no
    // record.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, Kind::Play);
    EXPECT_EQ(r[0].clip, "bgm");
    // Sources are numbered from 0 in the order they were created.
    EXPECT_EQ(r[0].source, 0);
    EXPECT_DOUBLE_EQ(r[0].time, 3);
    EXPECT_FLOAT_EQ(r[0].volume, 0.6f);
    EXPECT_TRUE(r[0].loop);
    EXPECT_EQ(r[1].clip, "line");
    EXPECT_EQ(r[1].source, 1);
    EXPECT_DOUBLE_EQ(r[1].time, 4);
    EXPECT_FLOAT_EQ(r[1].pitch, 1.5f);
    EXPECT_EQ(r[2].kind, Kind::Stop);
    EXPECT_FALSE(voice->IsPlaying());
}

TEST(HeadlessAudio, KeepsThePositionAtThePitchAndEndsOrLoops) {
    HeadlessAudio audio;
    auto once = audio.CreateSource();
    auto looped = audio.CreateSource();
    audio.Update(0);
    once->SetClip(Clip("a", 1));
    once->SetPitch(2);
    once->Play();
    looped->SetClip(Clip("b", 1));
    looped->SetLoop(true);
    looped->Play();

    audio.Update(0.25);
    // 0.25 s at pitch 2 moves 0.5 s through the clip.
    EXPECT_DOUBLE_EQ(once->Time(), 0.5);
    EXPECT_EQ(once->SamplePosition(), 500);
    EXPECT_DOUBLE_EQ(looped->Time(), 0.25);

    once->Pause();
    // Time passing during a pause must not count: the position is still 0.5 after this step.
    audio.Update(0.4);
    EXPECT_DOUBLE_EQ(once->Time(), 0.5);
    EXPECT_FALSE(once->IsPlaying());
    once->Resume();
    audio.Update(0.7);
    EXPECT_FALSE(once->IsPlaying());  // 0.5 + 0.3 × 2 passes its one second
    // A clip that ran out goes back to the start and does not stay at its end.
    EXPECT_DOUBLE_EQ(once->Time(), 0);

    audio.Update(1.6);
    EXPECT_TRUE(looped->IsPlaying());
    // Started at 0 with a length of one second, so 1.6 wraps to 0.6; the tolerance allows for
    // rounding over the steps.
    EXPECT_NEAR(looped->Time(), 0.6, 1e-9);
}

TEST(HeadlessAudio, OneShotsOverlapAndStopTogether) {
    HeadlessAudio audio;
    auto sfx = audio.CreateSource();
    audio.Update(1);
    sfx->SetVolume(0.8f);
    sfx->PlayOnce(Clip("coin", 0.5));
    audio.Update(1.2);
    sfx->PlayOnce(Clip("coin", 0.5));
    sfx->PlayOnce(Clip("life", 1));
    sfx->PlayOnce(nullptr);  // a missing sound plays nothing
    EXPECT_EQ(sfx->OneShotsPlaying(), 3);
    // The coins run from 1 to 1.5 and from 1.2 to 1.7, the life sound from 1.2 to 2.2, so two are
    // left at 1.6.
    audio.Update(1.6);
    EXPECT_EQ(sfx->OneShotsPlaying(), 2);  // the first coin is over
    // Neither the null clip nor the coin that ended by itself has left a record.
    ASSERT_EQ(audio.Records().size(), 3u);
    EXPECT_EQ(audio.Records()[1].kind, Kind::Once);
    EXPECT_DOUBLE_EQ(audio.Records()[1].time, 1.2);
    EXPECT_FLOAT_EQ(audio.Records()[2].volume, 0.8f);
    sfx->Stop();
    EXPECT_EQ(sfx->OneShotsPlaying(), 0);
    // Stopping is recorded even though only one-shots were playing.
    EXPECT_EQ(audio.Records().back().kind, Kind::Stop);
}

TEST(HeadlessAudio, SourcesMayOutliveTheirBackend) {
    auto audio = std::make_unique<HeadlessAudio>();
    auto source = audio->CreateSource();
    source->SetClip(Clip("a", 1));
    // The source is used after its backend is gone, so Play and Stop must not rely on the backend
    // still existing.
    audio.reset();
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace zolva
