#include "ink/Ink.hpp"

namespace zolva {

void BarInk::Attach(Camera& cam, const MaterialPtr& grade) {
    // A pass the shader lacks copies the image unchanged; the quality switch turns it off.
    if (pass < 0) {
        pass = int(cam.post.size());
        cam.post.push_back({grade, 1, true});
    }
    cam.post[std::size_t(pass)].material = grade;
}

bool BarInk::Run(Camera& cam, bool on) const {
    if (pass < 0) return false;
    cam.post[std::size_t(pass)].enabled = on;
    return on;
}

}  // namespace zolva
