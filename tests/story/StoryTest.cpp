/*
 * Checks how Story plays scripts, by building node lists in memory and running them against a
 * stage that records what it is told. Build numbers the nodes, Fixture::Load makes a Story of the
 * finished scripts, and a Runner advances the sequence Run returns. The stage's log is then
 * compared in order, together with the story's depth, jumps and pending jump. Queued answers and
 * rolls must be set before the run advances. The last test needs no stage: it feeds JSON text to
 * the reader, which refuses scripts whose bodies loop or grow too large.
 */
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Json.hpp"
#include "engine/seq/Seq.hpp"
#include "story/Story.hpp"

namespace zolva {
namespace {

// Answers conditions from per-name queues (false when empty), rolls from a queue (0 when empty),
// and records every call. A command named "Wait" takes `n` frames; every other ends at once.
struct Stage : IStage {
    std::map<std::string, std::deque<bool>> answers;
    std::deque<int> rolls;
    // One line per call in the order made: "?A" for a condition, "Say:k" for a command with its
    // text, "roll 10000" for a roll. The number of a command is not recorded.
    std::vector<std::string> calls;

    // Gives the queued answer as it is and ignores the node's `b`, so a negated condition comes
    // out right only if the story itself turns the answer round.
    bool Condition(const Node& n) override {
        calls.push_back("?" + n.t);
        auto& q = answers[n.t];
        if (q.empty()) return false;
        bool a = q.front();
        q.pop_front();
        return a;
    }
    // A coroutine that keeps its node by reference, so the script holding the node must outlive
    // the sequence. It yields once per frame of `n`: with 3 it stops three times and ends on the
    // fourth advance.
    Seq Do(const Node& n) override {
        calls.push_back(n.s.empty() ? n.t : n.t + ":" + n.s);
        for (int i = 0; i < static_cast<int>(n.n); ++i) co_yield NextFrame{};
    }
    int Roll(int max) override {
        calls.push_back("roll " + std::to_string(max));
        if (rolls.empty()) return 0;
        int r = rolls.front();
        rolls.pop_front();
        return r;
    }
    // Leaves out the questions and rolls, for tests that care about commands alone. A command
    // whose name began with "roll" would be dropped too.
    std::vector<std::string> Commands() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c[0] != '?' && c.rfind("roll", 0) != 0) out.push_back(c);
        return out;
    }
};

// Builds a script node by node; each helper returns the new node's id.
struct Build {
    Script s;
    explicit Build(std::string name) { s.name = std::move(name); }
    // The id is the node's index in the list. Bodies are passed as ids, so children are added
    // before the node that holds them; the order of running comes from the id lists and not from
    // the numbering.
    int Add(Node n) {
        s.nodes.push_back(std::move(n));
        return static_cast<int>(s.nodes.size()) - 1;
    }
    int Cmd(std::string t, std::string arg = "", float n = 0) { return Add({.t = t, .s = arg, .n = n}); }
    int Say(std::string key) { return Cmd("Say", key); }
    int Cond(std::string t, bool negate = false) { return Add({.t = t, .b = negate}); }
    // `c` holds the conditions, `k` the body and `e` the else. The designators here and in the
    // other helpers must keep the order in which Node declares its fields, or they don't compile.
    int If(std::vector<int> c, std::vector<int> k, std::vector<int> e = {}) {
        return Add({.t = "If", .k = k, .e = e, .c = c});
    }
    int Case(std::vector<int> c, std::vector<int> k) { return Add({.t = "Case", .k = k, .c = c}); }
    int Switch(std::vector<int> cases) { return Add({.t = "Switch", .k = cases}); }
    int Option(float weight, std::vector<int> k) { return Add({.t = "Option", .n = weight, .k = k}); }
    int Random(std::vector<int> options) { return Add({.t = "Random", .k = options}); }
    int Label(std::string name) { return Cmd("Label", name); }
    int Jump(std::string name) { return Cmd("Jump", name); }
    int Call(std::string name) { return Cmd("RunScript", name); }
    Build& Root(std::vector<int> ids) {
        s.root = ids;
        return *this;
    }
};

// The story is declared last and so destroyed first, before the set and the stage it was made
// from. Load adds to the set and then builds a new Story, so the scripts of an earlier Load stay
// in the set.
struct Fixture {
    Stage stage;
    ScriptSet set;
    std::unique_ptr<Story> story;
    void Load(std::vector<Build> scripts) {
        for (auto& b : scripts) set.scripts.push_back(b.s);
        story = std::make_unique<Story>(set, stage);
    }
    // Advances the run to its end; the number of advances it took.
    int RunToEnd(const std::string& name, int limit = 1000) {
        // The limit keeps a script that never ends from hanging the test; in that case the runner
        // is dropped midway and the limit itself is returned.
        Runner r(story->Run(name));
        int advances = 0;
        while (!r.Done() && advances < limit) {
            r.Advance();
            ++advances;
        }
        return advances;
    }
};

// Depth starts at 3 instead of 0 so that a run which wrongly reset it, or left it raised, would
// show.
TEST(Story, UnknownNameEndsAtOnceAndLeavesDepth) {
    Fixture f;
    f.Load({Build("CS_A")});
    f.story->depth = 3;
    EXPECT_EQ(f.RunToEnd("CS_Missing"), 1);
    EXPECT_EQ(f.story->depth, 3);
    EXPECT_FALSE(f.story->Has("CS_Missing"));
    EXPECT_TRUE(f.story->Has("CS_A"));
}

// Log, CallFunction and Label are absent from the expected commands: the story deals with them
// without asking the stage. None of the five nodes yields, so the whole root fits in one advance.
TEST(Story, EmptyRootAndNonWaitingCommandsEndInOneAdvance) {
    Fixture f;
    Build a("CS_Empty");
    Build b("CS_Commands");
    b.Root({b.Say("A"), b.Cmd("Log"), b.Cmd("CallFunction"), b.Label("L"), b.Say("B")});
    f.Load({a, b});
    EXPECT_EQ(f.RunToEnd("CS_Empty"), 1);
    EXPECT_EQ(f.RunToEnd("CS_Commands"), 1);
    EXPECT_EQ(f.stage.Commands(), (std::vector<std::string>{"Say:A", "Say:B"}));
    EXPECT_EQ(f.story->depth, 0);
}

// The first advance runs "A" and enters the wait, the second and third use up its other two
// frames, and the fourth ends it and runs "B" at once. Three frames of waiting thus take four
// advances.
TEST(Story, ScriptWaitsAsLongAsItsCommandsAndGoesOnWhenEachEnds) {
    Fixture f;
    Build b("CS_W");
    b.Root({b.Say("A"), b.Cmd("Wait", "", 3), b.Say("B")});
    f.Load({b});
    Runner r(f.story->Run("CS_W"));
    r.Advance();
    EXPECT_EQ(f.stage.Commands(), (std::vector<std::string>{"Say:A", "Wait"}));
    r.Advance();
    r.Advance();
    EXPECT_FALSE(r.Done());
    EXPECT_EQ(f.story->depth, 1);
    r.Advance();
    EXPECT_TRUE(r.Done());
    EXPECT_EQ(f.stage.Commands().back(), "Say:B");
}

TEST(Story, LaterScriptOfTheSameNameReplacesTheEarlier) {
    Fixture f;
    Build a("CS_X");
    a.Root({a.Say("first")});
    Build b("CS_X");
    b.Root({b.Say("second")});
    f.Load({a, b});
    f.RunToEnd("CS_X");
    EXPECT_EQ(f.stage.Commands(), (std::vector<std::string>{"Say:second"}));
}

// The jump sits inside a block, so it has to leave the rest of that block and "2" behind before
// the root goes on after the label. The pending name must be cleared on arrival, or later nodes
// would be skipped too.
TEST(Story, JumpContinuesAfterTheTopLevelLabel) {
    Fixture f;
    Build b("CS_J");
    int skipped = b.Say("skipped in block");
    int block = b.If({}, {b.Jump("L"), skipped});
    b.Root({b.Say("1"), block, b.Say("2"), b.Label("L"), b.Say("3")});
    f.Load({b});
    f.RunToEnd("CS_J");
    EXPECT_EQ(f.stage.Commands(), (std::vector<std::string>{"Say:1", "Say:3"}));
    EXPECT_EQ(f.story->jumps, 1);
    EXPECT_FALSE(f.story->jump.has_value());
}

// Both labels lie ahead of the jump, so taking the nearest would also run "after first".
TEST(Story, LabelDefinedTwiceResolvesToTheLaterOne) {
    Fixture f;
    Build b("CS_J");
    b.Root({b.Jump("L"), b.Label("L"), b.Say("after first"), b.Label("L"), b.Say("after second")});
    f.Load({b});
    f.RunToEnd("CS_J");
    EXPECT_EQ(f.stage.Commands(), (std::vector<std::string>{"Say:after second"}));
}

// While the jump is pending everything after it is skipped, the block with the label included, so
// nothing reaches the stage. The count stays 0 because a jump is counted when its label is found,
// not when it is made.
TEST(Story, LabelInsideABlockIsNeverFound) {
    Fixture f;
    Build b("CS_J");
    int inner = b.If({}, {b.Label("L"), b.Say("inside")});
    b.Root({b.Jump("L"), inner, b.Say("never")});
    f.Load({b});
    f.RunToEnd("CS_J");
    EXPECT_TRUE(f.stage.Commands().empty());
    EXPECT_EQ(f.story->jumps, 0);
    EXPECT_EQ(f.story->depth, 0);
    EXPECT_FALSE(f.story->jump.has_value()) << "an unresolved jump is dropped when the outermost run ends";
}

// "Back" is unknown in the callee, so the jump stays pending through the If and the rest of the
// callee, and the caller resolves it among its own labels. It counts once although it crosses two
// scripts.
TEST(Story, JumpFromACalledScriptReachesTheCallersLabel) {
    Fixture f;
    Build callee("CS_Callee");
    int jumpInIf = callee.If({}, {callee.Jump("Back"), callee.Say("callee after jump")});
    callee.Root({callee.Say("callee"), jumpInIf, callee.Say("callee end")});
    Build caller("CS_Caller");
    caller.Root({caller.Call("CS_Callee"), caller.Say("caller skipped"), caller.Label("Back"),
                 caller.Say("caller after label")});
    f.Load({callee, caller});
    f.RunToEnd("CS_Caller");
    EXPECT_EQ(f.stage.Commands(), (std::vector<std::string>{"Say:callee", "Say:caller after label"}));
    EXPECT_EQ(f.story->jumps, 1);
    EXPECT_EQ(f.story->depth, 0);
}

// The body runs once by falling into it and once more for each of the first 100 jumps, 101 in all.
// Jump 101 is counted but not followed: it ends the looping script before "after" and is dropped
// there, so the outer script continues with its next node.
TEST(Story, LoopByJumpRunsItsBody101Times) {
    Fixture f;
    Build b("CS_Loop");
    b.Root({b.Say("before"), b.Label("Top"), b.Say("body"), b.Jump("Top"), b.Say("after")});
    Build outer("CS_Outer");
    outer.Root({outer.Call("CS_Loop"), outer.Say("outer goes on")});
    f.Load({b, outer});
    f.RunToEnd("CS_Outer");
    auto cmds = f.stage.Commands();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "Say:body"), 101);
    EXPECT_EQ(cmds.front(), "Say:before");
    EXPECT_EQ(cmds.back(), "Say:outer goes on");
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "Say:after"), 0);
    EXPECT_EQ(f.story->jumps, 101);
}

// Reset leaves the count alone, which is why it still reads 1 after it. The second run then also
// gives 1 and not 2, since an outermost run starts counting from zero.
TEST(Story, JumpsResetOnlyWhenAnOutermostRunStarts) {
    Fixture f;
    Build b("CS_J");
    b.Root({b.Jump("L"), b.Label("L")});
    f.Load({b});
    f.RunToEnd("CS_J");
    EXPECT_EQ(f.story->jumps, 1);
    f.story->Reset();
    EXPECT_EQ(f.story->jumps, 1);
    f.RunToEnd("CS_J");
    EXPECT_EQ(f.story->jumps, 1);
}

// Twelve scripts each call the next. CS_0 to CS_8 make nine nested runs; the call to CS_9 does
// nothing and returns, so the callers unwind from 8 to 0 and each still says its "after" line.
TEST(Story, NestingStopsAtNineRuns) {
    Fixture f;
    std::vector<Build> chain;
    for (int i = 0; i < 12; ++i) {
        Build b("CS_" + std::to_string(i));
        b.Root({b.Say(std::to_string(i)), b.Call("CS_" + std::to_string(i + 1)),
                b.Say(std::to_string(i) + " after")});
        chain.push_back(b);
    }
    f.Load(chain);
    f.RunToEnd("CS_0");
    std::vector<std::string> expected;
    for (int i = 0; i < 9; ++i) expected.push_back("Say:" + std::to_string(i));
    for (int i = 8; i >= 0; --i) expected.push_back("Say:" + std::to_string(i) + " after");
    EXPECT_EQ(f.stage.Commands(), expected);
    EXPECT_EQ(f.story->depth, 0);
}

// Leaving the inner scope destroys the runner in the middle of the wait. The two open runs never
// reach their ends, so depth stays 2 and a later run would count as nested until Reset clears it.
TEST(Story, StoppedRunLeavesDepthUntilReset) {
    Fixture f;
    Build b("CS_W");
    b.Root({b.Cmd("Wait", "", 5)});
    Build outer("CS_O");
    outer.Root({outer.Call("CS_W")});
    f.Load({b, outer});
    {
        Runner r(f.story->Run("CS_O"));
        r.Advance();
        EXPECT_EQ(f.story->depth, 2);
    }
    EXPECT_EQ(f.story->depth, 2);
    f.story->jump = "pending";
    f.story->Reset();
    EXPECT_EQ(f.story->depth, 0);
    EXPECT_FALSE(f.story->jump.has_value());
}

// One option is built per weight, and option i says its own index. `roll` is what the stage
// returns, and `ran` the commands expected before the closing "end".
struct RandomCase {
    std::vector<float> weights;
    int roll;
    std::vector<std::string> ran;
};

// The roll out of 10000 is scaled to the sum of the weights. With weights 1 and 3 the first option
// owns 1/4 of the range, rolls 0 to 2499, and 2500 is the first that picks the second. An option
// of weight 0 is passed over even on roll 0, and with no weight at all nothing runs.
TEST(Story, RandomPicksByWeightAndAlwaysRolls) {
    const std::vector<RandomCase> cases = {
        {{1, 3}, 0, {"Say:0"}},
        {{1, 3}, 2499, {"Say:0"}},
        {{1, 3}, 2500, {"Say:1"}},
        {{1, 3}, 9999, {"Say:1"}},
        {{0, 0}, 0, {}},
        {{0, 0}, 5000, {}},
        {{}, 7, {}},
        {{0, 2, 0}, 0, {"Say:1"}},
    };
    for (const auto& c : cases) {
        Fixture f;
        Build b("CS_R");
        std::vector<int> options;
        for (size_t i = 0; i < c.weights.size(); ++i)
            options.push_back(b.Option(c.weights[i], {b.Say(std::to_string(i))}));
        b.Root({b.Random(options), b.Say("end")});
        f.Load({b});
        f.stage.rolls = {c.roll};
        f.RunToEnd("CS_R");
        auto expected = c.ran;
        expected.push_back("Say:end");
        EXPECT_EQ(f.stage.Commands(), expected) << "roll " << c.roll;
        // Even with no options or a zero sum exactly one roll is drawn, so the use of random
        // numbers doesn't depend on the weights.
        EXPECT_EQ(std::count(f.stage.calls.begin(), f.stage.calls.end(), "roll 10000"), 1);
        EXPECT_TRUE(f.stage.rolls.empty());
    }
}

struct BranchCase {
    const char* name;
    std::deque<bool> answers;  // for condition "A", in turn
    bool negate;
    std::vector<std::string> ran;
};

// The loop covers both outcomes with and without negation. The second part gives If and Case no
// conditions at all, which counts as holding.
TEST(Story, IfAndCaseFollowTheirConditions) {
    const std::vector<BranchCase> cases = {
        {"if holds", {true}, false, {"Say:k"}},
        {"if fails", {false}, false, {"Say:e"}},
        {"negated holds when false", {false}, true, {"Say:k"}},
        {"negated fails when true", {true}, true, {"Say:e"}},
    };
    for (const auto& c : cases) {
        Fixture f;
        Build b("CS_If");
        b.Root({b.If({b.Cond("A", c.negate)}, {b.Say("k")}, {b.Say("e")})});
        f.Load({b});
        f.stage.answers["A"] = c.answers;
        f.RunToEnd("CS_If");
        EXPECT_EQ(f.stage.Commands(), c.ran) << c.name;
    }
    Fixture f;
    Build b("CS_Empty");
    b.Root({b.If({}, {b.Say("if body")}, {b.Say("else")}), b.Case({}, {b.Say("case body")})});
    f.Load({b});
    f.RunToEnd("CS_Empty");
    EXPECT_EQ(f.stage.Commands(), (std::vector<std::string>{"Say:if body", "Say:case body"}));
    EXPECT_TRUE(f.stage.calls.size() == 2) << "empty condition lists ask nothing";
}

// "C" has no queued answer, but the log shows it isn't even asked: the list ends at "B".
TEST(Story, ConditionListStopsAtTheFirstFailure) {
    Fixture f;
    Build b("CS_All");
    b.Root({b.Case({b.Cond("A"), b.Cond("B"), b.Cond("C")}, {b.Say("body")})});
    f.Load({b});
    f.stage.answers["A"] = {true};
    f.stage.answers["B"] = {false};
    f.RunToEnd("CS_All");
    EXPECT_EQ(f.stage.calls, (std::vector<std::string>{"?A", "?B"}));
}

// The second child is named "Whatever" and still serves as a case, so a switch takes its children
// by position and not by type. "C" would hold as well but is never asked.
TEST(Story, SwitchRunsTheFirstHoldingCaseOnlyAndTestsNoLaterOne) {
    Fixture f;
    Build b("CS_S");
    int c1 = b.Case({b.Cond("A")}, {b.Say("1")});
    int c2 = b.Add({.t = "Whatever", .k = {b.Say("2")}, .c = {b.Cond("B")}});
    int c3 = b.Case({b.Cond("C")}, {b.Say("3")});
    b.Root({b.Switch({c1, c2, c3})});
    f.Load({b});
    f.stage.answers["B"] = {true};
    f.stage.answers["C"] = {true};
    f.RunToEnd("CS_S");
    EXPECT_EQ(f.stage.calls, (std::vector<std::string>{"?A", "?B", "Say:2"}));
}

// The log has no leading "?", so the node came through Do and not through Condition.
TEST(Story, ConditionNameReachedAsAStatementGoesToTheStage) {
    Fixture f;
    Build b("CS_C");
    b.Root({b.Cond("HasKey")});
    f.Load({b});
    f.RunToEnd("CS_C");
    EXPECT_EQ(f.stage.calls, (std::vector<std::string>{"HasKey"}));
}

// The script has nodes 0 to 6. In the If, 99 and -1 are passed over and don't count as failures,
// so "A" alone decides and the body skips 42. The random drops 77 and takes its one option on roll
// 0; the switch drops 55 and takes the case without conditions. Each of the three says "ok" once.
TEST(Story, IdsOutsideTheScriptAreSkipped) {
    Fixture f;
    Build b("CS_Bad");
    int say = b.Say("ok");
    int cond = b.Cond("A");
    int badIf = b.If({99, cond, -1}, {42, say});
    int rnd = b.Random({77, b.Option(1, {say})});
    b.Root({-5, badIf, 1000, rnd, b.Switch({55, b.Case({}, {say})})});
    f.Load({b});
    f.stage.answers["A"] = {true};
    f.RunToEnd("CS_Bad");
    EXPECT_EQ(f.stage.Commands(), (std::vector<std::string>{"Say:ok", "Say:ok", "Say:ok"}));
}

TEST(Story, SharedNodeRunsWhereverItIsReferenced) {
    Fixture f;
    Build b("CS_Shared");
    int say = b.Say("shared");
    b.Root({say, b.If({}, {say}), say});
    f.Load({b});
    f.RunToEnd("CS_Shared");
    EXPECT_EQ(f.stage.Commands(), (std::vector<std::string>(3, "Say:shared")));
}

// Node lists as JSON text: `count` nodes, node i holding `body(i)` as its k list.
std::string Chain(int count, const std::function<std::string(int)>& body) {
    std::string nodes;
    for (int i = 0; i < count; ++i)
        nodes += std::string(i ? "," : "") + R"({"t":"If","k":[)" + body(i) + "]}";
    // A valid script comes first, so the one under test is scripts[1] and the message has to name
    // the right index. The last node usually points to id `count`, which is outside the list and
    // so ends the chain.
    return R"({"scripts":[{"name":"CS_Ok","root":[0],"nodes":[{"t":"Log"}]},{"name":"CS_Shape","root":[0],"nodes":[)" +
           nodes + "]}]}";
}

TEST(ScriptShape, TheReaderRefusesScriptsThatCannotEndOrNestTooDeep) {
    const auto next = [](int i) { return std::to_string(i + 1); };
    // Each body holds the next node four times, so the steps multiply: node 28 unrolls to 4, node
    // 27 to 4 * (1 + 4) = 20, node 21 to 87380 and node 20 to 349524, the first past 100000.
    // Thirty nodes stay well within the nesting limit.
    const auto four = [](int i) {
        const std::string n = std::to_string(i + 1);
        return n + "," + n + "," + n + "," + n;
    };
    struct Case {
        const char* name;
        std::string json;
        const char* problem;  // empty: the set is read
    };
    // Nodes 0 to 63 fill the 64 allowed levels, so node 64 is the one named for the long chain.
    const Case cases[] = {
        {"inside itself",
         R"({"scripts":[{"name":"CS_Loop","root":[0],"nodes":[{"t":"If","k":[1]},{"t":"Case","k":[0]}]}]})",
         R"(scripts: scripts[0]: script "CS_Loop": node 0 (If) is inside its own body)"},
        {"in a case of its own",
         R"({"scripts":[{"name":"CS_Sw","root":[0],"nodes":[{"t":"Switch","k":[1]},{"t":"Case","k":[2]},{"t":"Random","k":[3]},{"t":"Option","k":[0]}]}]})",
         R"(script "CS_Sw": node 0 (Switch) is inside its own body)"},
        {"in its own else", R"({"scripts":[{"name":"CS_Else","root":[0],"nodes":[{"t":"If","e":[0]}]}]})",
         R"(script "CS_Else": node 0 (If) is inside its own body)"},
        {"a long chain", Chain(20000, next),
         R"(scripts[1]: script "CS_Shape": node 64 (If) is nested more than 64 deep)"},
        {"bodies that fan out", Chain(30, four),
         R"(script "CS_Shape": node 20 (If) repeats its body past 100000 steps)"},
        {"a root that repeats",
         R"({"scripts":[{"name":"CS_R","root":[)" +
             [] {
                 std::string r = "0";
                 // Makes 200001 references to a single Log node: nothing is nested, and it is the
                 // length of the root alone that passes the limit.
                 for (int i = 0; i < 200000; ++i) r += ",0";
                 return r;
             }() +
             R"(],"nodes":[{"t":"Log"}]}]})",
         R"(script "CS_R": root repeats its nodes past 100000 steps)"},
        {"nested 60 deep", Chain(60, next), ""},
        // A condition is asked, never run, so a node may name its own block among its conditions.
        {"its own condition",
         R"({"scripts":[{"name":"CS_C","root":[0],"nodes":[{"t":"Switch","k":[1]},{"t":"Case","c":[0]}]}]})",
         ""},
        {"a node shared by two bodies",
         R"({"scripts":[{"name":"CS_S","root":[0,1],"nodes":[{"t":"If","k":[2]},{"t":"If","k":[2],"e":[2]},{"t":"Say"}]}]})",
         ""},
        {"ids outside the nodes",
         R"({"scripts":[{"name":"CS_O","root":[0,9],"nodes":[{"t":"If","k":[-1,5]}]}]})", ""},
    };
    for (const Case& c : cases) {
        if (!*c.problem) {
            EXPECT_NO_THROW(FromJson<ScriptSet>(c.json, "scripts")) << c.name;
            continue;
        }
        // Caught by hand because the text matters as well as the type. `problem` is searched for
        // inside the message, so a case may leave out the leading path.
        try {
            FromJson<ScriptSet>(c.json, "scripts");
            ADD_FAILURE() << c.name << ": read";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace zolva
