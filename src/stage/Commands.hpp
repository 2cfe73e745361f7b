#pragma once
// The notes' open state, which a script command writes and the screens read.

#include <optional>
#include <string>

namespace zolva {

struct CommandState {
    bool notesOpen = false;
    std::optional<std::string> noteOpen;
};

}  // namespace zolva
