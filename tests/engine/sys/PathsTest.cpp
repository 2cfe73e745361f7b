/*
 * Checks which source wins when the data folder is chosen, and how a list of arguments is
 * searched.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/sys/Paths.hpp"
#include "engine/sys/System.hpp"

namespace zolva {
namespace {

TEST(Paths, DataFolderPrefersOverrideThenEnvironmentThenPlatformThenXdg) {
    setenv("XDG_DATA_HOME", "/xdg", 1);
    unsetenv("ZOLVA_DATA_DIR");
    // An empty string unsets a setting, so the lookup falls through to the next source.
    SetDataDir("");
    SetPlatformDataDir("");
    EXPECT_EQ(DataDir(), "/xdg/zolva");
    SetPlatformDataDir("/pref/zolva");
    EXPECT_EQ(DataDir(), "/pref/zolva");
    setenv("ZOLVA_DATA_DIR", "/env", 1);
    EXPECT_EQ(DataDir(), "/env");
    SetDataDir("/flag");
    EXPECT_EQ(DataDir(), "/flag");
    SetDataDir("");
    SetPlatformDataDir("");
    unsetenv("ZOLVA_DATA_DIR");
}

TEST(System, ArgumentsAfterAName) {
    std::vector<std::string> args = {"-zolvashots", "/tmp/shots", "-zolvatour"};
    EXPECT_EQ(ArgAfter(args, "-zolvashots"), "/tmp/shots");
    EXPECT_EQ(ArgAfter(args, "-zolvatour"), "");  // a switch without its argument
    EXPECT_TRUE(HasArg(args, "-zolvatour"));
    // Only whole arguments match: "/tmp" is just the start of "/tmp/shots".
    EXPECT_FALSE(HasArg(args, "/tmp"));
    std::uint32_t a = TickCount();
    // Both calls may fall in the same tick, so equal counts are allowed.
    EXPECT_GE(TickCount(), a);
}

}  // namespace
}  // namespace zolva
