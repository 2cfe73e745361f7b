/*
 * Checks the movie pipeline in three layers: MovieDecoder read frame by frame, a player that turns
 * frames into the picture due at a given time, and VideoTexture copying that picture. Most player
 * tests turn threading off and pass made-up times to Update, so results depend on the clock values
 * and not on machine speed. They follow the order SetSource, Play, Update, because a picture
 * appears only in an Update after Play. The last tests use the default player with real sleeps,
 * and so poll until a frame shows.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/HeadlessAudio.hpp"
#include "engine/sys/Log.hpp"
#include "engine/video/MovieDecoder.hpp"
#include "engine/video/Video.hpp"
#include "engine/video/VideoTexture.hpp"

namespace zolva {
namespace {

const std::string kMedia = ZOLVA_TEST_MEDIA_DIR;
constexpr double kFrame = 1.0 / 30;

// count.mp4: 12 frames of 160 × 90 at 30 fps, top half red, bottom half blue.
struct Events {
    int ends = 0;
    std::vector<std::string> errors;
    // The handlers capture this object's address, so it must not move or go away while the player
    // may still call them.
    void Hook(IVideoPlayer& p) {
        p.onEnd = [this](IVideoPlayer&) { ++ends; };
        p.onError = [this](IVideoPlayer&, const std::string& m) { errors.push_back(m); };
    }
};

// Rows are packed without padding, four bytes to a pixel: (150, 5) in a picture 160 wide starts at
// byte (5 * 160 + 150) * 4 = 3800. Nothing checks the range, so x and y must lie inside the
// picture.
std::array<int, 4> Pixel(const VideoPicture& p, int x, int y) {
    const auto* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    return {px[0], px[1], px[2], px[3]};
}

TEST(MovieDecoder, DecodesEveryFrameInOrderThenEnds) {
    MovieDecoder d;
    std::string error;
    ASSERT_TRUE(d.Open(kMedia + "/count.mp4", error)) << error;
    EXPECT_EQ(d.Width(), 160);
    EXPECT_EQ(d.Height(), 90);
    EXPECT_DOUBLE_EQ(d.FrameRate(), 30);
    EXPECT_FALSE(d.HasSound());
    DecodedFrame f;
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(d.Next(f, error), MovieDecoder::Result::Frame) << i;
        EXPECT_EQ(f.index, i);
        EXPECT_NEAR(f.time, i * kFrame, 1e-6);
    }
    EXPECT_EQ(d.Next(f, error), MovieDecoder::Result::End);
    // Reaching the end must leave the decoder usable: after Rewind, index and time start from 0
    // again and do not carry on from 12.
    ASSERT_TRUE(d.Rewind(error));
    ASSERT_EQ(d.Next(f, error), MovieDecoder::Result::Frame);
    EXPECT_EQ(f.index, 0);
    EXPECT_NEAR(f.time, 0, 1e-6);
}

TEST(MovieDecoder, ReadsTheSoundTrackWhole) {
    std::string error;
    auto track = MovieDecoder::DecodeSound(kMedia + "/sound.mp4", error);
    ASSERT_TRUE(track) << error;
    EXPECT_EQ(track->channels, 1);
    EXPECT_EQ(track->sampleRate, 44100);
    EXPECT_NEAR(track->Length(), 0.5, 0.05);
    // A movie without a sound track yields no track, even though its video is fine.
    EXPECT_FALSE(MovieDecoder::DecodeSound(kMedia + "/count.mp4", error));
}

// JPEG XL bytes another of FFmpeg's readers would take: a small picture, and the damaged one that
// crashed inside the JPEG XL decoder while any reader could be reached from a movie.
const std::string kJpegXl[] = {
    std::string("\xff\x0a\x41\x06\x00\x12\x88\x02\x00\xd4\x00\x5d\xe5\x12\x00\x00\x15\x2a\xa3\x8c\x1b"
                "\xbc\x9c\xeb\xf9\xf2\x43\x87\xc5\xb4\x8d\xeb\x0c\x6d\xb5\x6d\x61\x49\xa2\xc8\x38\x36"
                "\x49\x27\x70\x48\x12\x8b\xc0\xc6\x05\x78\x03\x03\x80\x31\x73\xd6\x00\x0f\x94\xa8\x92\x04",
                64),
    std::string("\xff\x0a\x41\x60\x94\xa8\x92\x06\x00\x0d\x73\x87\x00\x0f\x94\x2e\xa8\x92\x04", 19),
};

TEST(MovieDecoder, OpensOnlyMp4FilesOfH264) {
    struct Case {
        std::string path;
        const char* problem;
    };
    // The first three entries are media files that must survive the test. The cleanup at the
    // bottom starts at index 3, so adding an entry here means moving that index too.
    std::vector<Case> cases = {{kMedia + "/matroska.mp4", "movies are MP4 files"},
                               {kMedia + "/tone.ogg", "movies are MP4 files"},
                               {kMedia + "/mpeg4.mp4", "video is not H.264 but mpeg4"}};
    for (const std::string& bytes : kJpegXl) {
        // The process id keeps test runs side by side from sharing a file, and cases.size(), read
        // before the push, tells the two files apart as 3 and 4.
        cases.push_back(
            {(std::filesystem::temp_directory_path() /
              ("zolva-video-jxl-" + std::to_string(::getpid()) + "-" + std::to_string(cases.size()) + ".mp4"))
                 .string(),
             "movies are MP4 files"});
        // The bytes include zeros, which is why the strings carry explicit lengths, and binary
        // mode writes them unchanged.
        std::ofstream(cases.back().path, std::ios::binary) << bytes;
    }
    for (const Case& c : cases) {
        MovieDecoder d;
        std::string error;
        // These are EXPECT and not ASSERT, since a failed ASSERT would return at once and leave
        // the temporary files behind.
        EXPECT_FALSE(d.Open(c.path, error)) << c.path << " opened as " << d.Codec();
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        // DecodeSound takes a path of its own without going through Open, so it has to refuse the
        // same files separately.
        EXPECT_FALSE(MovieDecoder::DecodeSound(c.path, error)) << c.path;
    }
    for (size_t i = 3; i < cases.size(); ++i) std::filesystem::remove(cases[i].path);
}

class Twin : public ::testing::Test {
protected:
    std::unique_ptr<IVideoPlayer> player = MakeVideoPlayer({.threaded = false});
    Events events;
    void SetUp() override { events.Hook(*player); }
};

TEST_F(Twin, ShowsNothingUntilItsFirstFrameThenEveryFrameInTime) {
    player->SetSource(kMedia + "/count.mp4");
    EXPECT_EQ(player->FrameIndex(), -1);
    EXPECT_EQ(player->Picture(), nullptr);
    player->Update(5);
    EXPECT_EQ(player->FrameIndex(), -1);  // not started
    player->Play();
    // The first Update after Play sets the starting point: frame 0 shows at time 5, and later
    // frames fall due at 5 + i * kFrame.
    player->Update(5);
    ASSERT_EQ(player->FrameIndex(), 0);
    const VideoPicture* pic = player->Picture();
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(player->Width(), 160);
    EXPECT_EQ(player->Height(), 90);
    ASSERT_EQ(pic->rgba.size(), 160u * 90 * 4);
    // Both samples lie well away from the colour border at row 45, and the limits are loose
    // because H.264 coding shifts colours a little.
    const auto top = Pixel(*pic, 150, 5), bottom = Pixel(*pic, 150, 85);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 60);
    EXPECT_GT(bottom[2], 200);
    EXPECT_LT(bottom[0], 60);
    EXPECT_EQ(top[3], 255);

    std::vector<int> seen{0};
    std::uint64_t version = player->PictureVersion();
    for (int i = 1; i < 20 && player->IsPlaying(); ++i) {
        player->Update(5 + i * kFrame);
        // A frame is noted only when the version changes, so the update that ends the clip does
        // not add 11 a second time.
        if (player->PictureVersion() != version) seen.push_back(player->FrameIndex());
        version = player->PictureVersion();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(events.ends, 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->FrameIndex(), 11);  // the last frame stays on show
    EXPECT_EQ(player->FramesDropped(), 0);
    EXPECT_TRUE(events.errors.empty());
}

TEST_F(Twin, AnEndHandlerMayStartTheNextClip) {
    // As the Fam's clip end does: the handler reloads the player it was called by.
    int reloads = 0;
    // This replaces the handler set by the fixture, so events.ends stays out of this test and
    // reloads does the counting.
    player->onEnd = [&](IVideoPlayer& p) {
        ++reloads;
        p.Stop();
        p.SetSource(kMedia + "/keyed.mp4");
        p.Play();
    };
    player->SetSource(kMedia + "/count.mp4");
    player->Play();
    // Updates 0 to 11 show the twelve frames and update 12 reaches the end, which runs the handler
    // inside Update. By update 13 the new clip is on its first frame.
    for (int i = 0; i <= 13; ++i) player->Update(i * kFrame);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->Width(), 320);
    EXPECT_EQ(player->FrameIndex(), 0);
}

TEST_F(Twin, SkipsLateFramesWithoutFallingBehind) {
    player->SetSource(kMedia + "/count.mp4");
    player->Play();
    player->Update(0);
    // Frame 5 is due from 5 to 6 frame lengths, so 5.5 is clear of rounding at either edge. Frames
    // 1 to 4 were never shown and count as dropped.
    player->Update(5.5 * kFrame);  // one long frame
    EXPECT_EQ(player->FrameIndex(), 5);
    EXPECT_EQ(player->FramesDropped(), 4);
}

TEST_F(Twin, LoopsWithAnEndEventAtEachLoopPoint) {
    player->SetSource(kMedia + "/count.mp4");
    player->SetLoop(true);
    player->Play();
    std::vector<int> frames;
    for (int i = 0; i < 30; ++i) {
        player->Update(i * kFrame);
        frames.push_back(player->FrameIndex());
    }
    // With twelve frames, updates 12 and 24 land on frame 0 again, each with one end event, and
    // update 29 is 29 - 24 = 5 frames into the third round.
    EXPECT_EQ(frames[11], 11);
    EXPECT_EQ(frames[12], 0);
    EXPECT_EQ(frames[24], 0);
    EXPECT_EQ(frames[29], 5);
    EXPECT_EQ(events.ends, 2);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(Twin, PausesHoldsTheFrameAndStopClearsIt) {
    player->SetSource(kMedia + "/count.mp4");
    player->Play();
    for (int i = 0; i <= 3; ++i) player->Update(i * kFrame);
    EXPECT_EQ(player->FrameIndex(), 3);
    player->Pause();
    // Time spent paused must not count. Play is given no time, so the step to frame 4 is measured
    // from this Update, one kFrame before the next.
    player->Update(10);
    EXPECT_EQ(player->FrameIndex(), 3);
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    player->Update(10 + kFrame);
    EXPECT_EQ(player->FrameIndex(), 4);

    // Unlike Pause, Stop drops the picture and the position but keeps the source, so Play works
    // without another SetSource. It does not count as an end either.
    player->Stop();
    EXPECT_EQ(player->FrameIndex(), -1);
    EXPECT_EQ(player->Picture(), nullptr);
    player->Play();  // from the start again
    player->Update(20);
    EXPECT_EQ(player->FrameIndex(), 0);
    EXPECT_EQ(events.ends, 0);
}

TEST_F(Twin, ReportsMissingAndBrokenFilesAsErrors) {
    for (const char* name : {"/missing.mp4", "/broken.mp4", "/tone.wav", "/mpeg4.mp4", "/empty.mp4",
                             "/truncated.mp4", "/matroska.mp4"}) {
        SCOPED_TRACE(name);
        // One player goes through all the files, so each round also shows that a failed source
        // does not block the next.
        events.errors.clear();
        player->SetSource(kMedia + name);
        player->Play();
        player->Update(0);
        // A second Update makes sure that the failure is reported once and not on every step.
        player->Update(1);
        ASSERT_EQ(events.errors.size(), 1u);
        // Adding 1 skips the leading slash, leaving the bare file name to look for.
        EXPECT_NE(events.errors[0].find(name + 1), std::string::npos) << events.errors[0];
        EXPECT_EQ(player->Error(), events.errors[0]);
        EXPECT_EQ(player->FrameIndex(), -1);
        EXPECT_FALSE(player->IsPlaying());
    }
    EXPECT_EQ(events.ends, 0);
}

TEST(Video, LogsErrorsNobodyListensTo) {
    std::vector<std::string> lines;
    const int listener = AddLogListener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    auto player = MakeVideoPlayer({.threaded = false});
    player->SetSource(kMedia + "/missing.mp4");
    player->Play();
    player->Update(0);
    player->Update(1);
    // The listener writes into a local vector, so it is removed before the ASSERT below can return
    // early.
    RemoveLogListener(listener);
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(lines[0].rfind("video: ", 0), 0u);
}

TEST(Video, PlaysTheSoundTrackWithThePicture) {
    // Declared before the player, which holds a pointer to it, so that it is destroyed after the
    // player.
    HeadlessAudio audio;
    auto player = MakeVideoPlayer({.audio = &audio, .threaded = false});
    player->SetSource(kMedia + "/sound.mp4");
    player->SetLoop(true);
    player->SetVolume(0.4f);
    audio.Update(2);
    player->Play();
    EXPECT_TRUE(audio.Records().empty());
    player->Update(2);
    ASSERT_EQ(audio.Records().size(), 1u);  // with the first frame
    EXPECT_EQ(audio.Records()[0].kind, AudioRecord::Kind::Play);
    EXPECT_FLOAT_EQ(audio.Records()[0].volume, 0.4f);
    // Fifteen steps of 1/30 s make 0.5 s, the length of the clip, so the last one reaches the loop
    // point and starts the sound again.
    for (int i = 1; i <= 15; ++i) player->Update(2 + i * kFrame);
    ASSERT_EQ(audio.Records().size(), 2u);  // again at the loop point
    player->Stop();
    EXPECT_EQ(audio.Records().back().kind, AudioRecord::Kind::Stop);
}

TEST(VideoTexture, CopiesPixelsOnlyWhenAnotherFrameShows) {
    auto player = MakeVideoPlayer({.threaded = false});
    VideoTexture video;
    player->SetSource(kMedia + "/count.mp4");
    EXPECT_EQ(video.Follow(*player), nullptr);
    player->Play();
    player->Update(0);
    TexturePtr t = video.Follow(*player);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), 160);
    EXPECT_EQ(t->Height(), 90);
    EXPECT_EQ(t->Pixels(), player->Picture()->rgba);
    const auto first = t->Revision();
    player->Update(0.5 * kFrame);  // the same frame still due
    // The texture object stays the same from frame to frame; a higher revision is the sign that
    // its pixels were replaced.
    EXPECT_EQ(video.Follow(*player), t);
    EXPECT_EQ(t->Revision(), first);
    player->Update(kFrame);
    video.Follow(*player);
    EXPECT_GT(t->Revision(), first);
    EXPECT_EQ(t->Pixels(), player->Picture()->rgba);
    player->Stop();
    EXPECT_EQ(video.Follow(*player), nullptr);
    EXPECT_EQ(video.Current(), nullptr);
}

// The real player decodes on its own thread: the frame step only ever takes what is ready.
TEST(ThreadedVideo, PlaysEveryFrameAndEnds) {
    // The decoder keeps its own pace on its own thread, so the clock moves on by one frame only
    // once the player shows the frame due: however slow the machine, no frame is ever late.
    auto player = MakeVideoPlayer();
    Events events;
    events.Hook(*player);
    player->SetSource(kMedia + "/count.mp4");
    player->Play();
    double now = 0;
    // Updates at the same time until `shown`; the bound is only there so that a broken player
    // fails instead of hanging.
    const auto waitFor = [&](auto shown) {
        // The clock stands still in here, and 20000 sleeps of 0.5 ms allow at least ten seconds
        // for a frame to arrive.
        for (int i = 0; i < 20000 && !shown(); ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            player->Update(now);
        }
        return shown();
    };
    ASSERT_TRUE(waitFor([&] { return player->FrameIndex() == 0; }));
    for (int k = 1; k < 12; ++k) {
        now += kFrame;
        // Waiting for exactly k means that a skipped frame fails the test, as the index would
        // never equal k.
        ASSERT_TRUE(waitFor([&] { return player->FrameIndex() == k; }))
            << "frame " << k << " never shown, at " << player->FrameIndex();
    }
    EXPECT_EQ(events.ends, 0);
    // Frame 11 stays up for its full length, so the end comes only at 12 * kFrame.
    now += kFrame;
    ASSERT_TRUE(waitFor([&] { return events.ends > 0; }));
    EXPECT_EQ(events.ends, 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->FramesDropped(), 0);
    EXPECT_TRUE(events.errors.empty());
}

TEST(ThreadedVideo, ABackPlayerPreparesItsFirstFrameWhileTheFrontOneShows) {
    auto front = MakeVideoPlayer();
    auto back = MakeVideoPlayer();
    front->SetSource(kMedia + "/keyed.mp4");
    // Looping keeps the front player showing however long the back one takes to get ready.
    front->SetLoop(true);
    front->Play();
    double now = 0;
    for (int i = 0; i < 200 && front->FrameIndex() < 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        front->Update(now += 0.005);
    }
    ASSERT_GE(front->FrameIndex(), 0);
    back->SetSource(kMedia + "/count.mp4");
    back->Play();
    for (int i = 0; i < 200 && back->FrameIndex() < 0; ++i) {
        // The clock advances by the 5 ms slept, so it runs close to real time, and 200 rounds give
        // the back player about a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        now += 0.005;
        front->Update(now);
        back->Update(now);
    }
    ASSERT_EQ(back->FrameIndex(), 0);
    EXPECT_NE(front->Picture(), nullptr);
    EXPECT_EQ(back->Width(), 160);
    // Swapped: the old front stops at once, without waiting for its decoder.
    front->Stop();
    EXPECT_EQ(front->FrameIndex(), -1);
    back->Update(now + kFrame);
    // Frame 1 is due by now, but the decoding thread may not have it ready, so frame 0 is accepted
    // as well.
    EXPECT_LE(back->FrameIndex(), 1);
}

}  // namespace
}  // namespace zolva
