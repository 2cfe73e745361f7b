#pragma once
// Draws scenes and GUI lists with OpenGL 3.3 core. Knows nothing of the window: the caller makes
// the context current and tells it the drawable size.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl_gl/GlFunctions.hpp"
#include "engine/render/Gui.hpp"
#include "engine/scene/DrawOrder.hpp"
#include "engine/scene/Scene.hpp"

namespace zolva {

struct GpuHandle {
    virtual ~GpuHandle() = default;
    unsigned generation = 0;  // the renderer that made it; stale after a new context
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    // Loads the functions and builds the built-in programs; false with a reason.
    // `gles`: the context is OpenGL ES 3.0; shaders get "#version 300 es".
    bool Init(void* (*getProc)(const char*), bool gles, std::string* error);
    void Resize(int width, int height);
    // The scene and its post passes are drawn at `s` (clamped to 0.25..1) of the drawable size,
    // then upscaled to it; the GUI always at the full size.
    void SetScale(float s);
    float Scale() const { return scale; }

    void RenderScene(Scene& scene);
    void RenderGui(const GuiList& list);
    // The default framebuffer as RGBA rows, top to bottom, alpha forced opaque.
    std::vector<std::uint8_t> ReadFrame();
    int Width() const { return width; }
    int Height() const { return height; }

    struct Program;
    struct Target;

    gl::Functions f;
    std::string version;
    std::string rendererName;  // GL_RENDERER

private:
    Program* ProgramFor(const ShaderPtr& shader, int pass);
    Program* Build(const std::string& name, const std::string& vertex, const std::string& fragment);
    unsigned TextureName(const TexturePtr& t);
    struct MeshGpu;
    MeshGpu* MeshFor(const MeshPtr& m);
    // Sets the program's uniforms from the material; texture units start at `firstUnit` (post passes
    // bind _MainTex and _DepthNormals themselves below it).
    void Apply(Program& p, const Material* m, const TexturePtr& mainOverride, const Color* colorOverride,
               int firstUnit);
    void SetBlend(Blend b, bool depthWrite, bool coverInAlpha = false);
    // `depth` is the scene's depth texture, `depthNormals` the second render's; 0 when not made.
    void DrawPost(Program& p, const Material* m, unsigned source, unsigned depth, unsigned depthNormals);
    // The scene's target and one to draw passes into; a third when passes run in a chain of three or
    // more; the depth-and-normals target when a pass reads it.
    void EnsureTargets(bool withNormals, bool third);
    void FlushDeletes();

    int width = 1, height = 1;
    unsigned generation;
    std::string header;
    std::unique_ptr<Program> defaultProgram, copyProgram, guiProgram, normalsProgram, upscaleProgram;
    int upscaleSource = -1, upscaleRatio = -1;  // its uniforms
    float scale = 1;
    int sceneW = 1, sceneH = 1;  // the size the scene and its post passes are drawn at
    Vec2 passSize{1, 1};         // _ScreenSize: the size of the target being drawn
    std::unique_ptr<Target> scene, ping, pong, normals;
    unsigned quadVao = 0, quadVbo = 0, guiVao = 0, guiVbo = 0;
    TexturePtr white;
    double time = 0;
    Mat4 view{1}, proj{1};
    Vec2 depthRange{0.3f, 1000};            // the camera's near and far planes, for _DepthRange
    std::vector<std::uint8_t> flipScratch;  // texture rows turned bottom first for the upload
};

}  // namespace zolva
