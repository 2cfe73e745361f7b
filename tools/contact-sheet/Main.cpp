// zolva-contact-sheet DIR OUT.png [COLUMNS]: every PNG of DIR, in name order, on one labelled
// sheet. A file that cannot be read is named and left out; the sheet is still written.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "Sheet.hpp"
#include "engine/content/Content.hpp"
#include "engine/sys/Files.hpp"

// Exits with 2 for wrong usage and 1 when the folder cannot be read, no picture decodes, the sheet
// cannot be written or a file was left out. Only a sheet with every PNG of the folder gives 0.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: zolva-contact-sheet DIR OUT.png [COLUMNS]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    zolva::sheet::Layout layout;
    // atoi gives 0 for text that is not a number, so "abc" ends up as one column.
    if (argc == 4) layout.columns = std::max(1, std::atoi(argv[3]));

    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With ec passed, a folder that cannot be opened yields no entries instead of throwing, and ec
    // is looked at after the loop.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".png") files.push_back(e.path());
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    // The order of a directory listing is unspecified.
    std::sort(files.begin(), files.end());

    std::vector<zolva::sheet::Picture> pictures;
    int refused = 0;
    for (const auto& file : files) {
        try {
            const zolva::TexturePtr t = zolva::DecodePng(zolva::ReadFile(file.string()), file.string());
            // Thrown so that a null result shares the handling of a read error below.
            if (!t) throw std::runtime_error("not a PNG image");
            pictures.push_back({file.stem().string(), t->Width(), t->Height(), t->Pixels()});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s (left out)\n", file.c_str(), e.what());
            ++refused;
        }
    }
    if (pictures.empty()) {
        std::fprintf(stderr, "%s: no pictures to put on a sheet\n", dir.c_str());
        return 1;
    }
    const zolva::sheet::Picture sheet = zolva::sheet::Make(pictures, layout);
    if (!zolva::WritePng(argv[2], sheet.width, sheet.height, sheet.rgba.data())) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    std::printf("%s: %zu pictures, %dx%d\n", argv[2], pictures.size(), sheet.width, sheet.height);
    return refused ? 1 : 0;
}
