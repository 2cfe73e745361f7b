#pragma once
// The turn show after every turn and the house rules' cut-ins.

namespace zolva {

struct TurnShowState {};

}  // namespace zolva
