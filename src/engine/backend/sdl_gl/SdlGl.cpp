// The real backend: an SDL2 window with an OpenGL 3.3 core context.

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstring>

#include "engine/backend/Backend.hpp"
#include "engine/backend/sdl_gl/GlRenderer.hpp"
#include "engine/backend/sdl_gl/SdlInput.hpp"
#include "engine/content/Content.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "engine/sys/System.hpp"

namespace zolva {

namespace {

// Messages below warning priority are dropped, so SDL's info and debug output never reaches the
// log.
void SdlLog(void*, int, SDL_LogPriority priority, const char* message) {
    if (priority >= SDL_LOG_PRIORITY_ERROR)
        LogError(std::string("SDL: ") + message);
    else if (priority >= SDL_LOG_PRIORITY_WARN)
        LogWarning(std::string("SDL: ") + message);
}

void* GetProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

// Owns one window, one context and one renderer. Open has to succeed before polling, drawing or
// presenting, because those methods use the window and renderer without checking them. The width
// and height kept here are drawable pixels, which can differ from the window's own units on a
// high-density display.
class SdlGlBackend : public Backend {
public:
    ~SdlGlBackend() override {
        // Members are destroyed only after this body has run, so without the explicit reset the
        // renderer would outlive its context. The checks below let a backend whose Open stopped
        // halfway be torn down too.
        renderer.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (inited) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    const char* Name() const override { return "sdl-gl"; }
#ifdef __EMSCRIPTEN__
    bool Threads() const override {
        return false;
    }
#endif

    bool Open(const WindowConfig& config, std::string* error) override {
        // Set before SDL starts, so that messages from the initialisation itself are logged as
        // well.
        SDL_LogSetOutputFunction(SdlLog, nullptr);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail(error, "SDL: ");
        inited = true;
        // Without a display SDL falls back on drivers that show nothing: a game nobody can see is no
        // success, unless such a driver was asked for (the tours and checks run that way).
        if (const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
            driver == "offscreen" || driver == "dummy" || driver == "evdev") {
            // With the variable unset, a fallback to "offscreen" is refused; with
            // SDL_VIDEODRIVER=offscreen the names match and Open goes on.
            const char* asked = SDL_getenv("SDL_VIDEODRIVER");
            if (!asked || driver != asked) {
                if (error)
                    *error =
                        "no display found (neither DISPLAY nor WAYLAND_DISPLAY leads to one); set "
                        "SDL_VIDEODRIVER=offscreen to run without a window, or pass --headless";
                // No SDL call failed here, so Fail and its SDL error text are not used. The
                // subsystems stay up until the destructor, since inited is already true.
                return false;
            }
        }
        FillSystem();
#ifdef __EMSCRIPTEN__
        const bool gles = true;  // WebGL 2
#else
        const char* env = SDL_getenv("ZOLVA_GLES");
        bool gles = config.gles || (env && std::strcmp(env, "1") == 0);
#endif
        // SDL reads these attributes when it creates the window and context, so they must all be
        // set before SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
        if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
        window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  config.width, config.height, flags);
        if (!window) return Fail(error, "window: ");
        context = SDL_GL_CreateContext(window);
        if (!context) return Fail(error, gles ? "OpenGL ES 3.0 context: " : "OpenGL 3.3 core context: ");
        // Both the swap interval and the function loading in Init need a current context, hence
        // this order.
        SDL_GL_MakeCurrent(window, context);
        SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
        renderer = std::make_unique<GlRenderer>();
        // Init fills in the reason itself; going through Fail would overwrite it with SDL's error
        // text.
        if (!renderer->Init(GetProc, gles, error)) return false;
        UpdateSize();
        LogInfo("OpenGL " + renderer->version + " (" + SDL_GetCurrentVideoDriver() + ")");
        return true;
    }

    void Poll(Input& in) override {
        SDL_Event e;
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        // Factors from window units to drawable pixels: a 1280x720 window with a 2560x1440
        // drawable gives 2 and 2. The lower bound of 1 avoids a division by zero.
        SdlPointerScale scale{float(width) / float(std::max(ww, 1)), float(height) / float(std::max(wh, 1)),
                              float(width), float(height)};
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
            TranslateEvent(e, in, scale);
        }
        // Read after the queue is drained, so the snapshot includes the key events just handled.
        // The array belongs to SDL and must not be freed.
        int n = 0;
        const Uint8* keys = SDL_GetKeyboardState(&n);
        ApplyKeyboard(keys, n, in);
        in.safeArea = {0, 0, float(width), float(height)};
    }

    void RenderScene(Scene& scene) override {
        renderer->RenderScene(scene);
    }
    void RenderGui(const GuiList& list) override {
        renderer->RenderGui(list);
    }

    bool Capture(const std::string& path) override {
        // The size comes from the renderer that produced the pixels, so it describes this same
        // buffer.
        auto px = renderer->ReadFrame();
        return WritePng(path, renderer->Width(), renderer->Height(), px.data());
    }

    void Present() override {
        SDL_GL_SwapWindow(window);
    }
    int Width() const override {
        return width;
    }
    int Height() const override {
        return height;
    }

    void SetResolution(int w, int h, bool fullscreen) override {
        if (!window || w <= 0 || h <= 0) return;
        if (fullscreen) {
            SDL_DisplayMode mode;
            // Starting from the window's present fullscreen mode keeps its refresh rate and pixel
            // format; only the size changes. If it can't be read, the switch to fullscreen still
            // happens, without the requested size.
            if (SDL_GetWindowDisplayMode(window, &mode) == 0) {
                mode.w = w;
                mode.h = h;
                SDL_SetWindowDisplayMode(window, &mode);
            }
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
        } else {
            // Fullscreen is left first, so that the size is applied to an ordinary window.
            SDL_SetWindowFullscreen(window, 0);
            SDL_SetWindowSize(window, w, h);
        }
        // Updates the renderer at once instead of waiting for the size event in the next Poll.
        UpdateSize();
    }

    void SetRenderScale(float scale) override {
        renderer->SetScale(scale);
    }
    std::string RendererName() const override {
        // Empty until Open has created the renderer.
        return renderer ? renderer->rendererName : std::string();
    }

    void KeepAwake(bool on) override {
        if (on)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    double Now() const override {
        // Counts from an arbitrary start, so only differences between two calls mean anything.
        return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    }
    void Sleep(double seconds) override {
        // Fractions of a millisecond are cut off: 0.0165 seconds waits 16 ms.
        if (seconds > 0) SDL_Delay(Uint32(seconds * 1000));
    }

private:
    // Call it straight after the failing SDL call, before another one can replace the error text.
    // It returns false so that Open can return its result directly.
    bool Fail(std::string* error, const char* what) {
        if (error) *error = std::string(what) + SDL_GetError();
        return false;
    }

    // Needs both the window and the renderer, so Open calls it only after Init. Neither side goes
    // below 1, even if SDL reports an empty drawable.
    void UpdateSize() {
        SDL_GL_GetDrawableSize(window, &width, &height);
        width = std::max(width, 1);
        height = std::max(height, 1);
        renderer->Resize(width, height);
    }

    void FillSystem() {
        SystemInfo& sys = System();
        // Cleared first, so that filling the list again does not duplicate entries.
        sys.languages.clear();
        if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
            // The list ends at an entry with a null language. The country is optional: "en" with
            // "US" becomes "en_US", "en" alone stays "en".
            for (SDL_Locale* l = locales; l->language; ++l)
                sys.languages.push_back(std::string(l->language) +
                                        (l->country ? std::string("_") + l->country : ""));
            SDL_free(locales);
        }
        std::string platform = SDL_GetPlatform();
        sys.phone = platform == "Android" || platform == "iOS";
#ifdef __EMSCRIPTEN__
        // A page knows no platform: a screen driven by fingers alone counts as a phone or tablet.
        sys.phone = EM_ASM_INT({ return matchMedia('(pointer: coarse)').matches ? 1 : 0; }) != 0;
#endif
        SDL_DisplayMode mode;
        // Index 0 is the first display. On failure the earlier values stay.
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            sys.displayWidth = mode.w;
            sys.displayHeight = mode.h;
        }
#ifndef __EMSCRIPTEN__  // the web platform mounts its own persistent folder
        // On Linux the XDG fallback of DataDir gives the same folder and ignores an empty or relative
        // XDG_DATA_HOME, which would make SDL's folder /zolva.
        if (char* pref = platform == "Linux" ? nullptr : SDL_GetPrefPath("", "zolva")) {
            // Copied before SDL's buffer is freed. The loop below then strips trailing slashes but
            // leaves a lone "/" intact.
            std::string path = pref;
            SDL_free(pref);
            while (path.size() > 1 && path.back() == '/') path.pop_back();
            SetPlatformDataDir(path);
        }
#endif
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    bool inited = false;
    int width = 1, height = 1;
};

}  // namespace

// Creates the object only; the window and context come with Open.
std::unique_ptr<Backend> MakeSdlGlBackend() {
    return std::make_unique<SdlGlBackend>();
}

}  // namespace zolva
