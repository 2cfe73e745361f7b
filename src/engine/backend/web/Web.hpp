#pragma once
// The browser as a platform: the page's frame callback drives the loop (a browser tab must never
// block), saves live in the browser's persistent storage, mounted by pre.js before main starts.

#include <functional>

namespace zolva {

class Engine;
struct FrameHost;

namespace web {

// Where pre.js mounts the persistent storage; the data folder of the web build.
inline constexpr const char* DataFolder = "/zolva-data";

// Points the data folder at the persistent storage and copies every finished file write out to it.
void Install();

// Runs the engine's frames from the browser's frame callback until it quits or `maxFrames` have
// run (when >= 0), then calls `done` with the number of frames. Never returns: the caller's frame
// is left in place (its objects stay alive) and the browser calls the frames from then on.
[[noreturn]] void RunLoop(Engine& engine, FrameHost& host, int maxFrames, std::function<void(int)> done);

// Ends the program with that status; the page logs it ("ZOLVA exit N").
void Exit(int status);

}  // namespace web
}  // namespace zolva
