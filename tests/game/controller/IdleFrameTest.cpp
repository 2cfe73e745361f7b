#include "AllocationCount.hpp"
#include "ControllerFixture.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"

namespace zolva {
namespace {

// The frame step of a battle waiting for the player's pick allocates nothing: the music, the
// tutorials, the shown limit and the reactions all work on what is already there.
TEST(IdleFrames, AWaitingBattleAllocatesNothing) {
    World w;
    Match& m = w.Battle();
    w.Frame();
    m.phase = Phase::Pick;
    m.player = 6;
    w.P().coins = 12;
    // Past the prompt, the music's first load and the first counts.
    w.Frames(10);
    ASSERT_EQ(w.stage.marks, (Marks{"glass prompt (bark)"}));
    ASSERT_EQ(w.MusicOn(), "bgm_tense");

    const size_t before = AllocationCount();
    for (int i = 0; i < 300; ++i) w.Frame();
    const size_t allocations = AllocationCount() - before;
    RecordProperty("allocations", static_cast<int>(allocations));
    EXPECT_EQ(allocations, 0u);
}

// Starting a chatter costs its one-element script list once the sequences of an earlier chatter
// have been freed (their frames and runner stacks are reused), and waiting in it costs nothing more.
TEST(IdleFrames, ChatterAllocatesOnlyItsListOnceWarm) {
    World w;
    Match& m = w.Battle();
    m.phase = Phase::Pick;
    w.game.frameStep->SetLastPhase(Phase::Pick);
    w.Frames(3);
    // The first chatter fills the pools; replacing it frees its frames for the next one.
    w.game.flows->Chatter({"Quiet"});
    w.Frames(3);
    w.game.flows->StopBark();
    w.Frames(3);
    std::vector<std::string> scripts{"Quiet"};
    const size_t before = AllocationCount();
    w.game.flows->Chatter(std::move(scripts));
    w.Frame();
    const size_t started = AllocationCount() - before;
    for (int i = 0; i < 300; ++i) w.Frame();
    const size_t all = AllocationCount() - before;
    RecordProperty("allocations", static_cast<int>(started));
    EXPECT_TRUE(w.game.flows->Barking());
    EXPECT_EQ(started, 0u) << "the list was made before counting; nothing else may allocate";
    EXPECT_TRUE(w.stage.marks.empty()) << "the quiet script records nothing, so the count is the game's own";
    EXPECT_EQ(all, started);
}

}  // namespace
}  // namespace zolva
