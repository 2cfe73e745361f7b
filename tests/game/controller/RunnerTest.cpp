/*
 * Steps flows and chatter frame by frame in a fresh World and checks the marks their scripts
 * leave, together with the state left behind. A flow sets Busy when it is requested, runs as an
 * engine sequence and ends with a close that resets the overlay, the skip and Busy. Chatter runs
 * its scripts in bark mode, gives way to a flow and is replaced by newer chatter. Stopping a
 * sequence skips its remaining steps, so whoever stops it must also put the shared state right.
 * The click, skip and cutscene flags are shared by the waiting sequences, which makes the order of
 * calls and frames matter.
 */
#include "ControllerFixture.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Story.hpp"

namespace zolva {
namespace {

Seq Script(Game& game, std::string name) {
    return game.story->Run(std::move(name));
}

// Waits for a click made after it began, takes it and notes it.
Seq TakeClick(Game& game, Marks& out) {
    // Drops a click that is already pending. The sequence keeps a reference to out, so the
    // caller's Marks must outlive its last step.
    game.flows->SetClicked(false);
    while (!game.flows->Clicked()) co_yield NextFrame{};
    // Taking the flag down before anything else runs keeps a sequence stepped later in the same
    // frame from using the same click.
    game.flows->SetClicked(false);
    out.push_back("second took it");
}

TEST(Runner, NestedScriptsRunDepthFirstInTheFrameTheyStart) {
    World w;
    w.game.flows->Flow(Script(w.game, "Outer"));
    // Busy is already true before the first step, so callers can rely on it as soon as Flow
    // returns.
    EXPECT_TRUE(w.game.flows->Busy());
    // Steps the sequences directly, so this single call must carry the flow from its first mark to
    // its close.
    w.engine.sequences.Step(0);
    // Each nested run starts at once and its parent goes on in the same frame, so the whole flow,
    // its close included, takes one step.
    EXPECT_EQ(w.stage.marks, (Marks{"a", "b", "c", "d"}));
    EXPECT_FALSE(w.game.flows->Busy());
    EXPECT_EQ(w.game.story->depth, 0);
}

TEST(Runner, TheFlowsCloseResetsTheOverlayAndTheSkip) {
    World w;
    // Every value set from here on differs from what the close should leave, such as volume 0.3
    // against 1. Otherwise the checks below would pass even if the close did nothing.
    w.game.frameStep->SetFade(1);
    w.game.frameStep->SetFadeTarget(1);
    w.game.presentation->SetStoryVolume(0.3f);
    w.game.flows->SetLine("HELLO");
    w.game.storyOverlay->SetBanner("BANNER");
    w.game.dialogue->SetChoices(std::vector<std::string>{"YES", "NO"});
    w.game.dialogue->SetOfferedGlasses({10, 20});
    w.game.dialogue->SetPickingGlass(true);
    // Set before the flow is requested, so this also shows that starting a flow keeps a pending
    // skip.
    w.game.flows->SetFastForward(true);
    w.game.flows->Flow(Script(w.game, "Long"));
    w.Frame();
    // The skip ended the wait at once.
    EXPECT_EQ(w.stage.marks, (Marks{"long begins", "long ends"}));
    EXPECT_FALSE(w.game.flows->Busy());
    EXPECT_FALSE(w.game.flows->FastForward());
    EXPECT_EQ(w.game.frameStep->Fade(), 0);
    EXPECT_EQ(w.game.frameStep->FadeTarget(), 0);
    EXPECT_EQ(w.game.presentation->StoryVolume(), 1);
    EXPECT_FALSE(w.game.flows->Line());
    EXPECT_FALSE(w.game.storyOverlay->Banner());
    EXPECT_FALSE(w.game.dialogue->Choices());
    EXPECT_TRUE(w.game.dialogue->OfferedGlasses().empty());
    EXPECT_FALSE(w.game.dialogue->PickingGlass());
}

TEST(Runner, ASkipDuringAFlowEndsItsWaits) {
    World w;
    w.game.flows->Flow(Script(w.game, "Long"));
    // Five frames are not enough for the wait to run out, so the end seen below comes from the
    // skip.
    w.Frames(5);
    EXPECT_TRUE(w.game.flows->Busy());
    EXPECT_EQ(w.stage.marks, (Marks{"long begins"}));
    w.game.flows->SetFastForward(true);
    w.Frame();
    EXPECT_EQ(w.stage.marks, (Marks{"long begins", "long ends"}));
    EXPECT_FALSE(w.game.flows->Busy());
    EXPECT_FALSE(w.game.flows->FastForward());
}

TEST(Runner, AStoppedFlowNeverResumesAndRunsNoCleanUp) {
    World w;
    w.game.flows->Flow(Script(w.game, "Long"));
    w.Frames(3);
    w.game.frameStep->SetFadeTarget(1);
    w.engine.sequences.Stop(w.game.flows->FlowHandle());
    // A skip would end the wait if the sequence still existed. Thirty frames without "long ends"
    // show that it is gone and not merely paused.
    w.game.flows->SetFastForward(true);
    w.Frames(30);
    EXPECT_EQ(w.stage.marks, (Marks{"long begins"}));
    // The stopper owns the clean-up: the flow's own close did not run.
    EXPECT_TRUE(w.game.flows->Busy());
    EXPECT_TRUE(w.game.flows->FastForward());
    EXPECT_EQ(w.game.frameStep->FadeTarget(), 1);
    EXPECT_EQ(w.engine.sequences.Count(), 0u);
}

TEST(Runner, AFlowWaitsForAPlayingCutsceneUntilItEndsOrIsClickedOrSkipped) {
    struct Case {
        const char* what;
        // A plain function pointer suffices because the lambdas capture nothing; adding a capture
        // would not compile.
        void (*end)(Game&);
    };
    const Case cases[] = {
        {"the movie ends", [](Game& g) { g.flows->SetCutsceneOn(false); }},
        {"a click", [](Game& g) { g.flows->SetClicked(true); }},
        {"a skip", [](Game& g) { g.flows->SetFastForward(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.game.flows->SetCutsceneOn(true);
        w.game.flows->Flow(Script(w.game, "Innermost"));
        // Without a cutscene this script finishes in one frame, so being busy after ten is due to
        // the cutscene.
        w.Frames(10);
        EXPECT_TRUE(w.game.flows->Busy());
        // The click and the skip leave CutsceneOn set, so in those two cases the last check
        // depends on the flow's close.
        c.end(w.game);
        w.Frame();
        EXPECT_FALSE(w.game.flows->Busy());
        // The overlay reset stops the cutscene.
        EXPECT_FALSE(w.game.flows->CutsceneOn());
    }
}

TEST(Runner, AClickIsTakenByTheFirstWaitingSequence) {
    World w;
    w.game.flows->Flow(Script(w.game, "Clicks"));
    Marks ticks;
    // Started after the flow, so it is stepped after it and sees the click flag second.
    w.engine.sequences.Start(TakeClick(w.game, ticks));
    // Both sequences must reach their waits before the click is made, since TakeClick clears the
    // flag when it begins.
    w.Frames(2);
    w.game.flows->SetClicked(true);
    w.Frame();
    EXPECT_EQ(w.stage.marks, (Marks{"clicked"}));
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(w.game.flows->Clicked());
    // The first click was used up by the flow, so the second waiter needs one of its own.
    w.game.flows->SetClicked(true);
    w.Frame();
    EXPECT_EQ(ticks, (Marks{"second took it"}));
}

TEST(Runner, ChatterSpeaksInBarkModeAndClearsItsStateAtTheEnd) {
    World w;
    w.game.flows->Chatter({"Innermost", "NoSuchScript", "Outer"});
    EXPECT_TRUE(w.game.flows->BarkHandle());
    // Gives the end of the chatter a line to clear; the check for no line would otherwise prove
    // nothing.
    w.game.flows->SetLine("SPOKEN");
    w.Frame();
    // An unknown name ends at once and the next one runs in the same frame.
    EXPECT_EQ(w.stage.marks, (Marks{"c (bark)", "a (bark)", "b (bark)", "c (bark)", "d (bark)"}));
    EXPECT_FALSE(w.game.flows->Barking());
    EXPECT_FALSE(w.game.flows->Line());
    EXPECT_FALSE(w.game.flows->BarkHandle());
    EXPECT_FALSE(w.game.flows->Busy());
}

TEST(Runner, ChatterNeverStartsDuringAFlow) {
    World w;
    w.game.flows->Flow(Script(w.game, "Long"));
    w.Frame();
    // The request is dropped, not queued: there is no handle, and no "c (bark)" appears in the
    // frames that follow.
    w.game.flows->Chatter({"Innermost"});
    EXPECT_FALSE(w.game.flows->BarkHandle());
    w.Frames(5);
    EXPECT_EQ(w.stage.marks, (Marks{"long begins"}));
}

TEST(Runner, ANewFlowStopsChatterAndResetsTheInterpreter) {
    World w;
    w.game.flows->Chatter({"Long"});
    w.Frames(3);
    EXPECT_TRUE(w.game.flows->Barking());
    EXPECT_EQ(w.game.story->depth, 1);
    w.game.flows->SetLine("SPOKEN");
    // The checks right after this call run before any frame, so Flow itself must stop the chatter
    // and clear its line. The stopped script cannot finish its nested run, so Flow also has to
    // bring depth from 1 back to 0.
    w.game.flows->Flow(Script(w.game, "Innermost"));
    EXPECT_FALSE(w.game.flows->BarkHandle());
    EXPECT_FALSE(w.game.flows->Barking());
    EXPECT_FALSE(w.game.flows->Line());
    EXPECT_EQ(w.game.story->depth, 0);
    w.Frames(3);
    // The flow ran its commands outside bark mode, and the chatter never went on.
    EXPECT_EQ(w.stage.marks, (Marks{"long begins (bark)", "c"}));
}

TEST(Runner, NewChatterCutsTheOlderShort) {
    World w;
    w.game.flows->Chatter({"Long"});
    w.Frames(2);
    // Kept because BarkHandle no longer refers to this sequence once new chatter starts.
    const SeqHandle first = w.game.flows->BarkHandle();
    w.game.flows->Chatter({"Innermost"});
    EXPECT_FALSE(w.engine.sequences.Running(first));
    w.Frames(3);
    EXPECT_EQ(w.stage.marks, (Marks{"long begins (bark)", "c (bark)"}));
    EXPECT_EQ(w.game.story->depth, 0);
}

TEST(Runner, AFlowDoesNotStopARunningFlow) {
    World w;
    w.game.flows->Flow(Script(w.game, "Long"));
    w.Frame();
    const SeqHandle first = w.game.flows->FlowHandle();
    // Unlike chatter, a running flow is left alone and both sequences proceed side by side. A
    // caller that wants just one must stop the older flow first.
    w.game.flows->Flow(Script(w.game, "Innermost"));
    w.Frame();
    EXPECT_TRUE(w.engine.sequences.Running(first));
    EXPECT_EQ(w.stage.marks, (Marks{"long begins", "c"}));
}

}  // namespace
}  // namespace zolva
