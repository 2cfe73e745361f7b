// The text system's font alias table: each input is the fonts.json of a font folder that holds
// two small fonts of the content, and fonts are loaded through it.

#include <unistd.h>
#include "DefaultContentDir.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/sys/Log.hpp"
#include "engine/text/Text.hpp"

namespace {

// Prepares the font folder on the first call and returns the same path afterwards, so the fonts
// are copied once per process and later inputs replace only fonts.json.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        // The process id keeps fuzzers running side by side from overwriting each other's
        // fonts.json.
        auto dir =
            std::filesystem::temp_directory_path() / ("zolva-fuzz-fonts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::filesystem::path content = std::filesystem::path(ZOLVA_DEFAULT_CONTENT_DIR) / "font";
        for (const char* file : {"NotoSansThai-SemiBold.ttf", "NotoSerifThai-Black.ttf"})
            std::filesystem::copy_file(content / file, dir / file,
                                       std::filesystem::copy_options::overwrite_existing);
        return dir;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zolva::SetLogEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        // The inner scope closes the stream, flushing the file before TextSystem is given the
        // folder.
        std::ofstream out(Folder() / "fonts.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    zolva::TextSystem text(Folder().string());
    // Only the last name matches a copied file; the other two have no file of that name here.
    for (const char* name : {"font/Oswald-Medium", "font/NotoSerif-Black", "NotoSansThai-SemiBold"}) {
        if (const zolva::Font* font = text.LoadFont(name)) {
            zolva::TextStyle style;
            style.font = font;
            text.Layout("Ab ไทย", style, 100);
        }
        // Asked even when LoadFont returned null, so names that fail to load are covered too.
        text.FontFileOf(name);
    }
    return 0;
}
