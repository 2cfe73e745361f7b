/*
 * Prints log lines to standard error while echo is on, then hands them to the listeners in the
 * order they were added, all from one shared state without a lock.
 */
#include "engine/sys/Log.hpp"

#include <cstdio>
#include <utility>
#include <vector>

namespace zolva {

namespace {

struct Listeners {
    std::vector<std::pair<int, LogListener>> list;
    // Rises with each listener and is not reused after a removal, so an old handle cannot hit a
    // later listener.
    int next = 1;
    bool echo = true;
};

Listeners& State() {
    static Listeners state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Log(LogLevel level, std::string_view line) {
    auto& s = State();
    // The view may lack a closing NUL, so its length bounds the print.
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(line.size()), line.data());
    // A listener may remove itself while it is called: walk a copy.
    auto listeners = s.list;
    for (auto& [handle, listener] : listeners) listener(level, line);
}

int AddLogListener(LogListener listener) {
    auto& s = State();
    s.list.emplace_back(s.next, std::move(listener));
    return s.next++;
}

void RemoveLogListener(int handle) {
    auto& l = State().list;
    std::erase_if(l, [&](const auto& entry) { return entry.first == handle; });
}

void SetLogEcho(bool on) {
    State().echo = on;
}

}  // namespace zolva
