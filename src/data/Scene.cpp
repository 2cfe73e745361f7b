#include "data/Scene.hpp"

#include "base/Json.hpp"

namespace zolva {

SceneData ReadScene(const std::string& text, const std::string& source) {
    const Json raw = jsonio::Parse(text, source);
    SceneData scene;
    try {
        jsonio::ReadValue(raw, scene, "");
    } catch (const JsonError& e) {
        throw JsonError(source + ": " + e.what());
    }
    const auto glass = raw.find("glass");
    scene.hasGlass = glass != raw.end() && glass->is_object();
    return scene;
}

}  // namespace zolva
