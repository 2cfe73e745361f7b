// Her mouth: drawn over the frame from the voice's loudness, following the frame's tops and images.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "FamWorld.hpp"
#include "game/Media.hpp"
#include "presentation/Fam.hpp"

namespace zolva {
namespace {

using test::FamWorld;
using test::kMouths;

std::uint32_t Colour(const test::MouthColour& m) {
    return (std::uint32_t(m.r) << 24) | (std::uint32_t(m.g) << 16) | (std::uint32_t(m.b) << 8) | 255u;
}

// The fixture's mouth: x 10, 20 × 10, tops 5, 15, 25, 35 over a 160 × 90 frame.
constexpr int kTops[] = {5, 15, 25, 35};

struct Talking : FamWorld {
    Talking() {
        game.fam->FamAnim("Idle", "");
        Until([&] { return !game.fam->Swapping(); });
    }
    void Speak(const std::vector<float>& levels, double seconds = 2) {
        test::WriteLevels(dir / "snd" / "line.wav", levels, seconds);
        engine.content.Clear();
        game.media->Voice()->SetClip(game.media->Clip("line"));
        game.media->Voice()->Play();
    }
    // The mouth image drawn at `top` this frame, or -1 when the frame there is the video's.
    int MouthAt(int top) const {
        const std::uint32_t c = test::At(host.picture, 20, top + 5);
        for (int i = 0; i < 4; ++i)
            if (c == Colour(kMouths[i])) return i;
        return -1;
    }
};

TEST(FamMouth, TheVoicesLoudnessPicksTheShape) {
    struct Case {
        float level;
        int soft;  // the image index of frame 0 in kMouths: 0 the soft shape, 2 the loud one, -1 none
    };
    for (const Case c : {Case{0.01f, -1}, Case{0.05f, 0}, Case{0.2f, 2}, Case{0.0f, -1}}) {
        SCOPED_TRACE(c.level);
        Talking w;
        w.Speak({c.level});
        w.Frames(1);
        EXPECT_NEAR(w.game.fam->Loudness(), c.level, 0.001);
        const int f = w.game.fam->Front()->FrameIndex();
        const int top = kTops[f % 4];
        EXPECT_EQ(w.MouthAt(top), c.soft < 0 ? -1 : c.soft + f % 2) << "frame " << f;
        EXPECT_EQ(w.host.picture == w.game.fam->Talking(), c.soft >= 0);
    }
}

TEST(FamMouth, LoudnessReadsAWindowOfTheVoiceWhereItPlays) {
    auto clip = [](int channels, int frames, float level) {
        auto c = std::make_shared<AudioClip>();
        c->name = "made";
        c->channels = channels;
        c->sampleRate = 8000;
        c->samples.assign(static_cast<size_t>(channels) * frames, static_cast<std::int16_t>(level * 32767));
        return c;
    };
    struct Case {
        const char* what;
        ClipPtr voice;
        double seconds;  // played this long before reading
        float loudness;
    };
    const Case cases[] = {
        {"no clip", nullptr, 0, 0},
        {"mono", clip(1, 8000, 0.3f), 0.2, 0.3f},
        {"stereo", clip(2, 8000, 0.3f), 0.2, 0.3f},
        // 1024 values are 512 stereo frames: the window still fits 2000 frames from the start.
        {"near the end the last window is read", clip(2, 2000, 0.5f), 0.24, 0.5f},
        {"a clip shorter than the window", clip(1, 500, 0.5f), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FamWorld w;
        w.game.media->Voice()->SetClip(c.voice);
        w.game.media->Voice()->Play();
        w.engine.Audio().Update(0);
        w.engine.Audio().Update(c.seconds);
        if (c.voice) {
            EXPECT_NEAR(w.game.media->Voice()->Time(), c.seconds, 1e-9) << "the voice is where the case says";
        }
        EXPECT_NEAR(w.game.fam->Loudness(), c.loudness, 0.001);
    }
}

TEST(FamMouth, AVoiceGettingLouderOpensTheMouthWider) {
    Talking w;
    // Half a second each: silence, soft, loud, silence again.
    w.Speak({0.0f, 0.05f, 0.2f, 0.0f}, 0.5);
    std::vector<int> shapes;
    for (int i = 0; i < 60; ++i) {
        w.Frames(1);
        const int f = w.game.fam->Front()->FrameIndex();
        const int m = w.MouthAt(kTops[f % 4]);
        const int shape = m < 0 ? -1 : m / 2;
        if (shapes.empty() || shapes.back() != shape) shapes.push_back(shape);
    }
    EXPECT_EQ(shapes, (std::vector<int>{-1, 0, 1, -1}));
}

TEST(FamMouth, EightFramesCycleTheTopsAndTheImages) {
    Talking w;
    w.Speak({0.2f}, 4);
    // The idle clip loops over 12 frames: 16 game frames show each of its frames at least once.
    std::map<int, std::pair<int, int>> seen;  // frame: top, image of the loud shape
    for (int i = 0; i < 16; ++i) {
        w.Frames(1);
        int top = -1, image = -1;
        for (int t : kTops)
            if (int m = w.MouthAt(t); m >= 0) {
                EXPECT_EQ(top, -1) << "one mouth at a time";
                top = t;
                image = m - 2;
            }
        seen[w.game.fam->Front()->FrameIndex()] = {top, image};
    }
    // Frames 0 … 7: images 0, 1, 0, 1, … at tops ys[0] … ys[3], twice.
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(seen.count(f));
        EXPECT_EQ(seen[f], std::make_pair(kTops[f % 4], f % 2));
    }
}

TEST(FamMouth, ThePlainPictureWhenAMouthCannotBeDrawn) {
    struct Case {
        const char* what;
        std::function<void(Talking&)> set;
    };
    const Case cases[] = {
        {"the voice is not playing", [](Talking& w) { w.game.media->Voice()->Stop(); }},
        {"the clip has no mouth",
         [](Talking& w) {
             w.game.fam->FamAnim("other", "");
             w.Until([&] { return !w.game.fam->Swapping(); });
         }},
        {"its images are missing",
         [](Talking& w) {
             for (const auto& m : kMouths)
                 std::filesystem::remove(w.dir / "mouth" / (std::string(m.name) + ".png"));
             w.engine.content.Clear();
         }},
        {"its tops are empty",
         [](Talking& w) {
             AnimSet set = *w.game.fam->Anims();
             set.mouths[0].large.ys.clear();
             w.game.fam->SetAnims(std::make_shared<const AnimSet>(set));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Talking w;
        w.Speak({0.2f});
        c.set(w);
        w.Frames(1);
        ASSERT_TRUE(w.host.picture);
        EXPECT_NE(w.host.picture, w.game.fam->Talking());
        for (int top : kTops) EXPECT_EQ(w.MouthAt(top), -1);
    }
}

}  // namespace
}  // namespace zolva
