/*
 * Turns shader text into a Shader whose passes hold complete vertex and fragment sources.
 * ExpandIncludes pastes included files in place and leaves #line markers; ParseShader then splits
 * the text at its # lines, putting what stands before the first #pass in front of both stages of
 * every pass. ParseShader does not resolve includes itself, so text that has them must be expanded
 * first. Both keep line numbers pointing into the file a line came from, and both report bad input
 * by throwing std::runtime_error with the shader's name and line.
 */
#include "engine/render/Shader.hpp"

#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>

namespace zolva {

// Looks a pass up by the number given after #pass, not by its place in the list. The pointer goes
// into `passes`, so it holds only until that vector changes.
const ShaderPass* Shader::Pass(int index) const {
    for (const auto& p : passes)
        if (p.index == index) return &p;
    return nullptr;
}

// Words match exactly, lower case only. The exception carries no position; ParseShader catches it
// and adds the shader and line.
Blend ParseBlend(const std::string& word) {
    if (word == "opaque") return Blend::Opaque;
    if (word == "cutout") return Blend::Cutout;
    if (word == "alpha") return Blend::Alpha;
    if (word == "additive") return Blend::Additive;
    throw std::runtime_error("unknown blend \"" + word + "\"");
}

const char* BlendName(Blend b) {
    switch (b) {
        case Blend::Opaque:
            return "opaque";
        case Blend::Cutout:
            return "cutout";
        case Blend::Alpha:
            return "alpha";
        case Blend::Additive:
            return "additive";
    }
    // Reached only by a value cast from outside the enumerators.
    return "?";
}

namespace {

// A pass while its lines are still being gathered. `line` is where its #pass stands, for the error
// about a missing stage, which is found only after the whole text is read.
struct PassText {
    int index = 0;
    int line = 0;
    Blend blend = Blend::Opaque;
    std::string vertex, fragment;
    bool hasVertex = false, hasFragment = false;
};

std::string Trim(const std::string& s) {
    // '\r' is stripped too, so the # lines are recognised in files with CRLF endings.
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

namespace {

// Include expansion for one shader file. Each included file is expanded once per stage: the stages of
// a pass compile on their own, so a file comes again after each #pass, #vertex or #fragment line
// (and what the lines before the first pass include serves every stage). The include count and the
// expanded size are bounded, so files that include each other many times cannot grow without end.
class Expander {
public:
    static constexpr int kMaxDepth = 8;
    static constexpr int kMaxIncludes = 256;
    static constexpr size_t kMaxBytes = size_t{1} << 20;

    using Read = std::function<std::optional<std::string>(const std::string&)>;
    explicit Expander(const Read& r) : read(r) {}

    std::string Expand(const std::string& name, const std::string& text) {
        // chain.back() is the file that `fail` blames, so the name stays on the chain until this
        // file is done. After a throw the chain is left as it was, which does no harm because
        // ExpandIncludes uses an Expander once.
        chain.push_back(name);
        std::istringstream in(text);
        std::string out, raw;
        int lineNo = 0;
        auto fail = [&](const std::string& what) {
            std::string from;
            for (size_t i = 0; i + 1 < chain.size(); ++i) from += (from.empty() ? "" : " > ") + chain[i];
            throw std::runtime_error("shader " + chain.back() + " line " + std::to_string(lineNo) +
                                     (from.empty() ? "" : " (included by " + from + ")") + ": " + what);
        };
        while (std::getline(in, raw)) {
            ++lineNo;
            const std::string line = Trim(raw);
            if (line.rfind("#include", 0) != 0) {
                if (line.rfind("#pass", 0) == 0) inPasses = true;
                // A new stage forgets what the previous one included but keeps the shared part. A
                // file first included under #vertex is expanded again under #fragment; one
                // included before the first #pass is not.
                if (line.rfind("#pass", 0) == 0 || line.rfind("#vertex", 0) == 0 ||
                    line.rfind("#fragment", 0) == 0)
                    stageSeen = sharedSeen;
                Append(out, raw + "\n", fail);
                continue;
            }
            const std::string arg = Trim(line.substr(8));
            // Three characters is the shortest valid form: two quotes around a one-letter name.
            if (arg.size() < 3 || arg.front() != '"' || arg.back() != '"') fail("expected #include \"NAME\"");
            const std::string other = arg.substr(1, arg.size() - 2);
            // Has to come before the stageSeen test: an included file is entered there before it
            // is expanded, so a loop back to it would otherwise be skipped silently instead of
            // reported.
            if (std::find(chain.begin(), chain.end(), other) != chain.end())
                fail(other + " includes itself (" + Chain() + " > " + other + ")");
            // The chain counts the outermost file too, so eight levels of includes below it pass
            // and a ninth fails.
            if (static_cast<int>(chain.size()) > kMaxDepth)
                fail("includes nest deeper than " + std::to_string(kMaxDepth) + " (" + Chain() + " > " +
                     other + ")");
            if (stageSeen.count(other)) {
                out += "\n";  // already in this stage; the line is kept for the numbering
                continue;
            }
            // Repeats skipped above do not count, only files really expanded.
            if (++includes > kMaxIncludes)
                fail("more than " + std::to_string(kMaxIncludes) + " includes (" + Chain() + " > " + other +
                     ")");
            stageSeen.insert(other);
            if (!inPasses) sharedSeen.insert(other);
            auto included = read(other);
            if (!included) fail("no shader " + other + " to include");
            // The compiler counts the included lines from 1 and this file's go on where they were.
            Append(out, "#line 1\n", fail);
            out += Expand(other, *included);  // counted line by line within
            Append(out, "#line " + std::to_string(lineNo + 1) + "\n", fail);
        }
        chain.pop_back();
        return out;
    }

private:
    const Read& read;
    std::vector<std::string> chain;  // the file being expanded and the files that include it
    std::set<std::string> sharedSeen, stageSeen;
    bool inPasses = false;
    int includes = 0;
    size_t bytes = 0;  // of the whole result so far

    std::string Chain() const {
        std::string c;
        for (const auto& n : chain) c += (c.empty() ? "" : " > ") + n;
        return c;
    }
    template <class Fail>
    void Append(std::string& out, const std::string& more, const Fail& fail) {
        // Counted before appending, across all nesting levels; exactly kMaxBytes still passes.
        bytes += more.size();
        if (bytes > kMaxBytes) fail("expands past " + std::to_string(kMaxBytes >> 10) + " KiB");
        out += more;
    }
};

}  // namespace

// `read` returns a file's text by name, or nullopt when there is none, which becomes an error at
// the #include line.
std::string ExpandIncludes(const std::string& name, const std::string& text,
                           const std::function<std::optional<std::string>(const std::string&)>& read) {
    return Expander(read).Expand(name, text);
}

ShaderPtr ParseShader(const std::string& name, const std::string& text) {
    std::string shared;
    std::vector<PassText> passes;
    // Where plain lines go. Nothing returns to Shared once a #pass is seen, so the shared text is
    // complete by then.
    enum { Shared, Vertex, Fragment, PassHead } where = Shared;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        throw std::runtime_error("shader " + name + " line " + std::to_string(lineNo) + ": " + what);
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(raw);
        // An expanded include marks where the file's own numbering goes on; keep it for messages.
        if (line.rfind("#line ", 0) == 0) {
            try {
                lineNo = std::stoi(line.substr(6)) - 1;
            } catch (...) {
                fail("expected a line number after #line");
            }
            if (where == Vertex) passes.back().vertex += raw + "\n";
            if (where == Fragment) passes.back().fragment += raw + "\n";
            if (where == Shared) shared += raw + "\n";
            continue;
        }
        if (line.rfind("#pass", 0) == 0) {
            PassText p;
            p.line = lineNo;
            try {
                p.index = std::stoi(line.substr(5));
            } catch (...) {
                fail("expected a pass number after #pass");
            }
            for (const auto& q : passes)
                if (q.index == p.index) fail("pass " + std::to_string(p.index) + " given twice");
            passes.push_back(p);
            where = PassHead;
            continue;
        }
        // Sets the latest pass, also from within a stage; without it a pass stays Opaque.
        if (line.rfind("#blend", 0) == 0) {
            if (passes.empty()) fail("#blend before #pass");
            try {
                passes.back().blend = ParseBlend(Trim(line.substr(6)));
            } catch (const std::exception& e) {
                fail(e.what());
            }
            continue;
        }
        if (line == "#vertex" || line == "#fragment") {
            if (passes.empty()) fail(line + " before #pass");
            bool vertex = line == "#vertex";
            (vertex ? passes.back().hasVertex : passes.back().hasFragment) = true;
            where = vertex ? Vertex : Fragment;
            // Keeps the compiler's line numbers pointing into the file.
            (vertex ? passes.back().vertex : passes.back().fragment) +=
                "#line " + std::to_string(lineNo + 1) + "\n";
            continue;
        }
        if (line.rfind("#version", 0) == 0) fail("#version is added by the engine");
        switch (where) {
            case Shared:
                shared += raw + "\n";
                break;
            case Vertex:
                passes.back().vertex += raw + "\n";
                break;
            case Fragment:
                passes.back().fragment += raw + "\n";
                break;
            case PassHead:
                // Only blank lines may stand here; even a comment line is an error.
                if (!line.empty()) fail("code before #vertex or #fragment");
                break;
        }
    }
    if (passes.empty()) fail("no #pass");
    auto shader = std::make_shared<Shader>();
    shader->name = name;
    for (auto& p : passes) {
        if (!p.hasVertex || !p.hasFragment) {
            // Points the message at the pass's own #pass line instead of the end of the text.
            lineNo = p.line;
            fail("pass " + std::to_string(p.index) + " needs #vertex and #fragment");
        }
        // The shared text comes first, so both stages can use its declarations; the #line that
        // opens each stage then sets the numbering right again.
        shader->passes.push_back({p.index, p.blend, shared + p.vertex, shared + p.fragment});
    }
    // Passes may be written in any order; the result is ascending by index, with no ties since
    // duplicates were refused.
    std::sort(shader->passes.begin(), shader->passes.end(),
              [](const ShaderPass& a, const ShaderPass& b) { return a.index < b.index; });
    return shader;
}

}  // namespace zolva
