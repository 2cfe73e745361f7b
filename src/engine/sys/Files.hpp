#pragma once
// Whole-file access for the persistent data folder and the content folder. Errors are thrown as
// FileError with the path and the system's reason.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zolva {

struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool FileExists(const std::string& path);
// No file the game reads comes near this; each kind has its own, smaller limit where it is read.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;
// The whole file; a file larger than `limit` bytes is refused before it is read, with its size and
// the limit in the message.
std::string ReadFile(const std::string& path, std::uint64_t limit = kMaxFileBytes);
// "12 bytes", "3 KiB", "20 GiB": a size for a message.
std::string SizeText(std::uint64_t bytes);
void DeleteFile(const std::string& path);  // no error when it is already gone
void MakeDir(const std::string& path);     // with its parents; no error when it exists
std::string JoinPath(const std::string& folder, std::string_view name);

// Past a file-size limit the kernel would kill the process in the middle of a write; with the
// signal ignored the write fails with EFBIG instead, and is reported as any failed write. Called at
// start-up (and by every write here, for programs that start otherwise).
void IgnoreFileSizeSignal();

// Replaces `path` so that a crash or a full disk at any moment leaves either the old or the new
// content in place, never a mix: the data goes to a temporary file beside it, is flushed to the
// disk and renamed over the old file. With a `backupPath`, the old file is kept there first.
void WriteFileAtomic(const std::string& path, std::string_view data, const std::string& backupPath = {});

// Test hook: called after part of the data has reached the temporary file.
void SetPartialWriteHook(std::function<void()> hook);
// Called with the path after every finished WriteFileAtomic (a platform whose storage needs an
// explicit flush, such as a browser's, hangs it here).
void SetFileWrittenHook(std::function<void(const std::string&)> hook);

// The one folder that resource names from content and scripts are read from. Its real path is taken
// once (again only while the folder does not exist yet). A name is refused, and the refusal logged,
// when it is empty, absolute, has a ".." part, a backslash or a NUL, or when its real path, symbolic
// links followed, lies outside the folder.
class ConfinedFolder {
public:
    explicit ConfinedFolder(std::string folder);
    const std::string& Folder() const { return folder; }
    // The path to open for `name`: its real path when the file exists, else the folder joined with
    // the name (so a caller reports it missing). None when it is refused.
    std::optional<std::string> Resolve(std::string_view name) const;

private:
    std::string folder;
    mutable std::string real;  // empty until the folder exists
};

}  // namespace zolva
