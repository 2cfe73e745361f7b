// The records of the "anims", "hands" and "scene" resources: the first byte picks the reader, the
// rest is its JSON. Each reader refuses what it cannot use with a JsonError, and nothing else.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Json.hpp"
#include "data/Anims.hpp"
#include "data/Hands.hpp"
#include "data/Scene.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 3) {
            case 0:
                zolva::FromJson<zolva::AnimSet>(text, "anims");
                break;
            case 1:
                zolva::FromJson<zolva::HandSet>(text, "hands");
                break;
            default:
                zolva::ReadScene(std::string(text), "scene");
                break;
        }
    } catch (const zolva::JsonError&) {
    }
    return 0;
}
