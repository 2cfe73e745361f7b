/*
 * Collects per-frame timings in growing lists and condenses them into one line of percentiles and
 * frame rate when asked.
 */
#include "engine/host/FrameStats.hpp"

#include <algorithm>
#include <cstdio>

namespace zolva {

namespace {

// " NAME p50=A p99=B max=C" over `ms`.
std::string Spread(const char* name, std::vector<float> ms) {
    // Sorts its own copy, so the recorded order is kept.
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        if (ms.empty()) return 0.f;
        // Rounds to the nearest rank: with five samples, p50 takes index 2 and p99 index 4.
        return ms[std::min(ms.size() - 1, size_t(q * double(ms.size() - 1) + 0.5))];
    };
    char line[96];
    std::snprintf(line, sizeof line, " %s p50=%.3f p99=%.3f max=%.3f", name, at(0.5), at(0.99),
                  ms.empty() ? 0.f : ms.back());
    return line;
}

}  // namespace

void FrameStats::Add(float ms, double now, float cpu, float game) {
    if (firstAt < 0) firstAt = now;
    lastAt = now;
    workMs.push_back(ms);
    if (cpu >= 0) cpuMs.push_back(cpu);
    if (game >= 0) gameMs.push_back(game);
}

std::string FrameStats::Summary() const {
    const double span = lastAt - firstAt;
    // Frames are counted as intervals: 61 frames spread over one second give 60 fps.
    const double fps = workMs.size() > 1 && span > 0 ? double(workMs.size() - 1) / span : 0;
    char head[64];
    std::snprintf(head, sizeof head, "frame stats: frames=%zu fps=%.1f", workMs.size(), fps);
    std::string line = head + Spread("work_ms", workMs);
    if (!cpuMs.empty()) line += Spread("cpu_ms", cpuMs);
    if (!gameMs.empty()) line += Spread("game_ms", gameMs);
    return line;
}

}  // namespace zolva
