/*
 * Turns JSON text into a value tree and reads single nodes of it into plain C++ values, strict
 * about type. Parse builds the tree; each ReadValue overload then tests its node before assigning,
 * so a mismatch leaves `out` untouched. Syntax errors and mismatches both surface as JsonError,
 * the first with line and column, the second with the caller's path.
 */
#include "data/Json.hpp"

namespace zolva::jsonio {

std::string TypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "a value";
    }
}

// Always throws, so the readers need no return after it. A scalar's value is added to its type, as
// in "expected an integer, found a number (2.5)"; null is left out because its type name already
// says it.
void Fail(const std::string& path, std::string_view expected, const Json& found) {
    std::string what = path + ": expected " + std::string(expected) + ", found " + TypeName(found);
    if (found.is_primitive() && !found.is_null()) what += " (" + found.dump() + ")";
    throw JsonError(what);
}

void ReadValue(const Json& j, int& out, const std::string& path) {
    constexpr auto lo = std::numeric_limits<int32_t>::min();
    constexpr auto hi = std::numeric_limits<int32_t>::max();
    // Tested before the signed case: 18446744073709551615 read as int64_t would turn into -1 and
    // pass the range check.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > uint64_t(hi)) Fail(path, "a 32-bit integer", j);
        out = static_cast<int>(j.get<uint64_t>());
        return;
    }
    if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        if (v < lo || v > hi) Fail(path, "a 32-bit integer", j);
        out = static_cast<int>(v);
        return;
    }
    // Writers that only know doubles put 3.0 for 3; that is still an integer.
    if (j.is_number_float()) {
        double d = j.get<double>();
        // The range test must precede the cast, which is undefined for a double that int cannot
        // hold; 2.5 or 3e9 falls through to Fail.
        if (std::isfinite(d) && std::floor(d) == d && d >= lo && d <= hi) {
            out = static_cast<int>(d);
            return;
        }
    }
    Fail(path, "an integer", j);
}

void ReadValue(const Json& j, float& out, const std::string& path) {
    // Integers pass too, so 3 reads as 3.0f.
    if (!j.is_number()) Fail(path, "a number", j);
    out = j.get<float>();
}

void ReadValue(const Json& j, bool& out, const std::string& path) {
    if (!j.is_boolean()) Fail(path, "true or false", j);
    out = j.get<bool>();
}

void ReadValue(const Json& j, std::string& out, const std::string& path) {
    if (!j.is_string()) Fail(path, "a string", j);
    out = j.get<std::string>();
}

Json Parse(std::string_view text, const std::string& source) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // nlohmann reports a byte offset; turn it into a line and column for people.
        size_t offset = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw JsonError(source + ": not JSON at line " + std::to_string(line) + ", column " +
                        std::to_string(column));
    }
}

}  // namespace zolva::jsonio
