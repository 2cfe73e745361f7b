#pragma once
// The search screen and the story overlay drawn over every view.

namespace zolva {

struct SearchScreenState {};

}  // namespace zolva
