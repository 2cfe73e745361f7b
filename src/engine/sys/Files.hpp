#pragma once
// Whole-file access for the persistent data folder and the content folder. Errors are thrown as
// FileError with the path and the system's reason.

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
std::string ReadFile(const std::string& path);
void DeleteFile(const std::string& path);  // no error when it is already gone
void MakeDir(const std::string& path);     // with its parents; no error when it exists
std::string JoinPath(const std::string& folder, std::string_view name);

// Replaces `path` so that a crash or a full disk at any moment leaves either the old or the new
// content in place, never a mix: the data goes to a temporary file beside it, is flushed to the
// disk and renamed over the old file. With a `backupPath`, the old file is kept there first.
void WriteFileAtomic(const std::string& path, std::string_view data, const std::string& backupPath = {});

// Test hook: called after part of the data has reached the temporary file.
void SetPartialWriteHook(std::function<void()> hook);

// `folder` joined with a resource name from content or scripts, or none (logged) when the name
// could leave the folder: absolute, with a ".." part, a backslash or a NUL.
std::optional<std::string> ResolveInside(const std::string& folder, std::string_view name);

}  // namespace zolva
