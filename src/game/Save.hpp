#pragma once
// Save and retry: the in-memory snapshots a retry restores.

#include <cstdint>
#include <optional>
#include <string>

#include "data/Progress.hpp"

namespace zolva {

struct SaveState {
    std::string battleSave;
    std::string searchSave;
    bool retryBattle = false;  // a retry restores the battle snapshot, not the search one
};

}  // namespace zolva
