#pragma once
// Facts and switches of the system the game runs on. The backend fills the facts at start-up.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zolva {

struct SystemInfo {
    std::vector<std::string> languages;       // preferred locales, best first: "de", "pt_BR", "zh_Hant"...
    bool phone = false;                       // a phone or tablet (touch first)
    std::vector<std::string> args;            // the command line, without the program name
    int displayWidth = 0, displayHeight = 0;  // the desktop or device resolution in pixels
    std::string renderer;                     // the graphics renderer's name; empty without one
};

SystemInfo& System();

// Milliseconds since the program started (the seed of new runs).
std::uint32_t TickCount();

// Seconds of CPU the calling thread has used: its own work, without the time it waits or is
// preempted.
double ThreadCpuSeconds();

// The first argument after `name` on the command line, or empty.
std::string ArgAfter(const std::vector<std::string>& args, const std::string& name);
bool HasArg(const std::vector<std::string>& args, const std::string& name);

// Whether a renderer name (GL_RENDERER) is one that draws on the CPU: Mesa's llvmpipe, softpipe
// and swrast, or SwiftShader (alone or under ANGLE). Such a machine cannot afford the highest
// quality at full resolution.
bool IsSoftwareRenderer(std::string_view renderer);

}  // namespace zolva
