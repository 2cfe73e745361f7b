/*
 * Keeps one process-wide record of system facts and answers small questions about time, arguments
 * and the renderer.
 */
#include "engine/sys/System.hpp"

#include <time.h>

#include <chrono>

namespace zolva {

SystemInfo& System() {
    static SystemInfo info;
    return info;
}

std::uint32_t TickCount() {
    // Fixed by the first call, which so returns about 0; the 32-bit count wraps after 2^32 ms,
    // about 49.7 days.
    static const auto start = std::chrono::steady_clock::now();
    return std::uint32_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
}

std::string ArgAfter(const std::vector<std::string>& args, const std::string& name) {
    // Written as i + 1 so that an empty list does not wrap below zero; a name in last place has no
    // value and gives an empty string.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) return args[i + 1];
    return {};
}

bool IsSoftwareRenderer(std::string_view renderer) {
    std::string lower(renderer);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    // Mesa's classic swrast names itself "Software Rasterizer".
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

bool HasArg(const std::vector<std::string>& args, const std::string& name) {
    for (const auto& a : args)
        if (a == name) return true;
    return false;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace zolva
