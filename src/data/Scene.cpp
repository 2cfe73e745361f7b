/*
 * Turns scene text into a SceneData and refuses one with oversized lists. The JSON is parsed, read
 * into the records, measured against the bounds, and last asked whether it had a glass object.
 * Each failure leaves as a JsonError, so a caller never receives a half-read scene.
 */
#include "data/Scene.hpp"

#include "base/Json.hpp"

namespace zolva {

SceneData ReadScene(const std::string& text, const std::string& source) {
    const Json raw = jsonio::Parse(text, source);
    SceneData scene;
    try {
        jsonio::ReadValue(raw, scene, "");
    } catch (const JsonError& e) {
        // Parse was given the source, but ReadValue was not, so its message gets the prefix here.
        throw JsonError(source + ": " + e.what());
    }
    // A room of many times the bar's size is no room the game can build in a frame or walk in;
    // refused with the list, not left to load for minutes.
    const std::pair<const char*, const std::vector<Placed>*> lists[] = {
        {"meshes", &scene.meshes}, {"sprites", &scene.sprites}, {"glasses", &scene.glasses},
        {"warps", &scene.warps},   {"spots", &scene.spots},     {"ghosts", &scene.ghosts},
        {"glows", &scene.glows},   {"effects", &scene.effects}};
    // A count equal to the limit passes: 2048 entries are accepted, 2049 throw.
    auto tooMany = [&](const std::string& path, size_t count, size_t limit, const char* what) {
        if (count > limit)
            throw JsonError(source + ": " + path + ": " + std::to_string(count) + " " + what +
                            ", more than the " + std::to_string(limit) + " a scene may have");
    };
    for (const auto& [name, list] : lists) {
        tooMany(name, list->size(), kMaxScenePlaced, "entries");
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string at = std::string(name) + "[" + std::to_string(i) + "]";
            tooMany(at + ".frames", (*list)[i].frames.size(), kMaxSceneFrames, "frames");
            for (size_t f = 0; f < (*list)[i].frames.size(); ++f)
                tooMany(at + ".frames[" + std::to_string(f) + "].v", (*list)[i].frames[f].v.size(),
                        kMaxFrameCoordinates, "coordinates");
        }
    }
    tooMany("glass.frames", scene.glass.frames.size(), kMaxSceneFrames, "frames");
    const auto glass = raw.find("glass");
    // Asked of the raw JSON, which is kept for this; a null or a number under the key leaves the
    // flag false.
    scene.hasGlass = glass != raw.end() && glass->is_object();
    return scene;
}

}  // namespace zolva
