#pragma once
// The camera, walking and looking.

namespace zolva {

struct BarWalkState {};

}  // namespace zolva
