#pragma once
// The unattended screenshot and script tours.

#include <string>
#include <vector>

#include "engine/seq/Seq.hpp"
#include "game/Controller.hpp"

namespace zolva {

class Game;

// The screenshot tour and the script tour, and the count of errors logged while they run.
class Tours {
public:
    explicit Tours(Game& game) : game_(game) {}
    ~Tours();
    Tours(const Tours&) = delete;
    Tours& operator=(const Tours&) = delete;

    // The screenshot tour of the main screens into `dir`.
    Seq Shots(std::string dir);
    // The script tour: each of `scripts` (or "@turn") over a fresh battle, then every script.
    Seq Tour(std::string dir, std::vector<std::string> scripts);
    // Zeroes the error counter and, once per controller, registers the log listener that feeds it.
    void CountErrors();
    // The view's name as the tours' final line prints it.
    static const char* ViewName(View v);

    // Errors, assertions and exceptions logged since the tour started.
    int Errors() const { return errors_; }
    // Tours started and not yet at their final line.
    int Running() const { return running_; }

private:
    // Captures the next numbered screenshot of `step`, half a second after and before.
    Seq Snap(std::string step);
    // Skips the running flow (at most 90 seconds), then waits 1.2 seconds.
    Seq Settle();
    // Starts a battle as a flow and skips it through (at most 60 seconds).
    Seq Table();

    Game& game_;
    int errors_ = 0;
    int shots_ = 0;  // screenshots of the screenshot tour, numbering its files
    // The log listener counting errors; it outlives the tour, so this unit removes it. 0: none.
    int listener_ = 0;
    std::string dir_;  // where the screenshot tour writes its pictures
    int running_ = 0;
};

}  // namespace zolva
