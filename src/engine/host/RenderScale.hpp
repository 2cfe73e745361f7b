#pragma once
// Auto render scale: keeps the frame within the target frame rate's period by moving the 3D
// picture's scale between MinScale and MaxScale from the measured frame time. It decides at most
// once every Interval seconds of real time, on the median of the frames seen since its last
// decision (a loading hitch does not move it), and then by at most MaxStep, on a grid of
// 0.05. Going down it aims at 85 % of the period; going up it only moves when the frame, its
// pixel work grown with the scale's square, would stay under 80 % of it. Every frame cost grows at
// most with the pixels, so a step up never lands above the 95 % that makes it step down again:
// the picture does not pump between two scales.

#include <vector>

namespace zolva {

class RenderScaleGovernor {
public:
    static constexpr float MinScale = 0.5f, MaxScale = 1.0f, MaxStep = 0.1f;
    static constexpr double Interval = 0.5;

    // One frame's drawing time (seconds, without the swap or the pacing wait) at real time `now`, with the
    // target frame period; returns the scale for the frames that follow.
    float Frame(double now, double busy, double period);
    // Starts again at `scale` (clamped) with no frames seen: after a held or fixed scale, or a
    // change that the frames already seen do not describe.
    void Reset(float scale);
    float Scale() const { return scale; }

private:
    float scale = MaxScale;
    double windowFrom = -1;  // real time of the window's first frame; negative: none yet
    std::vector<double> window;
};

}  // namespace zolva
