#include "engine/host/RenderScale.hpp"

#include <algorithm>
#include <cmath>

namespace zolva {

namespace {

constexpr float Grid = 0.05f;
constexpr int MinFrames = 4;  // a decision on fewer frames than this would follow one frame's noise

float Down(float s) {
    return std::floor(s / Grid + 1e-3f) * Grid;
}

}  // namespace

void RenderScaleGovernor::Reset(float s) {
    scale = std::clamp(s, MinScale, MaxScale);
    windowFrom = -1;
    window.clear();
}

float RenderScaleGovernor::Frame(double now, double busy, double period) {
    if (windowFrom < 0) windowFrom = now;
    window.push_back(busy);
    if (now - windowFrom < Interval || int(window.size()) < MinFrames || period <= 0) return scale;
    auto mid = window.begin() + std::ptrdiff_t(window.size() / 2);
    std::nth_element(window.begin(), mid, window.end());
    const double t = *mid;
    window.clear();
    windowFrom = now;
    if (t <= 0) return scale;

    // What the frame would cost at scale s if all of it were pixel work.
    const auto fits = [&](double share) { return float(double(scale) * std::sqrt(share * period / t)); };
    float next = scale;
    if (t > 0.95 * period)
        next = std::max({std::min(Down(fits(0.85)), scale - Grid), scale - MaxStep, MinScale});
    else if (t < 0.8 * period)
        next = std::min({Down(fits(0.8)), scale + MaxStep, MaxScale});
    next = std::clamp(std::round(next / Grid) * Grid, MinScale, MaxScale);
    if (next < scale && t <= 0.95 * period) next = scale;  // rounding must not step down a frame that fits
    scale = next;
    return scale;
}

}  // namespace zolva
