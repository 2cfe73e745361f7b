/*
 * Chooses the content and data folders by trying a fixed order of sources and returning the first
 * that is not empty. Overrides and the platform folder sit in function-local statics, so a setter
 * can run before other static objects exist and is seen by the next call. An empty string means
 * "not set" throughout, so passing one to a setter clears it.
 */
#include "engine/sys/Paths.hpp"
#include "DefaultContentDir.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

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

// The content beside an installed program, or empty when this program is not installed.
std::string InstalledContent() {
    std::error_code ec;
    // Where this link cannot be read the answer is empty, and ContentDir goes on to the build's
    // own path.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const auto dir = (self.parent_path() / ZOLVA_INSTALLED_CONTENT_DIR).lexically_normal();
    return std::filesystem::is_directory(dir, ec) ? dir.string() : std::string();
}

}  // namespace

std::string ContentDir() {
    if (!ContentOverride().empty()) return ContentOverride();
    if (auto env = Env("ZOLVA_CONTENT_DIR"); !env.empty()) return env;
    // Looked up once, on the first call that gets this far; the two checks above still run on each
    // call.
    static const std::string installed = InstalledContent();
    return installed.empty() ? ZOLVA_DEFAULT_CONTENT_DIR : installed;
}

void SetContentDir(const std::string& folder) {
    ContentOverride() = folder;
}

std::string DataDir() {
    if (!DataOverride().empty()) return DataOverride();
    if (auto env = Env("ZOLVA_DATA_DIR"); !env.empty()) return env;
    if (!PlatformData().empty()) return PlatformData();
    // The XDG rules have relative values ignored, so "data" here falls through to HOME.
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
