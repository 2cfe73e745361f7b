#include "engine/sys/Paths.hpp"
#include "DefaultContentDir.hpp"

#include <cstdlib>

namespace zolva {

namespace {

std::string& ContentOverride() {
    static std::string dir;
    return dir;
}

std::string& DataOverride() {
    static std::string dir;
    return dir;
}

std::string& PlatformData() {
    static std::string dir;
    return dir;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

std::string ContentDir() {
    if (!ContentOverride().empty()) return ContentOverride();
    if (auto env = Env("ZOLVA_CONTENT_DIR"); !env.empty()) return env;
    return ZOLVA_DEFAULT_CONTENT_DIR;
}

void SetContentDir(const std::string& folder) {
    ContentOverride() = folder;
}

std::string DataDir() {
    if (!DataOverride().empty()) return DataOverride();
    if (auto env = Env("ZOLVA_DATA_DIR"); !env.empty()) return env;
    if (!PlatformData().empty()) return PlatformData();
    if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') return xdg + "/zolva";
    if (auto home = Env("HOME"); !home.empty()) return home + "/.local/share/zolva";
    return ".zolva";
}

void SetDataDir(const std::string& folder) {
    DataOverride() = folder;
}

}  // namespace zolva

namespace zolva {

void SetPlatformDataDir(const std::string& folder) {
    PlatformData() = folder;
}

}  // namespace zolva
