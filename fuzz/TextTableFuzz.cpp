// The text table reader.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Json.hpp"
#include "data/Settings.hpp"

// Parses the input as a TextSet and discards it; JsonError counts as a normal refusal, any other
// exception escapes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        zolva::FromJson<zolva::TextSet>(text, "Text/text_en");
    } catch (const zolva::JsonError&) {
    }
    return 0;
}
