// A platform that must flush its storage after a save (the browser's) learns of every finished
// atomic write, and only of finished ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "engine/sys/Files.hpp"

namespace zolva {
namespace {

namespace fs = std::filesystem;

class FileWrittenHookTest : public ::testing::Test {
protected:
    fs::path dir;
    std::vector<std::string> written;
    void SetUp() override {
        dir = test::TempDir("zolva-written-hook");
        fs::remove_all(dir);
        fs::create_directories(dir);
        SetFileWrittenHook([this](const std::string& path) { written.push_back(path); });
    }
    void TearDown() override {
        SetFileWrittenHook({});
        fs::remove_all(dir);
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
};

TEST_F(FileWrittenHookTest, EachFinishedWriteIsAnnouncedOnceAfterTheFileIsInPlace) {
    std::string seen;
    SetFileWrittenHook([&](const std::string& path) {
        written.push_back(path);
        seen = ReadFile(path);  // the new content is already there when the hook runs
    });
    WriteFileAtomic(Path("save.json"), "first");
    WriteFileAtomic(Path("save.json"), "second", Path("save.json.bak"));
    EXPECT_EQ(written, (std::vector<std::string>{Path("save.json"), Path("save.json")}));
    EXPECT_EQ(seen, "second");
    EXPECT_EQ(ReadFile(Path("save.json.bak")), "first");
}

TEST_F(FileWrittenHookTest, AFailedWriteIsNotAnnounced) {
    // No folder to write in: the temporary file cannot be made.
    EXPECT_THROW(WriteFileAtomic(Path("missing/save.json"), "x"), FileError);
    // A folder with files where the file should be: everything but the last rename succeeds.
    fs::create_directories(dir / "occupied");
    WriteFileAtomic(Path("occupied/inside"), "x");
    written.clear();
    EXPECT_THROW(WriteFileAtomic(Path("occupied"), "x"), FileError);
    EXPECT_TRUE(written.empty());
}

}  // namespace
}  // namespace zolva
