/*
 * Turns the arguments into an Options and builds the texts for help, version and manual page.
 * Parse finds each argument in the switch table, takes the values that belong to it and stores the
 * checked result; HelpText and ManPage walk the same table and then the one of environment
 * variables. What a switch does is written in Parse, so a new one that sets an option needs a row
 * here and a branch there. Results and messages go back to the caller as strings, and nothing is
 * printed.
 */
#include "CommandLine.hpp"

#include <charconv>
#include <climits>
#include <cstdio>

#include "BuildCommit.hpp"

namespace zolva::cli {

namespace {

// Parse goes by the number, the texts by the placeholder beside it, so the two must agree:
// -zolvatour has 2 and "DIR NAMES". A switch without values needs "" there, not null, because Head
// and ManPage read its first character. Rows appear in the help and the manual page in this order.
const Switch kSwitches[] = {
    {"--content", 1, "DIR", "load content from DIR instead of the shipped folder"},
    {"--data", 1, "DIR", "keep save.json and settings.json in DIR"},
    {"--headless", 0, "", "no window and no sound device (the same game loop)"},
    {"--frames", 1, "N", "quit after N frames (1 or more)"},
    {"--fast", 0, "", "frames back to back, each advancing the clock by 1/fps"},
    {"--size", 1, "WxH", "window size in pixels, each side 1 to 16384 (default 1280x720)"},
    {"--fullscreen", 0, "", "full screen"},
    {"--summary", 0, "", "print the loaded rules and the saved run, then quit"},
    {"--check-content", 0, "", "check every resource the game loads, then quit"},
    {"--frame-stats", 0, "", "print the game's work time per frame at exit"},
    {"-zolvashots", 1, "DIR", "the screenshot tour, writing its pictures to DIR"},
    {"-zolvatour", 2, "DIR NAMES", "the script tour over the comma-separated script NAMES"},
    {"--quit-after-tour", 0, "",
     "quit after the tours' final line: exit 0 when it counted no errors, else 1"},
    {"--autoplay", 1, "N",
     "play N battles (1 or more) by itself from a new game, searches, game overs and new games "
     "included; a line of memory, cache sizes and frame times every 10 battles, then \"autoplay done "
     "battles=N errors=E peak_mb=M\" and quit: exit 0 when no error was logged, else 1"},
    {"--autoplay-seed", 1, "S", "the seed of --autoplay's choices (default 1)"},
    {"--boot-marks", 0, "",
     "the start-up yardstick: boot notice, straight to the title, then the first battle; prints "
     "the clock and peak memory at each first frame and the battle's worst frame, then quits"},
    {"--version", 0, "", "print the version and the commit it was built from, then quit"},
    {"--help", 0, "", "print the switches and the environment variables, then quit"},
};

// Only the wording for the help and the manual page; a change here does not alter which variables
// are read.
const Variable kVariables[] = {
    {"ZOLVA_CONTENT_DIR", "the content folder, when --content is not given"},
    {"ZOLVA_DATA_DIR", "the folder of the save and the settings, when --data is not given"},
    {"XDG_DATA_HOME", "the save and the settings go to its zolva folder (default ~/.local/share/zolva)"},
};

std::string Head(const Switch& s) {
    return std::string(s.name) + (*s.args ? " " : "") + s.args;
}

std::string Usage(const Switch& s) {
    return "usage: zolva " + Head(s) + "   " + s.help;
}

// A whole decimal number from lo to hi, nothing before or after it.
bool Whole(std::string_view text, int lo, int hi, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Roff treats a leading dot or quote as a request and a backslash as an escape; a plain hyphen may
// be set as a typographic one, which breaks copying a switch from the page.
std::string Roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // Only the first character is guarded, so the text must be a single line that the caller puts
    // at the start of one or after a macro name. \& prints nothing but keeps the dot or quote from
    // being first.
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

std::span<const Switch> Switches() {
    return kSwitches;
}

std::span<const Variable> Variables() {
    return kVariables;
}

// Stops at the first error, leaving in `o` what earlier switches have set. When a switch with a
// value is repeated, the last one wins.
bool Parse(std::span<const std::string> args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Switch* s = nullptr;
        for (const Switch& candidate : kSwitches)
            if (a == candidate.name) s = &candidate;
        if (!s) {
            error = "zolva: unknown switch " + a + " (zolva --help lists them)";
            return false;
        }
        // The last value sits at i + values, which must still be an index: with 3 arguments,
        // -zolvatour at index 1 would need index 3 and is refused.
        if (i + s->values >= args.size()) {
            error = "zolva: " + a + " needs " + std::to_string(s->values) + " value(s)\n" + Usage(*s);
            return false;
        }
        // Just the first value, or an empty view for a plain switch. It is taken as it stands,
        // even when it begins with a hyphen.
        const std::string_view v = s->values ? std::string_view(args[i + 1]) : std::string_view();
        if (a == "--content") o.content = v;
        if (a == "--data") o.data = v;
        if (a == "--frames" && !Whole(v, 1, INT_MAX, o.frames)) {
            error = "zolva: --frames takes a whole number from 1 to " + std::to_string(INT_MAX) + ", not \"" +
                    std::string(v) + "\"\n" + Usage(*s);
            return false;
        }
        if (a == "--autoplay" && !Whole(v, 1, INT_MAX, o.autoplay)) {
            error = "zolva: --autoplay takes a whole number from 1 to " + std::to_string(INT_MAX) +
                    ", not \"" + std::string(v) + "\"\n" + Usage(*s);
            return false;
        }
        if (a == "--autoplay-seed" && !Whole(v, 0, INT_MAX, o.autoplaySeed)) {
            error = "zolva: --autoplay-seed takes a whole number from 0 to " + std::to_string(INT_MAX) +
                    ", not \"" + std::string(v) + "\"\n" + Usage(*s);
            return false;
        }
        if (a == "--size") {
            const size_t x = v.find('x');
            int w = 0, h = 0;
            // "800x600" splits at 3 into "800" and "600"; "800x600x2" fails because "600x2" is no
            // whole number. The npos test has to stay: npos + 1 wraps to 0, so a bare "800" would
            // otherwise pass as 800 by 800.
            if (x == std::string_view::npos || !Whole(v.substr(0, x), 1, kMaxSide, w) ||
                !Whole(v.substr(x + 1), 1, kMaxSide, h)) {
                error = "zolva: --size takes WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxSide) +
                        ", not \"" + std::string(v) + "\"\n" + Usage(*s);
                return false;
            }
            // Stored only once both sides have passed, so a bad height cannot leave a new width
            // behind.
            o.width = w;
            o.height = h;
        }
        o.headless |= a == "--headless";
        o.fast |= a == "--fast";
        o.fullscreen |= a == "--fullscreen";
        o.summary |= a == "--summary";
        o.checkContent |= a == "--check-content";
        o.frameStats |= a == "--frame-stats";
        o.help |= a == "--help";
        o.version |= a == "--version";
        o.quitAfterTour |= a == "--quit-after-tour";
        o.bootMarks |= a == "--boot-marks";
        // Together with the loop's own ++i this lands on the next switch, so a value is not looked
        // up as one.
        i += s->values;  // the tours and the autoplay read their values from System().args at start-up
    }
    return true;
}

std::string VersionLine() {
    return std::string("zolva ") + ZOLVA_VERSION + " (commit " + ZOLVA_COMMIT + ")";
}

std::string HelpText() {
    std::string out = "zolva [switches]\n";
    char line[512];
    for (const Switch& s : kSwitches) {
        // The column pads to 24 characters and never cuts, so a longer switch just pushes its help
        // to the right. A whole row must stay under 512 characters, or snprintf cuts its end off,
        // newline included.
        std::snprintf(line, sizeof line, "  %-24s %s\n", Head(s).c_str(), s.help);
        out += line;
    }
    out += "environment:\n";
    for (const Variable& v : kVariables) {
        std::snprintf(line, sizeof line, "  %-24s %s\n", v.name, v.help);
        out += line;
    }
    return out;
}

std::string ManPage() {
    std::string out;
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "literal" + string.
    out += ".TH ZOLVA 6 \"\" \"zolva ";
    out += Roff(ZOLVA_VERSION);
    out += "\" \"Games\"\n";
    // Text written out here does not pass through Roff, so its hyphens and font changes are
    // escaped by hand.
    out += ".SH NAME\nzolva \\- a first\\-person drinking\\-and\\-card game in a bar\n";
    out += ".SH SYNOPSIS\n.B zolva\n[\\fIswitches\\fR]\n";
    out +=
        ".SH DESCRIPTION\n"
        "You sit across the table from the Fam, pick glasses from a shelf, drink, play trick cards "
        "and try to make her bust before you do. Between battles you walk the bar collecting souls "
        "and keys.\n"
        ".PP\n"
        "Without switches the game opens a window. The run is saved as it goes and continued at the "
        "next start.\n";
    out += ".SH OPTIONS\n";
    for (const Switch& s : kSwitches) {
        // .TP takes the next line as the entry's tag and what follows as its indented body, so the
        // switch with its placeholder must fill exactly one line and the help start on another.
        out += ".TP\n.B ";
        out += Roff(s.name);
        if (*s.args) {
            out += " \\fI";
            out += Roff(s.args);
            out += "\\fR";
        }
        out += "\n";
        out += Roff(s.help);
        out += "\n";
    }
    out += ".SH ENVIRONMENT\n";
    for (const Variable& v : kVariables) {
        out += ".TP\n.B ";
        out += Roff(v.name);
        out += "\n";
        out += Roff(v.help);
        out += "\n";
    }
    out +=
        ".SH FILES\n"
        ".TP\n.I ~/.local/share/zolva/save.json\n"
        "the saved run; the previous good save is kept beside it as save.json.bak\n"
        ".TP\n.I ~/.local/share/zolva/settings.json\n"
        "the settings\n";
    // Kept by hand in step with what main returns; 2 is its answer when Parse gives false.
    out +=
        ".SH EXIT STATUS\n"
        "0 when the game ends normally, 1 when it cannot start or a tour counted errors, 2 for a "
        "command line it does not accept.\n";
    return out;
}

}  // namespace zolva::cli
