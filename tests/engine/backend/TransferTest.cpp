// The desktop's save export and import: one file of a fixed name in one folder, named in the
// message either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.hpp"
#include "engine/backend/Transfer.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"

namespace zolva {
namespace {

namespace fs = std::filesystem;

// Every test gets an empty folder that transfer is pointed at. The transfer folder and the log
// echo outlive a single test, so TearDown sets both again before the next one starts.
class TransferTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = test::TempDir("zolva-transfer");
        // A run that was cut short may have left its files here, and the missing-file test needs a
        // folder without an export in it.
        fs::remove_all(dir);
        fs::create_directories(dir);
        transfer::SetFolder(dir.string());
        SetLogEcho(false);
    }
    void TearDown() override {
        SetLogEcho(true);
        transfer::SetFolder("");
        fs::remove_all(dir);
    }
};

TEST_F(TransferTest, ExportWritesTheFileAndImportHandsItBack) {
    const transfer::Outcome out = transfer::Export("{\"coins\": 5}", "zolva-save.json");
    const std::string file = (dir / "zolva-save.json").string();
    EXPECT_TRUE(out.ok);
    EXPECT_NE(out.message.find(file), std::string::npos) << out.message;
    EXPECT_EQ(ReadFile(file), "{\"coins\": 5}");

    // The count matters because the checks inside the callback would pass unseen if it were never
    // called. Testing it right after Import also requires the callback to have run before Import
    // returns.
    int calls = 0;
    transfer::Import("zolva-save.json", 1 << 20,
                     [&](const std::string& path, const std::string& shown, const std::string& error) {
                         ++calls;
                         EXPECT_EQ(path, file);
                         EXPECT_EQ(shown, file);
                         EXPECT_EQ(error, "");
                     });
    EXPECT_EQ(calls, 1);
}

TEST_F(TransferTest, ImportingAMissingFileSaysWhereItWasLookedFor) {
    int calls = 0;
    transfer::Import("zolva-save.json", 1 << 20,
                     [&](const std::string& path, const std::string&, const std::string& error) {
                         ++calls;
                         EXPECT_EQ(path, "");
                         EXPECT_NE(error.find((dir / "zolva-save.json").string()), std::string::npos)
                             << error;
                     });
    EXPECT_EQ(calls, 1);
}

TEST_F(TransferTest, AnExportThatCannotBeWrittenSaysSo) {
    // Neither "no" nor "no/such" is created, so there is no folder to write the file in.
    transfer::SetFolder((dir / "no" / "such").string());
    const transfer::Outcome out = transfer::Export("{}", "zolva-save.json");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message.rfind("not exported: ", 0), 0u) << out.message;
}

TEST_F(TransferTest, TheDefaultFolderIsTheDownloadsFolderWhenThereIsOne) {
    transfer::SetFolder("");
    const char* old = std::getenv("HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("HOME", dir.string().c_str(), 1);
    EXPECT_EQ(transfer::Folder(), dir.string());
    // Folder is asked again once Downloads exists, so its answer has to follow the disk and may
    // not be kept from the first call.
    fs::create_directories(dir / "Downloads");
    EXPECT_EQ(transfer::Folder(), (dir / "Downloads").string());
    if (old)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
}  // namespace zolva
