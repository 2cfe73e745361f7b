// zolva-content-check [--content DIR] [--require AREA,AREA...] [--quiet]
// Prints every missing or broken item and unmet rule with its file and what refers to it, a count per area,
// and the total still missing. Fails (exit 1) when an item is broken, or an item of a required area is
// missing or its rule unmet.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include "DefaultContentDir.hpp"

#include "check/ContentCheck.hpp"

using namespace zolva::contentcheck;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: zolva-content-check [--content DIR] [--require AREA,...|all] [--quiet]\nareas:");
    for (const auto& a : Areas()) std::fprintf(stderr, " %s", a.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    const char* env = std::getenv("ZOLVA_CONTENT_DIR");
    opt.contentDir = env ? env : ZOLVA_DEFAULT_CONTENT_DIR;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--content" && i + 1 < argc) {
            opt.contentDir = argv[++i];
        } else if (a == "--require" && i + 1 < argc) {
            std::stringstream list(argv[++i]);
            std::string area;
            while (std::getline(list, area, ',')) {
                if (area == "all") {
                    opt.required.insert(Areas().begin(), Areas().end());
                    continue;
                }
                bool known = false;
                for (const auto& k : Areas()) known = known || k == area;
                if (!known) {
                    std::fprintf(stderr, "unknown area: %s\n", area.c_str());
                    return Usage();
                }
                opt.required.insert(area);
            }
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            return Usage();
        }
    }

    return PrintReport(opt, quiet);
}
