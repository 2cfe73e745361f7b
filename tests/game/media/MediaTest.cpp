// Cutscenes, panel movies and the three audio sources.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "FamWorld.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/Media.hpp"
#include "stage/Dialogue.hpp"

namespace zolva {
namespace {

using test::FamWorld;

// Runs a sequence on the scheduler as the game would; `done` says whether it has ended.
struct Running {
    bool done = false;
    // Takes the sequence by value, so it lives in this coroutine's own frame for as long as it
    // runs, but the flag by reference, so the flag's owner has to outlive the sequence. The flag
    // turns true in the same step in which `s` finishes.
    static Seq Watch(Seq s, bool& done) {
        co_await s;
        done = true;
    }
};

struct Media : FamWorld {
    Running run;
    // The sequence is only handed to the scheduler here, and the tests then drive it with Frames
    // or Until. `run.done` is shared by all sequences of one Media and is not cleared, so it can
    // tell the end of the first one only.
    void Start(Seq s) { engine.sequences.Start(Flatten(Running::Watch(std::move(s), run.done))); }
};

TEST(Cutscene, AWaitedCutsceneEndsOnItsEndASkipOrALaterClick) {
    struct Case {
        const char* what;
        const char* movie;
        std::function<void(Game&)> act;  // in the third frame of the scene
        int frames;                      // frames until it has ended, counted from the start
    };
    // The 12-frame movie gets two frames of slack, hence 14. A skip or a click is set after the
    // third frame has run, so the fourth is the first that can react to it.
    const Case cases[] = {
        {"the movie ends (12 frames)", "count", [](Game&) {}, 14},
        {"a skip", "keyed", [](Game& g) { g.flows->SetFastForward(true); }, 4},
        {"a click", "keyed", [](Game& g) { g.flows->SetClicked(true); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Media w;
        // The flag is still up when the scene begins. The scene has to swallow it, or it would end
        // before the third frame and miss the lower bound below.
        w.game.flows->SetClicked(true);  // the click that started it
        w.Start(w.game.media->Cutscene(c.movie, true));
        int frames = 0;
        // The cap of 100 frames turns a scene that never ends into a failed check instead of a
        // hanging test.
        while (!w.run.done && frames < 100) {
            w.Frames(1);
            ++frames;
            // Setting the flag does not end the scene by itself: CutsceneOn must still hold right
            // after it, until the sequence has run once more.
            if (frames == 3) c.act(w.game);
            if (!w.run.done) {
                EXPECT_TRUE(w.game.flows->CutsceneOn());
            }
        }
        EXPECT_LE(frames, c.frames);
        EXPECT_GE(frames, 3) << "the starting click does not end it";
        EXPECT_FALSE(w.game.flows->CutsceneOn());
        EXPECT_FALSE(w.game.flows->Clicked()) << "the click is taken";
        // A stopped player reports frame -1, while one merely paused on its last picture would
        // keep an index of 0 or more.
        EXPECT_EQ(w.game.media->CutVideo()->FrameIndex(), -1) << "stopped";
    }
}

// At 4 frames a second, 150 seconds are 600 frames. The tolerance of 0.6 seconds lets 598 to 602
// pass, and the cap of 1000 ends the loop if the time limit fails.
TEST(Cutscene, AMovieThatNeverEndsStopsAfter150Seconds) {
    Media w;
    w.engine.targetFps = 4;  // quarter-second frames
    w.Start(w.game.media->Cutscene("keyed", true));
    w.Frames(1);
    // Looping is switched on after the first frame because the movie is loaded in that frame's
    // sequence step. From then on it has no end of its own, so nothing but the time limit can
    // finish the scene.
    w.game.media->CutVideo()->SetLoop(true);
    int frames = 1;
    while (!w.run.done && frames < 1000) {
        w.Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 4.0, 150, 0.6);
    EXPECT_FALSE(w.game.flows->CutsceneOn());
}

// The third name starts with "t_" as well but is not keyed, so that prefix alone must not decide
// it.
TEST(Cutscene, KeyedNamesAndAnEmptyName) {
    for (auto [name, keyed] :
         {std::pair{"t_fam_wink", true}, {"t_player_drink", true}, {"t_prerender_op_en", false}}) {
        Media w;
        w.Start(w.game.media->Cutscene(name, false));
        w.Frames(1);
        EXPECT_EQ(w.game.media->CutKeyed(), keyed) << name;
    }
    Media w;
    // With no name there is nothing to show: the sequence finishes within its first frame, even
    // though it was asked to wait.
    w.Start(w.game.media->Cutscene("", true));
    w.Frames(1);
    EXPECT_TRUE(w.run.done);
    EXPECT_FALSE(w.game.flows->CutsceneOn());
}

// With `false` the cutscene does not hold up the steps after it, but the flow as a whole stays
// busy until the movie is over. Otherwise control would return to the player under a running
// movie.
TEST(Cutscene, AFlowWaitsForAnUnwaitedCutsceneAtItsEnd) {
    for (bool click : {false, true}) {
        SCOPED_TRACE(click ? "clicked" : "to its end");
        Media w;
        w.game.flows->Flow(w.game.media->Cutscene("count", false));
        w.Frames(2);
        EXPECT_TRUE(w.game.flows->Busy());
        EXPECT_TRUE(w.game.flows->CutsceneOn()) << "the movie plays on";
        if (click) w.game.flows->SetClicked(true);
        // A click has to end it within two frames. Without one, 20 frames are ample for the 12 of
        // the movie, two of which have already run.
        const bool ended = w.Until([&] { return !w.game.flows->Busy(); }, click ? 2 : 20);
        EXPECT_TRUE(ended);
        EXPECT_FALSE(w.game.flows->CutsceneOn());
    }
}

TEST(Cutscene, AMovieThatCannotPlayEndsAtOnce) {
    for (const char* movie : {"nowhere", "broken", "mpeg4", "truncated", "empty"}) {
        SCOPED_TRACE(movie);
        Media w;
        w.Start(w.game.media->Cutscene(movie, true));
        EXPECT_TRUE(w.Until([&] { return w.run.done; }, 3));
        EXPECT_FALSE(w.game.flows->CutsceneOn());
        // Counted before the second attempt below, so it shows that one failed movie logs one line
        // and not one per frame.
        EXPECT_EQ(w.Logged("video: "), 1);

        w.game.flows->Flow(w.game.media->Cutscene(movie, false));
        EXPECT_TRUE(w.Until([&] { return !w.game.flows->Busy(); }, 3))
            << "an unwaited one does not hold its flow";
    }
}

// Unlike a cutscene, the sequence is over as soon as the first picture is there, and the movie
// goes on without it.
TEST(PanelMovie, WaitsForItsFirstFrameThenPlaysOn) {
    for (bool loop : {false, true}) {
        Media w;
        // Both flags are left up as if by an earlier cutscene. The panel movie has to clear them
        // in its first frame.
        w.game.flows->SetCutsceneOn(true);
        w.game.media->SetCutKeyed(true);
        w.Start(w.game.media->PanelMovie("count", loop));
        w.Frames(1);
        EXPECT_FALSE(w.game.flows->CutsceneOn() || w.game.media->CutKeyed());
        ASSERT_TRUE(w.Until([&] { return w.run.done; }, 3));
        EXPECT_GE(w.game.media->CutVideo()->FrameIndex(), 0);
        w.Frames(20);  // past the 12 frames of the movie
        // Twenty frames later the single run of 12 is over and the player has stopped, while the
        // looping one is still going.
        EXPECT_EQ(w.game.media->CutVideo()->IsPlaying(), loop);
        EXPECT_FALSE(w.game.flows->CutsceneOn()) << "its end changes nothing";
    }
}

TEST(PanelMovie, EndsAtOnceOnASkipOrABadMovieAndAfterThreeSecondsAtMost) {
    {
        Media w;
        w.game.flows->SetFastForward(true);
        w.Start(w.game.media->PanelMovie("keyed", false));
        EXPECT_TRUE(w.Until([&] { return w.run.done; }, 2));
    }
    for (const char* movie : {"nowhere", "mpeg4", "empty"}) {
        SCOPED_TRACE(movie);
        Media w;
        w.Start(w.game.media->PanelMovie(movie, true));
        EXPECT_TRUE(w.Until([&] { return w.run.done; }, 3));
    }
    {
        // A movie that has not shown its first frame in three seconds is given up on: paused here.
        Media w;
        w.Start(w.game.media->PanelMovie("keyed", false));
        w.Frames(1);  // loaded in this frame's sequence step
        // Paused before its first picture, the movie can never satisfy the wait, so only the time
        // limit is left to end it.
        w.game.media->CutVideo()->Pause();
        // With the frame above this makes 89 frames, still waiting; three more make 92, given up.
        // Three seconds at 30 frames a second are 90, right between the two.
        w.Frames(88);
        EXPECT_FALSE(w.run.done);
        w.Frames(3);
        EXPECT_TRUE(w.run.done);
    }
}

struct Sounds : Media {
    Sounds() {
        for (const char* name : {"calm", "tense", "line_a", "line_b", "coin", "bell"})
            test::WriteLevels(dir / "snd" / (std::string(name) + ".wav"), {0.1f}, 1);
        // Cleared once the files are written, so that the lookups that follow start from what is
        // now in the folder.
        engine.content.Clear();
    }
    int Plays(int source) const {
        int n = 0;
        // The cast is there only to reach Audio() from a const method; the records are read and
        // not changed.
        for (const AudioRecord& r : const_cast<Sounds*>(this)->Audio().Records())
            n += r.kind == AudioRecord::Kind::Play && r.source == source ? 1 : 0;
        return n;
    }
    std::string On(const IAudioSource* s) const { return s->Clip() ? s->Clip()->name : ""; }
};

TEST(Music, ChangesOnlyForAnotherPieceThatExists) {
    struct Case {
        const char* ask;
        const char* on;  // the piece playing afterwards
        int plays;       // starts on the music source in all
    };
    // The steps run one after another on the same world, so `plays` adds up. A repeated, empty or
    // unknown name leaves the count at 1, and each real change raises it by one, to 2 and then 3.
    const Case steps[] = {
        {"calm", "snd/calm", 1},    {"calm", "snd/calm", 1},   {"", "snd/calm", 1},
        {"nothing", "snd/calm", 1}, {"tense", "snd/tense", 2}, {"calm", "snd/calm", 3},
    };
    Sounds w;
    const int music = 2;  // the fixture makes voice, effects, then music
    for (const Case& c : steps) {
        SCOPED_TRACE(c.ask);
        w.game.media->PlayMusic(c.ask);
        w.Frames(1);
        EXPECT_EQ(w.On(w.game.media->Music()), c.on);
        EXPECT_EQ(w.Plays(music), c.plays);
        EXPECT_TRUE(w.game.media->Music()->IsPlaying());
        EXPECT_TRUE(w.game.media->Music()->Loop());
    }
}

TEST(Music, APieceStillDecodingStartsOnATickOnceReadyUnlessAnotherOrAStopCameFirst) {
    Sounds w;
    w.engine.content.decodeOnWorkers = true;
    // The controller's tick asks again each frame; the worker runs on the wall clock.
    auto tickUntil = [&](const std::function<bool()>& done) {
        // At most 2000 waits of 5 ms, about ten seconds, before a piece that never gets ready
        // fails the test.
        for (int i = 0; i < 2000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            w.game.frameStep->Tick();
        }
        return done();
    };
    w.game.media->PlayMusic("calm");
    // The call returns at once with the source still empty. The name is parked in PendingMusic,
    // and a later tick starts it.
    EXPECT_EQ(w.On(w.game.media->Music()), "") << "nothing waits for the decoding";
    EXPECT_EQ(w.game.media->PendingMusic(), "calm");
    ASSERT_TRUE(tickUntil([&] { return w.On(w.game.media->Music()) == "snd/calm"; }));
    EXPECT_TRUE(w.game.media->Music()->IsPlaying());
    EXPECT_TRUE(w.game.media->Music()->Loop());
    EXPECT_EQ(w.game.media->PendingMusic(), "");

    // Asked for while decoding, then the playing piece again: the later ask wins.
    w.game.media->PlayMusic("tense");
    EXPECT_EQ(w.game.media->PendingMusic(), "tense");
    w.game.media->PlayMusic("calm");
    EXPECT_EQ(w.game.media->PendingMusic(), "");
    ASSERT_TRUE(w.engine.content.Clip("snd/tense"));  // waits for its worker
    // The clip is decoded by now, so this tick would start "tense" if the request for "calm" had
    // not dropped it.
    w.game.frameStep->Tick();
    EXPECT_EQ(w.On(w.game.media->Music()), "snd/calm");

    // A stop while a piece decodes: it does not start afterwards.
    w.game.media->PlayMusic("line_a");
    EXPECT_EQ(w.game.media->PendingMusic(), "line_a");
    // The stop goes through the game's own command, which has to forget the pending name as well
    // as silence the source. The tick below would otherwise bring "line_a" in.
    w.engine.sequences.Start(Flatten(w.game.Do(Node{.t = "StopBGM"})));
    w.Frames(1);
    ASSERT_TRUE(w.engine.content.Clip("snd/line_a"));
    w.game.frameStep->Tick();
    EXPECT_EQ(w.On(w.game.media->Music()), "");
    EXPECT_FALSE(w.game.media->Music()->IsPlaying());
}

TEST(Voice, ANewLineReplacesTheOneSpeakingAndEffectsSoundOverEachOther) {
    Sounds w;
    w.Start(w.game.dialogue->Say("first", "line_a", true));
    w.Frames(2);
    EXPECT_EQ(w.On(w.game.media->Voice()), "snd/line_a");
    w.Start(w.game.dialogue->Say("second", "line_b", true));
    w.Frames(1);
    EXPECT_EQ(w.On(w.game.media->Voice()), "snd/line_b");
    EXPECT_TRUE(w.game.media->Voice()->IsPlaying());
    const auto& records = w.Audio().Records();
    std::vector<std::string> voice;
    for (const AudioRecord& r : records)
        if (r.source == 0) voice.push_back((r.kind == AudioRecord::Kind::Stop ? "stop " : "play ") + r.clip);
    // The order matters: the old line is stopped before the new one starts, so two voices never
    // overlap.
    EXPECT_EQ(voice, (std::vector<std::string>{"play snd/line_a", "stop snd/line_a", "play snd/line_b"}));

    w.game.media->Sound("coin");
    w.game.media->Sound("bell");
    w.game.media->Sound("coin");
    w.game.media->Sound("nothing");
    // Four were asked for and three sound: "coin" counts twice, since a repeat does not cut off
    // the first, and the unknown name adds nothing.
    EXPECT_EQ(w.game.media->Sfx()->OneShotsPlaying(), 3);
}

}  // namespace
}  // namespace zolva
