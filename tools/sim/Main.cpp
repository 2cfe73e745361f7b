// zolva-sim: the designers' simulator. Exit status 0 on success, 1 when a file cannot be read or
// the rules fail, 2 for a mistake in the command line or the scenario.

#include <charconv>
#include <cstdio>
#include <iostream>

#include "Sim.hpp"

namespace {

// Printed to stderr after the message whenever main catches a UsageError; other errors show their
// message alone.
constexpr const char* kUsage =
    "usage:\n"
    "  zolva-sim play   --rules FILE [--save FILE] [--seed N] [--runs N] [--bot "
    "careful|greedy|random|skilled] "
    "[--hard]\n"
    "  zolva-sim script --rules FILE [--save FILE] [--seed N] [--hard] --do \"OP; OP; ...\"\n"
    "script operations: match, deal, lockin, reroll, pick I, use I, discard I, accept, change, endturn,\n"
    "  resolve [skip], advance win|lose, search win|lose ALCOHOL, spots, keyat SPOT win|lose,\n"
    "  takesoul SPOT, newgame, set PATH VALUE (p.FIELD, match.FIELD, match.glass I DRINK,\n"
    "  match.shelf I DRINK, search.FIELD, search.soul SPOT SOUL)\n";

// Accepts plain decimal digits only: from_chars skips no spaces and takes no plus sign, and for an
// unsigned type no minus sign either. The pointer check refuses trailing characters, so "12x"
// fails although 12 was parsed, and a number beyond 64 bits fails through ec.
uint64_t ToU64(const std::string& s, const std::string& flag) {
    uint64_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || s.empty())
        throw zolva::sim::UsageError(flag + ": \"" + s + "\" is not a whole number");
    return v;
}

zolva::sim::Options Parse(int argc, char** argv) {
    using zolva::sim::UsageError;
    zolva::sim::Options o;
    if (argc < 2) throw UsageError("no mode given");
    o.mode = argv[1];
    if (o.mode != "play" && o.mode != "script") throw UsageError("unknown mode \"" + o.mode + "\"");
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i onto the value, so the loop's own ++i then lands on the next option. The value
        // is taken as it is, even when it starts with dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError(a + " needs a value");
            return argv[++i];
        };
        if (a == "--rules") {
            o.rulesPath = value();
        } else if (a == "--save") {
            o.savePath = value();
        } else if (a == "--seed") {
            o.seed = ToU64(value(), a);
        } else if (a == "--runs" && o.mode == "play") {
            const uint64_t n = ToU64(value(), a);
            // The range is checked before the cast, so int(n) cannot overflow.
            if (n < 1 || n > 1000000) throw UsageError("--runs must be 1 to 1000000");
            o.runs = int(n);
        } else if (a == "--bot" && o.mode == "play") {
            o.bot = value();
        } else if (a == "--hard") {
            o.hard = true;
        } else if (a == "--do" && o.mode == "script") {
            o.ops = value();
        } else {
            throw UsageError("unknown option \"" + a + "\" for " + o.mode);
        }
    }
    // Checked after the loop so that options may come in any order. An empty value counts as
    // missing.
    if (o.rulesPath.empty()) throw UsageError("--rules FILE is required");
    if (o.mode == "script" && o.ops.empty()) throw UsageError("--do \"OPS\" is required");
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    // UsageError derives from std::exception, so its handler must come first; otherwise a usage
    // mistake would exit with 1 and no usage text.
    try {
        const zolva::sim::Options o = Parse(argc, argv);
        return o.mode == "play" ? zolva::sim::RunPlay(o) : zolva::sim::RunScript(o);
    } catch (const zolva::sim::UsageError& e) {
        // Pushes out the results buffered so far, so they come before the message when both
        // streams share a terminal.
        std::cout.flush();
        std::fprintf(stderr, "zolva-sim: %s\n%s", e.what(), kUsage);
        return 2;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::fprintf(stderr, "zolva-sim: %s\n", e.what());
        return 1;
    }
}
