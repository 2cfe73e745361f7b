/*
 * Checks atomic writes in a fresh data folder: new text replaces the old, and the old is kept if a
 * backup path is given. Reading a missing file throws, while deleting one does not.
 */
#include "SaveFixture.hpp"
#include "engine/sys/Files.hpp"

namespace zolva {
namespace {

using FilesTest = TempDataDir;

TEST_F(FilesTest, AtomicWriteReplacesAndKeepsABackup) {
    const std::string file = Path("f.json");
    WriteFileAtomic(file, "one");
    WriteFileAtomic(file, "two", Path("f.bak"));
    EXPECT_EQ(ReadFile(file), "two");
    EXPECT_EQ(ReadFile(Path("f.bak")), "one");
    // The backup holds one generation: "one" gives way to "two".
    WriteFileAtomic(file, "three", Path("f.bak"));
    EXPECT_EQ(ReadFile(Path("f.bak")), "two");
    EXPECT_FALSE(FileExists(file + ".tmp"));
}

TEST_F(FilesTest, ReadingAMissingFileNamesIt) {
    try {
        ReadFile(Path("nope.json"));
        FAIL();
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("nope.json"), std::string::npos);
    }
    EXPECT_NO_THROW(DeleteFile(Path("nope.json")));
}

}  // namespace
}  // namespace zolva
