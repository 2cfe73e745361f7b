/*
 * Reads settings leniently, so that one bad value does not cost the user the others.
 * ReadSettingsText starts from the defaults, overlays each field that reads, then calls
 * CheckSettings repeatedly, letting CopyField put back the default of whichever field it names.
 * That works only while each problem text begins with the field's name and a colon.
 */
#include "data/Settings.hpp"

#include <type_traits>

#include "base/Json.hpp"

namespace zolva {

namespace {

// Integers arrive as doubles too, so a textSpeed of 5 reads "textSpeed: 5.000000 is outside
// 0.000000 to 2.000000".
std::string Range(const char* name, double v, double lo, double hi) {
    if (v >= lo && v <= hi) return {};  // also false for NaN
    return std::string(name) + ": " + std::to_string(v) + " is outside " + std::to_string(lo) + " to " +
           std::to_string(hi);
}

// Gives `to` the value `from` has for the field named `name`; false when there is no such field.
bool CopyField(Settings& to, const Settings& from, std::string_view name) {
    bool found = false;
    auto outer = [&](const char* key, auto& field) {
        if (key != name) return;
        auto inner = [&](const char* other, const auto& value) {
            // Both visits instantiate this for every pair of field types, and the assignment must
            // compile only where the types match; the name then picks the one field.
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::decay_t<decltype(value)>>) {
                if (other == name) {
                    field = value;
                    found = true;
                }
            }
        };
        from.Visit(inner);
    };
    to.Visit(outer);
    return found;
}

}  // namespace

SettingsRead ReadSettingsText(std::string_view text, const std::string& source, const Settings& defaults) {
    SettingsRead read{defaults, {}};
    Json j;
    try {
        j = jsonio::Parse(text, source);
    } catch (const JsonError& e) {
        read.problems.push_back(e.what());
        return read;
    }
    if (!j.is_object()) {
        read.problems.push_back(source + ": (top): expected an object, found " + jsonio::TypeName(j));
        return read;
    }
    // Each field on its own: one of the wrong type keeps its default.
    auto field = [&](const char* key, auto& value) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return;
        // Read into a copy, so a failure partway cannot leave the setting half changed.
        auto candidate = value;
        try {
            jsonio::ReadValue(*it, candidate, key);
            value = candidate;
        } catch (const JsonError& e) {
            read.problems.push_back(source + ": " + e.what());
        }
    };
    read.settings.Visit(field);
    // Then the ranges, one field at a time: each problem names its field first.
    for (std::string problem = CheckSettings(read.settings); !problem.empty();
         problem = CheckSettings(read.settings)) {
        read.problems.push_back(source + ": " + problem);
        // For "fps: 45 is neither 30 nor 60" the text before the colon gives "fps", whose default
        // is copied back. If that default fails as well, the same problem returns each time, and
        // the cap on the list ends the loop.
        if (read.problems.size() > 64 ||
            !CopyField(read.settings, defaults, problem.substr(0, problem.find(':')))) {
            read.settings = defaults;  // a problem of no one field: keep nothing
            break;
        }
    }
    return read;
}

// Stops at the first bad value, so a caller wanting all of them must repair and ask again. The
// names used here must match the field names in Settings, because CopyField looks them up.
std::string CheckSettings(const Settings& s) {
    const std::pair<const char*, float> volumes[] = {
        {"master", s.master}, {"music", s.music}, {"voice", s.voice}, {"effects", s.effects}};
    for (const auto& [name, v] : volumes)
        if (auto e = Range(name, v, 0, 1); !e.empty()) return e;
    if (auto e = Range("sensitivity", s.sensitivity, 0, 2); !e.empty()) return e;
    if (auto e = Range("textSpeed", s.textSpeed, 0, 2); !e.empty()) return e;
    if (auto e = Range("quality", s.quality, 0, 2); !e.empty()) return e;
    if (s.fps != 30 && s.fps != 60) return "fps: " + std::to_string(s.fps) + " is neither 30 nor 60";
    if (s.renderScale != 0 && s.renderScale != 50 && s.renderScale != 75 && s.renderScale != 100)
        return "renderScale: " + std::to_string(s.renderScale) + " is none of 0 (auto), 50, 75 and 100";
    return {};
}

}  // namespace zolva
