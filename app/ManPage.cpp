// zolva-manpage OUT: writes the manual page zolva.6 from the program's switch table.

#include <cstdio>

#include "CommandLine.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zolva-manpage OUT\n");
        return 2;
    }
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const std::string page = zolva::cli::ManPage();
    const bool ok = std::fwrite(page.data(), 1, page.size(), f) == page.size();
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "zolva-manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
