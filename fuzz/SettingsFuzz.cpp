// The settings readers: the whole record and its check, and the field-by-field reading the game
// starts with.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Json.hpp"
#include "data/Settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        zolva::CheckSettings(zolva::FromJson<zolva::Settings>(text, "settings.json"));
    } catch (const zolva::JsonError&) {
    }
    const zolva::SettingsRead read = zolva::ReadSettingsText(text, "settings.json", zolva::Settings{});
    // What is kept is always usable.
    if (!zolva::CheckSettings(read.settings).empty()) __builtin_trap();
    return 0;
}
