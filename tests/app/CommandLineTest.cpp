/*
 * Checks argument parsing, the help and manual texts and the version line. The Parse tests give an
 * argument list to a fresh Options and look at three results together: the return value, the error
 * text and the fields left behind. The text tests walk the tables from Switches and Variables and
 * look each entry up in the generated texts, so a new table entry is covered without a change
 * here. The manual page is searched with its escapes undone but scanned for stray roff requests as
 * generated.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CommandLine.hpp"

namespace zolva::cli {
namespace {

struct Refused {
    std::vector<std::string> args;
    std::string reason;  // the part of the message that names what is wrong
    std::string usage;   // the switch's usage line that must follow it
};

TEST(CommandLine, RefusesValuesOutOfRangeWithTheSwitchsUsage) {
    const std::string frames = "usage: zolva --frames N", size = "usage: zolva --size WxH";
    // Several numbers sit just past a limit or would wrap back into range. 2147483648 is INT_MAX +
    // 1, 16385 is one past the largest size accepted below, and 4294967297 is 2^32 + 1, which cut
    // to 32 bits becomes 1 and would pass as a width.
    const Refused cases[] = {
        {{"--frames", "-1"}, "not \"-1\"", frames},
        {{"--frames", "0"}, "not \"0\"", frames},
        {{"--frames", "2147483648"}, "not \"2147483648\"", frames},
        {{"--frames", "99999999999999999999"}, "not \"99999999999999999999\"", frames},
        {{"--frames", "12x"}, "not \"12x\"", frames},
        {{"--frames", ""}, "not \"\"", frames},
        {{"--frames", " 5"}, "not \" 5\"", frames},
        {{"--size", "-5x720"}, "not \"-5x720\"", size},
        {{"--size", "1280x-720"}, "not \"1280x-720\"", size},
        {{"--size", "0x720"}, "not \"0x720\"", size},
        {{"--size", "1280x0"}, "not \"1280x0\"", size},
        {{"--size", "16385x720"}, "not \"16385x720\"", size},
        {{"--size", "4294967297x720"}, "not \"4294967297x720\"", size},
        {{"--size", "1280x99999999999"}, "not \"1280x99999999999\"", size},
        {{"--size", "1280"}, "not \"1280\"", size},
        {{"--size", "1280x720x2"}, "not \"1280x720x2\"", size},
        {{"--size", "x720"}, "not \"x720\"", size},
        {{"--headless", "--frames"}, "--frames needs 1 value(s)", frames},
        {{"-zolvatour", "DIR"}, "-zolvatour needs 2 value(s)", "usage: zolva -zolvatour DIR NAMES"},
        {{"--autoplay", "0"}, "not \"0\"", "usage: zolva --autoplay N"},
        {{"--autoplay", "ten"}, "not \"ten\"", "usage: zolva --autoplay N"},
        {{"--autoplay", "5", "--autoplay-seed", "-3"}, "not \"-3\"", "usage: zolva --autoplay-seed S"},
    };
    for (const Refused& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error)) << c.args.back();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find("\n" + c.usage), std::string::npos) << error;
        // A fresh Options holds -1, 1280 and 720, so finding them after a failure shows that the
        // refused number was not stored.
        EXPECT_EQ(o.frames, -1) << c.args.back();
        EXPECT_EQ(o.width, 1280) << c.args.back();
        EXPECT_EQ(o.height, 720) << c.args.back();
    }
}

TEST(CommandLine, AcceptsTheEndsOfEachRange) {
    struct Accepted {
        std::vector<std::string> args;
        int frames, width, height;
    };
    const Accepted cases[] = {
        {{"--frames", "1"}, 1, 1280, 720},
        {{"--frames", "2147483647"}, INT_MAX, 1280, 720},
        {{"--size", "1x1"}, -1, 1, 1},
        {{"--size", "16384x16384"}, -1, 16384, 16384},
        {{"--size", "640x360", "--frames", "300", "--headless"}, 300, 640, 360},
    };
    for (const Accepted& c : cases) {
        Options o;
        std::string error;
        ASSERT_TRUE(Parse(c.args, o, error)) << error;
        EXPECT_EQ(o.frames, c.frames);
        EXPECT_EQ(o.width, c.width);
        EXPECT_EQ(o.height, c.height);
    }
}

TEST(CommandLine, TourValuesAreNotReadAsSwitches) {
    Options o;
    std::string error;
    // The tour takes two values, "out" and "--frames", and -zolvashots takes "--version". Were
    // values matched against the switch names, the version flag or the frame count would change,
    // and "--data d" would not be reached in step.
    ASSERT_TRUE(Parse(
        std::vector<std::string>{"-zolvatour", "out", "--frames", "-zolvashots", "--version", "--data", "d"},
        o, error))
        << error;
    EXPECT_FALSE(o.version);
    EXPECT_EQ(o.frames, -1);
    EXPECT_EQ(o.data, "d");
    // A shortened name is refused, not completed to --frames.
    EXPECT_FALSE(Parse(std::vector<std::string>{"--frame"}, o, error));
    EXPECT_NE(error.find("unknown switch --frame"), std::string::npos) << error;
}

// Roff escapes hyphens; undo that to compare the page's words with the table's.
std::string Unroff(std::string page) {
    // Erases the backslash and keeps the hyphen, so "\-\-size" becomes "--size". Each pass
    // shortens the string by one, which ends the loop.
    for (size_t at; (at = page.find("\\-")) != std::string::npos;) page.erase(at, 1);
    return page;
}

TEST(CommandLine, HelpAndManualPageListEverySwitchAndVariable) {
    const std::string help = HelpText(), page = ManPage(), plain = Unroff(page);
    for (const Switch& s : Switches()) {
        EXPECT_NE(help.find(s.name), std::string::npos) << s.name;
        EXPECT_NE(help.find(s.help), std::string::npos) << s.name;
        EXPECT_NE(plain.find(std::string(".B ") + s.name), std::string::npos) << s.name;
        // The newlines on both sides require the help text to be a whole line of the page, not
        // part of a longer one.
        EXPECT_NE(plain.find(std::string("\n") + s.help + "\n"), std::string::npos) << s.name;
    }
    for (const Variable& v : Variables()) {
        EXPECT_NE(help.find(v.name), std::string::npos) << v.name;
        EXPECT_NE(plain.find(v.help), std::string::npos) << v.name;
    }
    // No line of the page may start a roff request by accident.
    size_t lineStart = 0;
    // Runs one step past the last character so that a final line without a newline is checked too.
    for (size_t at = 0; at <= page.size(); ++at) {
        if (at < page.size() && page[at] != '\n') continue;
        const std::string line = page.substr(lineStart, at - lineStart);
        if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
            EXPECT_TRUE(line.rfind(".TH ", 0) == 0 || line.rfind(".SH ", 0) == 0 || line == ".TP" ||
                        line == ".PP" || line.rfind(".B ", 0) == 0 || line.rfind(".I ", 0) == 0)
                << line;
        }
        lineStart = at + 1;
    }
}

TEST(CommandLine, VersionNamesTheProjectVersionAndACommit) {
    const std::string v = VersionLine();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(v.rfind("zolva " ZOLVA_EXPECTED_VERSION " (commit ", 0), 0u) << v;
    EXPECT_EQ(v.back(), ')') << v;
    // An empty commit would still pass the two checks above.
    EXPECT_EQ(v.find("(commit )"), std::string::npos) << v;
}

}  // namespace
}  // namespace zolva::cli
