#pragma once
// The unattended screenshot and script tours.

#include <string>

namespace zolva {

struct TourState {
    int tourErrors = 0;  // errors, assertions and exceptions logged since the tour started
    int tourShots = 0;   // screenshots of the screenshot tour, numbering its files
    // The log listener counting errors; it outlives the tour, so the controller removes it. 0: none.
    int tourListener = 0;
    std::string tourDir;   // where the screenshot tour writes its pictures
    int toursRunning = 0;  // tours started and not yet at their final line
};

}  // namespace zolva
