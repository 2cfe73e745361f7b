// The story source compiler, and the linter over what it compiles.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Lint.hpp"
#include "ScriptLang.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    zolva::script::Compiled compiled;
    try {
        compiled = zolva::script::Compile({{"fuzz.story", text}});
    } catch (const zolva::script::CompileError&) {
        return 0;
    }
    zolva::script::WriteScripts(compiled.set);
    zolva::script::Lint(compiled.set, {});
    return 0;
}
