/*
 * Builds name sets out of the interpreter's and the game's word tables on first use and hands out
 * references that stay valid for the rest of the program, so the scan is paid for once. The text
 * fields of a command are looked up in the table directly.
 */
#include "Vocabulary.hpp"

#include "stage/Vocabulary.hpp"
#include "story/Story.hpp"

namespace zolva::script {

namespace {

std::set<std::string, std::less<>> NamesOf(WordKind kind) {
    std::set<std::string, std::less<>> names;
    for (const Word& w : Vocabulary())
        if (w.kind == kind) names.emplace(w.name);
    return names;
}

}  // namespace

const std::set<std::string, std::less<>>& InterpreterTypes() {
    static const std::set<std::string, std::less<>> names(kInterpreterTypes.begin(), kInterpreterTypes.end());
    return names;
}

const std::set<std::string, std::less<>>& ConditionNames() {
    static const auto names = NamesOf(WordKind::Condition);
    return names;
}

const std::set<std::string, std::less<>>& CommandNames() {
    static const auto names = [] {
        auto all = NamesOf(WordKind::Command);
        all.merge(NamesOf(WordKind::Presentation));
        return all;
    }();
    return names;
}

std::string_view StripQuestionMarks(std::string_view t) {
    return ConditionName(t);
}

std::vector<std::string> TextKeyFields(std::string_view command) {
    std::vector<std::string> fields;
    // An unknown command yields an empty list, the same as a command with no text fields.
    if (const Word* w = FindWord(command))
        for (const FieldUse& f : w->fields)
            if (f.use == Use::Text) fields.emplace_back(f.field);
    return fields;
}

}  // namespace zolva::script
