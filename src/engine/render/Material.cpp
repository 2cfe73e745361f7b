/*
 * Gives a material its starting blend and looks its properties up by name in separate maps, one
 * for each value type.
 */
#include "engine/render/Material.hpp"

namespace zolva {

Material::Material(ShaderPtr s) : shader(std::move(s)) {
    const ShaderPass* p = shader ? shader->Pass(0) : nullptr;
    // A shader whose passes are numbered 1 and 2 has no pass 0, so the front one, the lowest
    // number after ParseShader's sort, supplies the blend.
    if (!p && shader && !shader->passes.empty()) p = &shader->passes.front();
    blend = p ? p->blend : Blend::Alpha;
}

bool Material::HasProperty(const std::string& key) const {
    return floats.count(key) || colors.count(key) || textures.count(key);
}

std::optional<float> Material::Float(const std::string& key) const {
    auto it = floats.find(key);
    if (it == floats.end()) return std::nullopt;
    return it->second;
}

std::optional<Color> Material::ColorOf(const std::string& key) const {
    auto it = colors.find(key);
    if (it == colors.end()) return std::nullopt;
    return it->second;
}

TexturePtr Material::TextureOf(const std::string& key) const {
    auto it = textures.find(key);
    return it == textures.end() ? nullptr : it->second;
}

}  // namespace zolva
