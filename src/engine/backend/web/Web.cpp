#include "engine/backend/web/Web.hpp"

#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Paths.hpp"

namespace zolva::web {

namespace {

struct Loop {
    Engine* engine;
    FrameHost* host;
    int maxFrames, ran = 0;
    std::function<void(int)> done;
    int interval = 1;  // animation frames per game frame
};

void Step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    // The browser paces the frames: every animation frame (60 a second on most screens) for a
    // target of 60, every second one for 30.
    const int interval = loop->engine->targetFps <= 30 ? 2 : 1;
    if (interval != loop->interval) {
        loop->interval = interval;
        emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
    }
    const bool more = loop->engine->Frame(*loop->host);
    if (more) ++loop->ran;
    if (more && (loop->maxFrames < 0 || loop->ran < loop->maxFrames)) return;
    emscripten_cancel_main_loop();
    loop->host->Stop();
    std::unique_ptr<Loop> owned(loop);
    if (owned->done) owned->done(owned->ran);
}

}  // namespace

void Install() {
    SetPlatformDataDir(DataFolder);
    // IndexedDB is written only by an explicit sync; pre.js queues them so two never overlap.
    SetFileWrittenHook([](const std::string& path) {
        if (path.rfind(DataFolder, 0) == 0) EM_ASM(Module.zolvaPersist(););
    });
}

void RunLoop(Engine& engine, FrameHost& host, int maxFrames, std::function<void(int)> done) {
    // The browser's own frame pacing replaces the loop's sleep.
    engine.paced = false;
    auto* loop = new Loop{&engine, &host, maxFrames, 0, std::move(done), 1};
    // 0 fps: one frame per animation frame of the page. The simulated infinite loop leaves this
    // call by a JavaScript exception that runs no destructors, so the caller's objects live on.
    emscripten_set_main_loop_arg(Step, loop, 0, true);
    __builtin_unreachable();
}

void Exit(int status) {
    std::printf("ZOLVA exit %d\n", status);
    std::fflush(stdout);
    emscripten_force_exit(status);
}

}  // namespace zolva::web
