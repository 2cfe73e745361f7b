#include "ControllerFixture.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Story.hpp"

namespace zolva {
namespace {

Seq Script(Game& game, std::string name) {
    return game.story->Run(std::move(name));
}

// Waits for a click made after it began, takes it and notes it.
Seq TakeClick(Game& game, Marks& out) {
    game.clicked = false;
    while (!game.clicked) co_yield NextFrame{};
    game.clicked = false;
    out.push_back("second took it");
}

TEST(Runner, NestedScriptsRunDepthFirstInTheFrameTheyStart) {
    World w;
    w.game.Flow(Script(w.game, "Outer"));
    EXPECT_TRUE(w.game.busy);
    w.engine.sequences.Step(0);
    // Each nested run starts at once and its parent goes on in the same frame, so the whole flow,
    // its close included, takes one step.
    EXPECT_EQ(w.stage.marks, (Marks{"a", "b", "c", "d"}));
    EXPECT_FALSE(w.game.busy);
    EXPECT_EQ(w.game.story->depth, 0);
}

TEST(Runner, TheFlowsCloseResetsTheOverlayAndTheSkip) {
    World w;
    w.game.fade = w.game.fadeTarget = 1;
    w.game.storyVolume = 0.3f;
    w.game.line = "HELLO";
    w.game.storyOverlay->SetBanner("BANNER");
    w.game.dialogue->SetChoices(std::vector<std::string>{"YES", "NO"});
    w.game.dialogue->SetOfferedGlasses({10, 20});
    w.game.dialogue->SetPickingGlass(true);
    w.game.fastForward = true;
    w.game.Flow(Script(w.game, "Long"));
    w.Frame();
    // The skip ended the wait at once.
    EXPECT_EQ(w.stage.marks, (Marks{"long begins", "long ends"}));
    EXPECT_FALSE(w.game.busy);
    EXPECT_FALSE(w.game.fastForward);
    EXPECT_EQ(w.game.fade, 0);
    EXPECT_EQ(w.game.fadeTarget, 0);
    EXPECT_EQ(w.game.storyVolume, 1);
    EXPECT_FALSE(w.game.line);
    EXPECT_FALSE(w.game.storyOverlay->Banner());
    EXPECT_FALSE(w.game.dialogue->Choices());
    EXPECT_TRUE(w.game.dialogue->OfferedGlasses().empty());
    EXPECT_FALSE(w.game.dialogue->PickingGlass());
}

TEST(Runner, ASkipDuringAFlowEndsItsWaits) {
    World w;
    w.game.Flow(Script(w.game, "Long"));
    w.Frames(5);
    EXPECT_TRUE(w.game.busy);
    EXPECT_EQ(w.stage.marks, (Marks{"long begins"}));
    w.game.fastForward = true;
    w.Frame();
    EXPECT_EQ(w.stage.marks, (Marks{"long begins", "long ends"}));
    EXPECT_FALSE(w.game.busy);
    EXPECT_FALSE(w.game.fastForward);
}

TEST(Runner, AStoppedFlowNeverResumesAndRunsNoCleanUp) {
    World w;
    w.game.Flow(Script(w.game, "Long"));
    w.Frames(3);
    w.game.fadeTarget = 1;
    w.engine.sequences.Stop(w.game.flow);
    w.game.fastForward = true;
    w.Frames(30);
    EXPECT_EQ(w.stage.marks, (Marks{"long begins"}));
    // The stopper owns the clean-up: the flow's own close did not run.
    EXPECT_TRUE(w.game.busy);
    EXPECT_TRUE(w.game.fastForward);
    EXPECT_EQ(w.game.fadeTarget, 1);
    EXPECT_EQ(w.engine.sequences.Count(), 0u);
}

TEST(Runner, AFlowWaitsForAPlayingCutsceneUntilItEndsOrIsClickedOrSkipped) {
    struct Case {
        const char* what;
        void (*end)(Game&);
    };
    const Case cases[] = {
        {"the movie ends", [](Game& g) { g.cutsceneOn = false; }},
        {"a click", [](Game& g) { g.clicked = true; }},
        {"a skip", [](Game& g) { g.fastForward = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.game.cutsceneOn = true;
        w.game.Flow(Script(w.game, "Innermost"));
        w.Frames(10);
        EXPECT_TRUE(w.game.busy);
        c.end(w.game);
        w.Frame();
        EXPECT_FALSE(w.game.busy);
        // The overlay reset stops the cutscene.
        EXPECT_FALSE(w.game.cutsceneOn);
    }
}

TEST(Runner, AClickIsTakenByTheFirstWaitingSequence) {
    World w;
    w.game.Flow(Script(w.game, "Clicks"));
    Marks ticks;
    w.engine.sequences.Start(TakeClick(w.game, ticks));
    w.Frames(2);
    w.game.clicked = true;
    w.Frame();
    EXPECT_EQ(w.stage.marks, (Marks{"clicked"}));
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(w.game.clicked);
    w.game.clicked = true;
    w.Frame();
    EXPECT_EQ(ticks, (Marks{"second took it"}));
}

TEST(Runner, ChatterSpeaksInBarkModeAndClearsItsStateAtTheEnd) {
    World w;
    w.game.Chatter({"Innermost", "NoSuchScript", "Outer"});
    EXPECT_TRUE(w.game.bark);
    w.game.line = "SPOKEN";
    w.Frame();
    // An unknown name ends at once and the next one runs in the same frame.
    EXPECT_EQ(w.stage.marks, (Marks{"c (bark)", "a (bark)", "b (bark)", "c (bark)", "d (bark)"}));
    EXPECT_FALSE(w.game.barking);
    EXPECT_FALSE(w.game.line);
    EXPECT_FALSE(w.game.bark);
    EXPECT_FALSE(w.game.busy);
}

TEST(Runner, ChatterNeverStartsDuringAFlow) {
    World w;
    w.game.Flow(Script(w.game, "Long"));
    w.Frame();
    w.game.Chatter({"Innermost"});
    EXPECT_FALSE(w.game.bark);
    w.Frames(5);
    EXPECT_EQ(w.stage.marks, (Marks{"long begins"}));
}

TEST(Runner, ANewFlowStopsChatterAndResetsTheInterpreter) {
    World w;
    w.game.Chatter({"Long"});
    w.Frames(3);
    EXPECT_TRUE(w.game.barking);
    EXPECT_EQ(w.game.story->depth, 1);
    w.game.line = "SPOKEN";
    w.game.Flow(Script(w.game, "Innermost"));
    EXPECT_FALSE(w.game.bark);
    EXPECT_FALSE(w.game.barking);
    EXPECT_FALSE(w.game.line);
    EXPECT_EQ(w.game.story->depth, 0);
    w.Frames(3);
    // The flow ran its commands outside bark mode, and the chatter never went on.
    EXPECT_EQ(w.stage.marks, (Marks{"long begins (bark)", "c"}));
}

TEST(Runner, NewChatterCutsTheOlderShort) {
    World w;
    w.game.Chatter({"Long"});
    w.Frames(2);
    const SeqHandle first = w.game.bark;
    w.game.Chatter({"Innermost"});
    EXPECT_FALSE(w.engine.sequences.Running(first));
    w.Frames(3);
    EXPECT_EQ(w.stage.marks, (Marks{"long begins (bark)", "c (bark)"}));
    EXPECT_EQ(w.game.story->depth, 0);
}

TEST(Runner, AFlowDoesNotStopARunningFlow) {
    World w;
    w.game.Flow(Script(w.game, "Long"));
    w.Frame();
    const SeqHandle first = w.game.flow;
    w.game.Flow(Script(w.game, "Innermost"));
    w.Frame();
    EXPECT_TRUE(w.engine.sequences.Running(first));
    EXPECT_EQ(w.stage.marks, (Marks{"long begins", "c"}));
}

}  // namespace
}  // namespace zolva
