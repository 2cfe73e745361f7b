#pragma once
// The Fam's animations, her video players and her mouth.

namespace zolva {

struct FamState {
    // The Fam's idle phase as her animation reports it ("CurrentPhase").
    int herPhase = 0;
};

}  // namespace zolva
