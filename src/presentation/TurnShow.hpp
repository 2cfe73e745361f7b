#pragma once
// The turn show after every turn and the house rules' cut-ins.

namespace zolva {

// The show keeps no fields of its own: its handle is the controller's `turnShow`, and `kissUsed`,
// `boardAt` and the trick bark and sound tables belong to the match and search flows.
struct TurnShowState {};

}  // namespace zolva
