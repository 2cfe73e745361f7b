#pragma once
// The table screen: shelf, glasses, hand, status and the Fam's house rules.

#include "engine/render/Types.hpp"
#include "rules/Match.hpp"

namespace zolva {

// The screen reads the controller's fields; only the flourishes' start times are its own.
struct TableScreenState {
    float coinAt = -10;    // the coin toss
    float refuseAt = -10;  // the refused house rule
};

}  // namespace zolva
