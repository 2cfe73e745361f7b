#pragma once
// The program's command line: one table of switches that the parser, `zolva --help` and the manual
// page are all made from, so what the program accepts and what it documents cannot drift apart.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zolva::cli {

struct Switch {
    const char* name;
    int values;  // how many arguments follow it
    const char* args;
    const char* help;
};

// The environment variables the program reads, documented beside the switches.
struct Variable {
    const char* name;
    const char* help;
};

std::span<const Switch> Switches();
std::span<const Variable> Variables();

struct Options {
    bool headless = false, fast = false, summary = false, fullscreen = false, checkContent = false;
    bool frameStats = false, help = false, version = false, quitAfterTour = false, bootMarks = false;
    int frames = -1, width = 1280, height = 720;
    int autoplay = 0, autoplaySeed = 1;  // 0: no autoplay
    std::string content, data;           // empty: not given
};

// The largest window side --size accepts: beyond it no GL driver makes a framebuffer.
inline constexpr int kMaxSide = 16384;

// Fills `o` from the arguments after the program name. False for an unknown switch, a missing
// value or a value out of range; `error` then says which, followed by the switch's usage line.
bool Parse(std::span<const std::string> args, Options& o, std::string& error);

// "zolva 0.1 (commit 0123456789ab)": the project's version and the commit it was built from.
std::string VersionLine();
std::string HelpText();
// The manual page (roff, section 6), from the same tables as HelpText.
std::string ManPage();

}  // namespace zolva::cli
