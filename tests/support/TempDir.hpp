#pragma once
// A scratch folder name of a test's own: ctest runs tests side by side (and two checkouts may
// run at once), so a fixed name lets one test delete what another is still reading.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace zolva::test {

inline std::filesystem::path TempDir(std::string_view prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(prefix) + "-" + std::to_string(::getpid());
    if (info) name += std::string("-") + info->test_suite_name() + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised tests carry slashes in their names
    return std::filesystem::temp_directory_path() / name;
}

}  // namespace zolva::test
