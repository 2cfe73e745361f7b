// The shader reader with its includes. The input is the shader's text, then any number of files it
// may include, each after a line "@@ NAME". Malformed text, includes that cannot be met and files
// that include each other without end are refused with a std::runtime_error, and nothing else.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/render/Shader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> files;
    std::string name = "Top";
    size_t at = 0;
    for (;;) {
        const size_t mark = input.find("\n@@ ", at);
        files[name] =
            std::string(input.substr(at, mark == std::string_view::npos ? input.npos : mark - at + 1));
        if (mark == std::string_view::npos) break;
        const size_t end = input.find('\n', mark + 4);
        name =
            std::string(input.substr(mark + 4, end == std::string_view::npos ? input.npos : end - mark - 4));
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    auto read = [&](const std::string& other) -> std::optional<std::string> {
        auto it = files.find(other);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
    try {
        zolva::ParseShader("Top", zolva::ExpandIncludes("Top", files["Top"], read));
    } catch (const std::runtime_error&) {
    }
    return 0;
}
