// The scripts JSON reader, and the script tool's decompiler, which takes any scripts JSON.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ScriptLang.hpp"
#include "base/Json.hpp"
#include "story/Script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zolva::ScriptSet set;
    try {
        set = zolva::FromJson<zolva::ScriptSet>(text, "scripts");
    } catch (const zolva::JsonError&) {
        return 0;
    }
    zolva::script::Decompile(set);
    return 0;
}
