#pragma once
// The second post pass.

namespace zolva {

// It draws through the grading material's second shader pass; the grading unit adds it to the
// camera after its own and switches it with the quality.
struct InkState {
    int inkPass = -1;  // the ink pass in the camera's post list; -1 before BuildLook
};

}  // namespace zolva
