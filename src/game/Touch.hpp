#pragma once
// Touch and pointer input: walking and looking with fingers or the mouse.

namespace zolva {

struct TouchState {};

}  // namespace zolva
