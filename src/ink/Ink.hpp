#pragma once
// The second post pass.

#include "engine/render/Material.hpp"
#include "engine/scene/Camera.hpp"

namespace zolva {

// It draws through the grading material's second shader pass; the grading unit adds it to the
// camera after its own and switches it with the quality.
class BarInk {
public:
    // Adds the pass to the camera's post list once, then has it draw through `grade`.
    void Attach(Camera& cam, const MaterialPtr& grade);
    // Runs the pass or rests it; whether it runs. It never runs before Attach.
    bool Run(Camera& cam, bool on) const;
    // The pass in the camera's post list; -1 before Attach.
    int Pass() const { return pass; }

private:
    int pass = -1;
};

}  // namespace zolva
