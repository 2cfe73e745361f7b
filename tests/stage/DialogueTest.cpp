/*
 * Drives the dialogue scripts of a game through a fake stage and checks how lines, pauses, clicks,
 * fades, choices and comic pages start, end and clean up after themselves. Each case builds its
 * own Stage, so no settings, clicks or cached images leak between cases. A typical case starts a
 * coroutine, advances it by frames, and changes shared flags such as the click or the fast-forward
 * between frames. It then looks at whether the sequence still runs and what it left behind. Timing
 * cases set the frame length by hand, so that a duration can be turned into a number of frames.
 */
#include <string>
#include <vector>

#include "StageFixture.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/Media.hpp"
#include "stage/Dialogue.hpp"

namespace zolva {
namespace {

// Exactly twenty ASCII characters, so bytes, code points and UTF-16 units all agree. The expected
// times below depend on that length: changing the text changes them.
const std::string kTwenty = "twenty characters!!!";

TEST(TypingClock, SpeedFollowsTheSetting) {
    Stage w;
    // Settings 0, 1 and 2 have their own speeds. Values outside that range, here 7 and -1, fall
    // back to the 48 of setting 1.
    for (auto [speed, perSecond] :
         std::vector<std::pair<int, float>>{{0, 28}, {1, 48}, {2, 90}, {7, 48}, {-1, 48}}) {
        w.game.settings.textSpeed = speed;
        EXPECT_EQ(w.game.dialogue->TypeSpeed(), perSecond) << "speed " << speed;
    }
}

TEST(TypingClock, CountsUtf16UnitsSoAnEmojiTakesTwo) {
    Stage w;
    w.game.settings.textSpeed = 1;  // 48 per second
    // Four emoji: 16 bytes, 4 code points, 8 UTF-16 units.
    w.game.dialogue->SetTypedLine("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    w.engine.scene.time = 10;
    // Eight units at 48 per second take 8/48 s. After the time for 7.5 units the line is still
    // typing, which a count of 4 code points would fail; after 8.5 it is done, which a count of 16
    // bytes would fail.
    w.game.dialogue->SetTypedAt(10 - 7.5f / 48);
    EXPECT_TRUE(w.game.dialogue->Typing());
    w.game.dialogue->SetTypedAt(10 - 8.5f / 48);
    EXPECT_FALSE(w.game.dialogue->Typing());
    // A start time far in the past makes the elapsed time exceed what the line needs, so -999
    // serves as "show it all now".
    w.game.dialogue->SetTypedAt(-999);
    EXPECT_FALSE(w.game.dialogue->Typing());
    // With no line there is nothing to type, even when the start time is the current moment.
    w.game.dialogue->SetTypedLine(std::nullopt);
    w.game.dialogue->SetTypedAt(10);
    EXPECT_FALSE(w.game.dialogue->Typing());
}

TEST(LineTime, TheClipsLengthOrOneFromTheText) {
    Stage w;
    struct Row {
        std::string text, voice;
        float seconds;
    };
    // Without a usable clip the time is 1.2 s plus 0.045 s per UTF-16 unit: twenty units give 1.2
    // + 0.9 = 2.1. A clip name that can't be found gives the same result as no name. With the
    // one-second clip the result is 1.4, whatever the text would have given. The last row is one
    // accented letter (1 unit) and one emoji (2 units), hence the factor 3.
    for (const Row& r : std::vector<Row>{{kTwenty, "voice_1s", 1.4f},
                                         {kTwenty, "", 2.1f},
                                         {kTwenty, "no_such_clip", 2.1f},
                                         {"", "", 1.2f},
                                         {"\xC3\xA9\xF0\x9F\x98\x80", "", 1.2f + 0.045f * 3}})
        EXPECT_NEAR(w.game.dialogue->LineTime(r.text, r.voice), r.seconds, 1e-4)
            << r.text << " / " << r.voice;
}

TEST(Say, AnAutomaticLineLastsItsTimeScaledByTheSpeed) {
    struct Row {
        int speed;
        std::string voice;
        float seconds;
    };
    // The base time is multiplied by 1.5 at speed 0, 1 at speed 1 and 0.7 at speed 2: 2.1 s
    // becomes 3.15, 2.1 and 1.47. The voiced base is scaled too, 1.4 * 1.5 = 2.1.
    for (const Row& r : std::vector<Row>{
             {0, "", 3.15f}, {1, "", 2.1f}, {2, "", 1.47f}, {1, "voice_1s", 1.4f}, {0, "voice_1s", 2.1f}}) {
        Stage w;
        w.dt = 0.01f;
        w.game.settings.textSpeed = r.speed;
        SeqHandle h = w.Start(w.game.dialogue->Say(kTwenty, r.voice, true));
        w.Frame();
        EXPECT_EQ(w.game.flows->Line(), kTwenty);
        EXPECT_EQ(w.game.dialogue->TypedLine(), kTwenty);
        // One frame was already spent above to let the line appear, so its length is added back.
        // The tolerance is two and a half frames of 0.01 s.
        EXPECT_NEAR(w.Lasts(h) + w.dt, r.seconds, 0.025f) << "speed " << r.speed << " voice " << r.voice;
        EXPECT_FALSE(w.game.flows->Line().has_value());
    }
}

TEST(Say, ALineWithoutAutoWaitsForClicksNotTime) {
    Stage w;
    SeqHandle h = w.Start(w.game.dialogue->Say(kTwenty, "", false));
    // Far more frames than the twenty characters need, so the line has long been typed out and
    // only the missing click keeps it open.
    w.Frames(600);
    EXPECT_TRUE(w.Running(h));
    EXPECT_EQ(w.game.flows->Line(), kTwenty);
}

TEST(Say, TheFirstClickWhileTypingShowsTheLineAndTheSecondEndsIt) {
    Stage w;
    SeqHandle h = w.Start(w.game.dialogue->Say(kTwenty, "", false));
    w.Frame();
    ASSERT_TRUE(w.game.dialogue->Typing());
    // The first click is used up by completing the text: the flag is cleared and the start time
    // becomes -999. If the flag stayed set, the next frame would take the same click as the one
    // that ends the line.
    w.game.flows->SetClicked(true);
    w.Frame();
    EXPECT_TRUE(w.Running(h));
    EXPECT_FALSE(w.game.flows->Clicked());
    EXPECT_EQ(w.game.dialogue->TypedAt(), -999);
    EXPECT_FALSE(w.game.dialogue->Typing());
    // A frame without a new click shows that the reveal alone doesn't close the line.
    w.Frame();
    EXPECT_TRUE(w.Running(h));
    w.game.flows->SetClicked(true);
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    EXPECT_FALSE(w.game.flows->Clicked());
    EXPECT_FALSE(w.game.flows->Line().has_value());
}

TEST(Say, OneClickEndsALineAlreadyTyped) {
    Stage w;
    SeqHandle h = w.Start(w.game.dialogue->Say(kTwenty, "", false));
    w.Frames(60);  // 48 characters a second: twenty are typed in well under a second
    ASSERT_FALSE(w.game.dialogue->Typing());
    w.game.flows->SetClicked(true);
    w.Frame();
    EXPECT_FALSE(w.Running(h));
}

TEST(Say, AClickMadeBeforeTheLineStartedDoesNotCount) {
    Stage w;
    // The flag is already set when the line starts. The line must drop it, or it would reveal or
    // end text the player has not yet seen.
    w.game.flows->SetClicked(true);
    SeqHandle h = w.Start(w.game.dialogue->Say(kTwenty, "", false));
    w.Frames(120);
    EXPECT_TRUE(w.Running(h));
    EXPECT_TRUE(w.game.dialogue->Typing() == false);
}

TEST(Say, TheVoicePlaysOnTheVoiceSourceAndIsCutAtTheEnd) {
    Stage w;
    SeqHandle h = w.Start(w.game.dialogue->Say(kTwenty, "voice_1s", false));
    w.Frame();
    EXPECT_EQ(w.Played(AudioRecord::Kind::Play, 1), std::vector<std::string>{"voice_1s"});
    EXPECT_TRUE(w.game.media->Voice()->IsPlaying());
    // Marks the text as fully typed, so that the single click below ends the line instead of only
    // revealing it.
    w.game.dialogue->SetTypedAt(-999);
    w.game.flows->SetClicked(true);
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    EXPECT_FALSE(w.game.media->Voice()->IsPlaying());
}

TEST(Say, ALineWithoutItsClipIsSilent) {
    Stage w;
    w.game.settings.textSpeed = 1;
    SeqHandle h = w.Start(w.game.dialogue->Say(kTwenty, "no_such_clip", true));
    w.Finish(h);
    EXPECT_TRUE(w.Played(AudioRecord::Kind::Play, 1).empty());
}

TEST(Say, ASkipEndsTheLineOneFrameLaterAndStopsItsVoice) {
    Stage w;
    SeqHandle h = w.Start(w.game.dialogue->Say(kTwenty, "voice_1s", false));
    w.Frames(3);
    // A skip is noticed with a delay of one frame: the line is still shown after the first frame
    // and gone after the second. The voice must stop with it, although the one-second clip has not
    // run out.
    w.game.flows->SetFastForward(true);
    w.Frame();
    EXPECT_TRUE(w.Running(h));
    EXPECT_TRUE(w.game.flows->Line().has_value());
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    EXPECT_FALSE(w.game.media->Voice()->IsPlaying());
    EXPECT_FALSE(w.game.flows->Line().has_value());
}

TEST(Say, ANewLineCutsTheVoiceOfABark) {
    Stage w;
    // A bark is a plain call, not a sequence: its text and voice are there at once, before any
    // frame has run.
    w.game.dialogue->Bark(Node{.t = "Dialogue", .s = "BARK", .s2 = "voice_1s"});
    EXPECT_EQ(w.game.flows->Line(), "BARK");
    EXPECT_TRUE(w.game.media->Voice()->IsPlaying());
    w.Start(w.game.dialogue->Say("LINE", "", false));
    w.Frame();
    EXPECT_EQ(w.game.flows->Line(), "LINE");
    // The list holds everything played so far, so a single entry means that the unvoiced line
    // started no clip of its own.
    EXPECT_EQ(w.Played(AudioRecord::Kind::Play, 1), std::vector<std::string>{"voice_1s"});
}

TEST(Pause, EndsAfterItsTimeOrAtOnce) {
    struct Row {
        float seconds;
        int frames;  // advances it takes, counting the one that starts it
    };
    // The first advance starts the pause and each later one takes off 0.1 s. So 0.5 s needs 1 + 5
    // = 6 advances and 0.05 s needs 1 + 1 = 2, while zero or negative times finish within the
    // starting advance.
    for (const Row& r : std::vector<Row>{{0, 1}, {-3, 1}, {0.5f, 6}, {0.05f, 2}}) {
        Stage w;
        w.dt = 0.1f;
        SeqHandle h = w.Start(w.game.dialogue->Pause(r.seconds));
        EXPECT_EQ(w.Finish(h), r.frames) << r.seconds;
    }
}

TEST(Pause, ASkipEndsIt) {
    Stage w;
    SeqHandle h = w.Start(w.game.dialogue->Pause(100));
    w.Frames(3);
    w.game.flows->SetFastForward(true);
    w.Frame();
    EXPECT_FALSE(w.Running(h));
}

TEST(WaitClick, TheClickThatEndedTheLineBeforeItDoesNotCount) {
    Stage w;
    // The line and the wait run in one script: the click that ends the line is seen by both.
    SeqHandle h = w.Start([](Game& g) -> Seq {
        // The script takes the game as a parameter instead of capturing it: the lambda is a
        // temporary that is gone after this statement, while parameters live on in the coroutine's
        // frame.
        co_await g.dialogue->Say("LINE", "", false);
        // Raises the flag again between the two waits, in the same step, so WaitClick begins with
        // a click pending. It has to discard that one and wait for another.
        g.flows->SetClicked(true);
        co_await g.dialogue->WaitClick();
    }(w.game));
    w.Frames(60);
    w.game.flows->SetClicked(true);
    w.Frames(30);
    EXPECT_TRUE(w.Running(h));
    w.game.flows->SetClicked(true);
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    EXPECT_FALSE(w.game.flows->Clicked());
}

TEST(WaitClick, EndsOnAFreshClickOrASkip) {
    {
        Stage w;
        SeqHandle h = w.Start(w.game.dialogue->WaitClick());
        w.Frames(10);
        EXPECT_TRUE(w.Running(h));
        w.game.flows->SetClicked(true);
        w.Frame();
        EXPECT_FALSE(w.Running(h));
    }
    {
        Stage w;
        w.game.flows->SetFastForward(true);
        SeqHandle h = w.Start(w.game.dialogue->WaitClick());
        // The skip flag is set before the start, yet two advances are needed: one to begin the
        // wait and one to see the flag.
        EXPECT_EQ(w.Finish(h), 2);
    }
}

TEST(FadeTo, SetsSpeedColourAndTarget) {
    Stage w;
    w.Start(w.game.dialogue->FadeTo(1, 0, true, false));
    w.Frame();
    // A fade of zero seconds gets the speed 100 instead of a division by zero. Otherwise the speed
    // is one over the seconds, so the two-second fade below has 0.5.
    EXPECT_EQ(w.game.frameStep->FadeSpeed(), 100);
    EXPECT_TRUE(w.game.dialogue->FadeWhite());
    EXPECT_EQ(w.game.frameStep->FadeTarget(), 1);
    w.Start(w.game.dialogue->FadeTo(0, 2, false, false));
    w.Frame();
    EXPECT_FLOAT_EQ(w.game.frameStep->FadeSpeed(), 0.5f);
    EXPECT_FALSE(w.game.dialogue->FadeWhite());
}

TEST(FadeTo, WithoutWaitTheScriptGoesOnWhileTheScreenFades) {
    Stage w;
    SeqHandle h = w.Start(w.game.dialogue->FadeTo(1, 1, false, false));
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    EXPECT_LT(w.game.frameStep->Fade(), 0.5f);
    w.Frames(70);
    EXPECT_EQ(w.game.frameStep->Fade(), 1);
}

TEST(FadeTo, AWaitingFadeEndsWhenTheScreenGetsThere) {
    Stage w;
    w.dt = 0.1f;
    SeqHandle h = w.Start(w.game.dialogue->FadeTo(1, 1, false, true));
    const int frames = w.Finish(h);
    // A one-second fade in steps of 0.1 s needs at least ten frames. The upper bound leaves room
    // for the starting frame and for rounding in the summed steps.
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 12);
    EXPECT_EQ(w.game.frameStep->Fade(), 1);
}

TEST(FadeTo, ASkipJumpsToTheTarget) {
    Stage w;
    w.game.flows->SetFastForward(true);
    SeqHandle h = w.Start(w.game.dialogue->FadeTo(1, 5, false, true));
    w.engine.sequences.Step(w.clock);  // without a frame step that would move the fade
    EXPECT_FALSE(w.Running(h));
    EXPECT_EQ(w.game.frameStep->Fade(), 1);
}

TEST(Choose, NoOptionsEndsAtOnceAndKeepsTheLastResult) {
    Stage w;
    w.game.dialogue->SetLastResult(7);
    SeqHandle h = w.Start(w.game.dialogue->Choose({}));
    // An empty list returns within its first advance, without resetting the last result or putting
    // up choices.
    EXPECT_EQ(w.Finish(h), 1);
    EXPECT_EQ(w.game.dialogue->LastResult(), 7);
    EXPECT_FALSE(w.game.dialogue->Choices().has_value());
}

TEST(Choose, ThePlayersAnswerEndsItAndASkipDoesNot) {
    Stage w;
    SeqHandle h = w.Start(w.game.dialogue->Choose({"A", "B", "C"}));
    w.Frame();
    // Opening a choice resets the last result to -1, meaning "no answer yet", so an older answer
    // can't be taken for this one.
    EXPECT_EQ(w.game.dialogue->LastResult(), -1);
    EXPECT_EQ(w.game.dialogue->Choices(), (std::vector<std::string>{"A", "B", "C"}));
    w.game.flows->SetFastForward(true);
    w.Frames(60);
    EXPECT_TRUE(w.Running(h));
    // Stands in for the player picking an option. The choice then takes its list down and clears
    // the click, so the same click can't carry over to the next line.
    w.game.dialogue->SetLastResult(2);
    w.game.flows->SetClicked(true);
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    EXPECT_EQ(w.game.dialogue->LastResult(), 2);
    EXPECT_FALSE(w.game.dialogue->Choices().has_value());
    EXPECT_FALSE(w.game.flows->Clicked());
}

TEST(Choose, UnderAutoPlayTheQueuedAnswersAreTakenAfterAThirdOfASecond) {
    struct Row {
        std::vector<int> queue;
        int taken;
    };
    // Answers count from 1, and the result is kept within the three options: 5 becomes 3 and 0
    // becomes 1. An empty queue gives 1.
    for (const Row& r : std::vector<Row>{{{}, 1}, {{2}, 2}, {{5}, 3}, {{0}, 1}}) {
        Stage w;
        w.dt = 0.01f;
        w.game.flows->SetAutoPlay(true);
        w.game.dialogue->SetAutoPicks({r.queue.begin(), r.queue.end()});
        SeqHandle h = w.Start(w.game.dialogue->Choose({"A", "B", "C"}));
        // At 0.01 s a frame, 29 frames are too few for the automatic answer and 33 are enough.
        w.Frames(29);
        EXPECT_TRUE(w.Running(h));
        EXPECT_EQ(w.game.dialogue->LastResult(), -1);
        w.Frames(4);
        EXPECT_FALSE(w.Running(h));
        EXPECT_EQ(w.game.dialogue->LastResult(), r.taken);
        EXPECT_TRUE(w.game.dialogue->AutoPicks().empty());
    }
}

TEST(AutoPick, DequeuesThenAnswersOne) {
    Stage w;
    w.game.dialogue->SetAutoPicks({3, 2});
    EXPECT_EQ(w.game.dialogue->AutoPick(), 3);
    EXPECT_EQ(w.game.dialogue->AutoPick(), 2);
    // Once the queue is empty, each further call keeps returning 1.
    EXPECT_EQ(w.game.dialogue->AutoPick(), 1);
    EXPECT_EQ(w.game.dialogue->AutoPick(), 1);
}

TEST(ComicImage, AMoviePageAndLeavingIt) {
    Stage w;
    // Fills the state a previous page could leave behind, so the checks show that a new page
    // resets it.
    w.game.dialogue->SetComicOver(std::make_shared<Texture>(1, 1));
    w.game.dialogue->SetBlackout(true);
    w.game.dialogue->SetComicKeyed(true);
    w.game.dialogue->SetComicFrom({10, 20, 2});
    w.game.dialogue->ComicImage("*movie", "backdrop");
    EXPECT_TRUE(w.game.dialogue->ComicMovie());
    EXPECT_TRUE(w.game.dialogue->ComicOn());
    EXPECT_FALSE(w.game.dialogue->ComicKeyed());
    EXPECT_FALSE(w.game.dialogue->Blackout());
    EXPECT_EQ(w.game.dialogue->ComicOver(), nullptr);
    EXPECT_EQ(w.game.dialogue->ComicFrom(), (Vec3{0, 0, 1}));
    EXPECT_EQ(w.game.dialogue->ComicTo(), (Vec3{0, 0, 1}));
    EXPECT_EQ(w.game.dialogue->Images().count("backdrop"), 1u);
    // The movie name is a marker, not an image, so it must not reach the image cache; the backdrop
    // does.
    EXPECT_EQ(w.game.dialogue->Images().count("*movie"), 0u);

    // Going from one movie page to another leaves the cutscene running. Only the change to an
    // ordinary page turns it off.
    w.game.flows->SetCutsceneOn(true);
    w.game.dialogue->ComicImage("*movie", "");
    EXPECT_TRUE(w.game.flows->CutsceneOn());
    w.game.dialogue->ComicImage("page_01", "");
    EXPECT_FALSE(w.game.dialogue->ComicMovie());
    EXPECT_FALSE(w.game.flows->CutsceneOn());
    EXPECT_EQ(w.game.dialogue->Images().count("page_01"), 1u);
}

TEST(Img, EmptyIsNoneAndAMissingNameIsLookedUpOnce) {
    Stage w;
    EXPECT_EQ(w.game.dialogue->Img(""), nullptr);
    EXPECT_TRUE(w.game.dialogue->Images().empty());
    EXPECT_EQ(w.game.dialogue->Img("missing"), nullptr);
    // The failed lookup is stored as well, as an entry holding null. The empty name above leaves
    // no entry.
    ASSERT_EQ(w.game.dialogue->Images().size(), 1u);
    // What the cache holds is what comes back, so a second call does not ask the content door.
    auto stand = std::make_shared<Texture>(1, 1);
    w.game.dialogue->SetImage("missing", stand);
    EXPECT_EQ(w.game.dialogue->Img("missing"), stand);
}

TEST(Img, LoadsFromTheImageFolder) {
    Stage w;
    TexturePtr page = w.game.dialogue->Img("page");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Width(), 2);
    EXPECT_EQ(w.game.dialogue->Img("page"), page);
    w.game.dialogue->ComicImage("page", "");
    EXPECT_EQ(w.game.dialogue->Comic(), page);
    // On a movie page the comic picture is the backdrop, taken from the same cache and so the same
    // pointer, or null when no backdrop is named.
    w.game.dialogue->ComicImage("*movie", "page");
    EXPECT_EQ(w.game.dialogue->Comic(), page);
    w.game.dialogue->ComicImage("*movie", "");
    EXPECT_EQ(w.game.dialogue->Comic(), nullptr);
}

TEST(RoundSkipCost, TenRoundsCostDouble) {
    EXPECT_EQ(Dialogue::RoundSkipCost(1), 400);
    // 9 and 10 sit on either side of the step. The price doubles once, from 400 to 800, and 40
    // rounds cost no more than 10.
    EXPECT_EQ(Dialogue::RoundSkipCost(9), 400);
    EXPECT_EQ(Dialogue::RoundSkipCost(10), 800);
    EXPECT_EQ(Dialogue::RoundSkipCost(40), 800);
}

}  // namespace
}  // namespace zolva
