// Names from content and scripts resolve inside their folder only: by their spelling and by where
// their links really lead.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"

namespace zolva {
namespace {

namespace fs = std::filesystem;

// Builds a fresh folder tree for each test and records every log line, so a refusal can be judged
// both by Resolve's empty result and by what it logged.
class ConfinedFolderTest : public ::testing::Test {
protected:
    fs::path root;  // holds the content folder and, beside it, what it must not reach
    fs::path content;
    std::vector<std::string> lines;
    int listener = 0;

    void SetUp() override {
        root = test::TempDir("zolva-confined");
        fs::remove_all(root);
        content = root / "content";
        fs::create_directories(content / "snd");
        fs::create_directories(root / "outside");
        WriteFileAtomic((content / "rules.json").string(), "{}");
        WriteFileAtomic((content / "snd/coin.ogg").string(), "OggS");
        WriteFileAtomic((root / "outside/secret.json").string(), "secret");
        SetLogEcho(false);
        // The listener writes into this fixture, so TearDown has to remove it before the fixture
        // is destroyed. The echo is off because refusals are expected here.
        listener = AddLogListener([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        RemoveLogListener(listener);
        SetLogEcho(true);
        fs::remove_all(root);
    }
};

TEST_F(ConfinedFolderTest, NamesAreRefusedByTheirSpelling) {
    ConfinedFolder folder(content.string());
    struct Case {
        const char* name;
        bool allowed;
    };
    // Two dots count only as a whole part of a path, so "a..b/c" passes. "snd/.." is refused
    // although it would lead only to the content folder itself, and backslashes do not hide the
    // dots between them.
    const Case cases[] = {
        {"rules.json", true},
        {"snd/coin.ogg", true},
        {"Text/text_en.json", true},  // missing is still allowed: the caller reports it missing
        {"a..b/c", true},
        {"../outside/secret.json", false},
        {"snd/../../outside/secret.json", false},
        {"/etc/passwd", false},
        {"snd/..", false},
        {"..", false},
        {"snd\\..\\x", false},
        {"", false},
    };
    for (const auto& c : cases) {
        lines.clear();
        auto path = folder.Resolve(c.name);
        EXPECT_EQ(path.has_value(), c.allowed) << c.name;
        EXPECT_EQ(lines.size(), c.allowed ? 0u : 1u) << "refusal logged wrongly for " << c.name;
    }
    // The length is given because a plain C string would end at the zero byte and ask for the
    // allowed "rules.json": 10 letters, the zero and the x make 12.
    EXPECT_FALSE(folder.Resolve(std::string_view("rules.json\0x", 12)).has_value());
    // Resolve returns the path with its links followed, so the expected path must be made
    // canonical too; the temporary folder may itself lie behind a link.
    EXPECT_EQ(*folder.Resolve("rules.json"), fs::canonical(content / "rules.json").string());
}

TEST_F(ConfinedFolderTest, LinksThatLeadOutsideAreRefused) {
    fs::create_symlink(root / "outside/secret.json", content / "snd/secret.ogg");
    fs::create_directory_symlink(root / "outside", content / "linked");
    fs::create_symlink(root / "outside/gone.json", content / "dangling.json");
    fs::create_symlink(content / "rules.json", content / "snd/rules.ogg");
    ConfinedFolder folder(content.string());
    // The last name exists nowhere, yet it is refused: "linked" already leads out, so a missing
    // file behind it is not reported as merely missing.
    for (const char* name : {"snd/secret.ogg", "linked/secret.json", "linked/missing.json"}) {
        lines.clear();
        EXPECT_FALSE(folder.Resolve(name).has_value()) << name;
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_NE(lines[0].find("outside its folder"), std::string::npos) << lines[0];
    }
    // A dangling link is simply missing: nothing outside is read through it.
    auto dangling = folder.Resolve("dangling.json");
    ASSERT_TRUE(dangling.has_value());
    EXPECT_FALSE(FileExists(*dangling));
    // A link that stays inside is followed.
    EXPECT_EQ(*folder.Resolve("snd/rules.ogg"), fs::canonical(content / "rules.json").string());
}

TEST_F(ConfinedFolderTest, AFolderReachedThroughALinkKeepsItsOwnFilesInside) {
    // The folder's own path is a link here. Names must be compared with where the folder really
    // lies, or its own files would seem to be outside.
    fs::create_directory_symlink(content, root / "via-link");
    ConfinedFolder folder((root / "via-link").string());
    EXPECT_TRUE(folder.Resolve("rules.json").has_value());
    EXPECT_FALSE(folder.Resolve("../outside/secret.json").has_value());
}

TEST_F(ConfinedFolderTest, AFolderMadeLaterIsResolvedWhenItAppears) {
    const fs::path later = root / "later";
    ConfinedFolder folder(later.string());
    // The folder does not exist yet, but Resolve still returns a path, which is dereferenced here
    // without a check.
    EXPECT_FALSE(FileExists(*folder.Resolve("rules.json")));
    fs::create_directories(later);
    fs::create_symlink(root / "outside/secret.json", later / "rules.json");
    // The same object and the same name now give a refusal, so neither the folder's place nor the
    // earlier answer may be fixed before the folder exists.
    EXPECT_FALSE(folder.Resolve("rules.json").has_value());
}

}  // namespace
}  // namespace zolva
