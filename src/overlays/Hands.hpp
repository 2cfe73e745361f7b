#pragma once
// The player's hands, gestures and the card panels.

namespace zolva {

struct HandsState {};

}  // namespace zolva
