#include "SaveFixture.hpp"
#include "engine/sys/Files.hpp"

namespace zolva {
namespace {

using FilesTest = TempDataDir;

TEST_F(FilesTest, ResourceNamesStayInsideTheirFolder) {
    struct Case {
        const char* name;
        bool allowed;
    };
    const Case cases[] = {
        {"rules.json", true},
        {"snd/coin.ogg", true},
        {"Text/text_en.json", true},
        {"a..b/c", true},
        {"../save.json", false},
        {"snd/../../etc/passwd", false},
        {"/etc/passwd", false},
        {"snd/..", false},
        {"..", false},
        {"snd\\..\\x", false},
        {"", false},
    };
    for (const auto& c : cases) {
        lines.clear();
        auto path = ResolveInside("/content", c.name);
        EXPECT_EQ(path.has_value(), c.allowed) << c.name;
        if (path)
            EXPECT_EQ(*path, std::string("/content/") + c.name);
        else
            EXPECT_EQ(lines.size(), 1u) << "refusal not logged for " << c.name;
    }
    EXPECT_FALSE(ResolveInside("/content", std::string_view("a\0b", 3)).has_value());
}

TEST_F(FilesTest, AtomicWriteReplacesAndKeepsABackup) {
    const std::string file = Path("f.json");
    WriteFileAtomic(file, "one");
    WriteFileAtomic(file, "two", Path("f.bak"));
    EXPECT_EQ(ReadFile(file), "two");
    EXPECT_EQ(ReadFile(Path("f.bak")), "one");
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
