#pragma once
// Dialogue lines, choices, waits and fades as sequences.

namespace zolva {

struct DialogueState {};

}  // namespace zolva
