#include "data/Settings.hpp"

namespace zolva {

namespace {

std::string Range(const char* name, double v, double lo, double hi) {
    if (v >= lo && v <= hi) return {};  // also false for NaN
    return std::string(name) + ": " + std::to_string(v) + " is outside " + std::to_string(lo) + " to " +
           std::to_string(hi);
}

}  // namespace

std::string CheckSettings(const Settings& s) {
    const std::pair<const char*, float> volumes[] = {
        {"master", s.master}, {"music", s.music}, {"voice", s.voice}, {"effects", s.effects}};
    for (const auto& [name, v] : volumes)
        if (auto e = Range(name, v, 0, 1); !e.empty()) return e;
    if (auto e = Range("sensitivity", s.sensitivity, 0, 2); !e.empty()) return e;
    if (auto e = Range("textSpeed", s.textSpeed, 0, 2); !e.empty()) return e;
    if (auto e = Range("quality", s.quality, 0, 2); !e.empty()) return e;
    if (s.fps != 30 && s.fps != 60) return "fps: " + std::to_string(s.fps) + " is neither 30 nor 60";
    if (s.renderScale != 0 && s.renderScale != 50 && s.renderScale != 75 && s.renderScale != 100)
        return "renderScale: " + std::to_string(s.renderScale) + " is none of 0 (auto), 50, 75 and 100";
    return {};
}

}  // namespace zolva
