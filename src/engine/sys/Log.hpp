#pragma once
// The one log of the program, and the listeners (tours, tests) that see every line.

#include <functional>
#include <string_view>

namespace zolva {

enum class LogLevel { Info, Warning, Error };

using LogListener = std::function<void(LogLevel, std::string_view)>;

void Log(LogLevel level, std::string_view line);
inline void LogInfo(std::string_view line) {
    Log(LogLevel::Info, line);
}
inline void LogWarning(std::string_view line) {
    Log(LogLevel::Warning, line);
}
inline void LogError(std::string_view line) {
    Log(LogLevel::Error, line);
}

// Returns a handle for RemoveLogListener.
int AddLogListener(LogListener listener);
void RemoveLogListener(int handle);

// Whether lines also go to standard error (on by default; tests may turn it off).
void SetLogEcho(bool on);

}  // namespace zolva
