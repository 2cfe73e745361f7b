#pragma once
// The user's settings, "settings.json".

#include <string>
#include <string_view>
#include <vector>

#include "base/Fields.hpp"

namespace zolva {

struct Settings {
    std::string lang;  // empty: follow the system language
    float master = 1;
    float music = 0.6f;
    float voice = 1;
    float effects = 0.8f;
    float sensitivity = 1;
    int textSpeed = 1;  // 0 slow, 1 normal, 2 fast
    int fps = 60;       // 30 or 60
    int quality = 2;    // 0 low, 1 medium, 2 high
    bool invert = false;
    int renderScale = 100;  // percent of the window the 3D picture is drawn at: 50, 75, 100; 0 auto
    ZOLVA_FIELDS(lang, master, music, voice, effects, sensitivity, textSpeed, fps, quality, invert,
                 renderScale)
};

// Empty when every value is one the game can use; otherwise the first that is not.
std::string CheckSettings(const Settings& s);

// Settings read from the text of a settings file field by field: a field of the wrong type or
// outside its range takes its value from `defaults` and is named in `problems`, the others are
// kept. Text that is not a JSON object keeps nothing, with one problem saying why. `source` names
// the file in the problems.
struct SettingsRead {
    Settings settings;
    std::vector<std::string> problems;
};
SettingsRead ReadSettingsText(std::string_view text, const std::string& source, const Settings& defaults);

// A language's text table: entry i maps k[i] to v[i].
struct TextSet {
    std::vector<std::string> k;
    std::vector<std::string> v;
    ZOLVA_FIELDS(k, v)
};

}  // namespace zolva
