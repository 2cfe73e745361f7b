/*
 * Decides whether a set of rules can be played, and turns JSON text into rules that passed.
 * CheckRules first refuses empty lists and levels whose per-round lists disagree, then hands the
 * whole tree to CheckRecord. From there CheckRecord and Nested call each other down through
 * records and lists of records, lengthening the JSON path, while RangeCheck tests the numbers each
 * Limits names. One problem string is shared by reference through the descent, and empty means
 * nothing was found.
 */
#include "data/Rules.hpp"

#include <charconv>
#include <type_traits>

#include "base/Json.hpp"

namespace zolva {

namespace {

// The shortest text that reads back as `v`: "100", "0.5", "1e+30".
template <class T>
std::string Number(T v) {
    // An int needs at most 11 characters and a shortest float also fits, so the conversion cannot
    // run out of room. No terminator is written, hence the string is built up to the returned end.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

// Checks the numbers a record's Limits lists; keeps the first problem.
struct RangeCheck {
    const std::string& path;
    std::string& problem;

    template <class T>
    void Check(const std::string& key, T v, T lo, T hi) {
        // Once a problem is set, later ones are dropped, so the report names the first in visiting
        // order.
        if (!problem.empty() || (v >= lo && v <= hi)) return;
        problem = key + ": expected " + Number(lo) + " to " + Number(hi) + ", found " + Number(v);
    }
    void operator()(const char* key, int v, int lo, int hi) { Check(jsonio::Key(path, key), v, lo, hi); }
    void operator()(const char* key, float v, float lo, float hi) {
        Check(jsonio::Key(path, key), v, lo, hi);  // NaN is outside every range
    }
    void operator()(const char* key, const std::vector<int>& list, int lo, int hi) {
        for (size_t i = 0; i < list.size(); ++i)
            Check(jsonio::Key(path, key) + "[" + std::to_string(i) + "]", list[i], lo, hi);
    }
};

// Declared ahead because Nested calls it and its own body uses Nested.
template <class T>
void CheckRecord(const T& record, const std::string& path, std::string& problem);

// Walks a record's fields into the records nested in it.
struct Nested {
    const std::string& path;
    std::string& problem;

    template <class T>
    void operator()(const char* key, const T& field) {
        if constexpr (jsonio::Record<T>) {
            // The path built here lives until the call returns, as long as the references held
            // further down need it.
            CheckRecord(field, jsonio::Key(path, key), problem);
        } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
            // Lists of plain numbers are passed over, since RangeCheck sees those their record's
            // Limits names.
            if constexpr (jsonio::Record<typename T::value_type>) {
                for (size_t i = 0; i < field.size() && problem.empty(); ++i)
                    CheckRecord(field[i], jsonio::Key(path, key) + "[" + std::to_string(i) + "]", problem);
            }
        }
    }
};

template <class T>
void CheckRecord(const T& record, const std::string& path, std::string& problem) {
    // A record without Limits, such as KeyDef, is still walked for nested records.
    if constexpr (requires(RangeCheck & c) { record.Limits(c); }) {
        RangeCheck check{path, problem};
        record.Limits(check);
    }
    Nested nested{path, problem};
    record.Visit(nested);
}

}  // namespace

std::string CheckRules(const RulesData& rules) {
    // The lists the rules engine reads by index or takes a first entry of.
    const std::pair<const char*, bool> needed[] = {
        {"players", rules.players.empty()}, {"levels", rules.levels.empty()},
        {"drinks", rules.drinks.empty()},   {"patterns", rules.patterns.empty()},
        {"tricks", rules.tricks.empty()},
    };
    for (const auto& [name, empty] : needed)
        if (empty) return std::string(name) + " is empty";
    for (size_t i = 0; i < rules.levels.size(); ++i) {
        const LevelDef& level = rules.levels[i];
        const std::string where = "levels[" + std::to_string(i) + "]";
        if (level.famMax.empty()) return where + ".famMax is empty";
        // With three entries in famMax, a tableLevel of two is refused.
        if (level.tableLevel.size() != level.famMax.size())
            return where + ".tableLevel: expected " + std::to_string(level.famMax.size()) +
                   " entries (one per round, as famMax), found " + std::to_string(level.tableLevel.size());
    }
    std::string problem;
    CheckRecord(rules, "", problem);
    return problem;
}

RulesData ParseRules(std::string_view text, const std::string& source) {
    RulesData rules = FromJson<RulesData>(text, source);
    if (auto problem = CheckRules(rules); !problem.empty()) throw JsonError(source + ": " + problem);
    return rules;
}

}  // namespace zolva
