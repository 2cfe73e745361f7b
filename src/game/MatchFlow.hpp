#pragma once
// The battle's flow: starting, locking in, tricks, the end of a battle, retries, continuing.

namespace zolva {

struct MatchFlowState {
    bool levelAdvanced = false;  // the last battle's win moved the run to the next level
    bool afterRetry = false;     // the battle or search running was started by a retry
};

}  // namespace zolva
