/*
 * Gives each test an empty data folder and collects its log lines, then puts the global folder and
 * log settings back.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"

namespace zolva {

// A fresh data folder per test, and the log lines the test produced.
class TempDataDir : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::vector<std::string> lines;
    int listener = 0;

    void SetUp() override {
        dir = test::TempDir("zolva-test");
        // Clears what an interrupted earlier run may have left.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SetDataDir(dir.string());
        SetLogEcho(false);
        // The callback holds `this`, so TearDown must remove it before the fixture is destroyed.
        // Lines are stored with their level in front, as in "W save unreadable".
        listener = AddLogListener([this](LogLevel level, std::string_view line) {
            const char* tag = level == LogLevel::Error ? "E " : level == LogLevel::Warning ? "W " : "I ";
            lines.push_back(tag + std::string(line));
        });
    }
    void TearDown() override {
        RemoveLogListener(listener);
        SetLogEcho(true);
        SetDataDir("");
        std::filesystem::remove_all(dir);
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
};

}  // namespace zolva
