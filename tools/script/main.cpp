// zolva-script: the story's source language to the "scripts" JSON and back, a linter and a tracer.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "Chatter.hpp"
#include "Lint.hpp"
#include "ScriptLang.hpp"
#include "Trace.hpp"
#include "Vocabulary.hpp"
#include "base/Json.hpp"
#include "data/Rules.hpp"
#include "data/Settings.hpp"
#include "engine/sys/Files.hpp"

namespace fs = std::filesystem;
using namespace zolva;
using namespace zolva::script;

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  zolva-script compile SOURCE... [-o OUT.json]     sources (files, or folders of *.story) to scripts "
    "JSON\n"
    "  zolva-script decompile SCRIPTS.json [-o OUT.story]\n"
    "  zolva-script lint (SCRIPTS.json | SOURCE...) [--text TEXT.json]\n"
    "  zolva-script trace --scripts FILE --name NAME [--cond NAME=true|false,...]... [--rolls N,N,...]\n"
    "  zolva-script chatter --scripts FILE [--rules RULES.json] [--battles N] [--seed N]\n"
    "      how often each line of the battle's moments is chosen; exit 1 on a dead or dominant line\n";

// A mistake on the command line. main answers it with the usage text and exit code 2, while other
// exceptions print only their message and give 1.
struct Usage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Decides between parsing a file as scripts JSON and compiling it as source. The match is exact,
// so "a.JSON" counts as source.
bool IsJson(const std::string& path) {
    return fs::path(path).extension() == ".json";
}

// Files in the order given; a folder contributes its *.story files sorted by path.
std::vector<SourceFile> ReadSources(const std::vector<std::string>& inputs) {
    std::vector<SourceFile> out;
    for (const std::string& in : inputs) {
        if (fs::is_directory(in)) {
            std::vector<std::string> files;
            for (const auto& e : fs::recursive_directory_iterator(in))
                if (e.is_regular_file() && e.path().extension() == ".story")
                    files.push_back(e.path().string());
            // Directory iteration has no guaranteed order, and scripts keep the order of their
            // sources, so without the sort the compiled JSON could differ between machines. Each
            // folder is sorted by itself; the order of the inputs stays as given.
            std::sort(files.begin(), files.end());
            for (const auto& f : files) out.push_back({f, ReadFile(f)});
        } else {
            // A file named directly is read whatever its extension; the .story filter applies to
            // folders only.
            out.push_back({in, ReadFile(in)});
        }
    }
    return out;
}

void Emit(const std::string& text, const std::string& outPath) {
    if (outPath.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
    } else {
        WriteFileAtomic(outPath, text);
    }
}

// Empty parts are kept, so "1,,2" gives three words and an empty string gives one empty word. The
// callers rely on this to reject a stray comma.
std::vector<std::string> SplitList(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        // For the last word comma is npos, and the huge count that results is cut by substr to the
        // end of the string.
        out.push_back(s.substr(start, comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

int Compile(const std::vector<std::string>& inputs, const std::string& outPath) {
    if (inputs.empty()) throw Usage("compile needs at least one source");
    Emit(WriteScripts(script::Compile(ReadSources(inputs)).set), outPath);
    return 0;
}

int Decompile(const std::vector<std::string>& inputs, const std::string& outPath) {
    if (inputs.size() != 1) throw Usage("decompile takes one scripts JSON");
    Emit(script::Decompile(FromJson<ScriptSet>(ReadFile(inputs[0]), inputs[0])), outPath);
    return 0;
}

// Exits with 0 when no problem was found and 1 otherwise, so a build step can rely on the code.
int LintCommand(const std::vector<std::string>& inputs, const std::string& textPath) {
    if (inputs.empty()) throw Usage("lint needs a scripts JSON or sources");
    LintOptions options;
    if (!textPath.empty()) {
        TextSet text = FromJson<TextSet>(ReadFile(textPath), textPath);
        options.textKeys.emplace(text.k.begin(), text.k.end());
    }
    Compiled compiled;
    // Only a single .json input is read as finished scripts; several inputs are all compiled as
    // source.
    const bool json = inputs.size() == 1 && IsJson(inputs[0]);
    if (json)
        compiled.set = FromJson<ScriptSet>(ReadFile(inputs[0]), inputs[0]);
    else
        compiled = script::Compile(ReadSources(inputs));
    auto problems = Lint(compiled.set, options);
    // Source positions exist only after a compile, so for JSON input Describe gets a null pointer
    // instead of an empty table.
    for (const auto& p : problems)
        std::printf("%s\n", Describe(p, json ? nullptr : &compiled, &compiled.set).c_str());
    // The summary goes to stderr to keep stdout to one problem per line.
    std::fprintf(stderr, "%zu scripts, %zu problems\n", compiled.set.scripts.size(), problems.size());
    return problems.empty() ? 0 : 1;
}

int TraceCommand(const std::string& scripts, const std::string& name, const TraceOptions& options) {
    if (scripts.empty() || name.empty()) throw Usage("trace needs --scripts and --name");
    ScriptSet set = IsJson(scripts) ? FromJson<ScriptSet>(ReadFile(scripts), scripts)
                                    : script::Compile(ReadSources({scripts})).set;
    for (const auto& line : Trace(set, name, options)) std::printf("%s\n", line.c_str());
    return 0;
}

// Accepts a word only if the number uses all of it: "12x" stops after 2 of 3 characters and is
// refused. The upper bound keeps the final cast to int within range.
int WholeNumber(const std::string& option, const std::string& word) {
    size_t used = 0;
    long long r = 0;
    try {
        r = std::stoll(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // A failed parse leaves used at 0, which differs from the size of any word but the empty one,
    // hence the separate test for that.
    if (used != word.size() || word.empty() || r < 0 || r > 1000000000)
        throw Usage(option + " takes a whole number from 0 to 1000000000: " + word);
    return int(r);
}

int ChatterCommand(const std::string& scripts, const std::string& rulesPath, const ChatterOptions& given) {
    if (scripts.empty()) throw Usage("chatter needs --scripts");
    if (given.battles < 1) throw Usage("--battles must be at least 1");
    ScriptSet set = IsJson(scripts) ? FromJson<ScriptSet>(ReadFile(scripts), scripts)
                                    : script::Compile(ReadSources({scripts})).set;
    ChatterOptions options = given;
    RulesData rules;
    if (!rulesPath.empty()) {
        rules = ParseRules(ReadFile(rulesPath), rulesPath);
        // The options hold only a pointer, so rules is declared outside this block to live until
        // the simulation has finished.
        options.rules = &rules;
    }
    const ChatterReport report = SimulateChatter(set, options);
    const auto problems = ChatterProblems(report);
    const std::string table = FormatChatter(report, problems);
    std::fwrite(table.data(), 1, table.size(), stdout);
    return problems.empty() ? 0 : 1;
}

// Reads all options before looking at the command, so an option that the chosen command has no use
// for is accepted and ignored. Bare words are collected as inputs.
int Main(int argc, char** argv) {
    if (argc < 2) throw Usage("no command");
    const std::string command = argv[1];
    std::vector<std::string> inputs;
    std::string outPath, textPath, scripts, name;
    TraceOptions trace;
    ChatterOptions chatter;
    std::string rulesPath;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next word as the option's value and moves i past it, so the loop does not read
        // it again. A value may therefore start with a dash, as in "--rolls -1".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw Usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "-o") {
            outPath = value();
        } else if (a == "--text") {
            textPath = value();
        } else if (a == "--scripts") {
            scripts = value();
        } else if (a == "--rules") {
            rulesPath = value();
        } else if (a == "--battles") {
            chatter.battles = WholeNumber(a, value());
        } else if (a == "--seed") {
            chatter.seed = uint64_t(WholeNumber(a, value()));
        } else if (a == "--name") {
            name = value();
        } else if (a == "--cond") {
            std::string v = value();
            size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) throw Usage("--cond takes NAME=true|false,...");
            // StripQuestionMarks returns a view into the temporary substring, so it is copied into
            // a string within the same statement. Repeating --cond for one name appends to its
            // answers.
            auto& answers = trace.conditions[std::string(StripQuestionMarks(v.substr(0, eq)))];
            for (const auto& word : SplitList(v.substr(eq + 1))) {
                if (word != "true" && word != "false")
                    throw Usage("--cond answers are true or false: " + word);
                answers.push_back(word == "true");
            }
        } else if (a == "--rolls") {
            for (const auto& word : SplitList(value())) {
                size_t used = 0;
                int r = 0;
                try {
                    r = std::stoi(word, &used);
                } catch (const std::exception&) {
                    used = 0;
                }
                // Negative numbers pass here, unlike in WholeNumber; only words that are not
                // entirely a number are refused.
                if (used != word.size() || word.empty()) throw Usage("--rolls takes whole numbers: " + word);
                trace.rolls.push_back(r);
            }
        } else if (!a.empty() && a[0] == '-') {
            throw Usage("unknown option " + a);
        } else {
            inputs.push_back(a);
        }
    }
    if (command == "compile") return Compile(inputs, outPath);
    if (command == "decompile") return Decompile(inputs, outPath);
    if (command == "lint") return LintCommand(inputs, textPath);
    if (command == "trace") return TraceCommand(scripts, name, trace);
    if (command == "chatter") return ChatterCommand(scripts, rulesPath, chatter);
    throw Usage("unknown command " + command);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const Usage& e) {
        std::fprintf(stderr, "zolva-script: %s\n%s", e.what(), kUsage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
