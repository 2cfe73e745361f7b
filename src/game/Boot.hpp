#pragma once
// Start-up and the settings.

namespace zolva {

struct BootState {};

}  // namespace zolva
