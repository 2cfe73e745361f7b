#include "AllocationCount.hpp"
#include "ControllerFixture.hpp"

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

// Starting a chatter costs its one-element script list and the sequences that run it, and waiting
// in it costs nothing more.
TEST(IdleFrames, ChatterAllocatesWhenItStartsOnly) {
    World w;
    Match& m = w.Battle();
    m.phase = Phase::Pick;
    w.game.lastPhase = Phase::Pick;
    w.Frames(3);
    const size_t before = AllocationCount();
    w.game.Chatter({"Long"});
    w.Frame();
    const size_t started = AllocationCount() - before;
    for (int i = 0; i < 300; ++i) w.Frame();
    const size_t all = AllocationCount() - before;
    RecordProperty("allocations", static_cast<int>(started));
    EXPECT_EQ(all, started);
    EXPECT_TRUE(w.game.barking);
}

}  // namespace
}  // namespace zolva
