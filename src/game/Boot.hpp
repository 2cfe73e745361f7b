#pragma once
// Start-up and the settings.

#include "engine/render/Material.hpp"

namespace zolva {

struct BootState {
    MaterialPtr chroma;           // keys the Fam's video background out ("ChromaKey")
    bool startupPending = false;  // InitialiseNotice ran, InitialiseRest not yet
};

}  // namespace zolva
