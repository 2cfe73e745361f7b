#pragma once
// The search's flow: entering the bar, walking in, spots, souls, keys and the way back.

namespace zolva {

struct SearchFlowState {};

}  // namespace zolva
