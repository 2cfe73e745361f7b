// The real backend: an SDL2 window with an OpenGL 3.3 core context.

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/backend/Backend.hpp"
#include "engine/backend/sdl_gl/GlRenderer.hpp"
#include "engine/content/Content.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "engine/sys/System.hpp"

namespace zolva {

namespace {

Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>('a' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>('0' + (k - SDLK_0));
    switch (k) {
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;  // a phone's back button
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::Alt;
        default:
            break;
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(int(Key::F1) + (k - SDLK_F1));
    return Key::Other;
}

void SdlLog(void*, int, SDL_LogPriority priority, const char* message) {
    if (priority >= SDL_LOG_PRIORITY_ERROR)
        LogError(std::string("SDL: ") + message);
    else if (priority >= SDL_LOG_PRIORITY_WARN)
        LogWarning(std::string("SDL: ") + message);
}

void* GetProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

class SdlGlBackend : public Backend {
public:
    ~SdlGlBackend() override {
        renderer.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (inited) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    const char* Name() const override { return "sdl-gl"; }

    bool Open(const WindowConfig& config, std::string* error) override {
        SDL_LogSetOutputFunction(SdlLog, nullptr);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail(error, "SDL: ");
        inited = true;
        FillSystem();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
        if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
        window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  config.width, config.height, flags);
        if (!window) return Fail(error, "window: ");
        context = SDL_GL_CreateContext(window);
        if (!context) return Fail(error, "OpenGL 3.3 core context: ");
        SDL_GL_MakeCurrent(window, context);
        SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
        renderer = std::make_unique<GlRenderer>();
        if (!renderer->Init(GetProc, error)) return false;
        UpdateSize();
        LogInfo("OpenGL " + renderer->version + " (" + SDL_GetCurrentVideoDriver() + ")");
        return true;
    }

    void Poll(Input& in) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    in.quitRequested = true;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
                    break;
                case SDL_KEYDOWN:
                    if (!e.key.repeat) in.keysDown.push_back(MapKey(e.key.keysym.sym));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    in.mousePosition = ToPixels(float(e.motion.x), float(e.motion.y));
                    in.mouseX += float(e.motion.xrel) * 0.1f;
                    in.mouseY -= float(e.motion.yrel) * 0.1f;
                    if (e.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK))
                        in.events.push_back(
                            {GuiEventType::MouseDrag, in.mousePosition, DragButton(e.motion.state), false});
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                            : e.button.button == SDL_BUTTON_RIGHT  ? 1
                            : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                   : -1;
                    if (b < 0) break;
                    bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    in.mousePosition = ToPixels(float(e.button.x), float(e.button.y));
                    (down ? in.mouseDown : in.mouseUp)[b] = true;
                    in.mouseHeld[b] = down;
                    in.events.push_back(
                        {down ? GuiEventType::MouseDown : GuiEventType::MouseUp, in.mousePosition, b, false});
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    int id = int(e.tfinger.fingerId & 0x7fffffff);
                    Vec2 at(e.tfinger.x * float(width), e.tfinger.y * float(height));
                    auto it = std::find_if(in.touches.begin(), in.touches.end(),
                                           [&](const Touch& t) { return t.id == id; });
                    TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                       : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                : TouchPhase::Moved;
                    if (it == in.touches.end()) {
                        in.touches.push_back({id, phase, at});
                    } else {
                        // A touch that began this frame stays "began" until the frame has seen it.
                        if (!(it->phase == TouchPhase::Began && phase == TouchPhase::Moved))
                            it->phase = phase;
                        it->position = at;
                    }
                    GuiEventType type = e.type == SDL_FINGERDOWN ? GuiEventType::MouseDown
                                        : e.type == SDL_FINGERUP ? GuiEventType::MouseUp
                                                                 : GuiEventType::MouseDrag;
                    in.events.push_back({type, at, 0, true});
                    break;
                }
                default:
                    break;
            }
        }
        std::sort(in.touches.begin(), in.touches.end(),
                  [](const Touch& a, const Touch& b) { return a.id < b.id; });
        int n = 0;
        const Uint8* keys = SDL_GetKeyboardState(&n);
        in.keysHeld.clear();
        for (int sc = 0; sc < n; ++sc)
            if (keys[sc]) in.keysHeld.push_back(MapKey(SDL_GetKeyFromScancode(SDL_Scancode(sc))));
        auto held = [&](SDL_Scancode a, SDL_Scancode b) { return (a < n && keys[a]) || (b < n && keys[b]); };
        in.horizontal =
            float(held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT)) - float(held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT));
        in.vertical =
            float(held(SDL_SCANCODE_W, SDL_SCANCODE_UP)) - float(held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN));
        in.safeArea = {0, 0, float(width), float(height)};
    }

    void RenderScene(Scene& scene) override { renderer->RenderScene(scene); }
    void RenderGui(const GuiList& list) override { renderer->RenderGui(list); }

    bool Capture(const std::string& path) override {
        auto px = renderer->ReadFrame();
        return WritePng(path, renderer->Width(), renderer->Height(), px.data());
    }

    void Present() override { SDL_GL_SwapWindow(window); }
    int Width() const override { return width; }
    int Height() const override { return height; }

    void SetResolution(int w, int h, bool fullscreen) override {
        if (!window || w <= 0 || h <= 0) return;
        if (fullscreen) {
            SDL_DisplayMode mode;
            if (SDL_GetWindowDisplayMode(window, &mode) == 0) {
                mode.w = w;
                mode.h = h;
                SDL_SetWindowDisplayMode(window, &mode);
            }
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
        } else {
            SDL_SetWindowFullscreen(window, 0);
            SDL_SetWindowSize(window, w, h);
        }
        UpdateSize();
    }

    void KeepAwake(bool on) override {
        if (on)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    double Now() const override {
        return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    }
    void Sleep(double seconds) override {
        if (seconds > 0) SDL_Delay(Uint32(seconds * 1000));
    }

private:
    bool Fail(std::string* error, const char* what) {
        if (error) *error = std::string(what) + SDL_GetError();
        return false;
    }

    static int DragButton(Uint32 state) {
        return state & SDL_BUTTON_LMASK ? 0 : state & SDL_BUTTON_RMASK ? 1 : 2;
    }

    Vec2 ToPixels(float x, float y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        return {x * float(width) / float(std::max(ww, 1)), y * float(height) / float(std::max(wh, 1))};
    }

    void UpdateSize() {
        SDL_GL_GetDrawableSize(window, &width, &height);
        width = std::max(width, 1);
        height = std::max(height, 1);
        renderer->Resize(width, height);
    }

    void FillSystem() {
        SystemInfo& sys = System();
        sys.languages.clear();
        if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
            for (SDL_Locale* l = locales; l->language; ++l)
                sys.languages.push_back(std::string(l->language) +
                                        (l->country ? std::string("_") + l->country : ""));
            SDL_free(locales);
        }
        std::string platform = SDL_GetPlatform();
        sys.phone = platform == "Android" || platform == "iOS";
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            sys.displayWidth = mode.w;
            sys.displayHeight = mode.h;
        }
        if (char* pref = SDL_GetPrefPath("", "zolva")) {
            std::string path = pref;
            SDL_free(pref);
            while (path.size() > 1 && path.back() == '/') path.pop_back();
            SetPlatformDataDir(path);
        }
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    bool inited = false;
    int width = 1, height = 1;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlGlBackend() {
    return std::make_unique<SdlGlBackend>();
}

}  // namespace zolva
