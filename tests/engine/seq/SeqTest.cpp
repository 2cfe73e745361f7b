/*
 * Runs small coroutines through a Runner or a Scheduler and compares the lines they leave in a
 * shared log after each step. The coroutines hold the log by reference, so a test declares it
 * before the runner or scheduler that keeps their frames. Nested sequences run inside their
 * parent's turn, and a turn ends when one of them yields a frame or a wait. The tests also cover
 * stopping, exceptions, time precision and memory, the last through the counting operator new.
 */
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/seq/Scheduler.hpp"
#include "engine/seq/Seq.hpp"
#include "engine/sys/Log.hpp"

#include "AllocationCount.hpp"

namespace zolva {
namespace {

using Log = std::vector<std::string>;

// The name is taken by value because the coroutine's frame then keeps its own copy; a reference to
// the caller's temporary would dangle after the first suspension. With n frames it takes n + 1
// advances to reach the "-" line, and with 0 it ends in the advance that began it.
Seq Leaf(Log& log, std::string name, int frames) {
    log.push_back(name + "+");
    for (int i = 0; i < frames; ++i) co_yield NextFrame{};
    log.push_back(name + "-");
}

// Uses both ways to nest, co_await and co_yield of a sequence, and expects the same of them. Only
// "b" waits, so the parent needs two frames.
Seq Parent(Log& log) {
    log.push_back("p+");
    co_await Leaf(log, "a", 0);
    log.push_back("p1");
    co_yield Leaf(log, "b", 1);
    log.push_back("p2");
    co_await Leaf(log, "c", 0);
    log.push_back("p-");
}

TEST(Seq, NestedSequencesRunDepthFirstWithinTheFrame) {
    Log log;
    Runner r(Parent(log));
    std::vector<Log> frames;
    // The limit of 4 keeps a sequence that fails to end from hanging the test.
    for (int f = 0; f < 4 && !r.Done(); ++f) {
        r.Advance();
        frames.push_back(log);
        log.clear();
    }
    ASSERT_EQ(frames.size(), 2u);
    // The first advance goes through the whole of "a" and back into the parent, then stops at the
    // wait in "b". The second finishes "b" and runs on to the end without another wait.
    EXPECT_EQ(frames[0], (Log{"p+", "a+", "a-", "p1", "b+"}));
    EXPECT_EQ(frames[1], (Log{"b-", "p2", "c+", "c-", "p-"}));
    EXPECT_TRUE(r.Done());
}

Seq Deep(Log& log, int depth) {
    if (depth == 0) {
        log.push_back("bottom");
        co_return;
    }
    co_await Deep(log, depth - 1);
    log.push_back(std::to_string(depth));
}

TEST(Seq, DeepNestingOfSequencesThatDoNotWaitEndsInOneAdvance) {
    Log log;
    // Depth 200 makes 201 nested sequences. None of them waits, so a single advance goes down to
    // the bottom and back up, leaving "bottom" and the numbers 1 to 200.
    Runner r(Deep(log, 200));
    EXPECT_EQ(r.Advance().kind, Seq::Kind::Ended);
    ASSERT_EQ(log.size(), 201u);
    EXPECT_EQ(log.front(), "bottom");
    EXPECT_EQ(log.back(), "200");
}

TEST(Seq, EmptySequenceEndsAtOnce) {
    // A default-made Seq has no body to run and counts as ended from the start.
    Runner r{Seq()};
    EXPECT_EQ(r.Advance().kind, Seq::Kind::Ended);
    Seq s;
    EXPECT_TRUE(s.Done());
}

Seq Waiter(Log& log, float seconds) {
    log.push_back("w+");
    co_yield WaitSeconds{seconds};
    log.push_back("w-");
}

Seq WaitInside(Log& log) {
    co_await Waiter(log, 0.5f);
    log.push_back("after");
}

TEST(Seq, FlattenPassesOnlyFrameAndWaitYields) {
    Log log;
    // Whoever resumes the flattened sequence directly sees the wait that lies two levels down, and
    // never a yield that merely hands over a nested sequence.
    Seq flat = Flatten(WaitInside(log));
    EXPECT_EQ(flat.Resume(), Seq::Kind::Wait);
    EXPECT_FLOAT_EQ(flat.Seconds(), 0.5f);
    EXPECT_EQ(flat.Resume(), Seq::Kind::Ended);
    EXPECT_EQ(log, (Log{"w+", "w-", "after"}));
}

TEST(Scheduler, WaitResumesOnTheFirstFrameAtOrAfterItsTime) {
    Log log;
    Scheduler sched;
    sched.Start(WaitInside(log));
    struct Case {
        float now;
        size_t logSize;
    };
    // The wait counts from the step at 0.0 in which it was yielded. At 0.49 it is not yet due, at
    // 0.5 it is, the exact time included. Both remaining lines then come in that same step, so the
    // log grows from 1 to 3.
    for (Case c : {Case{0.0f, 1}, Case{0.2f, 1}, Case{0.49f, 1}, Case{0.5f, 3}}) {
        sched.Step(c.now);
        EXPECT_EQ(log.size(), c.logSize) << "at " << c.now;
    }
    EXPECT_EQ(sched.Count(), 0u);
}

TEST(Scheduler, KeepsShortWaitsExactAfterDaysOfRunning) {
    // Eleven days in, single precision no longer tells 30 ms apart.
    Log log;
    Scheduler sched;
    // The log comes in as a parameter, not as a capture: captures live in the lambda object, while
    // parameters are kept in the coroutine's frame.
    auto wait = [](Log& log) -> Seq {
        log.push_back("w+");
        co_yield WaitSeconds{0.03f};
        log.push_back("w-");
    };
    // Near a million a float moves in steps of 0.0625 s, more than the whole wait of 0.03 s, so
    // the scheduler has to keep its times as double.
    const double start = 1e6;
    sched.Start(wait(log));
    sched.Step(start);
    sched.Step(start + 0.01);
    sched.Step(start + 0.02);
    EXPECT_EQ(log, (Log{"w+"}));
    // The wait is due at start + 0.03, between the last step at 0.02 and this one.
    sched.Step(start + 0.031);
    EXPECT_EQ(log, (Log{"w+", "w-"}));
}

TEST(Scheduler, EachSequenceAdvancesOncePerFrameInStartOrder) {
    Log log;
    Scheduler sched;
    sched.Start(Leaf(log, "x", 2));
    sched.Start(Leaf(log, "y", 1));
    sched.Step(0);
    EXPECT_EQ(log, (Log{"x+", "y+"}));
    sched.Step(0.016f);
    // "y" was started second but ends first. Its leaving must not disturb "x", which still gets
    // its turn in the next step.
    EXPECT_EQ(log, (Log{"x+", "y+", "y-"}));
    sched.Step(0.032f);
    EXPECT_EQ(log, (Log{"x+", "y+", "y-", "x-"}));
    EXPECT_EQ(sched.Count(), 0u);
}

// Counts its destruction through a pointer, which shows when the coroutine frame holding it is
// freed.
struct Destroyed {
    int* count;
    ~Destroyed() { ++*count; }
};

Seq Stoppable(Log& log, int* destroyed) {
    Destroyed d{destroyed};
    log.push_back("s+");
    // While the inner sequence waits, d stays alive in this suspended frame. A stop here destroys
    // d but never reaches the "cleanup" line.
    co_await Leaf(log, "inner", 5);
    log.push_back("cleanup");
}

TEST(Scheduler, StoppedSequenceNeverResumesAndRunsNoCleanUp) {
    Log log;
    int destroyed = 0;
    Scheduler sched;
    SeqHandle h = sched.Start(Stoppable(log, &destroyed));
    sched.Step(0);
    EXPECT_TRUE(sched.Running(h));
    sched.Stop(h);
    EXPECT_FALSE(sched.Running(h));
    EXPECT_EQ(destroyed, 1) << "its frames are freed at once";
    // Nine more steps are more than the inner sequence's five frames, so a sequence still alive
    // would have shown itself in the log.
    for (int f = 1; f < 10; ++f) sched.Step(f * 0.1f);
    EXPECT_EQ(log, (Log{"s+", "inner+"}));
    sched.Stop(h);  // stopping again does nothing
    // A handle that was never given out names no sequence, and stopping it does nothing.
    sched.Stop(SeqHandle{});
}

// Takes its own handle by reference because the handle does not exist until Start has returned.
Seq StopsItself(Log& log, Scheduler& sched, SeqHandle& self) {
    log.push_back("a");
    co_await Leaf(log, "inner", 0);
    // A running body cannot be destroyed under itself, so the stop takes hold at its next yield
    // and the line after this one still runs.
    sched.Stop(self);
    log.push_back("until its next yield");
    co_yield NextFrame{};
    log.push_back("never");
}

TEST(Scheduler, SequenceMayStopItself) {
    Log log;
    Scheduler sched;
    SeqHandle self;
    // This works only because Start does not run the body: self has its value before the first
    // Step reads it.
    self = sched.Start(StopsItself(log, sched, self));
    sched.Step(0);
    sched.Step(1);
    EXPECT_EQ(log, (Log{"a", "inner+", "inner-", "until its next yield"}));
    EXPECT_EQ(sched.Count(), 0u);
}

Seq StopsOuterFromNested(Log& log, Scheduler& sched, SeqHandle& outer) {
    log.push_back("n");
    sched.Stop(outer);
    co_return;
}

Seq OuterOfFlatten(Log& log, Scheduler& sched, SeqHandle& outer) {
    co_await Flatten(StopsOuterFromNested(log, sched, outer));
    log.push_back("parent went on");
}

TEST(Scheduler, StopFromInsideAFlattenedSequenceEndsTheWholeEntry) {
    Log log;
    Scheduler sched;
    SeqHandle outer;
    // Two flattened layers lie between the stopped entry and the code that stops it. The innermost
    // one returns without a yield, and even so its parent must not go on.
    outer = sched.Start(Flatten(OuterOfFlatten(log, sched, outer)));
    sched.Step(0);
    sched.Step(1);
    EXPECT_EQ(log, (Log{"n"}));
}

// Records its end in a local's destructor, so freeing its frame shows.
struct Goes {
    Log& log;
    std::string name;
    ~Goes() { log.push_back(name + " freed"); }
};

Seq Thrower(Log& log, int frames) {
    Goes g{log, "thrower"};
    for (int i = 0; i < frames; ++i) co_yield NextFrame{};
    log.push_back("throws");
    throw std::runtime_error("no folder for the pictures");
}

// The exception passes through this sequence's co_await. The log then shows the frames freed from
// the inside out, "thrower" before "around".
Seq AroundThrower(Log& log) {
    Goes g{log, "around"};
    co_await Thrower(log, 1);
    log.push_back("after the throw");  // never runs
}

TEST(Scheduler, ASequenceThatThrowsIsLoggedAndStoppedAndTheOthersGoOn) {
    std::vector<std::string> lines;
    const int listener = AddLogListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) lines.emplace_back(line);
    });
    Log log;
    Scheduler sched;
    // The three cover a throw one frame in and one level down, a throw in the very first step
    // through Flatten, and a neighbour that must be left alone by both.
    const SeqHandle nested = sched.Start(AroundThrower(log));
    const SeqHandle flat = sched.Start(Flatten(Thrower(log, 0)));
    const SeqHandle other = sched.Start(Leaf(log, "other", 3));
    sched.Step(0);
    EXPECT_EQ(log, (Log{"throws", "thrower freed", "other+"}));
    EXPECT_FALSE(sched.Running(flat));
    EXPECT_TRUE(sched.Running(nested));
    sched.Step(1);
    EXPECT_EQ(log, (Log{"throws", "thrower freed", "other+", "throws", "thrower freed", "around freed"}));
    EXPECT_FALSE(sched.Running(nested));
    EXPECT_TRUE(sched.Running(other));
    // "other" yields in three steps and ends in the fourth, the one at time 3, so these steps
    // carry it past its end.
    for (int i = 2; i < 5; ++i) sched.Step(i);
    EXPECT_EQ(log.back(), "other-");
    EXPECT_EQ(sched.Failures(), 2);
    // One line for each failed entry: the nested throw is reported once, not again for each level
    // it passes.
    EXPECT_EQ(lines, (std::vector<std::string>(2, "sequence stopped: no folder for the pictures")));
    RemoveLogListener(listener);
}

Seq Starter(Log& log, Scheduler& sched, SeqHandle& other) {
    other = sched.Start(Leaf(log, "started", 3));
    co_yield NextFrame{};
    sched.Stop(other);
    log.push_back("stopped other");
}

TEST(Scheduler, SequenceStartedDuringAStepRunsInThatStepAndCanBeStoppedByAnother) {
    Log log;
    Scheduler sched;
    SeqHandle other;
    sched.Start(Starter(log, sched, other));
    sched.Step(0);
    // The new sequence comes after its starter in the order, so the running step still reaches it.
    EXPECT_EQ(log, (Log{"started+"}));
    sched.Step(0.1f);
    EXPECT_EQ(log, (Log{"started+", "stopped other"}));
    // Left alone, "started" would log its end in the step at 0.3, so the log is checked after that
    // step.
    sched.Step(0.2f);
    sched.Step(0.3f);
    EXPECT_EQ(log, (Log{"started+", "stopped other"}));
}

Seq LongWait(int frames) {
    for (int i = 0; i < frames; ++i) co_yield NextFrame{};
}
Seq NestedLongWait(int frames) {
    co_await LongWait(frames);
}

TEST(Scheduler, WaitingAllocatesNothingPerFrame) {
    Scheduler sched;
    sched.Start(Flatten(NestedLongWait(1000)));
    sched.Start(NestedLongWait(1000));
    // Starting and the first steps may still allocate, so the count is taken after two steps. Both
    // sequences wait for 1000 frames and thus stay alive through the loop.
    sched.Step(0);
    sched.Step(0.01f);
    const size_t before = AllocationCount();
    for (int f = 2; f < 500; ++f) sched.Step(f * 0.01f);
    EXPECT_EQ(AllocationCount(), before);
    EXPECT_EQ(sched.Count(), 2u);
}

// A frame bigger than the pooled sizes: the heap serves it, and freeing it is as safe.
Seq BigFrame(int frames) {
    // volatile and the read after the loop make the array live across the yields, so it has to be
    // stored in the coroutine's frame.
    volatile char pad[6000];
    pad[0] = 1;
    for (int i = 0; i < frames; ++i) co_yield NextFrame{};
    pad[1] = pad[0];
}

// Once a scene has run and ended, starting the same kind of scene again reuses its coroutine
// frames, runner stacks and scheduler entry: nothing is allocated.
TEST(Scheduler, ARestartedSceneReusesWhatTheLastOneFreed) {
    Scheduler sched;
    // Three waits need four steps to end, so six leave the scheduler empty.
    auto scene = [&] {
        sched.Start(Flatten(NestedLongWait(3)));
        sched.Start(NestedLongWait(3));
        for (int f = 0; f < 6; ++f) sched.Step(f * 0.01);
        return sched.Count();
    };
    // The first run fills the pools, so only runs after it can be expected to allocate nothing.
    ASSERT_EQ(scene(), 0u);
    const size_t before = AllocationCount();
    EXPECT_EQ(scene(), 0u);
    EXPECT_EQ(AllocationCount(), before);
    // Stopped from outside mid-way, its frames go back as well.
    SeqHandle h = sched.Start(Flatten(NestedLongWait(100)));
    sched.Step(1);
    sched.Stop(h);
    sched.Step(1.01);
    EXPECT_EQ(AllocationCount(), before);
    sched.Start(BigFrame(2));
    for (int f = 0; f < 4; ++f) sched.Step(2 + f * 0.01);
    EXPECT_EQ(sched.Count(), 0u);
    EXPECT_GT(AllocationCount(), before) << "a frame past the largest class comes from the heap";
}

}  // namespace
}  // namespace zolva
