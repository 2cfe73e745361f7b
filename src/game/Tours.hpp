#pragma once
// The unattended screenshot and script tours.

namespace zolva {

struct TourState {};

}  // namespace zolva
