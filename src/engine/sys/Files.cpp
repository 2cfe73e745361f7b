#include "engine/sys/Files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/sys/Log.hpp"

namespace zolva {

namespace {

std::function<void(const std::string&)>& FileWrittenHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::function<void()>& PartialWriteHook() {
    static std::function<void()> hook;
    return hook;
}

[[noreturn]] void ThrowErrno(const std::string& what, const std::string& path) {
    throw FileError(what + " " + path + ": " + std::strerror(errno));
}

// The real path of `path` (links followed) into `out`; false when it does not exist.
bool RealPath(const std::string& path, std::string& out) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return false;
    out = resolved;
    std::free(resolved);
    return true;
}

void SyncFolder(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;  // the rename itself has happened; this only hurries it to the disk
    ::fsync(fd);
    ::close(fd);
}

void WriteAll(int fd, std::string_view data, const std::string& path) {
    size_t done = 0;
    const size_t half = data.size() / 2;
    bool hooked = false;
    while (done < data.size()) {
        size_t chunk = data.size() - done;
        if (!hooked && PartialWriteHook() && done < half) chunk = half - done;
        ssize_t n = ::write(fd, data.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("cannot write", path);
        }
        done += size_t(n);
        if (!hooked && PartialWriteHook() && done >= half) {
            hooked = true;
            PartialWriteHook()();
        }
    }
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string SizeText(std::uint64_t bytes) {
    const char* units[] = {"bytes", "KiB", "MiB", "GiB", "TiB"};
    int unit = 0;
    while (unit < 4 && bytes >= 1024 && bytes % 1024 == 0) {
        bytes /= 1024;
        ++unit;
    }
    if (unit == 0 && bytes >= 1024 * 1024) return std::to_string(bytes >> 20) + " MiB and more";
    return std::to_string(bytes) + " " + units[unit];
}

std::string ReadFile(const std::string& path, std::uint64_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowErrno("cannot open", path);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    auto tooLarge = [&](std::uint64_t size) {
        throw FileError("cannot read " + path + ": it has " + SizeText(size) + ", more than the " +
                        SizeText(limit) + " such a file may have");
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) ThrowErrno("cannot read", path);
    std::string out;
    if (S_ISREG(st.st_mode)) {
        if (static_cast<std::uint64_t>(st.st_size) > limit) tooLarge(static_cast<std::uint64_t>(st.st_size));
        out.reserve(static_cast<size_t>(st.st_size));
    }
    // Read to the end, whatever the size said: the file may grow, and pipes have none.
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("cannot read", path);
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > limit) tooLarge(out.size() + static_cast<size_t>(n));
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

void DeleteFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowErrno("cannot delete", path);
}

void MakeDir(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) throw FileError("cannot create folder " + path + ": " + ec.message());
}

std::string JoinPath(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (folder.back() == '/') return folder + std::string(name);
    return folder + "/" + std::string(name);
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);  // every time: a forked child may have set it back
}

void WriteFileAtomic(const std::string& path, std::string_view data, const std::string& backupPath) {
    // A write past the file-size limit fails; the temporary file goes and the old stays.
    IgnoreFileSizeSignal();
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno("cannot create", temp);
    try {
        WriteAll(fd, data, temp);
        if (::fsync(fd) != 0) ThrowErrno("cannot flush", temp);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        ThrowErrno("cannot close", temp);
    }
    if (!backupPath.empty() && FileExists(path)) {
        // A hard link keeps the old file whole under its second name without copying it. A symbolic
        // link is copied instead: linked, the backup would be one more link to the target outside,
        // which the next write through it could change. Either way the new backup replaces the old
        // one in one rename, so a backup that is itself a link is replaced, never written through.
        const std::string backupTemp = backupPath + ".tmp";
        ::unlink(backupTemp.c_str());
        struct stat st;
        const bool plain = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        bool made = plain && ::link(path.c_str(), backupTemp.c_str()) == 0;
        if (!made) {
            std::error_code ec;
            made = std::filesystem::copy_file(path, backupTemp, ec);
        }
        if (!made || ::rename(backupTemp.c_str(), backupPath.c_str()) != 0) ::unlink(backupTemp.c_str());
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        ThrowErrno("cannot replace", path);
    }
    SyncFolder(path);
    if (FileWrittenHook()) FileWrittenHook()(path);
}

void SetFileWrittenHook(std::function<void(const std::string&)> hook) {
    FileWrittenHook() = std::move(hook);
}

void SetPartialWriteHook(std::function<void()> hook) {
    PartialWriteHook() = std::move(hook);
}

ConfinedFolder::ConfinedFolder(std::string f) : folder(std::move(f)) {
    RealPath(folder, real);
}

std::optional<std::string> ConfinedFolder::Resolve(std::string_view name) const {
    auto refuse = [&](const char* why) -> std::optional<std::string> {
        LogWarning("refused resource name \"" + std::string(name) + "\" in " + folder + ": " + why);
        return std::nullopt;
    };
    if (name.empty()) return refuse("empty");
    if (name.front() == '/') return refuse("absolute path");
    if (name.find('\0') != std::string_view::npos) return refuse("NUL character");
    if (name.find('\\') != std::string_view::npos) return refuse("backslash");
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return refuse("leaves its folder");
        start = end + 1;
    }
    if (real.empty() && !RealPath(folder, real)) return JoinPath(folder, name);  // nothing there to read

    auto inside = [&](const std::string& path) {
        return path == real || (path.size() > real.size() && path.compare(0, real.size(), real) == 0 &&
                                (real.back() == '/' || path[real.size()] == '/'));
    };
    const std::string joined = JoinPath(real, name);
    std::string resolved;
    if (RealPath(joined, resolved)) {
        if (!inside(resolved)) return refuse("a link leads outside its folder");
        return resolved;
    }
    // Not there: the part that exists must still be inside, so a linked folder cannot lead out.
    std::string_view rest = name;
    while (!rest.empty()) {
        size_t slash = rest.rfind('/');
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(0, slash);
        if (RealPath(JoinPath(real, rest), resolved)) {
            if (!inside(resolved)) return refuse("a link leads outside its folder");
            break;
        }
    }
    return joined;
}

}  // namespace zolva
