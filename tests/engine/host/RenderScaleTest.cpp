#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/host/RenderScale.hpp"

namespace zolva {
namespace {

constexpr double Period = 1.0 / 60;

// A machine whose frame costs `fixed` seconds plus `pixels` seconds at full scale, the latter
// growing with the scale's square, with a relative jitter; frames run back to back.
struct Machine {
    double fixed = 0.002, pixels = 0.02, jitter = 0;
    unsigned seed = 1;
};

struct Change {
    double at;
    float from, to;
};

struct Trace {
    std::vector<Change> changes;
    float last = 1;
};

Trace Drive(RenderScaleGovernor& g, const Machine& m, double seconds, double period = Period) {
    std::mt19937 rng(m.seed);
    std::uniform_real_distribution<double> noise(-m.jitter, m.jitter);
    Trace trace;
    trace.last = g.Scale();
    for (double now = 0; now < seconds;) {
        const float s = g.Scale();
        const double busy = (m.fixed + m.pixels * double(s) * double(s)) * (1 + noise(rng));
        now += busy;
        const float next = g.Frame(now, busy, period);
        if (next != s) trace.changes.push_back({now, s, next});
        trace.last = next;
    }
    return trace;
}

TEST(RenderScaleGovernor, SettlesWhereTheFrameFitsWithSmallStepsAtMostTwiceASecond) {
    struct Case {
        const char* what;
        Machine machine;
        float start;
        float lowest, highest;  // where it may settle
    };
    const std::vector<Case> cases = {
        // 2 + 20 ms at full scale: 16.7 ms needs about 0.85, and 80 % of it holds at 0.75.
        {"slow at full scale", {0.002, 0.020}, 1.0f, 0.75f, 0.85f},
        {"fast: climbs back to full", {0.002, 0.008}, 0.5f, 1.0f, 1.0f},
        {"too slow even at half", {0.004, 0.080}, 1.0f, 0.5f, 0.5f},
        {"slow with 10 % jitter", {0.002, 0.020, 0.1, 7}, 1.0f, 0.7f, 0.85f},
        {"mostly fixed cost", {0.012, 0.008}, 1.0f, 0.5f, 0.7f},
    };
    for (const Case& c : cases) {
        RenderScaleGovernor g;
        g.Reset(c.start);
        const Trace t = Drive(g, c.machine, 30);
        EXPECT_GE(t.last, c.lowest - 1e-4f) << c.what;
        EXPECT_LE(t.last, c.highest + 1e-4f) << c.what;
        double lastAt = -1;
        for (const Change& ch : t.changes) {
            EXPECT_LE(std::abs(ch.to - ch.from), RenderScaleGovernor::MaxStep + 1e-4f) << c.what;
            EXPECT_GE(ch.to, RenderScaleGovernor::MinScale) << c.what;
            EXPECT_LE(ch.to, RenderScaleGovernor::MaxScale) << c.what;
            if (lastAt >= 0) {
                EXPECT_GE(ch.at - lastAt, RenderScaleGovernor::Interval) << c.what;
            }
            lastAt = ch.at;
        }
        // Settled within the first ten seconds; no pumping afterwards.
        for (const Change& ch : t.changes)
            EXPECT_LT(ch.at, 10.0) << c.what << ": changed at " << ch.at << " from " << ch.from << " to "
                                   << ch.to;
        // Where it settled the frame fits, unless half scale is as low as it goes.
        const Machine& m = c.machine;
        const double cost = m.fixed + m.pixels * double(t.last) * double(t.last);
        if (t.last > RenderScaleGovernor::MinScale) {
            EXPECT_LE(cost, 0.95 * Period) << c.what;
        }
    }
}

TEST(RenderScaleGovernor, AHitchInAWindowOfFastFramesMovesNothing) {
    RenderScaleGovernor g;
    g.Reset(0.8f);
    double now = 0;
    for (int i = 0; i < 40; ++i) {
        const double busy = i == 20 ? 0.3 : 0.0125;  // 12.5 ms fits 0.8 at 80 %: no step up either
        now += busy;
        EXPECT_FLOAT_EQ(g.Frame(now, busy, Period), 0.8f) << i;
    }
}

TEST(RenderScaleGovernor, DecidesOnlyAfterHalfASecondAndAFewFrames) {
    RenderScaleGovernor g;
    // Slow frames, but the window is not yet half a second long.
    for (int i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(g.Frame(0.02 * i, 0.02, Period), 1.0f) << i;
    EXPECT_LT(g.Frame(0.5, 0.02, Period), 1.0f);
    // A frame of two seconds alone is not enough to decide on.
    RenderScaleGovernor h;
    EXPECT_FLOAT_EQ(h.Frame(2, 2, Period), 1.0f);
    EXPECT_FLOAT_EQ(h.Frame(4, 2, Period), 1.0f);
    // A 30 fps target gives the same frames twice the room: nothing to lower.
    RenderScaleGovernor thirty;
    for (int i = 0; i < 60; ++i) EXPECT_FLOAT_EQ(thirty.Frame(0.02 * i, 0.02, 1.0 / 30), 1.0f) << i;
}

TEST(RenderScaleGovernor, ResetClampsAndForgetsTheFramesSeen) {
    RenderScaleGovernor g;
    g.Reset(0.2f);
    EXPECT_FLOAT_EQ(g.Scale(), 0.5f);
    g.Reset(3);
    EXPECT_FLOAT_EQ(g.Scale(), 1.0f);
    for (int i = 0; i < 10; ++i) g.Frame(0.04 * i, 0.04, Period);
    g.Reset(1);
    // The slow frames before the reset do not count: this window starts afresh.
    EXPECT_FLOAT_EQ(g.Frame(0.45, 0.01, Period), 1.0f);
}

}  // namespace
}  // namespace zolva
