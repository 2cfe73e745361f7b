#pragma once
// The names a script node may carry: the interpreter's own types, the game's conditions and the
// game's commands (stage, dialogue and presentation commands).

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zolva::script {

const std::set<std::string, std::less<>>& InterpreterTypes();
const std::set<std::string, std::less<>>& ConditionNames();
const std::set<std::string, std::less<>>& CommandNames();

// The condition name without its leading question marks.
std::string_view StripQuestionMarks(std::string_view t);

// Which fields of a command hold text keys: each entry is "s", "s2", "l" (every entry), "l0" or "l1".
std::vector<std::string> TextKeyFields(std::string_view command);

}  // namespace zolva::script
