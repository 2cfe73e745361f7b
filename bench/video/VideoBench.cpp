// Decode speed of a 720p30 movie on one thread, and what a playing movie costs the frame step.
// Prints figures; run it pinned to one core (taskset -c 2 ...) to see the one-core case.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/sys/System.hpp"
#include "engine/video/MovieDecoder.hpp"
#include "engine/video/Video.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// User plus system time of the whole process, so work done on the player's own threads is counted
// along with the main thread's.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Frames per second decoding the whole file on one thread, best of `runs`.
double DecodeRate(const std::string& path, bool convert, int runs, int& frames) {
    double best = 0;
    for (int r = 0; r < runs; ++r) {
        // Each run opens the file anew and so decodes it from the first frame. The opening stays
        // outside the timed span.
        zolva::MovieDecoder d;
        std::string error;
        if (!d.Open(path, error, 1)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        zolva::DecodedFrame f;
        // Cleared for each run, so the caller gets the length of one pass and not the sum of all
        // runs.
        frames = 0;
        const auto t0 = Clock::now();
        while (d.Next(f, error, convert) == zolva::MovieDecoder::Result::Frame) ++frames;
        best = std::max(best, frames / Seconds(Clock::now() - t0));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path =
        argc > 1 && *argv[1] ? argv[1] : std::string(ZOLVA_TEST_MEDIA_DIR) + "/filmed720.mp4";
    const double seconds = argc > 2 ? std::stod(argv[2]) : 6.0;

    int frames = 0;
    const double raw = DecodeRate(path, false, 3, frames);
    // Both calls write `frames`; the count printed below is the one from this second call.
    const double rgba = DecodeRate(path, true, 3, frames);
    std::printf("movie            %s (%d frames)\n", path.c_str(), frames);
    // The real-time factor is the RGBA rate over 30, so 240 fps prints as 8.0x.
    std::printf(
        "decode, 1 thread %.0f fps (YUV only), %.0f fps with RGBA conversion = %.1fx real time at 30 fps\n",
        raw, rgba, rgba / 30);

    // A 60 Hz frame loop with the movie looping on the real (threaded) player.
    auto player = zolva::MakeVideoPlayer();
    player->SetSource(path);
    player->SetLoop(true);
    player->Play();
    const auto frame = std::chrono::microseconds(16667);
    std::vector<double> update, updateCpu;
    const double cpu0 = CpuSeconds();
    const auto start = Clock::now();
    auto next = start;
    int shown = 0;
    std::uint64_t version = player->PictureVersion();
    while (Seconds(Clock::now() - start) < seconds) {
        const auto t0 = Clock::now();
        const double c0 = zolva::ThreadCpuSeconds();
        // The player is given the seconds since the loop began, measured from the same `t0` that
        // starts the wall time sample.
        player->Update(Seconds(t0 - start));
        updateCpu.push_back((zolva::ThreadCpuSeconds() - c0) * 1e6);
        update.push_back(Seconds(Clock::now() - t0) * 1e6);
        // One Update counts as one picture at most, even if the version moved by more than one.
        if (player->PictureVersion() != version) ++shown;
        version = player->PictureVersion();
        // The deadline moves by a fixed step from the start, not from the time of waking, so a
        // late frame does not push back the ones after it. If the deadline has already passed,
        // sleep_until returns at once and the loop catches up.
        next += frame;
        std::this_thread::sleep_until(next);
    }
    const double wall = Seconds(Clock::now() - start);
    const double cpu = CpuSeconds() - cpu0;
    auto report = [](const char* label, std::vector<double>& v) {
        // Sorts the caller's samples in place, which the lookups by position need: with 360
        // samples the median is element 180 and the p99 element 356.
        std::sort(v.begin(), v.end());
        double mean = 0;
        for (double u : v) mean += u;
        mean /= v.size();
        std::printf("%s mean %.1f us, median %.1f us, p99 %.1f us, max %.1f us over %zu frames\n", label,
                    mean, v[v.size() / 2], v[v.size() * 99 / 100], v.back(), v.size());
    };
    report("playing, 60 Hz   Update() wall time:", update);
    report("                 Update() thread CPU:", updateCpu);
    std::printf(
        "                 %d pictures shown in %.1f s (%.1f fps), %d dropped; decoding used %.0f%% of one "
        "core\n",
        shown, wall, shown / wall, player->FramesDropped(), 100 * cpu / wall);
    return 0;
}
