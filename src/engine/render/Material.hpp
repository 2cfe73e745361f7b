#pragma once
// A material: a shader and its named properties. Copying a material gives an independent copy
// (the bar's lights each own one).

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Shader.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Types.hpp"

namespace zolva {

class Material {
public:
    // Without a shader the backend draws with its built-in default: _MainTex × _Color × _Tint,
    // alpha below _Cutoff discarded when blend is Cutout.
    explicit Material(ShaderPtr shader = nullptr);

    ShaderPtr shader;
    Blend blend;          // starts as the shader's pass-0 blend (Alpha without a shader)
    int renderQueue = 0;  // later queues draw later; transparent ones sort back to front within

    void SetFloat(const std::string& key, float v) { floats[key] = v; }
    void SetColor(const std::string& key, Color c) { colors[key] = c; }
    void SetTexture(const std::string& key, TexturePtr t) { textures[key] = std::move(t); }
    bool HasProperty(const std::string& key) const;

    std::optional<float> Float(const std::string& key) const;
    std::optional<Color> ColorOf(const std::string& key) const;
    TexturePtr TextureOf(const std::string& key) const;  // null when unset

    // The main texture is the property "_MainTex".
    void SetMainTexture(TexturePtr t) { SetTexture("_MainTex", std::move(t)); }
    TexturePtr MainTexture() const { return TextureOf("_MainTex"); }

    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, TexturePtr> textures;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace zolva
