#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Lint.hpp"
#include "ScriptLang.hpp"
#include "Trace.hpp"
#include "Vocabulary.hpp"
#include "base/Json.hpp"

namespace zolva::script {
namespace {

// Gives the file's bytes as they are on disk. A file that cannot be opened is not reported: the
// stream has nothing to copy and the result is an empty string, which the caller then hands to the
// parser.
std::string ReadText(const std::string& path) {
    // Binary mode keeps line ends as they are stored; text mode would change them on Windows.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Collects the shipped story files in an order that does not depend on the file system. Only the
// folder itself is searched, not its subfolders, and a folder that does not exist makes the
// iterator throw.
std::vector<SourceFile> StorySources() {
    std::vector<std::string> paths;
    for (const auto& e : std::filesystem::directory_iterator(ZOLVA_STORY_SOURCES))
        if (e.path().extension() == ".story") paths.push_back(e.path().string());
    // directory_iterator promises no order, and Compile gets the files in the order of this list,
    // so without the sort the written set could differ between machines.
    std::sort(paths.begin(), paths.end());
    std::vector<SourceFile> out;
    for (const auto& p : paths) out.push_back({p, ReadText(p)});
    return out;
}

// Sends a set through its written form and back, so that what is compared afterwards is what a
// file can hold and not details that live only in memory.
ScriptSet Reload(const ScriptSet& set) {
    return FromJson<ScriptSet>(WriteScripts(set), "written");
}

// The traces of every script under several answer patterns: what "behaves the same" means.
std::vector<std::string> AllTraces(const ScriptSet& set) {
    // Sets, so a script name used twice is traced once, and the traces come in name order whatever
    // order the scripts have in the set.
    std::set<std::string> names, conditions;
    for (const auto& s : set.scripts) {
        names.insert(s.name);
        // Types of plain commands go in too, since nothing here tells which nodes are asked as
        // conditions. The question marks are stripped because answers are looked up without them:
        // ?GameLevel and GameLevel draw from one list.
        for (const auto& n : s.nodes) conditions.insert(std::string(StripQuestionMarks(n.t)));
    }
    // The first pattern stays at its defaults, with neither answers nor rolls. The others answer
    // all true, true on even turns, and true on turns 1, 4, 7 and so on, so branches are taken in
    // different mixtures.
    std::vector<TraceOptions> patterns(4);
    for (const auto& c : conditions) {
        patterns[1].conditions[c] = std::vector<bool>(64, true);
        for (int i = 0; i < 64; ++i) patterns[2].conditions[c].push_back(i % 2 == 0);
        for (int i = 0; i < 64; ++i) patterns[3].conditions[c].push_back(i % 3 == 1);
    }
    // 9999 is the top of the range that the next pattern's % 10000 can give, so this pattern keeps
    // rolling at the high end.
    patterns[1].rolls = std::vector<int>(64, 9999);
    // Spreads the rolls over 0 to 9999: the first four are 0, 3571, 7142 and 713. As 3571 shares
    // no factor with 10000, none of the 64 repeats.
    for (int i = 0; i < 64; ++i) patterns[2].rolls.push_back((i * 3571) % 10000);
    std::vector<std::string> out;
    for (const auto& name : names) {
        for (const auto& p : patterns) {
            // The heading keeps the traces apart, so a line lost at the end of one script cannot
            // be made up for by an extra line at the start of the next.
            out.push_back("== " + name);
            for (auto& line : Trace(set, name, p)) out.push_back(line);
        }
    }
    return out;
}

// Two properties of the shipped stories: compiling the same files twice writes the same bytes, and
// turning the written set back into source and compiling that writes them again.
TEST(ScriptLang, CompilerOutputIsDeterministicAndSurvivesDecompiling) {
    auto sources = StorySources();
    ASSERT_FALSE(sources.empty());
    std::string first = WriteScripts(Compile(sources).set);
    EXPECT_EQ(WriteScripts(Compile(sources).set), first);
    std::string text = Decompile(FromJson<ScriptSet>(first, "first"));
    // The many source files come back as a single one, so equal bytes also show that the division
    // into files leaves no mark on the set.
    std::string again = WriteScripts(Compile({{"decompiled.story", text}}).set);
    EXPECT_EQ(again, first);
}

// Starts from a hand-made set that Compile did not write. Its ids need not follow the compiler's
// order, so the first trip is held only to the same traces, and the second trip to the same bytes.
TEST(ScriptLang, AnyScriptsJsonDecompilesToScriptsWithTheSameTraces) {
    const std::string path = std::string(ZOLVA_TEST_DATA_DIR) + "/odd.json";
    ScriptSet odd = FromJson<ScriptSet>(ReadText(path), path);
    std::string text = Decompile(odd);
    ScriptSet back = Reload(Compile({{"odd.story", text}}).set);
    // The source text is added to the failure message because a differing trace says little
    // without the script that gave it.
    EXPECT_EQ(AllTraces(back), AllTraces(odd)) << text;
    // From then on the sources are in the compiler's own form: the next round changes nothing.
    std::string text2 = Decompile(back);
    EXPECT_EQ(WriteScripts(Compile({{"again.story", text2}}).set), WriteScripts(back));
    EXPECT_NE(text.find("detached"), std::string::npos) << "unreached nodes are kept";
    EXPECT_NE(text.find("&n0"), std::string::npos) << "shared nodes get an anchor";
}

// Random scripts with shared nodes, stray ids, unreached nodes and odd fields, ids shuffled.
ScriptSet RandomSet(std::mt19937& rng) {
    // Gives 0 to n - 1. n must be above zero, as a remainder by zero is undefined; the callers
    // below keep to that.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // The last three are there for the writer of source text: a type with a space, one that is a
    // keyword of the language, and an empty one. None of them can be written as a bare word and
    // read back as the same type.
    const std::vector<std::string> types = {
        "If",     "Case",       "Switch", "Random",   "RunScript", "Jump",     "Label", "Log", "Option",
        "HasKey", "?GameLevel", "ArgInt", "Dialogue", "Wait",      "Odd type", "if",    ""};
    // The empty operator is listed twice, so it comes up in two of six draws; "Weird" is no
    // comparison and has to be carried through as it is.
    const std::vector<std::string> ops = {"", "", "Less", "GreaterOrEqual", "NotEqual", "Weird"};
    ScriptSet set;
    int count = 2 + pick(4);
    for (int si = 0; si < count; ++si) {
        Script s;
        s.name = "CS_R" + std::to_string(si);
        int size = 1 + pick(25);
        // Children only point to later nodes, so nothing contains itself.
        std::vector<Node> nodes(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i) {
            // The reference stays good for the whole loop body because the vector already has its
            // full size and does not grow.
            Node& n = nodes[size_t(i)];
            n.t = types[size_t(pick(int(types.size())))];
            // Draws up to max child ids, each above i. With size 5 and i = 3 the only choice is 4.
            // The same id can be drawn twice or by several parents, which gives the shared nodes.
            // The last node has no later one and gets at most a stray id.
            auto later = [&](int max) {
                std::vector<int> ids;
                int c = pick(max + 1);
                // The test on i + 1 has to come before the draw: for the last node size - i - 1 is
                // zero, and pick(0) would divide by zero.
                for (int j = 0; j < c && i + 1 < size; ++j) ids.push_back(i + 1 + pick(size - i - 1));
                // One list in ten also gets an id from size to size + 4, which names no node.
                if (pick(10) == 0) ids.push_back(size + pick(5));
                return ids;
            };
            n.k = later(3);
            if (pick(3) == 0) n.e = later(2);
            if (pick(2) == 0) n.c = later(2);
            // The script name can be one too high: with three scripts, CS_R3 may be drawn though
            // only CS_R0 to CS_R2 exist, so runs of a script that is not there are covered.
            if (pick(3) == 0)
                n.s = pick(2) ? "L" + std::to_string(pick(3)) : "CS_R" + std::to_string(pick(count + 1));
            if (pick(6) == 0) n.s2 = "two";
            if (pick(4) == 0) n.op = ops[size_t(pick(int(ops.size())))];
            if (pick(3) == 0) n.n = static_cast<float>(pick(7)) * 0.5f;
            if (pick(8) == 0) n.m = -1.25f;
            if (pick(4) == 0) n.b = true;
            if (pick(8) == 0) n.l = {"a", "b c"};
            // 0.1f has no exact binary value, unlike the halves and the quarter above, so it shows
            // whether numbers are written with enough digits to come back the same.
            if (pick(8) == 0) n.v = {0.1f, -3};
            // Overwrites whatever name was drawn above. With only L0 to L2 to choose from, jumps
            // and labels of one script have a fair chance to meet.
            if (n.t == "Jump" || n.t == "Label") n.s = "L" + std::to_string(pick(3));
        }
        int rootCount = pick(6);
        // Roots can be nodes anywhere in the list, can repeat, and can be the stray id size. Nodes
        // that neither a root nor a child list reaches are the ones source text has to keep in a
        // detached block.
        for (int j = 0; j < rootCount; ++j) s.root.push_back(pick(size + 1));
        // Shuffle the ids so the order is nothing like the compiler's.
        std::vector<int> perm(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i) perm[size_t(i)] = i;
        std::shuffle(perm.begin(), perm.end(), rng);
        // Renames the ids in a list to their shuffled places. Stray ids are left as they are: they
        // are at least size and so still name nothing, and looking them up in perm would read past
        // its end.
        auto map = [&](std::vector<int>& ids) {
            for (int& id : ids)
                if (id >= 0 && id < size) id = perm[size_t(id)];
        };
        s.nodes.resize(nodes.size());
        for (int i = 0; i < size; ++i) {
            Node n = nodes[size_t(i)];
            map(n.k);
            map(n.e);
            map(n.c);
            // Puts the node at the id its parents now use. With perm {2, 0, 1}, node 0 moves to
            // slot 2 and a child list {1} becomes {0}, where node 1 went. The links keep their
            // shape, so the graph stays free of loops.
            s.nodes[size_t(perm[size_t(i)])] = n;
        }
        map(s.root);
        set.scripts.push_back(s);
    }
    return set;
}

// A script made of arbitrary nodes must behave the same after one trip through source text, and
// its bytes must stay put on the next trip.
TEST(ScriptLang, RandomScriptsRoundTripWithTheSameTraces) {
    // One generator with a fixed seed runs through the 150 rounds, so a failing round is reached
    // again only by running those before it.
    std::mt19937 rng(20261222);
    for (int round = 0; round < 150; ++round) {
        // Both sides of the comparison have been written and read, so a difference in the traces
        // comes from the source text and not from the file form.
        ScriptSet set = Reload(RandomSet(rng));
        std::string text = Decompile(set);
        ScriptSet back;
        try {
            back = Reload(Compile({{"random.story", text}}).set);
        } catch (const CompileError& e) {
            // FAIL leaves the test here and prints the text that did not compile; an exception
            // that escaped would lose it.
            FAIL() << e.what() << "\n" << text;
        }
        ASSERT_EQ(AllTraces(back), AllTraces(set)) << "round " << round << "\n" << text;
        ASSERT_EQ(WriteScripts(Reload(Compile({{"again.story", Decompile(back)}}).set)), WriteScripts(back));
    }
}

// Random valid sources in every form the language has: sugar and generic nodes, fields in any
// order and explicit empty values, anchors and references, conditions holding whole nodes,
// detached blocks, quoted names, several statements per line.
class SourceGen {
public:
    // Keeps a reference to the caller's generator, which must outlive the object. A new SourceGen
    // for each round therefore goes on where the last one stopped and does not repeat it.
    explicit SourceGen(std::mt19937& rng) : rng_(rng) {}

    // Makes one to three scripts, some with a detached block. Their names carry the index i,
    // because a name defined twice is an error and the sources made here must compile.
    std::string File() {
        std::string out;
        int scripts = 1 + Pick(3);
        for (int i = 0; i < scripts; ++i) {
            // References stay within one script, so a new script starts with none to choose from.
            // next_ is not set back, which keeps anchor names unique through the file.
            anchors_.clear();
            out += "script " + std::string(Pick(4) ? "CS_G" + std::to_string(i)
                                                   : "\"odd name " + std::to_string(i) + "\"");
            out += " " + Block(0);
            // The detached block is made after the script's body and anchors_ is not cleared in
            // between, so statements nested in it can refer to nodes of the body.
            if (Pick(3) == 0) out += "\ndetached " + Block(0, true);
            out += "\n# between scripts\n";
        }
        return out;
    }

private:
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    std::string Num() {
        // Includes an exponent, a negative zero and a value without an exact binary form. The
        // count passed to Pick below must be kept equal to the length of this list.
        const char* nums[] = {"0", "1", "2.5", "-3", "0.1", "1e-3", "-0.0", "100000"};
        return nums[Pick(8)];
    }
    std::string Str() {
        const char* strs[] = {"\"A\"", "\"\"", "\"x y\"", "\"q\\\"uote\"", "\"\u00e9\"", "\"CS_G0\""};
        return strs[Pick(6)];
    }
    // Random fields that never set one field twice, which the compiler refuses. A condition turns
    // numbers off when a comparison follows, since that fills n and op, and turns the flag off
    // after "not", which sets b.
    std::string Fields(bool numbersAllowed = true, bool flagAllowed = true) {
        std::vector<std::string> parts;
        // At most two of each: the first two strings go to s and s2, the first two numbers to n
        // and m, and a third number is an error.
        int strings = Pick(3), numbers = numbersAllowed ? Pick(3) : 0;
        for (int i = 0; i < strings; ++i) parts.push_back(Str());
        for (int i = 0; i < numbers; ++i) parts.push_back(Num());
        if (Pick(3) == 0) parts.push_back("[\"a\", \"b\"]");
        if (Pick(3) == 0) parts.push_back("[1, " + Num() + "]");
        if (numbersAllowed && Pick(4) == 0)
            parts.push_back("op=" + std::string(Pick(2) ? "\"\"" : "\"Weird\""));
        if (flagAllowed && Pick(4) == 0) parts.push_back(std::string("b=") + (Pick(2) ? "true" : "false"));
        // Two bare strings already fill s2, so the named form is offered only when there are
        // fewer.
        if (strings < 2 && Pick(4) == 0) parts.push_back("s2=" + Str());
        std::string out;
        for (const auto& p : parts) out += " " + p;
        return out;
    }
    // Gives an anchor to one condition in four. Its name waits in pending_, so that nothing can
    // refer to it before Commit.
    std::string Anchor() {
        if (Pick(4)) return "";
        std::string name = "a" + std::to_string(next_++);
        pending_.push_back(name);
        return "&" + name + " ";
    }
    // Makes the waiting names available to Ref; called once the condition that carries them is
    // written out in full.
    void Commit() {
        for (auto& a : pending_) anchors_.push_back(a);
        pending_.clear();
    }
    // Needs at least one anchor, or Pick would divide by zero. Its callers test anchors_ first.
    std::string Ref() { return "*" + anchors_[size_t(Pick(int(anchors_.size())))]; }

    // Zero to two conditions joined by "and", with a leading space, or an empty string for none. A
    // condition is a reference, a whole statement in brackets, or a named test with fields and
    // perhaps a comparison.
    std::string Conditions(int depth) {
        std::string out;
        int count = Pick(3);
        for (int i = 0; i < count; ++i) {
            out += i ? " and " : " ";
            if (!anchors_.empty() && Pick(5) == 0) {
                out += Ref();
            } else if (depth < 2 && Pick(8) == 0) {
                // Brackets let a condition hold a full statement, which can have conditions of its
                // own; the depth test above stops that nesting early.
                std::string inner = Statement(depth + 1);
                out += "(" + inner + ")";
            } else {
                const bool negate = Pick(2), compare = Pick(2);
                out += Anchor();
                out += negate ? "not " : "";
                out += Pick(2) ? "HasKey" : "?GameLevel";
                out += Fields(!compare, !negate);
                const char* cmps[] = {"==", "!=", "<", "<=", ">", ">="};
                if (compare) out += std::string(" ") + cmps[Pick(6)] + " " + Num();
                Commit();
            }
        }
        return out;
    }

    // Writes a block of up to three statements, or at most one below depth 2. A detached block
    // gets no bare reference at its own level, though statements inside it may still hold some.
    std::string Block(int depth, bool detached = false) {
        int count = depth > 2 ? Pick(2) : Pick(4);
        // An empty block comes in two spellings, on one line and over two.
        if (count == 0) return Pick(2) ? "{ }" : "{\n}";
        std::string out = "{\n";
        for (int i = 0; i < count; ++i) {
            if (!detached && !anchors_.empty() && Pick(6) == 0)
                out += Ref();
            else
                out += Statement(depth + 1);
            // A semicolon is put only between two statements; the last one ends its line before
            // the closing brace.
            out += Pick(5) == 0 && i + 1 < count ? "; " : "\n";
        }
        return out + "}";
    }

    std::string Statement(int depth) {
        // A statement's anchor is referred to only once it is whole: a statement inside its own body
        // would never end, and the reader refuses it.
        std::string name = Pick(4) ? "" : "a" + std::to_string(next_++);
        std::string body = Body(depth);
        if (name.empty()) return body;
        // The name is taken before the body is made but offered only after it. If this statement
        // is a0 and one inside it a1, a1 enters the list first, and the body never sees a0.
        anchors_.push_back(name);
        return "&" + name + " " + body;
    }

    // Writes one statement of a random form. Anything with a nested block goes one level deeper
    // through Block and Statement, so depth is what brings the recursion to an end.
    std::string Body(int depth) {
        // Parts are made in text order: anchors must be defined before they are referred to.
        auto blockThenElse = [&](std::string head) {
            std::string k = Block(depth);
            std::string e = Pick(2) ? " else " + Block(depth) : "";
            return head + " " + k + e;
        };
        // Beyond depth 3 only cases 6 to 9 are drawn; they hold no block and no conditions, so
        // nesting stops there.
        switch (depth > 3 ? 6 + Pick(4) : Pick(10)) {
            case 0: {
                // Conditions get a statement of their own before the block is made. Inside one
                // long sum the calls could run in either order, and a block might then refer to an
                // anchor that stands later in the text.
                std::string c = Conditions(depth);
                return blockThenElse("if" + c);
            }
            case 1: {
                std::string c = Conditions(depth);
                return "case" + c + " " + Block(depth);
            }
            case 2: {
                std::string c = Conditions(depth);
                return "switch {\n    case" + c + " " + Block(depth) + "\n}";
            }
            case 3: {
                std::string n = Num();
                // The first weight can be zero or negative. These sources are compiled and written
                // but never traced, so no roll depends on it.
                return "random {\n    option " + n + " " + Block(depth) + "\n    option 1 { }\n}";
            }
            case 4: {
                std::string head = "Custom" + Fields();
                if (Pick(2)) {
                    std::string c = Conditions(depth);
                    // "when" is never left bare: if no condition was drawn, a plain HasKey stands
                    // in.
                    head += " when" + (c.empty() ? std::string(" HasKey") : c);
                }
                return blockThenElse(head);
            }
            case 5:
                return "\"Quoted type\"" + Fields();
            case 6:
                return (Pick(2) ? "jump L" : "label \"L 2\"");
            case 7:
                return (Pick(2) ? "run CS_G0" : "log");
            case 8:
                return "call";
            default:
                return "Dialogue" + Fields();
        }
    }

    std::mt19937& rng_;
    // anchors_ holds the names that may be referred to at this point of the text, pending_ the one
    // whose condition is still being written.
    std::vector<std::string> anchors_, pending_;
    int next_ = 0;
};

// Goes the other way from the random sets: it starts at source text. Whatever form a statement was
// written in, the nodes it gives must yield the same bytes after a trip through the written-back
// source.
TEST(ScriptLang, AnySourceCompilesToBytesThatSurviveDecompiling) {
    std::mt19937 rng(7);
    int compiled = 0;
    for (int round = 0; round < 300; ++round) {
        std::string source = SourceGen(rng).File();
        std::string first;
        try {
            first = WriteScripts(Compile({{"gen.story", source}}).set);
        } catch (const CompileError& e) {
            FAIL() << e.what() << "\n" << source;
        }
        ++compiled;
        std::string text = Decompile(FromJson<ScriptSet>(first, "first"));
        std::string again;
        try {
            again = WriteScripts(Compile({{"decompiled.story", text}}).set);
        } catch (const CompileError& e) {
            FAIL() << e.what() << "\n" << text;
        }
        ASSERT_EQ(again, first) << source << "\n----\n" << text;
    }
    EXPECT_EQ(compiled, 300);
}

// Other kinds of exception are not caught here, so they fail the test, as a crash would.
TEST(ScriptLang, GarbageFailsWithACompileErrorOnly) {
    // Fragments of real syntax glued at random: the compiler either accepts them or says where not.
    const char* bits[] = {"script", " ",    "\n",       "{", "}",  "[",  "]",    "(",    ")",      "\"s\"",
                          "\"",     "\\",   "1.5",      "-", "&a", "*a", "if",   "else", "and",    "not",
                          "when",   "==",   "<",        "=", "n",  "b",  "true", "case", "switch", "random",
                          "option", "jump", "detached", ";", ",",  "#",  "\xff", "X"};
    std::mt19937 rng(99);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        int len = 1 + static_cast<int>(rng() % 40);
        for (int i = 0; i < len; ++i) text += bits[rng() % (sizeof bits / sizeof bits[0])];
        try {
            auto set = Compile({{"g.story", text}}).set;
            ++accepted;
            // Text that happens to be valid has to survive the round trip too. An error raised by
            // this second compile would name d.story, and the check on g.story in the catch below
            // would then fail.
            EXPECT_EQ(WriteScripts(Compile({{"d.story", Decompile(Reload(set))}}).set), WriteScripts(set))
                << text;
        } catch (const CompileError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("g.story:", 0), 0u) << e.what();
        }
    }
    EXPECT_LT(accepted, 3000);
}

TEST(ScriptLang, WindowsLineEndsAndAByteOrderMarkAreFine) {
    // Starts with the three bytes of a UTF-8 byte order mark. The last hex escape ends where it
    // should because the s of "script" is not a hex digit; a letter from a to f there would be
    // swallowed.
    auto set = Compile({{"win.story", "\xEF\xBB\xBFscript CS_W {\r\n\tWait 1\r\n}\r\n"}}).set;
    ASSERT_EQ(set.scripts.size(), 1u);
    EXPECT_EQ(set.scripts[0].nodes.at(0).t, "Wait");
}

// Pins which node fields each way of writing fills. The checks follow ids from root, k, e and c
// and do not count on where nodes lie in the list.
TEST(ScriptLang, SourceFormsGiveTheirNodes) {
    auto set = Compile({{"forms.story", R"(script CS_F {
    Wait 1.5; PlaySE "a" "b" m=2 b=true
    if not ?HasKey "K" and GameLevel >= 3 and ArgInt "x" != 0 and Odd op="Weird" 4 { log } else { call }
    SetCameraOffset [1, -2.5] l=[]
    "quoted type" s2="only second"
})"}}).set;
    ASSERT_EQ(set.scripts.size(), 1u);
    const Script& s = set.scripts[0];
    // Five statements on four lines: the semicolon splits Wait from PlaySE.
    ASSERT_EQ(s.root.size(), 5u);
    const Node& wait = s.nodes[size_t(s.root[0])];
    EXPECT_EQ(wait.t, "Wait");
    EXPECT_FLOAT_EQ(wait.n, 1.5f);
    const Node& se = s.nodes[size_t(s.root[1])];
    EXPECT_EQ(se.s, "a");
    EXPECT_EQ(se.s2, "b");
    EXPECT_FLOAT_EQ(se.m, 2);
    EXPECT_TRUE(se.b);
    const Node& iff = s.nodes[size_t(s.root[2])];
    ASSERT_EQ(iff.c.size(), 4u);
    const Node& hasKey = s.nodes[size_t(iff.c[0])];
    // "not" sets b on the condition and leaves its type alone, question mark included.
    EXPECT_EQ(hasKey.t, "?HasKey");
    EXPECT_TRUE(hasKey.b);
    const Node& level = s.nodes[size_t(iff.c[1])];
    // A comparison turns into a named operator, with the number on its right in n. An operator
    // given as op= is kept as written, and its number is then a plain field.
    EXPECT_EQ(level.op, "GreaterOrEqual");
    EXPECT_FLOAT_EQ(level.n, 3);
    EXPECT_EQ(s.nodes[size_t(iff.c[2])].op, "NotEqual");
    EXPECT_EQ(s.nodes[size_t(iff.c[3])].op, "Weird");
    EXPECT_FLOAT_EQ(s.nodes[size_t(iff.c[3])].n, 4);
    // The lower-case words are shorthand: log gives the type Log and call gives CallFunction.
    EXPECT_EQ(s.nodes[size_t(iff.k[0])].t, "Log");
    EXPECT_EQ(s.nodes[size_t(iff.e[0])].t, "CallFunction");
    EXPECT_EQ(s.nodes[size_t(s.root[3])].v, (std::vector<float>{1, -2.5f}));
    EXPECT_EQ(s.nodes[size_t(s.root[4])].t, "quoted type");
    EXPECT_EQ(s.nodes[size_t(s.root[4])].s2, "only second");
}

// A spoken line without a named voice gets "vo_" + its key in lower case; the decompiler leaves that
// voice out again and writes "" for a line kept silent, so every form survives the round trip.
TEST(ScriptLang, SpokenLinesGetTheirKeysVoiceUnlessTheyNameOne) {
    // The statement to compile, the voice its node must then hold in s2, and the line that must
    // stand in the source written back from the set.
    struct Case {
        const char* statement;
        const char* voice;
        const char* decompiled;
    };
    const Case cases[] = {
        {R"(Dialogue "SYS_DIALOGUE_WIN_010")", "vo_sys_dialogue_win_010",
         R"(Dialogue "SYS_DIALOGUE_WIN_010")"},
        {R"(Dialogue "Mixed_Key9" b=true)", "vo_mixed_key9", R"(Dialogue "Mixed_Key9" b=true)"},
        {R"(VoiceSyncDialogue "LINE_A")", "vo_line_a", R"(VoiceSyncDialogue "LINE_A")"},
        {R"(Dialogue "LINE_A" "sys_startup_000")", "sys_startup_000",
         R"(Dialogue "LINE_A" "sys_startup_000")"},
        {R"(Dialogue "LINE_A" s2="other")", "other", R"(Dialogue "LINE_A" "other")"},
        {R"(Dialogue "LINE_A" "")", "", R"(Dialogue "LINE_A" "")"},
        {R"(Dialogue s2="" "LINE_A")", "", R"(Dialogue "LINE_A" "")"},
        {R"(Dialogue "LINE_A" "vo_line_a")", "vo_line_a", R"(Dialogue "LINE_A")"},
        {R"(DialogueNoVoice "LINE_A")", "", R"(DialogueNoVoice "LINE_A")"},
        {R"(DialogueNoVoice "LINE_A" "vo_x")", "vo_x", R"(DialogueNoVoice "LINE_A" "vo_x")"},
        {R"(Dialogue)", "", R"(Dialogue)"},
        {R"(Dialogue "")", "", R"(Dialogue)"},
        {R"(AcceptDialogue)", "", R"(AcceptDialogue)"},
        {R"(PlaySE "LINE_A")", "", R"(PlaySE "LINE_A")"},
        {R"(if Dialogue "LINE_A" { log })", "vo_line_a", R"(if Dialogue "LINE_A" {)"},
    };
    for (const Case& c : cases) {
        const std::string source = std::string("script CS_V {\n    ") + c.statement + "\n}\n";
        const ScriptSet set = Reload(Compile({{"voice.story", source}}).set);
        const Script& s = set.scripts.at(0);
        // For the row that speaks inside an "if", the spoken node is the first condition of the
        // root node; in the other rows it is the root node itself.
        const Node& spoken =
            s.nodes.at(s.nodes[size_t(s.root.at(0))].c.empty() ? size_t(s.root[0])
                                                               : size_t(s.nodes[size_t(s.root[0])].c[0]));
        EXPECT_EQ(spoken.s2, c.voice) << c.statement;
        const std::string text = Decompile(set);
        // The indent before and the line end after make this a match of the whole line, so a
        // leftover voice or an extra field behind the statement would be noticed.
        EXPECT_NE(text.find(std::string("    ") + c.decompiled + "\n"), std::string::npos)
            << c.statement << " decompiles to\n"
            << text;
        EXPECT_EQ(WriteScripts(Compile({{"again.story", text}}).set), WriteScripts(set)) << c.statement;
    }
}
// A source that must be refused, the place the error has to begin with, and a piece of text that
// may stand anywhere in its message.
struct BadSource {
    const char* text;
    const char* where;  // expected "file:line:column" prefix
    const char* says;
};

TEST(ScriptLang, CompileErrorsNameFileLineAndColumn) {
    const std::vector<BadSource> cases = {
        {"script A {\n  Dialogue \"x\n}\n", "bad.story:2:12", "unterminated string"},
        {"script A {\n  if HasKey {\n}\n", "bad.story:4:1", "expected '}'"},
        {"script A {\n  *nowhere\n}\n", "bad.story:2:3", "no node &nowhere"},
        {"script A {\n  Wait 1 2 3\n}\n", "bad.story:2:12", "at most two number"},
        {"script A {\n  Wait n=1 n=2\n}\n", "bad.story:2:12", "n set twice"},
        {"script A {\n  Wait q=1\n}\n", "bad.story:2:8", "unknown field q"},
        {"script A { }\nscript A { }\n", "bad.story:2:8", "defined twice"},
        {"script A {\n  case GameLevel >= {}\n}\n", "bad.story:2:21", "expected a number"},
        {"script A {\n  Wait [1, \"a\"]\n}\n", "bad.story:2:8", "not both"},
        {"scrip A { }\n", "bad.story:1:1", "expected 'script'"},
        {"script A {\n  Wait 1.5x\n}\n", "bad.story:2:8", "bad number"},
        {"script A {\n  &a Wait\n  &a Wait\n}\n", "bad.story:3:3", "defined twice"},
    };
    for (const auto& c : cases) {
        try {
            Compile({{"bad.story", c.text}});
            // Records the failure and goes on, so one source that wrongly compiles does not hide
            // the rows after it.
            ADD_FAILURE() << "compiled: " << c.text;
        } catch (const CompileError& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind(c.where, 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

// One source with a single mistake, the text expected in the report and the line it must point to.
struct Fault {
    const char* name;
    const char* source;
    const char* message;  // expected in the one problem reported
    int line;
};

TEST(Lint, FindsASeededFaultOfEachKind) {
    const std::vector<Fault> faults = {
        {"unknown command", "script CS_A {\n  Dialogue \"K\"\n  Dialouge \"K\"\n}\n",
         "unknown command \"Dialouge\"", 3},
        {"unknown condition", "script CS_A {\n  if HasKeys \"K\" { log }\n}\n",
         "unknown condition \"HasKeys\"", 2},
        {"command as condition", "script CS_A {\n  if Dialogue { log }\n}\n", "is not a condition", 2},
        {"condition as command", "script CS_A {\n  FamInRoom\n}\n", "used as a command", 2},
        {"jump without label", "script CS_A {\n  label Top\n  jump Tpo\n}\n", "no top-level label", 3},
        {"label in a block", "script CS_A {\n  log\n  if { label L }\n}\n", "inside a block", 3},
        {"unknown script", "script CS_A {\n  run CS_Missing\n}\n", "unknown script \"CS_Missing\"", 2},
        {"unknown type", "script CS_A {\n} detached {\n  Frobnicate\n}\n", "unknown node type", 3},
        {"missing text key", "script CS_A {\n  WaitChoice [\"SYS_YES\", \"SYS_NOPE\"]\n}\n", "\"SYS_NOPE\"",
         2},
        {"field a command does not read", "script CS_A {\n  Wait 1\n  FadeOut 1 \"K\"\n}\n",
         "field s is not read by \"FadeOut\"", 3},
        {"field a condition does not read", "script CS_A {\n  if FamInRoom 2 { log }\n}\n",
         "field n is not read by \"FamInRoom\"", 2},
    };
    LintOptions options;
    // Only these two keys count as known texts, so the sources here may use K and SYS_YES freely
    // and SYS_NOPE is the one that is missing.
    options.textKeys = std::set<std::string>{"SYS_YES", "K"};
    for (const auto& f : faults) {
        Compiled c = Compile({{"fault.story", f.source}});
        auto problems = Lint(c.set, options);
        // Exactly one problem: a seeded fault must not bring others along. It is an ASSERT because
        // the lines below read problems[0].
        ASSERT_EQ(problems.size(), 1u) << f.name;
        EXPECT_NE(problems[0].message.find(f.message), std::string::npos)
            << f.name << ": " << problems[0].message;
        // Given the compile result, Describe can lead with file and line; without it, as in the
        // next test, it names script and node.
        std::string described = Describe(problems[0], &c, &c.set);
        EXPECT_EQ(described.rfind("fault.story:" + std::to_string(f.line) + ":", 0), 0u) << described;
    }
}

TEST(Lint, FindsFaultsOnlyJsonCanHold) {
    // Ids 7, 3 and 5 are out of range in a script of two nodes, and CS_B is there twice. Source
    // text has no way to write either a stray id or a self-containing node.
    const char* json = R"({"scripts":[
        {"name":"CS_A","root":[0,7],"nodes":[{"t":"If","k":[3],"c":[5]},{"t":"Log"}]},
        {"name":"CS_B","root":[0],"nodes":[{"t":"Log"}]},
        {"name":"CS_B","root":[0],"nodes":[{"t":"Log"}]}]})";
    ScriptSet set = FromJson<ScriptSet>(json, "json");
    // The reader refuses a node inside its own body; a set built in code can still hold one.
    set.scripts[0].nodes[1].k = {1};
    auto problems = Lint(set);
    std::vector<std::string> lines;
    for (const auto& p : problems) lines.push_back(Describe(p));
    // The check is on what is found and not on the order; the expected list below therefore has to
    // be kept sorted.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "CS_A: id 7 in root is outside the script's 2 nodes",
                         "CS_A: node 0 (If): id 3 in node 0 k is outside the script's 2 nodes",
                         "CS_A: node 0 (If): id 5 in node 0 c is outside the script's 2 nodes",
                         "CS_A: node 1 (Log): node 1 contains itself: it would never end",
                         "CS_B: script name used again later: the later script replaces this one",
                     }));
}

TEST(Lint, JumpToACallersLabelAndCleanScriptsPass) {
    auto c = Compile(StorySources());
    EXPECT_TRUE(Lint(c.set).empty());
    // CS_In has no label Out, but its caller CS_Outer has one at top level, and that is enough for
    // the jump to pass.
    auto jumps = Compile(
        {{"j.story", "script CS_In {\n  jump Out\n}\nscript CS_Outer {\n  run CS_In\n  label Out\n}\n"}});
    EXPECT_TRUE(Lint(jumps.set).empty());
}

TEST(Trace, PrintsEveryStageCallAndTheCounters) {
    auto set = Compile({{"t.story", R"(script CS_T {
    if ?HasKey "K" and not FamInRoom { Dialogue "A" 2 } else { Dialogue "B" }
    random { option 1 { Wait 0.5 }; option 1 { Wait 1 } }
    label L
    case HasKey { jump L }
})"}}).set;
    TraceOptions o;
    // Answers are used up in turn, ?HasKey and HasKey sharing the list: true opens the first
    // branch, true takes the jump back to L, and false on the second pass ends the loop.
    o.conditions["HasKey"] = {true, true, false};
    // With two options of weight 1, a roll of 6000 out of 10000 falls in the upper half, so Wait 1
    // runs and Wait 0.5 does not.
    o.rolls = {6000};
    EXPECT_EQ(Trace(set, "CS_T", o), (std::vector<std::string>{
                                         R"({"call":"Condition","t":"?HasKey"})",
                                         R"({"call":"Condition","t":"FamInRoom"})",
                                         R"({"call":"Do","t":"Dialogue","s":"A","n":2})",
                                         R"({"call":"Roll","max":10000})",
                                         R"({"call":"Do","t":"Wait","s":"","n":1})",
                                         R"({"call":"Condition","t":"HasKey"})",
                                         R"({"call":"Condition","t":"HasKey"})",
                                         R"({"depth":0,"jumps":1})",
                                     }));
    ScriptSet loop;
    // An If whose body is itself, built in code because the reader would refuse it. The trace has
    // to give up with an error where it would otherwise run for ever.
    loop.scripts.push_back(Script{"CS_Loop", {0}, {Node{.t = "If", .k = {0}}}});
    EXPECT_THROW(Trace(loop, "CS_Loop", {}), std::runtime_error);
}

}  // namespace
}  // namespace zolva::script
