#pragma once
// Per frame, the time from the game's steps to the end of the draw submission (the host's steps,
// the sequences, the GUI passes and the submission; not input polling, the swap or the pacing
// wait), kept for a summary at exit: as wall time, which includes any time the graphics driver
// blocks, and as the main thread's CPU time, all of it and the game's steps alone.

#include <string>
#include <vector>

namespace zolva {

struct FrameStats {
    std::vector<float> workMs;        // one entry per frame
    std::vector<float> cpuMs;         // the same span's CPU time, when given
    std::vector<float> gameMs;        // the CPU time of the game's steps before the submission
    double firstAt = -1, lastAt = 0;  // clock of the first and the last frame recorded

    // Negative CPU times are not recorded.
    void Add(float ms, double now, float cpu = -1, float game = -1);
    // "frame stats: frames=N fps=F work_ms p50=A p99=B max=C", followed by
    // " cpu_ms p50=… p99=… max=… game_ms p50=… p99=… max=…" when CPU times were given; fps counts
    // frames over the time from the first recorded frame to the last.
    std::string Summary() const;
};

}  // namespace zolva
