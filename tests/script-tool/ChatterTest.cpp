// zolva-script chatter: the battle's moments run against simulated battles; each line's count,
// the dead and the dominant ones.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Chatter.hpp"
#include "ScriptLang.hpp"

namespace zolva::script {
namespace {

// A source that does not compile throws out of here and fails the test that asked for it. Of the
// compile result only the script set is kept.
ScriptSet Set(const std::string& source) {
    return Compile({{"chatter.story", source}}).set;
}

// Looks the key up without inserting, as the tally is const. A key with no entry counts as 0, so a
// test can ask about a line that no run said.
long Said(const MomentTally& t, const std::string& key) {
    auto it = t.said.find(key);
    return it == t.said.end() ? 0 : it->second;
}

// Each case is a small source with the exact problems it must give. Weights 1:1:1 leave every line
// near a third of the runs and raise nothing; 9:1 gives "A" about 90 % and marks it dominant.
// Silence counts as a choice too: with 1:3, "A" is the only line but a quarter of the runs say
// nothing, so it passes.
TEST(Chatter, FlagsDeadAndDominantLinesOnly) {
    struct Case {
        const char* what;
        const char* source;
        std::vector<std::pair<std::string, bool>> problems;  // key, dead
    };
    const Case cases[] = {
        {"even weights",
         R"(script CS_Battle_Cheers {
    random {
        option 1 { Dialogue "A" }
        option 1 { Dialogue "B" }
        option 1 { Dialogue "C" }
    }
})",
         {}},
        {"a line behind a condition no battle meets",
         R"(script CS_Battle_Cheers {
    random {
        option 1 { Dialogue "A" }
        option 1 { Dialogue "B" }
        option 1 { if GameLevel == 9 { Dialogue "C" } }
    }
})",
         {{"C", true}}},
        {"one heavy option",
         R"(script CS_Battle_Cheers {
    random {
        option 9 { Dialogue "A" }
        option 1 { Dialogue "B" }
    }
})",
         {{"A", false}}},
        {"silence does not make the only line dominant",
         R"(script CS_Battle_Judge_Start {
    random {
        option 1 { }
        option 3 { Dialogue "A" }
    }
})",
         {}},
        {"a line for every turn but the first",
         R"(script CS_Battle_Glass_Selected {
    if CurrentTurn == 0 { Dialogue "FIRST" } else { Dialogue "LATER" }
})",
         {{"LATER", false}}},
        {"a called script's lines are its own variants, checked the same way",
         R"(script CS_Battle_Cheers {
    run CS_Helper
}
script CS_Helper {
    random {
        option 9 { Dialogue "A" }
        option 1 { Dialogue "B" }
    }
    if GameLevel == 9 { Dialogue "C" }
})",
         {{"A", false}, {"C", true}}},
        {"the caller's lines after a called script still count as the caller's",
         R"(script CS_Battle_Cheers {
    run CS_Helper
    random {
        option 1 { Dialogue "X" }
        option 1 { Dialogue "Y" }
        option 1 { Dialogue "Z" }
    }
}
script CS_Helper {
    Dialogue "H"
})",
         {}},
        {"lines every run says one after another are a sequence",
         R"(script CS_Battle_Cheers {
    Dialogue "A"
    Dialogue "B"
})",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChatterOptions o;
        o.battles = 400;
        const auto problems = ChatterProblems(SimulateChatter(Set(c.source), o));
        // Reduced to key and dead flag so the vectors compare directly. The comparison includes
        // order, so a case with two problems must list them as they are reported, here "A" before
        // "C".
        std::vector<std::pair<std::string, bool>> got;
        for (const auto& p : problems) got.push_back({p.key, p.dead});
        EXPECT_EQ(got, c.problems);
    }
}

TEST(Chatter, CountsEveryRunOfEachMomentTheSetHas) {
    const ScriptSet set = Set(R"(script CS_Battle_Glass_Selected {
    random {
        option 1 { }
        option 1 { Dialogue "A" }
        option 2 { Dialogue "B" }
    }
}
script CS_Battle_Start {
    Dialogue "S"; Dialogue "S2"
}
script CS_Battle_Bottle_Confirm {
    if CurrentTurn == 0 { Dialogue "FIRST" }
}
)");
    ChatterOptions o;
    o.battles = 500;
    const ChatterReport r = SimulateChatter(set, o);
    EXPECT_EQ(r.battles, 500);
    ASSERT_EQ(r.moments.size(), 3u);  // moments the set lacks are not reported
    // Both lines stand outside any choice or condition, so one run a battle gives each exactly 500
    // and leaves no run silent.
    const MomentTally& start = r.moments.at("CS_Battle_Start");
    EXPECT_EQ(start.runs, 500);
    EXPECT_EQ(Said(start, "S"), 500);
    EXPECT_EQ(Said(start, "S2"), 500);
    EXPECT_EQ(start.silent, 0);

    // The shelf is locked in every turn, the first turn once a battle.
    const MomentTally& locked = r.moments.at("CS_Battle_Bottle_Confirm");
    EXPECT_EQ(Said(locked, "FIRST"), 500);
    // Only first-turn runs speak, one in each of the 500 battles; every other run of this moment
    // has to be counted as silent.
    EXPECT_EQ(locked.silent, locked.runs - 500);

    // One glass is chosen every turn: 3 to 12 turns a battle.
    const MomentTally& picked = r.moments.at("CS_Battle_Glass_Selected");
    EXPECT_GE(picked.runs, 3 * 500);
    EXPECT_LE(picked.runs, 12 * 500);
    // A run takes exactly one option, so the silent runs and the two lines must add up to all runs
    // with nothing lost or counted twice.
    EXPECT_EQ(picked.silent + Said(picked, "A") + Said(picked, "B"), picked.runs);
    // Weights 1:1:2, so about a quarter, a quarter and a half.
    EXPECT_NEAR(double(picked.silent) / double(picked.runs), 0.25, 0.04);
    // With at least 1500 runs the standard deviation of this share is at most about 0.013, so 0.04
    // leaves room for roughly three of them.
    EXPECT_NEAR(double(Said(picked, "B")) / double(picked.runs), 0.5, 0.04);
    // Every battle after its first line of a kind repeats it.
    EXPECT_EQ(r.spoken, 3 * 500 + Said(picked, "A") + Said(picked, "B"));
    // Each battle hears S, S2 and FIRST once and A and B at most once before they repeat.
    EXPECT_GE(r.repeats, r.spoken - 5 * 500);
    // Strictly less, because the first time a battle hears a line is not a repeat.
    EXPECT_LT(r.repeats, r.spoken);
}

TEST(Chatter, ASeedGivesTheSameReportAndLinesOfCalledScriptsAreNotTheMoments) {
    const ScriptSet set = Set(R"(script CS_Battle_Win {
    random {
        option 1 { Dialogue "W1" }
        option 1 { Dialogue "W2" }
    }
    run CS_Elsewhere
}
script CS_Elsewhere {
    Dialogue "E"
}
)");
    // Only the moment's own lines are listed: "E" belongs to the script it runs and is left out.
    EXPECT_EQ(SpokenKeys(set, "CS_Battle_Win"), (std::vector<std::string>{"W1", "W2"}));
    ChatterOptions o;
    o.battles = 300;
    o.seed = 7;
    const ChatterReport a = SimulateChatter(set, o), b = SimulateChatter(set, o);
    // Comparing the formatted tables covers the counts and the marked problems in one check.
    EXPECT_EQ(FormatChatter(a, ChatterProblems(a)), FormatChatter(b, ChatterProblems(b)));
    const MomentTally& win = a.moments.at("CS_Battle_Win");
    EXPECT_EQ(Said(win, "E"), 0);
    EXPECT_EQ(win.silent, 0);
    // The called script has a tally under its own name. It runs once for each run of its caller,
    // so both run counts agree and "E" is said every time.
    const MomentTally& elsewhere = a.moments.at("CS_Elsewhere");
    EXPECT_EQ(elsewhere.runs, win.runs);
    EXPECT_EQ(Said(elsewhere, "E"), win.runs);
    o.seed = 8;
    const ChatterReport c = SimulateChatter(set, o);
    // Two seeds could give equal counts by chance. If the simulation draws its numbers differently
    // one day, this check may need another seed.
    EXPECT_NE(Said(c.moments.at("CS_Battle_Win"), "W1"), Said(win, "W1"));
}

TEST(Chatter, HerResultLinesFollowHerStageAndThePlayersShareOfTheirLimit) {
    // The judge script says nothing, but it has to be in the set: moments the set lacks are not
    // reported, and the at() below would throw.
    const ScriptSet set = Set(R"(script CS_Fam_Result_Strong {
    if CurrentPhase >= 3 { Dialogue "HER_LIMIT" }
    if CurrentPhase == 0 { Dialogue "HER_SOBER" }
    if PlayerLimitPercent >= 80 { Dialogue "YOUR_LIMIT" }
}
script CS_Fam_Result_Weak {
    Dialogue "WEAK"
}
script CS_Battle_Judge_Start {
    Wait 3
}
)");
    ChatterOptions o;
    o.battles = 300;
    const ChatterReport r = SimulateChatter(set, o);
    const MomentTally& strong = r.moments.at("CS_Fam_Result_Strong");
    const MomentTally& weak = r.moments.at("CS_Fam_Result_Weak");
    // One of the two after every board glance.
    EXPECT_EQ(strong.runs + weak.runs, r.moments.at("CS_Battle_Judge_Start").runs);
    // Keeps the weak result from becoming rare: with 200 strong runs, more than 100 weak ones are
    // needed, so over a third of all glances.
    EXPECT_GT(weak.runs, strong.runs / 2);
    for (const char* key : {"HER_LIMIT", "HER_SOBER", "YOUR_LIMIT"}) {
        SCOPED_TRACE(key);
        EXPECT_GT(Said(strong, key), 0);
        // Together with the check above, each condition has to hold in some runs and fail in
        // others; a simulation that never varied the stage or the limit would break one of the
        // two.
        EXPECT_LT(Said(strong, key), strong.runs);
    }
}

TEST(Chatter, TheTableMarksEachProblem) {
    const ScriptSet set = Set(R"(script CS_Battle_Pose {
    random {
        option 1 { Dialogue "POSE_A" }
        option 1 { Dialogue "POSE_B" }
        option 1 { if GameLevel == 9 { Dialogue "POSE_DEAD" } }
    }
})");
    ChatterOptions o;
    o.battles = 2000;
    const ChatterReport r = SimulateChatter(set, o);
    const std::string table = FormatChatter(r, ChatterProblems(r));
    EXPECT_NE(table.find("CS_Battle_Pose:"), std::string::npos);
    const size_t row = table.find("POSE_DEAD");
    ASSERT_NE(row, std::string::npos);
    // Cuts out the table row, from the key to the end of its line.
    const std::string line = table.substr(row, table.find('\n', row) - row);
    // The two spaces matter: the key itself ends in "_DEAD", so a search for the bare word would
    // succeed without any mark.
    EXPECT_EQ(line.substr(line.size() - 6), "  DEAD") << line;
    const size_t live = table.find("POSE_A");
    ASSERT_NE(live, std::string::npos);
    EXPECT_EQ(table.substr(live, table.find('\n', live) - live).find("DEAD"), std::string::npos);
    EXPECT_NE(table.find("1 dead, 0 dominant"), std::string::npos) << table;
}

}  // namespace
}  // namespace zolva::script
