#pragma once
// A shader resource: "shaders/NAME.glsl", GLSL in the OpenGL ES 3.0 subset without #version, holding
// one or more numbered passes:
//
//   #pass 0
//   #blend alpha          (opaque | cutout | alpha | additive; the default blend of materials)
//   #vertex
//   ... vertex stage ...
//   #fragment
//   ... fragment stage ...
//
// A line `#include "OTHER"` is replaced by the text of shaders/OTHER.glsl (see ExpandIncludes), so
// shaders share code. Lines before the first "#pass" are shared by every stage of every pass. Vertex inputs
// are a_position (location 0), a_uv (1), a_normal (2), a_color (3). The engine sets these uniforms when a
// pass declares them: u_model, u_view, u_proj, u_mvp (mat4), _Time (float seconds), _ScreenSize (vec2
// pixels), and for post passes _MainTex (the camera image), _Depth (the scene's own depth buffer,
// window depth 0..1 in .r) with _DepthRange (vec2: the camera's near and far planes), and
// _DepthNormals (xyz normal, w linear depth 0..1: a second render of the scene, made only for a pass
// that declares it). Both depth images need a camera that renders depth; without it they read white.
// Materials set every other uniform by name.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zolva {

struct GpuHandle;

enum class Blend { Opaque, Cutout, Alpha, Additive };

struct ShaderPass {
    int index = 0;
    Blend blend = Blend::Opaque;
    std::string vertex;    // full stage source without #version (shared lines included)
    std::string fragment;  // likewise
};

class Shader {
public:
    std::string name;
    std::vector<ShaderPass> passes;  // sorted by index

    const ShaderPass* Pass(int index) const;

    std::shared_ptr<GpuHandle> gpu;
};

using ShaderPtr = std::shared_ptr<Shader>;

// Parses the text of a shader file; throws std::runtime_error naming `name` and the line on a
// malformed file (no pass, a stage missing, an unknown blend).
ShaderPtr ParseShader(const std::string& name, const std::string& text);

// Replaces every `#include "NAME"` line of `text` by what `read(NAME)` gives, included files'
// own includes too; a file already included in the same stage is left out. Throws
// std::runtime_error naming the file, the line and the chain of files including it when `read` has
// nothing for a NAME, the line is malformed, a file includes itself, includes nest deeper than 8,
// number more than 256 or the text grows past 1 MiB.
std::string ExpandIncludes(const std::string& name, const std::string& text,
                           const std::function<std::optional<std::string>(const std::string&)>& read);

Blend ParseBlend(const std::string& word);  // throws on an unknown word
const char* BlendName(Blend b);

}  // namespace zolva
