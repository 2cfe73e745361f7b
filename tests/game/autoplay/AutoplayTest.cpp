/*
 * Tests the auto-player three ways: how it reads its switches, how its percentile ranks samples,
 * and a run of the whole game that plays three battles and quits by itself. That run is watched
 * from outside by a log listener and from inside by the auto-player's own counters. The switches
 * reach the game through the process-wide System().args, so they are set before the program is
 * built and cleared after it has ended.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WholeGame.hpp"
#include "game/Autoplay.hpp"
#include "game/Save.hpp"

namespace zolva {
namespace {

TEST(AutoplayArgs, TakesAWholeBattleCountAndAnOptionalSeed) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> battles;  // none: no autoplay
        // The seed expected in the result: 1 both when no seed is given and when it cannot be
        // read, as with "x".
        uint64_t seed = 1;
    };
    const Case cases[] = {
        {{"--autoplay", "30"}, 30},
        {{"--headless", "--autoplay", "3", "--autoplay-seed", "9"}, 3, 9},
        {{"--autoplay-seed", "9", "--autoplay", "2"}, 2, 9},
        {{"--autoplay", "4", "--autoplay-seed", "x"}, 4, 1},
        {{"--autoplay", "0"}, std::nullopt},
        {{"--autoplay", "-2"}, std::nullopt},
        {{"--autoplay", "12x"}, std::nullopt},
        {{"--autoplay"}, std::nullopt},
        {{"--autoplay-seed", "3"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<AutoplayArgs> a = Autoplay::FromArgs(c.args);
        // Stops the test on a mismatch, so whenever a is present below, c.battles is too and may
        // be dereferenced.
        ASSERT_EQ(a.has_value(), c.battles.has_value()) << c.args.size();
        if (!a) continue;
        EXPECT_EQ(a->battles, *c.battles);
        EXPECT_EQ(a->seed, c.seed);
    }
}

TEST(AutoplayPercentile, PicksTheRankedValue) {
    std::vector<float> none;
    EXPECT_EQ(Autoplay::Percentile(none, 50), 0);
    std::vector<float> v{5, 1, 4, 2, 3};
    EXPECT_EQ(Autoplay::Percentile(v, 50), 3);
    EXPECT_EQ(Autoplay::Percentile(v, 99), 5);
    EXPECT_EQ(Autoplay::Percentile(v, 0), 1);
    std::vector<float> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(float(i));
    // The expected values fit a zero-based index of n * p / 100, rounded down: 100 * 50 / 100 is
    // index 50, which holds 51. For the five values above, p 99 gives 4.95, so index 4 and the
    // value 5.
    EXPECT_EQ(Autoplay::Percentile(hundred, 99), 100);
    EXPECT_EQ(Autoplay::Percentile(hundred, 50), 51);
}

class AutoplayGame : public test::OwnDataDir {
protected:
    AutoplayGame() : OwnDataDir("zolva-autoplay") {}
};

// The shipped game played by the auto-player from its start-up to its own quitting.
TEST_F(AutoplayGame, PlaysItsBattlesWithoutErrorsLeavesALoadableSaveAndQuits) {
    std::vector<std::string> lines;
    const int listener = AddLogListener([&](LogLevel level, std::string_view line) {
        // Errors go into the same list as the auto-player's lines, so one logged first or last
        // also upsets the checks on the order of lines below.
        if (level == LogLevel::Error) lines.push_back("E " + std::string(line));
        if (line.starts_with("autoplay ")) lines.emplace_back(line);
    });
    System().args = {"--autoplay", "3", "--autoplay-seed", "5"};
    {
        test::Program p{320, 180};
        ASSERT_TRUE(p.game.autoplay->Started());
        EXPECT_TRUE(p.Until([&] { return p.engine.Quitting(); }, 60000));
        EXPECT_TRUE(p.game.autoplay->Done());
        EXPECT_EQ(p.game.autoplay->Battles(), 3);
        EXPECT_EQ(p.game.autoplay->Errors(), 0);
        const std::optional<Progress> saved = p.game.saves->Load();
        EXPECT_TRUE(saved.has_value());
    }
    RemoveLogListener(listener);
    System().args.clear();

    // With three lines or more, the start, the report and the closing line are three different
    // entries, and size() - 2 cannot wrap around.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "autoplay start battles=3 seed=5");
    const std::string& report = lines[lines.size() - 2];
    EXPECT_TRUE(report.starts_with("autoplay battles=3 ")) << report;
    for (const char* field :
         {" rss_mb=", " textures=", " layouts=", " glyphs=", " movies=", " frame_ms_p50=", " frame_ms_p99="})
        EXPECT_NE(report.find(field), std::string::npos) << field;
    EXPECT_TRUE(lines.back().starts_with("autoplay done battles=3 errors=0 peak_mb=")) << lines.back();
}

}  // namespace
}  // namespace zolva
