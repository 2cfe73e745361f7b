#pragma once
// The battle's flow: starting, locking in, tricks, the end of a battle, retries, continuing.

#include <string>
#include <string_view>

namespace zolva {

struct MatchFlowState {
    // The Fam's looping movie behind the title.
    static constexpr std::string_view TitleMovie = "t_prerender_title";

    bool levelAdvanced = false;  // the last battle's win moved the run to the next level
    bool afterRetry = false;     // the battle or search running was started by a retry
    bool lastWin = false;        // the battle that just ended was won
    std::string burnArt;         // picture of the trick card being burnt
    float burnAt = -10;
};

}  // namespace zolva
