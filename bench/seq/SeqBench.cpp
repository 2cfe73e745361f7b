// What sequences cost: a frame of the scheduler with many waiting sequences nested a few levels
// deep, and a script of commands that do not wait, run through the interpreter.

#include <benchmark/benchmark.h>

#include "engine/seq/Scheduler.hpp"
#include "engine/seq/Seq.hpp"
#include "story/Story.hpp"

namespace zolva {
namespace {

Seq WaitFrames(int frames) {
    for (int i = 0; i < frames; ++i) co_yield NextFrame{};
}
// Each level only awaits the one below, so depth 5 puts six Nest coroutines above the one
// WaitFrames that yields.
Seq Nest(int depth, int frames) {
    if (depth == 0) {
        co_await WaitFrames(frames);
        co_return;
    }
    co_await Nest(depth - 1, frames);
}

void SchedulerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scheduler sched;
    // About a billion frames of waiting, so no sequence ends while steps are being timed and the
    // load stays at count.
    for (int i = 0; i < count; ++i) sched.Start(Flatten(Nest(5, 1 << 30)));
    double now = 0;
    for (auto _ : state) {
        sched.Step(now);
        now += 1.0 / 60;
    }
    state.counters["sequences"] = count;
}
BENCHMARK(SchedulerFrame)->Arg(10)->Arg(100)->Arg(1000);

// Answers at once and hands back an empty sequence for every command, leaving the interpreter's
// own work to be measured.
struct NullStage : IStage {
    bool Condition(const Node&) override { return true; }
    Seq Do(const Node&) override { return Seq(); }
    int Roll(int max) override { return max / 2; }
};

void ScriptOfCommands(benchmark::State& state) {
    Script s;
    s.name = "CS_Bench";
    for (int i = 0; i < 50; ++i) {
        s.nodes.push_back(Node{.t = "Dialogue", .s = "KEY"});
        s.root.push_back(i);
    }
    // Order matters, because nodes refer to each other by index: this one becomes 50 and the If
    // node 51. Only 51 joins the root list.
    s.nodes.push_back(Node{.t = "FamInRoom"});
    s.nodes.push_back(Node{.t = "If", .k = {0, 1, 2}, .c = {50}});
    s.root.push_back(51);
    ScriptSet set;
    set.scripts.push_back(s);
    NullStage stage;
    Story story(set, stage);
    for (auto _ : state) {
        Runner r(story.Run("CS_Bench"));
        r.Advance();
        benchmark::DoNotOptimize(r.Done());
    }
    // 50 dialogue nodes, the If node and the three indexes 0, 1, 2 it lists.
    state.counters["nodes"] = 54;
}
BENCHMARK(ScriptOfCommands);

}  // namespace
}  // namespace zolva

BENCHMARK_MAIN();
