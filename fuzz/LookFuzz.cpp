// The small shared tables of "languages" and "palette": the first byte picks the reader, the rest is
// its JSON. Each refuses what it cannot use with a JsonError, and nothing else.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Json.hpp"
#include "data/Look.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        if (data[0] % 2 == 0)
            zolva::FromJson<zolva::LanguageSet>(text, "languages");
        else
            zolva::CheckPalette(zolva::FromJson<zolva::PaletteDef>(text, "palette"));
    } catch (const zolva::JsonError&) {
    }
    return 0;
}
