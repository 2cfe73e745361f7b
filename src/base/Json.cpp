/*
 * Turns JSON text into a tree and single tree values into C++ fields, reporting what does not fit
 * as a JsonError that says where it is. Parse runs the library's event parser into LimitedDom,
 * which builds the tree, stops at too deep nesting and remembers the details of a syntax error;
 * Parse then words the message from those details and the text. The ReadValue overloads check a
 * value's kind and range before they write to `out`, and go through Fail otherwise.
 */
#include "base/Json.hpp"

#include <algorithm>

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

// Does not return: the ReadValue overloads count on the throw to skip their assignment. Simple
// values are quoted, as in "a.b: expected an integer, found a number (2.5)"; for null the type
// name already says it all.
void Fail(const std::string& path, std::string_view expected, const Json& found) {
    std::string what = path + ": expected " + std::string(expected) + ", found " + TypeName(found);
    if (found.is_primitive() && !found.is_null()) what += " (" + found.dump() + ")";
    throw JsonError(what);
}

void ReadValue(const Json& j, int& out, const std::string& path) {
    constexpr auto lo = std::numeric_limits<int32_t>::min();
    constexpr auto hi = std::numeric_limits<int32_t>::max();
    // Must come before the signed test, which also holds for unsigned values: read as int64_t,
    // 18446744073709551615 would turn into -1 and pass the range check.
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
        // 3.0 passes and is stored as 3; 2.5, or a whole number outside the int range such as 3e9,
        // falls through to Fail.
        if (std::isfinite(d) && std::floor(d) == d && d >= lo && d <= hi) {
            out = static_cast<int>(d);
            return;
        }
    }
    Fail(path, "an integer", j);
}

// Integers are accepted too. 1e39 fits a double but not a float, so it is refused; the negated
// comparison refuses NaN as well.
void ReadValue(const Json& j, float& out, const std::string& path) {
    if (!j.is_number()) Fail(path, "a number", j);
    // Past FLT_MAX the conversion to float is undefined.
    if (!(std::fabs(j.get<double>()) <= std::numeric_limits<float>::max())) Fail(path, "a 32-bit number", j);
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

namespace {

// Line and column (from 1) of the character at `offset`.
std::string Where(std::string_view text, size_t offset) {
    // An offset past the end names the place just after the last character. Columns count bytes,
    // so a multi-byte UTF-8 character advances them by more than one.
    offset = std::min(offset, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The bracket that opens nesting level kMaxDepth + 1, found outside strings. Only called once the
// parser has stopped there, so the text before it is well-formed JSON.
size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string and brackets
                // after it are not counted.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Counts as LimitedDom::Enter does, so both stop at the same bracket.
            if (++depth > kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// nlohmann's explanation without its prefixes: "unexpected '}'; expected string literal".
std::string Reason(const std::string& what) {
    std::string_view r = what;
    if (r.starts_with("[json.exception.")) r.remove_prefix(std::min(r.size(), r.find("] ") + 2));
    if (r.starts_with("parse error")) {
        const size_t colon = r.find(": ");
        if (colon != std::string_view::npos) r.remove_prefix(colon + 2);
    }
    if (r.starts_with("syntax error while parsing ")) {
        const size_t dash = r.find(" - ");
        if (dash != std::string_view::npos) r.remove_prefix(dash + 3);
    }
    return std::string(r);
}

// nlohmann's own DOM builder with a depth limit, keeping where and why the text failed instead of
// throwing a message that names neither the file nor, for some errors, the place.
class LimitedDom : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    // false turns the base's exceptions off, so an error ends the parse with a false result and
    // the details stay readable here.
    explicit LimitedDom(Json& root) : Base(root, false) {}

    // Enter goes first, so a container beyond the limit is never added to the tree; returning
    // false stops the parser.
    bool start_object(size_t n) { return Enter() && Base::start_object(n); }
    bool start_array(size_t n) { return Enter() && Base::start_array(n); }
    bool end_object() {
        // Closing gives the level back, so the limit is on nesting and not on the number of
        // containers: [[],[],[]] reaches only depth 2.
        --depth;
        return Base::end_object();
    }
    bool end_array() {
        --depth;
        return Base::end_array();
    }
    template <class Exception>
    bool parse_error(size_t position, const std::string& token, const Exception& ex) {
        // The parameter hides the member of the same name, hence `this->`.
        this->position = position;
        lastToken = token;
        id = ex.id;
        reason = Reason(ex.what());
        return Base::parse_error(position, token, ex);
    }

    bool tooDeep = false;
    size_t position = 0;  // characters read when the parser stopped
    int id = 0;
    std::string lastToken;
    std::string reason;

private:
    bool Enter() {
        if (++depth <= kMaxDepth) return true;
        tooDeep = true;
        return false;
    }
    int depth = 0;
};

}  // namespace

Json Parse(std::string_view text, const std::string& source) {
    Json root;
    LimitedDom dom(root);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &dom);
    } catch (const Json::exception& e) {
        throw JsonError(source + ": not JSON: " + Reason(e.what()));
    }
    if (ok) return root;
    // Checked first: a stop by Enter does not pass through parse_error, so position, id and reason
    // are still unset.
    if (dom.tooDeep) {
        throw JsonError(source + ": " + Where(text, TooDeepAt(text)) + ": expected at most " +
                        std::to_string(kMaxDepth) + " nested arrays and objects, found more");
    }
    // 406: a number no double holds, such as 1e400.
    if (dom.id == 406) {
        // The position lies after the number, so its length is taken off: position 10 with "1e400"
        // gives offset 5. The min keeps the unsigned difference from wrapping.
        const size_t start = dom.position - std::min(dom.position, dom.lastToken.size());
        throw JsonError(source + ": " + Where(text, start) + ": expected a number a double can hold, found " +
                        dom.lastToken);
    }
    // The position counts the offending character as read, so one less points at it; 0 stays 0
    // instead of wrapping.
    throw JsonError(source + ": not JSON at " + Where(text, dom.position == 0 ? 0 : dom.position - 1) + ": " +
                    dom.reason);
}

}  // namespace zolva::jsonio
