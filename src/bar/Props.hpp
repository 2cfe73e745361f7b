#pragma once
// The props on and around the table: glasses, the Fam's quad, ghosts, keys, the rabbit, the shelf.

namespace zolva {

struct BarPropsState {};

}  // namespace zolva
