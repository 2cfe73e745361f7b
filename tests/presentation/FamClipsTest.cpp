// The Fam's clips on her two players: asking, swapping on the back player's first frame, recovering
// a clip that does not start, going back to idle, and the animation scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "FamWorld.hpp"
#include "game/Flows.hpp"
#include "presentation/Fam.hpp"
#include "ui/Screens.hpp"

namespace zolva {
namespace {

using test::FamWorld;

// Shows `anim` and runs until it is on the front player.
void Show(FamWorld& w, const std::string& anim) {
    ASSERT_EQ(w.game.fam->FamAnim(anim, ""), 2);
    ASSERT_TRUE(w.Until([&] { return !w.game.fam->Swapping(); }));
}

TEST(FamClips, TheNextClipSwapsInOnTheFrameItsFirstPictureIsReady) {
    FamWorld w;
    Show(w, "other");
    EXPECT_EQ(w.game.fam->ShownClip(), "keyed");
    IVideoPlayer* front = w.game.fam->Front().get();
    const TexturePtr before = w.host.picture;
    ASSERT_TRUE(before);

    w.game.fam->FamAnim("loop", "");
    EXPECT_TRUE(w.game.fam->Swapping());
    EXPECT_EQ(w.game.fam->AskedClip(), "count");
    // The frame of the ask: the back player has no picture yet, the front one goes on showing.
    EXPECT_EQ(w.game.fam->Back()->FrameIndex(), -1);
    w.Frames(1);
    // The headless player shows its first frame in its first update: swapped in that frame.
    EXPECT_FALSE(w.game.fam->Swapping());
    EXPECT_EQ(w.game.fam->Front()->FrameIndex(), 0);
    EXPECT_NE(w.game.fam->Front().get(), front);
    EXPECT_EQ(w.game.fam->Back().get(), front);
    EXPECT_EQ(w.game.fam->Back()->FrameIndex(), -1) << "the player now at the back is stopped";
    EXPECT_EQ(w.game.fam->ShownClip(), "count");
    EXPECT_EQ(w.host.empty, 0);
    // count.mp4 is red on top, keyed.mp4 green: the picture is the new clip's.
    EXPECT_GT(test::At(w.host.picture, 80, 10) >> 24, 180u);
    EXPECT_LT((test::At(w.host.picture, 80, 10) >> 16) & 0xFF, 80u);
}

// count.mp4 is red above blue; keyed.mp4 a magenta square on green.
bool LooksLike(const TexturePtr& t, const std::string& clip) {
    const std::uint32_t p = test::At(t, 2, 2);
    const int r = int(p >> 24), g = int((p >> 16) & 255);
    return clip == "keyed" ? g > 180 && r < 80 : r > 180 && g < 80;
}

TEST(FamClips, TwentySwapsFrameByFrameShowNoEmptyOrStalePicture) {
    FamWorld w;
    Show(w, "other");
    const char* const chain[] = {"loop", "other", "once"};
    int swaps = 0;
    for (int s = 0; s < 20; ++s) {
        SCOPED_TRACE(s);
        const std::string before = *w.game.fam->ShownClip();
        w.game.fam->FamAnim(chain[s % 3], "");
        const std::string next = *w.game.fam->AskedClip();
        // Asks land at different points of the clip on show.
        for (int f = 0; f < 3 + s % 7; ++f) {
            w.Frames(1);
            ASSERT_TRUE(w.host.picture);
            const std::string& shown = *w.game.fam->ShownClip();
            EXPECT_TRUE(shown == before || shown == next);
            EXPECT_TRUE(LooksLike(w.host.picture, shown)) << "frame " << f << " shows " << shown;
        }
        swaps += w.game.fam->Swapping() ? 0 : 1;
    }
    EXPECT_EQ(swaps, 20);
    EXPECT_EQ(w.host.empty, 0);
}

TEST(FamClips, TheSameLoopingClipIsNotAskedForTwiceButAOneShotStartsOver) {
    FamWorld w;
    Show(w, "loop");
    w.Frames(5);
    const float asked = w.game.fam->AskedAt();
    const int frame = w.game.fam->Front()->FrameIndex();
    w.game.fam->FamPlay("count", true);
    EXPECT_FALSE(w.game.fam->Swapping());
    EXPECT_EQ(w.game.fam->AskedAt(), asked);
    w.Frames(1);
    EXPECT_EQ(w.game.fam->Front()->FrameIndex(), frame + 1) << "not restarted";

    w.game.fam->FamPlay("count", false);
    EXPECT_TRUE(w.game.fam->Swapping()) << "the same clip as a one-shot is a new ask";
    w.Frames(1);
    EXPECT_EQ(w.game.fam->Front()->FrameIndex(), 0);
    w.game.fam->FamPlay("count", false);
    w.Frames(1);
    EXPECT_EQ(w.game.fam->Front()->FrameIndex(), 0) << "a one-shot asked again starts over";
}

TEST(FamClips, AOneShotReturnsToIdleAtItsEnd) {
    FamWorld w;
    Show(w, "once");
    EXPECT_EQ(w.game.fam->ShownClip(), "count");
    // count.mp4 is 12 frames at 30 fps.
    ASSERT_TRUE(w.Until([&] { return w.game.fam->AskedClip() == "idle"; }, 30));
    EXPECT_TRUE(w.game.fam->Looping()) << "idle loops";
    ASSERT_TRUE(w.Until([&] { return w.game.fam->ShownClip() == "idle"; }, 5));
    EXPECT_EQ(w.host.empty, 0);
}

TEST(FamClips, AClipEndOnlyReturnsToIdleWhenNothingElseHolds) {
    struct Case {
        const char* what;
        std::function<void(FamWorld&)> set;
    };
    const Case cases[] = {
        {"another clip is loading", [](FamWorld& w) { w.game.fam->FamPlay("nowhere", true); }},
        {"the match has ended", [](FamWorld& w) { w.game.flows->SetEnded(true); }},
        {"on the title", [](FamWorld& w) { w.game.screens->SetBase(View::Title); }},
        {"a looping clip at its loop point", [](FamWorld& w) { Show(w, "loop"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FamWorld w;
        Show(w, "once");
        c.set(w);
        w.Frames(20);
        EXPECT_NE(w.game.fam->AskedClip(), "idle");
    }
}

TEST(FamClips, AClipThatDoesNotStartIsLoadedAgainEverySecondAndAHalf) {
    FamWorld w;
    Show(w, "other");
    w.log.clear();
    const double asked = w.engine.Time();
    w.game.fam->FamAnim("missing", "");
    const TexturePtr shown = w.host.picture;
    const std::uint64_t version = w.game.fam->Front()->PictureVersion();
    std::vector<double> reloads{asked};
    for (int frame = 1; frame <= 100; ++frame) {
        w.Frames(1);
        ASSERT_TRUE(w.host.picture) << "frame " << frame;
        EXPECT_EQ(w.host.picture, shown) << "the previous clip stays on show";
        if (w.Logged("fam stuck, loading again: nowhere") == static_cast<int>(reloads.size()))
            reloads.push_back(w.engine.Time());
    }
    EXPECT_GT(w.game.fam->Front()->PictureVersion(), version) << "and goes on playing";
    // 100 frames are 3.33 s: reloads once the clip has been waited for 1.5 s, twice.
    ASSERT_EQ(reloads.size(), 3u);
    for (size_t i = 1; i < reloads.size(); ++i) {
        EXPECT_GT(reloads[i] - reloads[i - 1], 1.5);
        EXPECT_LT(reloads[i] - reloads[i - 1], 1.5 + 1.5 / 30);
    }
    EXPECT_GE(w.Logged("video: "), 3) << "each load of the missing file fails with a warning";
    EXPECT_EQ(w.game.fam->ShownClip(), "keyed");

    // The file arrives: the next reload swaps it in.
    std::filesystem::copy_file(w.dir / "mov" / "count.mp4", w.dir / "mov" / "nowhere.mp4");
    ASSERT_TRUE(w.Until([&] { return !w.game.fam->Swapping(); }, 60));
    EXPECT_EQ(w.game.fam->ShownClip(), "nowhere");
    EXPECT_EQ(w.host.empty, 0);
}

TEST(FamClips, BadMoviesLeaveThePreviousPictureAndAreReported) {
    for (const char* movie : {"nowhere", "broken", "mpeg4", "truncated", "empty", "../anims"}) {
        SCOPED_TRACE(movie);
        FamWorld w;
        Show(w, "other");
        w.log.clear();
        w.game.fam->FamPlay(movie, true);
        w.Frames(50);
        EXPECT_EQ(w.host.empty, 0);
        EXPECT_EQ(w.game.fam->ShownClip(), "keyed");
        EXPECT_TRUE(w.game.fam->Swapping());
        EXPECT_GE(w.Logged("video: "), 1);
        EXPECT_EQ(w.Logged("fam stuck, loading again: "), 1);
        // The Fam still plays a good clip after it.
        Show(w, "loop");
        EXPECT_EQ(w.game.fam->ShownClip(), "count");
    }
}

TEST(FamClips, AnimationsPlayByNameOrByTagAndNothingWithoutEither) {
    FamWorld w;
    EXPECT_EQ(w.game.fam->FamAnim("other", ""), 2);
    EXPECT_EQ(w.game.fam->AskedClip(), "keyed");
    EXPECT_EQ(w.game.fam->FamAnim("Tag", ""), 2) << "a tag plays the animation of its row";
    EXPECT_EQ(w.game.fam->AskedClip(), "keyed");
    EXPECT_EQ(w.game.fam->FamAnim("Unknown", ""), 2) << "an unknown name plays the idle row";
    EXPECT_EQ(w.game.fam->AskedClip(), "idle");

    AnimSet none = *w.game.fam->Anims();
    none.rows.clear();
    w.game.fam->SetAnims(std::make_shared<const AnimSet>(none));
    w.game.fam->FamAnim("once", "");
    EXPECT_EQ(w.game.fam->FamAnim("Unknown", "Named"), 0);
    EXPECT_EQ(w.game.fam->AskedClip(), "count") << "nothing new was asked for";
    w.Frames(2);
    EXPECT_TRUE(w.stage.marks.empty()) << "and no script started";
}

TEST(FamClips, AnAnimationScriptRunsBesideFlowsUntilTheNextScriptReplacesIt) {
    FamWorld w;
    w.game.fam->FamAnim("scripted", "");
    w.Frames(2);
    EXPECT_EQ(w.stage.marks, (std::vector<std::string>{"long begins"}));
    EXPECT_FALSE(w.game.flows->Busy()) << "not a flow";
    // No script of its own: the running one carries on.
    w.game.fam->FamAnim("other", "");
    w.Frames(1);
    EXPECT_TRUE(w.engine.sequences.Running(w.game.fam->FxRun()));
    // A named script replaces it, and the long one never ends.
    w.game.fam->FamAnim("other", "Named");
    w.Frames(120);
    EXPECT_EQ(w.stage.marks, (std::vector<std::string>{"long begins", "named script"}));
    w.game.fam->FamAnim("loop", "");
    w.Frames(1);
    EXPECT_EQ(w.stage.marks.back(), "loop script") << "the animation's own script";
}

}  // namespace
}  // namespace zolva
