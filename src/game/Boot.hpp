#pragma once
// Start-up and the settings.

#include "engine/render/Material.hpp"

namespace zolva {

struct BootState {
    bool startupPending = false;  // InitialiseNotice ran, InitialiseRest not yet
};

}  // namespace zolva
