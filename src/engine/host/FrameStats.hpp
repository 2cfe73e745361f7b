#pragma once
// The game's own CPU time per frame (the host's steps, the sequences, the GUI passes and the draw
// submission; not input polling, the swap or the pacing wait), kept for a summary at exit.

#include <string>
#include <vector>

namespace zolva {

struct FrameStats {
    std::vector<float> workMs;        // one entry per frame
    double firstAt = -1, lastAt = 0;  // clock of the first and the last frame recorded

    void Add(float ms, double now);
    // "frame stats: frames=N fps=F work_ms p50=A p99=B max=C"; fps counts frames over the time
    // from the first recorded frame to the last.
    std::string Summary() const;
};

}  // namespace zolva
