#pragma once
// Records to and from JSON by field name. Absent or null keys leave the empty value, undeclared
// keys are ignored, and a value of the wrong type is an error that names its JSON path.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Fields.hpp"

namespace zolva {

using Json = nlohmann::ordered_json;

// Thrown for text that is not JSON or does not fit its record; what() names the source and path.
struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace jsonio {

struct NoVisit {
    template <class T>
    void operator()(const char*, T&) {}
};

template <class T>
concept Record = requires(T& t, NoVisit& v) {
    t.Visit(v);
};

std::string TypeName(const Json& j);
[[noreturn]] void Fail(const std::string& path, std::string_view expected, const Json& found);

inline std::string Key(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}

void ReadValue(const Json& j, int& out, const std::string& path);
void ReadValue(const Json& j, float& out, const std::string& path);
void ReadValue(const Json& j, bool& out, const std::string& path);
void ReadValue(const Json& j, std::string& out, const std::string& path);

template <Record T>
void ReadValue(const Json& j, T& out, const std::string& path);

template <class T>
void ReadValue(const Json& j, std::vector<T>& out, const std::string& path) {
    if (!j.is_array()) Fail(path, "an array", j);
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) ReadValue(j[i], out[i], path + "[" + std::to_string(i) + "]");
}

struct Reader {
    const Json& object;
    const std::string& path;
    template <class T>
    void operator()(const char* key, T& field) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return;
        ReadValue(*it, field, Key(path, key));
    }
};

template <Record T>
void ReadValue(const Json& j, T& out, const std::string& path) {
    if (!j.is_object()) Fail(path.empty() ? "(top)" : path, "an object", j);
    Reader reader{j, path};
    out.Visit(reader);
    // A record that can be well-typed and still unusable says so, and is refused where it is read.
    if constexpr (requires(const T& t) {
                      { t.Problem() } -> std::convertible_to<std::string>;
                  }) {
        if (std::string problem = out.Problem(); !problem.empty())
            throw JsonError((path.empty() ? std::string("(top)") : path) + ": " + problem);
    }
}

inline Json WriteValue(int v) {
    return v;
}
inline Json WriteValue(bool v) {
    return v;
}
inline Json WriteValue(float v) {
    return static_cast<double>(v);
}
inline Json WriteValue(const std::string& v) {
    return v;
}
template <Record T>
Json WriteValue(const T& record);
template <class T>
Json WriteValue(const std::vector<T>& list) {
    Json a = Json::array();
    for (const auto& item : list) a.push_back(WriteValue(item));
    return a;
}

struct Writer {
    Json& object;
    template <class T>
    void operator()(const char* key, const T& field) {
        object[key] = WriteValue(field);
    }
};

template <Record T>
Json WriteValue(const T& record) {
    Json o = Json::object();
    Writer writer{o};
    record.Visit(writer);
    return o;
}

// Arrays and objects nest at most this deep: no resource needs more than a handful, and the readers
// walk nested values recursively.
inline constexpr int kMaxDepth = 64;

// The one parser of every JSON resource and file. Throws JsonError naming `source`, the line and
// column and what was expected: for text that is not JSON, a number no double holds, or nesting
// past kMaxDepth.
Json Parse(std::string_view text, const std::string& source);

}  // namespace jsonio

// Parses `text` into a new T. `source` names the resource or file in error messages.
template <class T>
T FromJson(std::string_view text, const std::string& source) {
    Json j = jsonio::Parse(text, source);
    T out{};
    try {
        jsonio::ReadValue(j, out, "");
    } catch (const JsonError& e) {
        throw JsonError(source + ": " + e.what());
    }
    return out;
}

template <class T>
Json ToJsonValue(const T& record) {
    return jsonio::WriteValue(record);
}

// The record as JSON text, fields in declared order.
template <class T>
std::string ToJson(const T& record, int indent = -1) {
    return jsonio::WriteValue(record).dump(indent);
}

}  // namespace zolva
