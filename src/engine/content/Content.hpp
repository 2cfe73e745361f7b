#pragma once
// Content by name from the shipped data folder (zolva::ContentDir()): text, textures (PNG), meshes
// (glTF 2.0 .glb), shaders (.glsl) and fonts (.ttf, .otf, .ttc). Names use "/" and no extension
// ("tex/wood", "mesh/sm_table", "shaders/Unlit" or just "Unlit" for a shader, "font/Oswald-Medium").
// A name that would leave the folder is refused and logged, never opened. Loaded resources are
// cached by name, missing ones too (logged once, as a warning), until Clear.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Shader.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Text3D.hpp"

namespace zolva {

class Content {
public:
    // The text of "NAME" + ext (".json" by default), or none.
    std::optional<std::string> Text(const std::string& name, const std::string& ext = ".json");
    TexturePtr Texture(const std::string& name);  // "NAME.png"
    ModelPtr Model(const std::string& name);      // "NAME.glb"
    ShaderPtr Shader(const std::string& name);  // "shaders/NAME.glsl"; a malformed one is logged as an error
    FontPtr Font(const std::string& name);      // "NAME.ttf", ".otf" or ".ttc"
    bool Exists(const std::string& nameWithExt);
    // The file path of a name with its extension, or none when it leaves the folder.
    std::optional<std::string> Path(const std::string& nameWithExt);
    // The shipped data folder, and the movie file "mov/NAME.mp4" in it.
    std::string DataFolder() const;
    std::optional<std::string> MoviePath(const std::string& name);

    void Clear();

    // The process-wide loader the engine and the game share.
    static Content& Shared();

private:
    std::map<std::string, TexturePtr> textures;
    std::map<std::string, ModelPtr> models;
    std::map<std::string, ShaderPtr> shaders;
    std::map<std::string, FontPtr> fonts;
};

// Decoders, usable without the cache (tests, tools).
TexturePtr DecodePng(const std::string& bytes, const std::string& name);  // null when not an image
ModelPtr DecodeGlb(const std::string& bytes, const std::string& name, std::string* error = nullptr);
// Writes RGBA rows (top to bottom) as a PNG file; false on failure.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba);

}  // namespace zolva
