/*
 * Checks how trophies are named, earned, shown and kept. Trophy awards one by number and
 * WatchTrophies awards whatever the state of the game has earned; both add keys to the run's
 * progress, and new ones queue as toasts that the frames then show in turn. The tests change a
 * fresh ScreenRig, call one of these or run frames, and compare the keys in the order they were
 * earned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScreensFixture.hpp"
#include "engine/sys/Log.hpp"
#include "trophies/Trophies.hpp"

namespace zolva::test {
namespace {

// Keeps the order given, since the lists are compared in order. It relies on TrophyKey, which the
// first test checks against written-out keys.
std::vector<std::string> Keys(std::initializer_list<int> numbers) {
    std::vector<std::string> out;
    for (int n : numbers) out.push_back(TrophyKey(n));
    return out;
}

// Writing pads to two digits, but reading takes any number of them, so "TROPHY_7" and "TROPHY_07"
// are the same trophy. Signs, trailing letters and a number too large for an int give no value
// instead of a partial or wrapped one.
TEST(Trophies, KeysHaveTwoDigitsAtLeastAndOnlyDigitsParse) {
    EXPECT_EQ(TrophyKey(2), "TROPHY_02");
    EXPECT_EQ(TrophyKey(35), "TROPHY_35");
    EXPECT_EQ(TrophyKey(100), "TROPHY_100");
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"TROPHY_7", 7},
        {"TROPHY_07", 7},
        {"TROPHY_123", 123},
        {"TROPHY_", std::nullopt},
        {"TROPHY_-1", std::nullopt},
        {"TROPHY_+3", std::nullopt},
        {"TROPHY_3a", std::nullopt},
        {"trophy_03", std::nullopt},
        {"ACH_03", std::nullopt},
        {"TROPHY_99999999999", std::nullopt},
    };
    for (const auto& [key, number] : cases) EXPECT_EQ(TrophyNumber(key), number) << key;
}

// The second award of 3 adds neither a key nor a toast. No frame has run yet, so both toasts are
// still queued.
TEST(Trophies, EachIsEarnedOnceAndToastedInOrder) {
    ScreenRig r;
    r.game.trophies->Trophy(3);
    r.game.trophies->Trophy(26);
    r.game.trophies->Trophy(3);
    EXPECT_EQ(r.game.run->p.trophies, Keys({3, 26}));
    const std::vector<std::string> keys = Keys({3, 26});
    EXPECT_EQ(r.game.trophies->Toasts(), std::deque<std::string>(keys.begin(), keys.end()));
}

// The watcher's conditions, each from a fresh progress at the table.
TEST(Trophies, TheWatcherAwardsWhatTheGameShows) {
    const struct {
        const char* what;
        std::function<void(ScreenRig&)> set;
        std::vector<int> awarded;
    } cases[] = {
        {"nothing special", [](ScreenRig&) {}, {}},
        {"battle won", [](ScreenRig& r) { r.game.match->phase = Phase::RoundWon; }, {2}},
        {"battle lost", [](ScreenRig& r) { r.game.match->phase = Phase::Lost; }, {25}},
        {"game over", [](ScreenRig& r) { r.game.match->phase = Phase::GameOver; }, {25}},
        {"drink 40 unlocked", [](ScreenRig& r) { r.game.run->p.drinks.push_back(40); }, {22}},
        {"drink 120 on the shelf",
         [](ScreenRig& r) {
             // Alcohol 1 keeps this glass far from the limit of 98, so the drink alone earns the
             // trophy.
             r.game.match->shelf.push_back(Glass{.drink = &r.game.run->Drink(120), .alcohol = 1});
         },
         {23}},
        {"a glass over 98",
         [](ScreenRig& r) {
             // The limit is strict: 99 earns the trophy and 98, in the next case, doesn't.
             r.game.match->shelf.push_back(Glass{.drink = &r.game.run->Drink(10), .alcohol = 99});
         },
         {28}},
        {"a glass of 98",
         [](ScreenRig& r) {
             r.game.match->shelf.push_back(Glass{.drink = &r.game.run->Drink(10), .alcohol = 98});
         },
         {}},
        {"silver and gold keys",
         [](ScreenRig& r) {
             r.game.run->p.keys = {"KEY_GOLD", "KEY_SILVER"};
         },
         {29, 30}},
        {"the fragment", [](ScreenRig& r) { r.game.run->p.keys = {"KEY_VAZOVAV_FRAGMENT"}; }, {31}},
        {"a night", [](ScreenRig& r) { r.game.run->p.nights = 1; }, {27}},
        {"the challenge level",
         [](ScreenRig& r) { r.game.run->p.level = int(r.game.data->levels.size()) - 1; },
         {34}},
        {"no coins", [](ScreenRig& r) { r.game.run->p.coins = 0; }, {35}},
        {"endings",
         [](ScreenRig& r) {
             // The awards are expected in the order 33, 24, not sorted. Ending 4 alone gives 33,
             // as the next test shows.
             r.game.run->p.endings = {0, 4, 11, 12, -1};
         },
         {33, 24}},
    };
    for (const auto& c : cases) {
        ScreenRig r;
        // Shelf, drinks and trophies are set to a known state first, because anything the rig
        // brought with it could earn a trophy of its own or hide one as already earned.
        r.Battle().shelf.clear();
        r.game.run->p.drinks = {10, 20};
        r.game.run->p.trophies.clear();
        c.set(r);
        r.game.trophies->WatchTrophies();
        std::vector<std::string> want;
        for (int n : c.awarded) want.push_back(TrophyKey(n));
        EXPECT_EQ(r.game.run->p.trophies, want) << c.what;
    }
}

// The battle is never set up here. No coins and a night earned 35 and 27 at the table, but without
// it only the ending does.
TEST(Trophies, OutsideTheBarOnlyEndingsCount) {
    ScreenRig r;
    r.game.run->p.endings = {4};
    r.game.run->p.coins = 0;
    r.game.run->p.nights = 2;
    r.game.trophies->WatchTrophies();
    EXPECT_EQ(r.game.run->p.trophies, Keys({33})) << "on the title, right after start-up";
}

// After one frame and 3.4 s the first toast has stood about 3.42 s and still shows; 0.2 s more
// makes 3.62, past 3.5, so the second takes its place with its own sound. Another 3.6 s outlasts
// that one and leaves no box.
TEST(Trophies, ToastsLastThreeAndAHalfSecondsEachOneAtATime) {
    ScreenRig r;
    r.game.trophies->Trophy(3);
    r.game.trophies->Trophy(26);
    r.Frames(1.0f / 60);
    EXPECT_EQ(r.game.trophies->Shown(), "TROPHY_03");
    EXPECT_EQ(r.Count("statup"), 1);
    EXPECT_EQ(r.QuadsOf("ui/box").size(), 1u);
    r.Frames(3.4f);
    EXPECT_EQ(r.game.trophies->Shown(), "TROPHY_03");
    r.Frames(0.2f);
    EXPECT_EQ(r.game.trophies->Shown(), "TROPHY_26");
    EXPECT_EQ(r.Count("statup"), 2);
    r.Frames(3.6f);
    EXPECT_TRUE(r.game.trophies->Shown().empty());
    EXPECT_TRUE(r.QuadsOf("ui/box").empty());
}

TEST(Trophies, TheScriptCommandParsesTheNumberAndWarnsOfTheRest) {
    ScreenRig r;
    std::vector<std::string> warnings;
    // The listener writes to the local `warnings`, so it is removed before the checks: a failing
    // ASSERT returns early and would otherwise leave it registered with a dead reference.
    const int listener = AddLogListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    for (const char* key : {"TROPHY_7", "TROPHY_07", "TROPHY_x1", "BADGE_3"}) {
        Node n;
        n.t = "Achievement";
        n.s = key;
        r.engine.sequences.Start(r.game.Do(n));
    }
    // Started sequences first advance in a frame, so the four commands take effect here.
    r.Frames(1.0f / 60);
    RemoveLogListener(listener);
    EXPECT_EQ(r.game.run->p.trophies, Keys({7}));
    // Stops the test if the count is off, since the next lines index both entries.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("TROPHY_x1"), std::string::npos);
    EXPECT_NE(warnings[1].find("BADGE_3"), std::string::npos);
}

// Covers the two ways progress is replaced: NewGame on the run itself, and CarryOver into an empty
// Progress.
TEST(Trophies, TheyOutliveANewGameAndARetry) {
    ScreenRig r;
    r.game.trophies->Trophy(2);
    r.game.run->NewGame();
    EXPECT_EQ(r.game.run->p.trophies, Keys({2}));
    Progress retry;
    Run::CarryOver(r.game.run->p, retry);
    EXPECT_EQ(retry.trophies, Keys({2}));
}

}  // namespace
}  // namespace zolva::test
