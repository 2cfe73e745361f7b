#pragma once
// Presentation commands: camera, flipbooks, comics and screen effects.

namespace zolva {

struct PresentState {};

}  // namespace zolva
