/*
 * Draws the scene and the GUI through a table of loaded GL functions. `Init` must succeed first;
 * then `RenderScene` collects and culls the draws, renders them to the window or to an offscreen
 * target, runs the camera's post passes from target to target and, at a reduced scale, upscales
 * the result to the window. `RenderGui` then draws batched quads over it, and `ReadFrame` copies
 * the finished back buffer. Programs, textures and meshes get their GL objects on first use and
 * keep them in a handle on the asset, tagged with the renderer's generation. Handles that die
 * queue their names in a shared list, which the next `RenderScene` deletes.
 */
#include "engine/backend/sdl_gl/GlRenderer.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sys/Log.hpp"

namespace zolva {

namespace {

// The renderer whose context is in use, set by `Init` and cleared by the destructor. While it is
// null, dying handles queue nothing.
GlRenderer* gLive = nullptr;
// Raised by each new renderer. Names are plain numbers that another context may hand out again, so
// a handle from an older generation must neither be drawn with nor deleted.
unsigned gGeneration = 0;

// Names whose owners went away, deleted at the next frame while the context is current.
struct Garbage {
    std::vector<GLuint> textures, buffers, arrays, programs;
};
Garbage gGarbage;

// `Build` puts one of these in front of each shader source, so sources must not carry a `#version`
// of their own: it has to come before everything else in the text.
const char* kDesktopHeader = "#version 330 core\nprecision highp float;\nprecision highp int;\n";
const char* kEsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

const char* kDefaultVertex = R"(
in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// `Apply` gives a float that the material lacks the value 0, and with a `_Cutoff` of 0 the test
// discards nothing, as alpha is not below zero. A cut-out material has to set it.
const char* kDefaultFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Tint;
uniform float _Cutoff;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv) * _Color * _Tint * v_color;
    if (c.a < _Cutoff) discard;
    fragColor = c;
}
)";

const char* kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv);
}
)";

// The scaled scene to the window. Each scene texel keeps a flat core and meets its neighbour in a
// ramp one window pixel wide: edges stay as hard as the flat-colour art is drawn, where plain
// bilinear filtering would blur them over two or more pixels and nearest would step unevenly at
// a scale that does not divide the window.
const char* kUpscaleFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec2 u_source;
uniform vec2 u_ratio;
out vec4 fragColor;
void main() {
    vec2 texel = v_uv * u_source;
    vec2 d = fract(texel) - 0.5;
    vec2 hold = 0.5 - 0.5 / u_ratio;
    vec2 at = floor(texel) + (d - clamp(d, -hold, hold)) * u_ratio + 0.5;
    fragColor = texture(_MainTex, at / u_source);
}
)";

// View-space z goes to the fragment shader as it is, without the projection, so the stored depth
// is linear in distance.
const char* kNormalsVertex = R"(
in vec3 a_position;
in vec3 a_normal;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_proj;
out vec3 v_normal;
out float v_depth;
void main() {
    vec4 viewPos = u_view * u_model * vec4(a_position, 1.0);
    v_normal = mat3(u_view * u_model) * a_normal;
    v_depth = viewPos.z;
    gl_Position = u_proj * viewPos;
}
)";

// Packs the normal into rgb and the depth into alpha. A normal component of -1 is stored as 0, 0
// as 0.5 and 1 as 1; a point at z 25 with `_Far` 100 stores 0.25.
const char* kNormalsFragment = R"(
in vec3 v_normal;
in float v_depth;
uniform float _Far;
out vec4 fragColor;
void main() {
    vec3 n = normalize(v_normal);
    fragColor = vec4(n * 0.5 + 0.5, clamp(v_depth / _Far, 0.0, 1.0));
}
)";

}  // namespace

// A linked program with its uniforms sorted for drawing: the matrices have fields of their own,
// and the rest are listed for `Apply` to fill from a material. A location of -1 means the shader
// does not use that matrix.
struct GlRenderer::Program : GpuHandle {
    GLuint id = 0;
    struct Uniform {
        std::string name;
        GLenum type;
        GLint location;
    };
    std::vector<Uniform> uniforms;
    GLint model = -1, view = -1, proj = -1, mvp = -1;
    bool readsDepthNormals = false;  // a post pass that needs the second scene render
    ~Program() override {
        if (gLive && generation == gGeneration && id) gGarbage.programs.push_back(id);
    }
};

// An offscreen image the size of the scaled scene. It has no destructor: `EnsureTargets` deletes
// the names when the size changes, and otherwise they go with the context.
struct GlRenderer::Target {
    GLuint fbo = 0, color = 0, depth = 0;
    bool depthIsTexture = false;  // sampled by the post passes as _Depth
    int w = 0, h = 0;
};

namespace {

struct TextureGpu : GpuHandle {
    GLuint id = 0;
    // The texture revision last uploaded; a difference is what makes `TextureName` upload again.
    std::uint64_t revision = 0;
    int width = 0, height = 0;
    ~TextureGpu() override {
        if (gLive && generation == gGeneration && id) gGarbage.textures.push_back(id);
    }
};

// The programs of one shader, keyed by pass number. `failed` remembers passes that could not be
// built, so they are not compiled and logged again on every draw.
struct ShaderGpu : GpuHandle {
    std::map<int, std::unique_ptr<GlRenderer::Program>> passes;
    std::map<int, bool> failed;
};

}  // namespace

struct GlRenderer::MeshGpu : GpuHandle {
    // The buffer slots are positions, uvs, normals, colours and, in slot 4, indices.
    GLuint vao = 0, buffers[5] = {0, 0, 0, 0, 0};
    std::uint64_t revision = 0;
    // One entry per sub-mesh, in the mesh's own order, so `DrawItem::subMesh` indexes it directly.
    std::vector<std::pair<std::size_t, GLsizei>> ranges;  // offset in indices, count
    bool hasUv = false, hasNormal = false, hasColor = false;
    ~MeshGpu() override {
        if (gLive && generation == gGeneration) {
            if (vao) gGarbage.arrays.push_back(vao);
            for (GLuint b : buffers)
                if (b) gGarbage.buffers.push_back(b);
        }
    }
};

GlRenderer::GlRenderer() : generation(++gGeneration) {}

GlRenderer::~GlRenderer() {
    // The context goes with the window; names are not deleted one by one.
    if (gLive == this) gLive = nullptr;
    // Names still queued belong to the context that is going away. Left in the list, they would be
    // deleted in the next renderer's context, where the same numbers may name live objects.
    gGarbage = {};
}

// Loads the functions, builds the built-in programs and sets up the two vertex layouts used
// without a mesh. `header` must be chosen before the first `Build`, which puts it in front of
// every source. On failure it returns false and fills `error` when one was given.
bool GlRenderer::Init(void* (*getProc)(const char*), bool gles, std::string* error) {
    header = gles ? kEsHeader : kDesktopHeader;
    std::string missing;
    if (!gl::Load(f, getProc, &missing)) {
        if (error) *error = "OpenGL function " + missing + " is missing";
        return false;
    }
    gLive = this;
    const GLubyte* v = f.GetString(GL_VERSION);
    const GLubyte* r = f.GetString(GL_RENDERER);
    rendererName = r ? reinterpret_cast<const char*>(r) : "";
    version = std::string(v ? reinterpret_cast<const char*>(v) : "?") + " on " +
              (rendererName.empty() ? "?" : rendererName);
    std::string copyVertex = R"(
in vec3 a_position;
in vec2 a_uv;
uniform mat4 u_mvp;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";
    defaultProgram.reset(Build("default", kDefaultVertex, kDefaultFragment));
    guiProgram.reset(Build("gui", kDefaultVertex, kDefaultFragment));
    copyProgram.reset(Build("copy", copyVertex, kCopyFragment));
    normalsProgram.reset(Build("depth-normals", kNormalsVertex, kNormalsFragment));
    upscaleProgram.reset(Build("upscale", copyVertex, kUpscaleFragment));
    // `Build` has already logged the compiler's message for the program that failed.
    if (!defaultProgram || !guiProgram || !copyProgram || !normalsProgram || !upscaleProgram) {
        if (error) *error = "the built-in shaders do not compile";
        return false;
    }
    white = WhiteTexture();
    upscaleSource = f.GetUniformLocation(upscaleProgram->id, "u_source");
    upscaleRatio = f.GetUniformLocation(upscaleProgram->id, "u_ratio");

    // A full-screen quad in clip space for the post passes: position xyz, uv.
    const float quad[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, 1,  1, 0, 1, 1,
                          -1, -1, 0, 0, 0, 1, 1,  0, 1, 1, -1, 1, 0, 0, 1};
    f.GenVertexArrays(1, &quadVao);
    f.BindVertexArray(quadVao);
    f.GenBuffers(1, &quadVbo);
    f.BindBuffer(GL_ARRAY_BUFFER, quadVbo);
    f.BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    f.EnableVertexAttribArray(0);
    f.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    f.EnableVertexAttribArray(1);
    f.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    f.VertexAttrib4f(3, 1, 1, 1, 1);

    // The GUI vertex is 8 floats: position xy, uv, then rgba. GL fills the missing z of
    // `a_position` with 0. `RenderGui` writes its vertices in this order, so the two must change
    // together.
    f.GenVertexArrays(1, &guiVao);
    f.BindVertexArray(guiVao);
    f.GenBuffers(1, &guiVbo);
    f.BindBuffer(GL_ARRAY_BUFFER, guiVbo);
    f.EnableVertexAttribArray(0);
    f.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    f.EnableVertexAttribArray(1);
    f.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    f.EnableVertexAttribArray(3);
    f.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    f.BindVertexArray(0);
    return true;
}

void GlRenderer::Resize(int w, int h) {
    // At least one pixel each way: the projection divides by the height, and a target cannot have
    // a size of 0.
    width = std::max(w, 1);
    height = std::max(h, 1);
}

// A value that is not finite counts as full size, and the rest are kept between 0.25 and 1. The
// new scale takes effect in the next `RenderScene`, which resizes the targets.
void GlRenderer::SetScale(float s) {
    scale = std::isfinite(s) ? std::clamp(s, 0.25f, 1.0f) : 1.0f;
}

// Compiles and links one program and lists its uniforms. Returns null after logging when any step
// fails, with the partial GL objects deleted; otherwise the caller owns the result.
GlRenderer::Program* GlRenderer::Build(const std::string& name, const std::string& vertex,
                                       const std::string& fragment) {
    auto compile = [&](GLenum kind, const std::string& src) -> GLuint {
        GLuint s = f.CreateShader(kind);
        std::string full = header + src;
        const char* text = full.c_str();
        f.ShaderSource(s, 1, &text, nullptr);
        f.CompileShader(s);
        GLint ok = 0;
        f.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {0};
            f.GetShaderInfoLog(s, sizeof log - 1, nullptr, log);
            LogError("shader " + name + (kind == GL_VERTEX_SHADER ? " vertex: " : " fragment: ") + log);
            f.DeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) {
        if (vs) f.DeleteShader(vs);
        if (fs) f.DeleteShader(fs);
        return nullptr;
    }
    GLuint id = f.CreateProgram();
    f.AttachShader(id, vs);
    f.AttachShader(id, fs);
    // Locations are fixed before linking, because binding them has no effect on a program already
    // linked. With the same four slots everywhere, one vertex array per mesh works with every
    // program.
    f.BindAttribLocation(id, 0, "a_position");
    f.BindAttribLocation(id, 1, "a_uv");
    f.BindAttribLocation(id, 2, "a_normal");
    f.BindAttribLocation(id, 3, "a_color");
    f.LinkProgram(id);
    // The linked program no longer needs the shader objects; GL frees them once nothing has them
    // attached.
    f.DeleteShader(vs);
    f.DeleteShader(fs);
    GLint ok = 0;
    f.GetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        f.GetProgramInfoLog(id, sizeof log - 1, nullptr, log);
        LogError("shader " + name + " link: " + log);
        f.DeleteProgram(id);
        return nullptr;
    }
    auto* p = new Program;
    p->generation = generation;
    p->id = id;
    GLint count = 0;
    f.GetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    // GL lists the uniforms the linked program really uses, so a declared but unused one is
    // neither set nor counted.
    for (GLint i = 0; i < count; ++i) {
        char buf[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        f.GetActiveUniform(id, GLuint(i), sizeof buf, &len, &size, &type, buf);
        std::string n(buf, std::size_t(len));
        // GL reports an array uniform as `name[0]`; the bracket is cut so that the name matches
        // the one a material uses.
        if (auto b = n.find('['); b != std::string::npos) n.resize(b);
        GLint loc = f.GetUniformLocation(id, n.c_str());
        if (n == "u_model")
            p->model = loc;
        else if (n == "u_view")
            p->view = loc;
        else if (n == "u_proj")
            p->proj = loc;
        else if (n == "u_mvp")
            p->mvp = loc;
        else
            p->uniforms.push_back({n, type, loc});
        if (n == "_DepthNormals") p->readsDepthNormals = true;
    }
    return p;
}

// Finds or builds the program of one shader pass. Without a shader, pass 0 is the built-in default
// and any other pass has none. Null means that the pass is missing or did not build, and callers
// then choose a fallback themselves.
GlRenderer::Program* GlRenderer::ProgramFor(const ShaderPtr& shader, int pass) {
    if (!shader) return pass == 0 ? defaultProgram.get() : nullptr;
    auto* gpu = dynamic_cast<ShaderGpu*>(shader->gpu.get());
    // A handle made for an earlier context is replaced, which also forgets its failures, so every
    // pass is tried afresh in the new context.
    if (!gpu || gpu->generation != generation) {
        shader->gpu = std::make_shared<ShaderGpu>();
        gpu = static_cast<ShaderGpu*>(shader->gpu.get());
        gpu->generation = generation;
    }
    if (auto it = gpu->passes.find(pass); it != gpu->passes.end()) return it->second.get();
    if (gpu->failed.count(pass)) return nullptr;
    const ShaderPass* sp = shader->Pass(pass);
    Program* p =
        sp ? Build(shader->name + " pass " + std::to_string(pass), sp->vertex, sp->fragment) : nullptr;
    if (!p) {
        gpu->failed[pass] = true;
        return nullptr;
    }
    gpu->passes[pass].reset(p);
    return p;
}

// Returns the texture's GL name, creating it and uploading changed pixels as needed. It leaves the
// texture bound to the active unit, and `Apply` and `DrawPost` depend on that: they select the
// unit and then call this. Null gives the white texture.
unsigned GlRenderer::TextureName(const TexturePtr& t) {
    if (!t) return TextureName(white);
    auto* gpu = dynamic_cast<TextureGpu*>(t->gpu.get());
    if (!gpu || gpu->generation != generation) {
        auto h = std::make_shared<TextureGpu>();
        h->generation = generation;
        f.GenTextures(1, &h->id);
        t->gpu = h;
        gpu = h.get();
    }
    f.BindTexture(GL_TEXTURE_2D, gpu->id);
    if (gpu->revision != t->Revision()) {
        gpu->revision = t->Revision();
        int w = t->Width(), h = t->Height();
        const auto& px = t->Pixels();
        std::size_t row = std::size_t(w) * 4;
        Texture::Dirty d = t->Changed();
        const bool resized = gpu->width != w || gpu->height != h;
        // A change to the whole picture is written out as a rectangle covering it, so the partial
        // path below can serve both cases when the size is unchanged.
        if (d.whole) d = {true, 0, 0, w, h};
        f.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows go up bottom first, so uv (0, 0) is the image's bottom-left corner. The flip goes
        // through one buffer kept between uploads: a video frame a time would otherwise fault in
        // megabytes of fresh pages each frame.
        std::size_t sub = std::size_t(d.w) * 4;
        // Allocates the storage anew and records its size, which later decides between replacing
        // pixels in place and allocating again. Passing null allocates without filling.
        const auto specify = [&](const std::uint8_t* rows) {
            f.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows);
            gpu->width = w;
            gpu->height = h;
            GLint wrap = t->wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        };
        if (t->Released()) {
            // Its pixels went to an earlier context; this one gets the size with nothing in it.
            LogError("texture " + t->name +
                     ": its pixels were freed after an earlier upload, it draws blank");
            specify(nullptr);
        } else if (t->releaseAfterUpload && d.whole) {
            // A picture that lives on in the driver only: flipped in its own buffer, which then goes.
            std::vector<std::uint8_t> own = t->TakePixels();
            // Swaps rows from the outside in, so half the height is enough; with an odd height the
            // middle row stays where it is.
            for (int y = 0; y < h / 2; ++y)
                std::swap_ranges(own.begin() + std::ptrdiff_t(std::size_t(y) * row),
                                 own.begin() + std::ptrdiff_t(std::size_t(y + 1) * row),
                                 own.begin() + std::ptrdiff_t(std::size_t(h - 1 - y) * row));
            specify(own.data());
        } else if (resized) {
            // The new storage has no content yet, so the whole picture is sent even when the
            // reported change is smaller.
            flipScratch.resize(px.size());
            for (int y = 0; y < h; ++y)
                std::memcpy(&flipScratch[std::size_t(h - 1 - y) * row], &px[std::size_t(y) * row], row);
            specify(flipScratch.data());
        } else if (d.w > 0 && d.h > 0) {
            // The same size: the pixels are replaced in the storage there is, not re-specified.
            flipScratch.resize(sub * std::size_t(d.h));
            for (int y = 0; y < d.h; ++y)
                std::memcpy(&flipScratch[std::size_t(d.h - 1 - y) * sub],
                            &px[std::size_t(d.y + y) * row + std::size_t(d.x) * 4], sub);
            // The changed rectangle is counted from the top, GL counts from the bottom. In a
            // picture 100 high, a change at y 10 that is 20 high goes to row 100 - (10 + 20) = 70.
            f.TexSubImage2D(GL_TEXTURE_2D, 0, d.x, h - (d.y + d.h), d.w, d.h, GL_RGBA, GL_UNSIGNED_BYTE,
                            flipScratch.data());
        }
        t->MarkUploaded();
        // Mipmaps are made for repeating, linearly filtered textures. They have to be generated
        // after each upload, since changing the top level leaves the smaller ones as they were.
        bool mips = t->wrap == Wrap::Repeat && t->filter == Filter::Linear;
        if (mips) f.GenerateMipmap(GL_TEXTURE_2D);
        f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        t->filter == Filter::Nearest ? GL_NEAREST
                        : mips                       ? GL_LINEAR_MIPMAP_LINEAR
                                                     : GL_LINEAR);
        f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        t->filter == Filter::Nearest ? GL_NEAREST : GL_LINEAR);
    }
    return gpu->id;
}

// Returns the mesh's GL objects and leaves its vertex array bound, so callers can draw straight
// away. The buffers are filled again when the mesh revision differs from the one last uploaded.
// The mesh must not be null.
GlRenderer::MeshGpu* GlRenderer::MeshFor(const MeshPtr& m) {
    auto* gpu = dynamic_cast<MeshGpu*>(m->gpu.get());
    if (!gpu || gpu->generation != generation) {
        auto h = std::make_shared<MeshGpu>();
        h->generation = generation;
        f.GenVertexArrays(1, &h->vao);
        f.GenBuffers(5, h->buffers);
        m->gpu = h;
        gpu = h.get();
    }
    f.BindVertexArray(gpu->vao);
    if (gpu->revision == m->Revision()) return gpu;
    gpu->revision = m->Revision();
    std::size_t n = m->positions.size();
    // The vertex array records which buffer each attribute reads at the moment of the pointer
    // call, so the buffer has to be bound first.
    auto upload = [&](int slot, int attrib, int comps, const void* data, std::size_t bytes) {
        f.BindBuffer(GL_ARRAY_BUFFER, gpu->buffers[slot]);
        f.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STATIC_DRAW);
        f.EnableVertexAttribArray(GLuint(attrib));
        f.VertexAttribPointer(GLuint(attrib), comps, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    upload(0, 0, 3, m->positions.data(), n * sizeof(Vec3));
    // An optional stream counts only when it has one entry per vertex. Otherwise its array is
    // switched off, so GL does not read past the end, and the draw loops supply a constant
    // instead.
    gpu->hasUv = m->uvs.size() == n;
    if (gpu->hasUv)
        upload(1, 1, 2, m->uvs.data(), n * sizeof(Vec2));
    else
        f.DisableVertexAttribArray(1);
    gpu->hasNormal = m->normals.size() == n;
    if (gpu->hasNormal)
        upload(2, 2, 3, m->normals.data(), n * sizeof(Vec3));
    else
        f.DisableVertexAttribArray(2);
    gpu->hasColor = m->colors.size() == n;
    if (gpu->hasColor)
        upload(3, 3, 4, m->colors.data(), n * sizeof(Color));
    else
        f.DisableVertexAttribArray(3);
    // All sub-meshes share one index buffer. Two with 6 and 12 indices get the ranges (0, 6) and
    // (6, 12), and the second is drawn from byte 6 * 4 = 24.
    std::vector<std::uint32_t> all;
    gpu->ranges.clear();
    for (const auto& s : m->subMeshes) {
        gpu->ranges.push_back({all.size(), GLsizei(s.size())});
        // An index beyond the last vertex is replaced by 0, so a broken mesh draws a wrong
        // triangle instead of reading outside the buffer.
        for (std::uint32_t i : s) all.push_back(i < n ? i : 0);
    }
    // The index buffer binding is part of the vertex array's state, so this must happen while the
    // mesh's own array is bound.
    f.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->buffers[4]);
    f.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(std::uint32_t)), all.data(),
                 GL_STATIC_DRAW);
    return gpu;
}

// Sets blending and depth writes for one draw. `depthWrite` matters for opaque and cut-out draws;
// blended ones turn depth writes off whatever it says.
void GlRenderer::SetBlend(Blend b, bool depthWrite, bool coverInAlpha) {
    switch (b) {
        case Blend::Opaque:
        case Blend::Cutout:
            f.Disable(GL_BLEND);
            f.DepthMask(depthWrite ? GL_TRUE : GL_FALSE);
            break;
        case Blend::Alpha:
            f.Enable(GL_BLEND);
            // Into the scene's target, alpha keeps how much of each pixel no blended picture
            // covers: such pictures write no depth, so the post passes must not ink through them
            // the edges of what lies behind.
            f.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, coverInAlpha ? GL_ZERO : GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            f.DepthMask(GL_FALSE);
            break;
        case Blend::Additive:
            f.Enable(GL_BLEND);
            // The alpha factors keep the target's alpha unchanged, so glows do not count as
            // covering the pixel.
            f.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            f.DepthMask(GL_FALSE);
            break;
    }
}

// Fills the program's listed uniforms from the material, with a few names served by the renderer
// itself, such as `_Time` and `_ScreenSize`. Samplers take texture units upwards from `firstUnit`.
// A value above 0 also marks a post pass, whose input images `DrawPost` has already bound and
// which are therefore skipped here. `m` may be null; then the defaults are used.
void GlRenderer::Apply(Program& p, const Material* m, const TexturePtr& mainOverride,
                       const Color* colorOverride, int firstUnit) {
    int unit = firstUnit;
    for (const auto& u : p.uniforms) {
        switch (u.type) {
            case GL_SAMPLER_2D: {
                if (u.name == "_MainTex" && firstUnit > 0) continue;  // bound by the post pass
                if ((u.name == "_DepthNormals" || u.name == "_Depth") && firstUnit > 0) continue;
                TexturePtr t = u.name == "_MainTex" && mainOverride ? mainOverride
                               : m                                  ? m->TextureOf(u.name)
                                                                    : nullptr;
                // The unit is selected before `TextureName`, because binding and uploading act on
                // the active one.
                f.ActiveTexture(GLenum(GL_TEXTURE0 + unit));
                TextureName(t ? t : white);
                f.Uniform1i(u.location, unit);
                ++unit;
                break;
            }
            case GL_FLOAT: {
                // A float the material does not have is sent as 0 rather than skipped: uniforms
                // stay in the program, so a value from the previous material would otherwise
                // remain.
                float v = 0;
                if (u.name == "_Time")
                    v = float(time);
                else if (auto x = m ? m->Float(u.name) : std::nullopt)
                    v = *x;
                f.Uniform1f(u.location, v);
                break;
            }
            case GL_FLOAT_VEC4: {
                Color c(1);
                if (u.name == "_Color" && colorOverride)
                    c = *colorOverride;
                else if (auto x = m ? m->ColorOf(u.name) : std::nullopt)
                    c = *x;
                f.Uniform4f(u.location, c.r, c.g, c.b, c.a);
                break;
            }
            case GL_FLOAT_VEC3: {
                Color c(1);
                if (auto x = m ? m->ColorOf(u.name) : std::nullopt) c = *x;
                f.Uniform3f(u.location, c.r, c.g, c.b);
                break;
            }
            case GL_FLOAT_VEC2: {
                if (u.name == "_ScreenSize") {
                    f.Uniform2f(u.location, passSize.x, passSize.y);
                } else if (u.name == "_DepthRange") {
                    f.Uniform2f(u.location, depthRange.x, depthRange.y);
                } else {
                    Color c(0);
                    if (auto x = m ? m->ColorOf(u.name) : std::nullopt) c = *x;
                    f.Uniform2f(u.location, c.r, c.g);
                }
                break;
            }
            case GL_INT:
            case GL_BOOL: {
                auto x = m ? m->Float(u.name) : std::nullopt;
                f.Uniform1i(u.location, x ? int(*x) : 0);
                break;
            }
            default:
                break;
        }
    }
    // Code outside this method binds textures without choosing a unit, so unit 0 is made active
    // again.
    f.ActiveTexture(GL_TEXTURE0);
}

// Makes the offscreen targets match the current scene size, creating or replacing those that
// differ. `third` asks for `pong`, needed when two or more passes write to targets, and
// `withNormals` for the depth-normals image. It changes the framebuffer binding, so callers bind
// their own afterwards.
void GlRenderer::EnsureTargets(bool withNormals, bool third) {
    enum DepthKind { NoDepth, DepthBuffer, DepthTexture };
    auto make = [&](std::unique_ptr<Target>& t, DepthKind depth) {
        // Nothing is allocated while the size stays the same, which makes this cheap enough to
        // call every frame.
        if (t && t->w == sceneW && t->h == sceneH) return;
        if (t) {
            f.DeleteFramebuffers(1, &t->fbo);
            f.DeleteTextures(1, &t->color);
            if (t->depth && t->depthIsTexture) f.DeleteTextures(1, &t->depth);
            if (t->depth && !t->depthIsTexture) f.DeleteRenderbuffers(1, &t->depth);
        }
        t = std::make_unique<Target>();
        t->w = sceneW;
        t->h = sceneH;
        f.GenFramebuffers(1, &t->fbo);
        f.BindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        f.GenTextures(1, &t->color);
        f.BindTexture(GL_TEXTURE_2D, t->color);
        f.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sceneW, sceneH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Linear filtering is needed by the upscale shader, which places its samples between texel
        // centres to form the ramp at the edges.
        f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        f.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->color, 0);
        if (depth == DepthTexture) {
            // The scene's own depth, read by the post passes: no second scene render for it.
            t->depthIsTexture = true;
            f.GenTextures(1, &t->depth);
            f.BindTexture(GL_TEXTURE_2D, t->depth);
            f.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, sceneW, sceneH, 0, GL_DEPTH_COMPONENT,
                         GL_FLOAT, nullptr);
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            f.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t->depth, 0);
        } else if (depth == DepthBuffer) {
            f.GenRenderbuffers(1, &t->depth);
            f.BindRenderbuffer(GL_RENDERBUFFER, t->depth);
            f.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneW, sceneH);
            f.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth);
        }
        if (f.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            LogError("render target incomplete");
    };
    make(scene, DepthTexture);
    make(ping, NoDepth);
    if (third) make(pong, NoDepth);
    if (withNormals) make(normals, DepthBuffer);
}

// Deletes the queued GL names. It must run with the context current, which is why it is called
// from the start of `RenderScene` and not from the handles' destructors.
void GlRenderer::FlushDeletes() {
    if (!gGarbage.textures.empty())
        f.DeleteTextures(GLsizei(gGarbage.textures.size()), gGarbage.textures.data());
    if (!gGarbage.buffers.empty()) f.DeleteBuffers(GLsizei(gGarbage.buffers.size()), gGarbage.buffers.data());
    if (!gGarbage.arrays.empty())
        f.DeleteVertexArrays(GLsizei(gGarbage.arrays.size()), gGarbage.arrays.data());
    for (GLuint p : gGarbage.programs) f.DeleteProgram(p);
    gGarbage = {};
}

// Draws one full-screen pass into the framebuffer the caller has bound. `source`, `depth` and
// `depthNormals` are GL texture names, and 0 means there is none.
void GlRenderer::DrawPost(Program& p, const Material* m, unsigned source, unsigned depth,
                          unsigned depthNormals) {
    f.UseProgram(p.id);
    Mat4 id(1);
    if (p.mvp >= 0) f.UniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(id));
    int unit = 0;
    for (const auto& u : p.uniforms) {
        if (u.type != GL_SAMPLER_2D) continue;
        if (u.name == "_MainTex" || u.name == "_DepthNormals" || u.name == "_Depth") {
            const unsigned given = u.name == "_MainTex" ? source : u.name == "_Depth" ? depth : depthNormals;
            f.ActiveTexture(GLenum(GL_TEXTURE0 + unit));
            // Without one, white: far away and facing the camera, so nothing reads as an edge.
            if (given)
                f.BindTexture(GL_TEXTURE_2D, given);
            else
                TextureName(white);
            f.Uniform1i(u.location, unit);
            ++unit;
        }
    }
    // Material textures start after the units taken above. The minimum of 1 keeps `Apply` in its
    // post-pass mode even for a shader that samples none of the three images.
    Apply(p, m, nullptr, nullptr, std::max(unit, 1));
    f.BindVertexArray(quadVao);
    f.DrawArrays(GL_TRIANGLES, 0, 6);
}

// Renders the main camera's view into the window, in the order: colour, optional depth-normals,
// post passes, upscale. Without an active camera the window is just cleared to black.
void GlRenderer::RenderScene(Scene& sc) {
    time = sc.time;
    FlushDeletes();
    Camera* cam = sc.MainCamera();
    // The scissor test also limits clears, so it has to be off before the frame is cleared.
    f.Disable(GL_SCISSOR_TEST);
    f.Viewport(0, 0, width, height);
    if (!cam || !cam->enabled || !cam->owner || !cam->owner->ActiveInHierarchy()) {
        f.BindFramebuffer(GL_FRAMEBUFFER, 0);
        f.ClearColor(0, 0, 0, 1);
        f.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // Scaled, the scene keeps the window's aspect and goes through the targets even without a
    // post pass, to be upscaled at the end.
    const bool scaled = scale < 1;
    // At 1280 by 720 and a scale of 0.75 the scene is drawn at 960 by 540. The minimum of 1 keeps
    // a very small window from giving a target of size 0.
    sceneW = scaled ? std::max(1, int(std::lround(float(width) * scale))) : width;
    sceneH = scaled ? std::max(1, int(std::lround(float(height) * scale))) : height;
    passSize = Vec2(float(sceneW), float(sceneH));
    f.Viewport(0, 0, sceneW, sceneH);
    view = cam->View();
    // The aspect comes from the window and not from the rounded scene size, so the picture does
    // not change shape with the scale.
    proj = cam->Projection(float(width) / float(height));
    const Mat4 viewProj = proj * view;
    // What lies wholly outside the view would only cost the rasteriser its vertices and setup.
    std::vector<DrawItem> draws = CollectDraws(sc, *cam);
    std::erase_if(draws, [&](const DrawItem& d) { return !InView(d.mesh->bounds, viewProj * d.world); });
    struct Post {
        const PostPass* pass;
        Program* program;
    };
    std::vector<Post> post;
    bool wantNormals = false;
    for (const PostPass& pp : cam->post) {
        if (!pp.enabled) continue;
        Program* p = pp.material && pp.material->shader ? ProgramFor(pp.material->shader, pp.pass) : nullptr;
        // A pass without a usable program copies its input on, since skipping it here would leave
        // the image chain to be counted differently.
        if (!p) p = copyProgram.get();
        // The extra scene render is paid for only when the camera allows it and some enabled pass
        // samples `_DepthNormals`.
        wantNormals = wantNormals || (cam->depthNormals && p->readsDepthNormals);
        post.push_back({&pp, p});
    }
    // Passes that write a target rather than the window: the chain needs a third for two or more.
    const std::size_t intoTargets = scaled ? post.size() : std::max<std::size_t>(post.size(), 1) - 1;
    EnsureTargets(wantNormals, intoTargets >= 2);
    depthRange = Vec2(cam->nearPlane > 0 ? cam->nearPlane : 0.01f, cam->farPlane);

    f.Enable(GL_DEPTH_TEST);
    f.DepthFunc(GL_LEQUAL);
    f.Disable(GL_CULL_FACE);

    // With no post pass and no scaling the scene goes straight to the window.
    f.BindFramebuffer(GL_FRAMEBUFFER, post.empty() && !scaled ? 0 : scene->fbo);
    const Color& cc = cam->clearColor;
    f.ClearColor(cc.r, cc.g, cc.b, cc.a);
    // Depth writes must be on for the clear to reach the depth buffer, and `RenderGui` leaves them
    // off at the end of a frame.
    f.DepthMask(GL_TRUE);
    f.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const DrawItem& d : draws) {
        const Material* m = d.material.get();
        Program* p = ProgramFor(m ? m->shader : nullptr, 0);
        // A shader that fails to build is drawn with the default program, so the object stays
        // visible.
        if (!p) p = defaultProgram.get();
        SetBlend(d.blend, true, !post.empty());
        f.UseProgram(p->id);
        if (p->model >= 0) f.UniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(d.world));
        if (p->view >= 0) f.UniformMatrix4fv(p->view, 1, GL_FALSE, glm::value_ptr(view));
        if (p->proj >= 0) f.UniformMatrix4fv(p->proj, 1, GL_FALSE, glm::value_ptr(proj));
        if (p->mvp >= 0) {
            Mat4 mvp = viewProj * d.world;
            f.UniformMatrix4fv(p->mvp, 1, GL_FALSE, glm::value_ptr(mvp));
        }
        // A text draw supplies its own glyph texture and colour in place of the material's
        // `_MainTex` and `_Color`.
        Apply(*p, m, d.text ? d.textGlyphs : nullptr, d.text ? &d.textColor : nullptr, 0);
        MeshGpu* g = MeshFor(d.mesh);
        // Constants for the streams the mesh lacks: white, uv (0, 0) and a normal pointing up.
        // These values belong to the context and not to the vertex array, so they are set again
        // for each draw.
        if (!g->hasColor) f.VertexAttrib4f(3, 1, 1, 1, 1);
        if (!g->hasUv) f.VertexAttrib4f(1, 0, 0, 0, 1);
        if (!g->hasNormal) f.VertexAttrib4f(2, 0, 1, 0, 0);
        auto [off, count] = g->ranges[std::size_t(d.subMesh)];
        f.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(off * sizeof(std::uint32_t)));
    }
    f.DepthMask(GL_TRUE);
    f.Disable(GL_BLEND);
    f.Disable(GL_DEPTH_TEST);

    // Only for a pass that asks for normals: the grading's ink finds its edges in the scene's own
    // depth. After the colour pass: llvmpipe renders the frame far slower when it switches to
    // another target and back before the scene is drawn.
    if (wantNormals) {
        f.BindFramebuffer(GL_FRAMEBUFFER, normals->fbo);
        // Empty pixels read as the normal (0, 0, 1) at depth 1, the far plane.
        f.ClearColor(0.5f, 0.5f, 1.f, 1.f);
        f.DepthMask(GL_TRUE);
        f.Disable(GL_BLEND);
        f.Enable(GL_DEPTH_TEST);
        f.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Program& p = *normalsProgram;
        f.UseProgram(p.id);
        f.UniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(view));
        f.UniformMatrix4fv(p.proj, 1, GL_FALSE, glm::value_ptr(proj));
        for (const auto& u : p.uniforms)
            if (u.name == "_Far") f.Uniform1f(u.location, cam->farPlane);
        for (const DrawItem& d : draws) {
            // Blended draws write no depth in the colour pass either, so they are left out here to
            // keep both images describing the same surfaces.
            if (d.blend == Blend::Alpha || d.blend == Blend::Additive) continue;
            MeshGpu* g = MeshFor(d.mesh);
            if (!g->hasNormal) f.VertexAttrib4f(2, 0, 0, -1, 0);
            f.UniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(d.world));
            auto [off, count] = g->ranges[std::size_t(d.subMesh)];
            f.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(off * sizeof(std::uint32_t)));
        }
    }
    f.Disable(GL_DEPTH_TEST);

    // Each pass reads the image the previous one wrote; the last writes the window. The scene's
    // target is never written again: its depth stays readable by every pass.
    Target* src = scene.get();
    Target* dst = ping.get();
    for (std::size_t i = 0; i < post.size(); ++i) {
        // When scaled, no pass counts as last, because the upscale below still has to read the
        // result.
        bool last = i + 1 == post.size() && !scaled;
        f.BindFramebuffer(GL_FRAMEBUFFER, last ? 0 : dst->fbo);
        const PostPass& pp = *post[i].pass;
        DrawPost(*post[i].program, pp.material.get(), src->color, cam->depthNormals ? scene->depth : 0,
                 wantNormals ? normals->color : 0);
        // What was written becomes the next input, and the output alternates between `ping` and
        // `pong`, so a pass never reads the target it writes. `dst` can be null after the first
        // pass when `pong` was not needed; by then the remaining pass, if any, writes the window.
        src = dst;
        dst = src == ping.get() ? pong.get() : ping.get();
    }
    if (scaled) {
        f.BindFramebuffer(GL_FRAMEBUFFER, 0);
        f.Viewport(0, 0, width, height);
        Program& p = *upscaleProgram;
        f.UseProgram(p.id);
        Mat4 id(1);
        f.UniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(id));
        f.Uniform2f(upscaleSource, float(sceneW), float(sceneH));
        // Window pixels per scene texel. At a ratio of 2 the shader's `hold` is 0.5 - 0.5 / 2 =
        // 0.25, so the middle half of a texel stays flat and the ramp between two texels is half a
        // texel wide, which is one window pixel.
        f.Uniform2f(upscaleRatio, float(width) / float(sceneW), float(height) / float(sceneH));
        for (const auto& u : p.uniforms)
            if (u.name == "_MainTex") f.Uniform1i(u.location, 0);
        f.ActiveTexture(GL_TEXTURE0);
        // `src` is the last pass's output, or the scene's own image when there were no passes.
        f.BindTexture(GL_TEXTURE_2D, src->color);
        f.BindVertexArray(quadVao);
        f.DrawArrays(GL_TRIANGLES, 0, 6);
    }
    f.BindVertexArray(0);
}

// Draws the quads in list order over the window. Neighbouring quads with the same state are
// gathered into one draw call, and a quad with a material is drawn by itself. Positions are turned
// into window pixels here, through `list.scale` unless the quad is already in pixels.
void GlRenderer::RenderGui(const GuiList& list) {
    f.BindFramebuffer(GL_FRAMEBUFFER, 0);
    f.Viewport(0, 0, width, height);
    passSize = Vec2(float(width), float(height));
    f.Disable(GL_DEPTH_TEST);
    f.DepthMask(GL_FALSE);
    if (list.quads.empty()) return;
    // Pixels, y down, to clip space.
    Mat4 ortho(1);
    // In a 1280 by 720 window, x 0 becomes -1 and 1280 becomes 1, while y 0 becomes 1 and 720
    // becomes -1, so the GUI's y points down.
    ortho[0][0] = 2.f / float(width);
    ortho[1][1] = -2.f / float(height);
    ortho[3][0] = -1;
    ortho[3][1] = 1;
    std::vector<float> verts;
    // Each quad is two triangles, 6 vertices of 8 floats, which makes 48.
    verts.reserve(list.quads.size() * 48);
    const GuiQuad* batchOf = nullptr;
    // The scale of the vertices is already applied when they are stored, so `pixels` matters only
    // for quads that are clipped, where it decides the scale of the clip rectangle.
    auto sameState = [](const GuiQuad& a, const GuiQuad& b) {
        return a.texture == b.texture && !a.material && !b.material && a.clipped == b.clipped &&
               (!a.clipped || (a.clip == b.clip && a.pixels == b.pixels));
    };
    f.BindVertexArray(guiVao);
    f.BindBuffer(GL_ARRAY_BUFFER, guiVbo);
    // Draws the gathered vertices with the state of `batchOf` and empties the list. It relies on
    // `guiVao` and `guiVbo` staying bound for the whole method, so nothing it calls may bind
    // another vertex array or array buffer.
    auto flush = [&]() {
        if (!batchOf || verts.empty()) return;
        const GuiQuad& q = *batchOf;
        if (q.clipped) {
            float s = q.pixels ? 1.f : list.scale;
            int x = int(std::floor(q.clip.x * s)), y = int(std::floor(q.clip.y * s));
            int w = int(std::ceil(q.clip.w * s)), h = int(std::ceil(q.clip.h * s));
            f.Enable(GL_SCISSOR_TEST);
            // The scissor counts from the bottom. In a window 720 high, a clip at y 100 that is 50
            // high starts at 720 - (100 + 50) = 570. Negative sizes are raised to 0, because GL
            // rejects them.
            f.Scissor(x, height - (y + h), std::max(w, 0), std::max(h, 0));
        } else {
            f.Disable(GL_SCISSOR_TEST);
        }
        Program* p = guiProgram.get();
        Color white4(1);
        const Material* m = q.material.get();
        if (m && m->shader) {
            if (Program* mp = ProgramFor(m->shader, 0)) p = mp;
        }
        SetBlend(m ? m->blend : Blend::Alpha, false);
        // An opaque material is still blended in the GUI, so transparent parts of its texture do
        // not cover what lies beneath.
        if (m && m->blend == Blend::Opaque) SetBlend(Blend::Alpha, false);
        f.UseProgram(p->id);
        if (p->mvp >= 0) f.UniformMatrix4fv(p->mvp, 1, GL_FALSE, glm::value_ptr(ortho));
        if (p->proj >= 0) f.UniformMatrix4fv(p->proj, 1, GL_FALSE, glm::value_ptr(ortho));
        Mat4 id(1);
        if (p->model >= 0) f.UniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(id));
        if (p->view >= 0) f.UniformMatrix4fv(p->view, 1, GL_FALSE, glm::value_ptr(id));
        // The quad's colour is applied once: through `_Color` when there is a material, whose
        // vertices are then white, and otherwise through the vertices, with `_Color` white.
        Apply(*p, m, q.texture ? q.texture : white, m ? &q.color : &white4, 0);
        f.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(float)), verts.data(), GL_STREAM_DRAW);
        f.DrawArrays(GL_TRIANGLES, 0, GLsizei(verts.size() / 8));
        verts.clear();
    };
    for (const GuiQuad& q : list.quads) {
        // The gathered quads must be drawn before `batchOf` moves on, since `flush` takes its
        // state from there.
        if (batchOf && !sameState(*batchOf, q)) flush();
        batchOf = &q;
        float s = q.pixels ? 1.f : list.scale;
        Vec2 corners[4] = {{q.rect.x, q.rect.y},
                           {q.rect.x + q.rect.w, q.rect.y},
                           {q.rect.x + q.rect.w, q.rect.y + q.rect.h},
                           {q.rect.x, q.rect.y + q.rect.h}};
        if (q.angle != 0) {
            // The angle is in degrees around `pivot`. With y pointing down, a positive angle turns
            // clockwise on the screen: at 90, an offset of (1, 0) becomes (0, 1), which is below.
            float a = glm::radians(q.angle), c = std::cos(a), sn = std::sin(a);
            for (Vec2& v : corners) {
                Vec2 d = v - q.pivot;
                v = q.pivot + Vec2(d.x * c - d.y * sn, d.x * sn + d.y * c);
            }
        }
        // Image space (top-left origin) to the flipped upload.
        float u0 = q.uv.x, u1 = q.uv.x + q.uv.w, v0 = 1 - q.uv.y, v1 = 1 - (q.uv.y + q.uv.h);
        Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        Color c = q.material ? Color(1) : q.color;
        for (int idx : {0, 1, 2, 0, 2, 3}) {
            verts.insert(verts.end(), {corners[idx].x * s, corners[idx].y * s, uvs[idx].x, uvs[idx].y, c.r,
                                       c.g, c.b, c.a});
        }
        if (q.material) {
            flush();
            // Clearing the batch makes the next quad start a new one instead of comparing itself
            // with a quad already drawn.
            batchOf = nullptr;
        }
    }
    flush();
    f.Disable(GL_SCISSOR_TEST);
    f.Disable(GL_BLEND);
    f.BindVertexArray(0);
}

// Returns the window's pixels as RGBA with the top row first. It must be called before the buffers
// are swapped, because the back buffer's content is undefined afterwards.
std::vector<std::uint8_t> GlRenderer::ReadFrame() {
    std::vector<std::uint8_t> px(std::size_t(width) * height * 4);
    f.BindFramebuffer(GL_FRAMEBUFFER, 0);
    f.ReadBuffer(GL_BACK);
    f.PixelStorei(GL_PACK_ALIGNMENT, 1);
    f.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    std::vector<std::uint8_t> out(px.size());
    std::size_t row = std::size_t(width) * 4;
    // GL delivers the bottom row first, so row 0 of the result is the last row read.
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[std::size_t(y) * row], &px[std::size_t(height - 1 - y) * row], row);
    // Blending leaves arbitrary alpha in the window; it is set to opaque so that a saved picture
    // has no see-through areas.
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

}  // namespace zolva
