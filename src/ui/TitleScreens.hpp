#pragma once
// The boot notice, the title, the settings and the difficulty screens.

namespace zolva {

struct TitleState {};

}  // namespace zolva
