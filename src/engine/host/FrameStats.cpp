#include "engine/host/FrameStats.hpp"

#include <algorithm>
#include <cstdio>

namespace zolva {

void FrameStats::Add(float ms, double now) {
    if (firstAt < 0) firstAt = now;
    lastAt = now;
    workMs.push_back(ms);
}

std::string FrameStats::Summary() const {
    std::vector<float> sorted = workMs;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        if (sorted.empty()) return 0.f;
        return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size() - 1) + 0.5))];
    };
    const double span = lastAt - firstAt;
    const double fps = sorted.size() > 1 && span > 0 ? double(sorted.size() - 1) / span : 0;
    char line[160];
    std::snprintf(line, sizeof line, "frame stats: frames=%zu fps=%.1f work_ms p50=%.3f p99=%.3f max=%.3f",
                  sorted.size(), fps, at(0.5), at(0.99), sorted.empty() ? 0.f : sorted.back());
    return line;
}

}  // namespace zolva
