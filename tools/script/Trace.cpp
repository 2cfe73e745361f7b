/*
 * Plays one script without the game, answering its conditions and rolls from the options and
 * recording each stage call as a JSON line. Trace rejects cyclic sets, then lets a Runner drive
 * the story against a RecordingStage, whose lines it returns after adding a closing one with the
 * story's depth and jumps.
 */
#include "Trace.hpp"

#include <stdexcept>

#include "Lint.hpp"
#include "ScriptLang.hpp"
#include "Vocabulary.hpp"
#include "base/Json.hpp"
#include "engine/seq/Seq.hpp"
#include "story/Story.hpp"

namespace zolva::script {

namespace {

class RecordingStage : public IStage {
public:
    explicit RecordingStage(const TraceOptions& o) : options_(o) {}
    std::vector<std::string> lines;

    bool Condition(const Node& n) override {
        lines.push_back("{\"call\":\"Condition\",\"t\":" + Json(n.t).dump() + "}");
        // The line above keeps the name as written, but answers are looked up without its question
        // marks, so differently marked uses share one queue and one counter.
        auto it = options_.conditions.find(std::string(StripQuestionMarks(n.t)));
        if (it == options_.conditions.end()) return false;
        size_t& used = used_[it->first];
        return used < it->second.size() ? it->second[used++] : false;
    }
    Seq Do(const Node& n) override {
        lines.push_back("{\"call\":\"Do\",\"t\":" + Json(n.t).dump() + ",\"s\":" + Json(n.s).dump() +
                        ",\"n\":" + FormatNumber(n.n) + "}");
        return Seq();
    }
    int Roll(int max) override {
        lines.push_back("{\"call\":\"Roll\",\"max\":" + std::to_string(max) + "}");
        // The scripted answer is returned as given, without comparing it with max.
        return roll_ < options_.rolls.size() ? options_.rolls[roll_++] : 0;
    }

private:
    const TraceOptions& options_;
    std::map<std::string, size_t> used_;
    size_t roll_ = 0;
};

}  // namespace

std::vector<std::string> Trace(const ScriptSet& set, const std::string& name, const TraceOptions& options) {
    auto cycles = Cycles(set);
    if (!cycles.empty()) throw std::runtime_error(Describe(cycles.front()));
    RecordingStage stage(options);
    Story story(set, stage);
    Runner runner(story.Run(name));
    // Every command ends at its first advance, so the whole run takes one.
    while (!runner.Done()) runner.Advance();
    stage.lines.push_back("{\"depth\":" + std::to_string(story.depth) +
                          ",\"jumps\":" + std::to_string(story.jumps) + "}");
    return stage.lines;
}

}  // namespace zolva::script
