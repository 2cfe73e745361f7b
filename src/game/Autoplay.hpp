#pragma once
// The long unattended run: battle after battle from a new game, through every search between them,
// game overs and new games included, chosen like a player would with a seeded generator, with a
// line of memory, cache sizes and frame times every ten battles.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/seq/Seq.hpp"
#include "rules/Rng.hpp"

namespace zolva {

class Game;

// "--autoplay N" and "--autoplay-seed S" as the command line gave them.
struct AutoplayArgs {
    int battles = 0;
    uint64_t seed = 1;
};

// The sizes of the game's own caches, as the report lines print them.
struct CacheSizes {
    size_t textures = 0, models = 0, shaders = 0, clips = 0, fonts = 0;  // the content door
    size_t textureBytes = 0, clipBytes = 0;
    size_t layouts = 0, glyphs = 0, pages = 0;  // the text system
    size_t movies = 0, players = 0;             // video
    size_t sequences = 0, objects = 0;          // scheduler, scene
    size_t evicted = 0;                         // pictures and clips forgotten over the budgets
    size_t images = 0;                          // the scripts' pictures
};

class Autoplay {
public:
    explicit Autoplay(Game& game);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Plays `battles` battles, then logs "autoplay done battles=N errors=E peak_mb=M" and ends
    // the program's loop.
    Seq Play(int battles, uint64_t seed);
    // The run the arguments ask for; none without a valid "--autoplay N" (N of 1 or more).
    static std::optional<AutoplayArgs> FromArgs(const std::vector<std::string>& args);

    bool Started() const { return started_; }
    bool Done() const { return done_; }
    int Battles() const { return battles_; }
    // Errors logged since the run started; warnings do not count.
    int Errors() const { return errors_; }
    CacheSizes Caches() const;

    // Resident memory (after handing free heap pages back) and peak resident memory of the process
    // in megabytes; 0 where it cannot be read.
    static double ResidentMb();
    static double PeakMb();
    // The p-th percentile (0..100) of `values`, which it reorders; 0 for none.
    static float Percentile(std::vector<float>& values, float p);

private:
    // One decision for this frame.
    void Step();
    void OnTitle();
    void AtTable();
    void InSearch();
    // Counts a battle whose end has just begun.
    void CountBattle();
    void Report();
    bool Chance(int percent) { return rng_.Below(100) < percent; }

    Game& game_;
    Rng rng_;
    int listener_ = 0;
    bool started_ = false, done_ = false;
    int battles_ = 0, errors_ = 0;
    int games_ = 0, gameOvers_ = 0, wins_ = 0, continues_ = 0;
    int tricks_ = 0, changes_ = 0, souls_ = 0, refused_ = 0, visits_ = 0, talks_ = 0;
    int highestLevel_ = 0;
    bool endSeen_ = false;        // the end of the current match was counted
    int wait_ = 0;                // frames before the next decision
    int searchActions_ = 0;       // decisions taken in the current search
    double lastProgress_ = 0;     // game time of the last battle counted or started
    std::vector<float> frameMs_;  // this window's frame times, emptied at every report
    std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace zolva
