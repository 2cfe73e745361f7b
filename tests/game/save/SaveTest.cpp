/*
 * Checks how a run's progress and the settings get to disk and back, including refused records,
 * torn writes, a full disk, links or folders in place of files, retry snapshots, import and
 * export. The fixture sets up small rules, a fresh run and the table view, because Save writes the
 * run only at the table or in the search. Problems with saving and loading surface as log lines
 * gathered in `lines`, not as exceptions, so tests clear `lines` before the step they measure.
 * Where a save must be cut off or starved of space, a forked child does the writing and the parent
 * inspects the files.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "SaveFixture.hpp"
#include "base/Json.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/Save.hpp"
#include "ui/Screens.hpp"

namespace zolva {
namespace {

// The refusals below depend on these numbers: levels 0 to 2, two rounds in level 0 (its `famMax`
// has two entries) and tricks 1 to 3. Adding levels, rounds or tricks can make a record valid that
// a test expects to be refused.
const char* kRules = R"({
  "drinks": [{"id": 10, "alcohol": 2}, {"id": 20, "alcohol": 6}],
  "levels": [{"famMax": [20, 25]}, {"famMax": [30]}, {"famMax": [40]}],
  "tricks": [{"id": 1}, {"id": 2}, {"id": 3}],
  "players": [{"alcoholMax": 20, "handLimit": 4, "startCards": 2, "lp": 1}]
})";

class SaveTest : public TempDataDir {
protected:
    // Declared before `game`, which is built on it, so it is constructed first and destroyed last.
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    void SetUp() override {
        TempDataDir::SetUp();
        // The rules have to be in place before the run, which is built from them on the next line.
        game.data = std::make_shared<RulesData>(FromJson<RulesData>(kRules, "rules"));
        game.run = std::make_unique<zolva::Run>(*game.data, nullptr, 1);
        game.screens->SetBase(Game::View::Table);
    }
    // Parses save.json directly, without Load's checks and without its fallback, so a test sees
    // what is really in that file and never the backup's content by mistake.
    Progress Saved() { return FromJson<Progress>(ReadFile(Saves::SavePath()), "save.json"); }
    // Matches the start of a line, which begins with the level's letter: "E " for an error, "W "
    // for a warning, "I " for information.
    bool Logged(const std::string& start) const {
        for (const auto& l : lines)
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }
};

// A first start is an ordinary case: it must not give the warning that a broken file gives.
TEST_F(SaveTest, NoSaveFileLoadsNothingAndIsNoError) {
    EXPECT_FALSE(game.saves->Load().has_value());
    EXPECT_TRUE(lines.empty());
}

TEST_F(SaveTest, SavingInPlayWritesBothFilesAndReadsBack) {
    game.run->p.coins = 345;
    game.run->p.hand = {1, 3};
    game.run->p.keys = {"KEY_SILVER"};
    game.settings.lang = "de";
    game.Save();
    auto loaded = game.saves->Load();
    ASSERT_TRUE(loaded.has_value());
    // Compared as JSON text, so every field that is written out takes part and a new one is
    // covered without touching this test.
    EXPECT_EQ(ToJson(*loaded), ToJson(game.run->p));
    EXPECT_EQ(FromJson<Settings>(ReadFile(Saves::SettingsPath()), "settings.json").lang, "de");
    EXPECT_TRUE(lines.empty());
}

TEST_F(SaveTest, SavingOutsideTableAndSearchWritesOnlyTheSettings) {
    for (auto view : {Game::View::Boot, Game::View::Title, Game::View::Settings, Game::View::Difficulty}) {
        game.screens->SetBase(view);
        game.Save();
        EXPECT_FALSE(FileExists(Saves::SavePath()));
        EXPECT_TRUE(FileExists(Saves::SettingsPath()));
    }
    game.screens->SetBase(Game::View::Search);
    game.Save();
    EXPECT_TRUE(FileExists(Saves::SavePath()));
}

TEST_F(SaveTest, TheSaveFolderIsCreatedWhenMissing) {
    // Two levels are missing, so the save has to create the parent folder too.
    SetDataDir((dir / "deeper" / "still").string());
    game.Save();
    EXPECT_TRUE(FileExists(Saves::SavePath()));
}

TEST_F(SaveTest, AFailedWriteIsLoggedAndNeverThrown) {
    // The data folder is a plain file: no folder can be made there.
    WriteFileAtomic(Path("blocker"), "x");
    SetDataDir(Path("blocker"));
    EXPECT_NO_THROW(game.Save());
    EXPECT_TRUE(Logged("E save failed: "));
}

TEST_F(SaveTest, MissingKeysLoadAsDefaults) {
    WriteFileAtomic(Saves::SavePath(), R"({"coins": 40, "drinks": [10]})");
    auto loaded = game.saves->Load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->coins, 40);
    EXPECT_EQ(loaded->level, 0);
    EXPECT_TRUE(loaded->hand.empty());
}

TEST_F(SaveTest, UnreadableSavesWarnAndStartFreshLeavingTheFileInPlace) {
    // The first two and the last fail while being read as a record. The others are well formed and
    // fail only against the rules: level 7 where the last is 2, round 2 where level 0 has rounds 0
    // and 1, trick 99 where the last is 3.
    const char* broken[] = {
        "{\"coins\": 4",         // cut short
        R"({"coins": "many"})",  // wrong type
        R"({"level": 7})",       // no such level
        R"({"round": 2})",       // level 0 has two rounds
        R"({"hand": [1, 99]})",  // no such trick
        "[]",                    // not a record
    };
    for (const char* text : broken) {
        lines.clear();
        WriteFileAtomic(Saves::SavePath(), text);
        EXPECT_FALSE(game.saves->Load().has_value()) << text;
        // One warning for each broken file. No backup exists in this test, so Load has nothing to
        // fall back to and returns nothing.
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_EQ(lines[0].rfind("W save unreadable, starting fresh: ", 0), 0u) << lines[0];
        EXPECT_EQ(ReadFile(Saves::SavePath()), text);
    }
}

TEST_F(SaveTest, AnUnreadableSaveFallsBackToThePreviousGoodOne) {
    game.run->p.coins = 111;
    game.Save();
    game.run->p.coins = 222;
    game.Save();
    // The second save moved the first one aside: 111 is now in the backup and 222 in save.json.
    EXPECT_EQ(FromJson<Progress>(ReadFile(Saves::BackupPath()), "bak").coins, 111);
    WriteFileAtomic(Saves::SavePath(), "{ torn");
    auto loaded = game.saves->Load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->coins, 111);
    // The warning about save.json is given even though the backup could be loaded.
    EXPECT_TRUE(Logged("W save unreadable, starting fresh: "));
    // A broken save.json does not push the good backup out at the next save.
    game.run->p.coins = 333;
    game.Save();
    EXPECT_EQ(FromJson<Progress>(ReadFile(Saves::BackupPath()), "bak").coins, 111);
    EXPECT_EQ(Saved().coins, 333);
}

// Writing checks what loading checks: a record that would be refused never replaces a good save.
TEST_F(SaveTest, ARecordLoadingWouldRefuseIsNotWrittenAndTheGoodSaveStays) {
    game.run->p.coins = 100;
    game.Save();
    game.run->p.coins = 200;
    game.Save();
    // Two saves were needed to have both files: 200 in the save and 100 in the backup. Each
    // refused write below has to leave both byte for byte as they are.
    const std::string good = ReadFile(Saves::SavePath()), backup = ReadFile(Saves::BackupPath());
    struct Case {
        const char* what;
        void (*spoil)(Progress&);
        const char* problem;
    };
    const Case cases[] = {
        {"coins past the cap", [](Progress& p) { p.coins = 1159; }, "coins: 1159 is outside 0 to 999"},
        {"no such level", [](Progress& p) { p.level = 9; }, "level: 9 is not a level"},
        {"no such trick",
         [](Progress& p) {
             p.hand = {1, 99};
         },
         "hand"},
    };
    for (const Case& c : cases) {
        lines.clear();
        Progress spoilt = game.run->p;
        c.spoil(spoilt);
        game.run->p = spoilt;
        // The case's name serves as the language, so the settings file shows below that this very
        // call wrote it.
        game.settings.lang = c.what;
        game.Save();
        EXPECT_EQ(ReadFile(Saves::SavePath()), good) << c.what;
        EXPECT_EQ(ReadFile(Saves::BackupPath()), backup) << c.what;
        // A single line means that the run was refused and the settings raised no complaint.
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].rfind("E save failed: " + Saves::SavePath() + ": not written", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
        // The settings are written all the same.
        EXPECT_EQ(FromJson<Settings>(ReadFile(Saves::SettingsPath()), "settings.json").lang, c.what);
        // Undoes whatever the case spoilt. Without this, level 9 would still be there in the next
        // case and could be reported in place of the bad trick.
        game.run->p.coins = 200;
        game.run->p.level = 0;
        game.run->p.hand = {};
    }
    ASSERT_TRUE(game.saves->Load().has_value());
    EXPECT_EQ(game.saves->Load()->coins, 200);
    // Keeping the endings takes the run's coins, and is refused the same way.
    lines.clear();
    // One more than the cap of 999.
    game.run->p.coins = 1000;
    game.saves->KeepEndings();
    EXPECT_EQ(ReadFile(Saves::SavePath()), good);
    EXPECT_TRUE(Logged("E save failed: " + Saves::SavePath() + ": not written"));

    // Settings that would be refused are not written either.
    lines.clear();
    // The run still holds 1000 coins, so this save refuses both records. The check finds the
    // settings' own line by its path.
    game.settings.fps = 45;
    game.Save();
    EXPECT_TRUE(Logged("E save failed: " + Saves::SettingsPath() + ": not written"));
    EXPECT_EQ(FromJson<Settings>(ReadFile(Saves::SettingsPath()), "settings.json").lang, "no such trick");
}

TEST_F(SaveTest, AProcessKilledInTheMiddleOfASaveLeavesTheOldSaveIntact) {
    game.run->p.coins = 150;
    game.Save();
    const std::string before = ReadFile(Saves::SavePath());

    // A long hand makes the write big enough to be cut in the middle.
    game.run->p.coins = 900;
    // Each card takes at least two characters, so the file passes 40,000 bytes. Trick 2 exists in
    // the rules, and a hand this long is not refused.
    game.run->p.hand.assign(20000, 2);
    // The child saves from its own copy of the game. Its death leaves the parent's run as it is,
    // with 900 coins and the long hand, ready for the save at the end.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL cannot be caught, so no destructor or error path gets to tidy up, just as when
        // the system ends the process.
        SetPartialWriteHook([] { ::kill(::getpid(), SIGKILL); });
        game.Save();
        ::_exit(0);  // not reached: the hook kills the process half-way through the write
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Had the hook never run, the child would have left through _exit, and this would fail instead
    // of passing without a cut.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    // The new text goes to a temporary file first, so a cut there never touches save.json.
    EXPECT_EQ(ReadFile(Saves::SavePath()), before);
    lines.clear();
    auto loaded = game.saves->Load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->coins, 150);
    // The half-written temporary file is not worth a warning: loading does not look at it.
    EXPECT_TRUE(lines.empty());

    // The next save goes through over the leftover temporary file.
    game.Save();
    EXPECT_EQ(Saved().coins, 900);
    EXPECT_EQ(Saved().hand.size(), 20000u);
}

TEST_F(SaveTest, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
    game.run->p.coins = 150;
    game.Save();
    const std::string before = ReadFile(Saves::SavePath());
    game.run->p.hand.assign(20000, 2);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The limit set here holds for the child alone, so the parent and the tests after it can still
    // write files of any size.
    if (child == 0) {
        // A file size limit makes write() fail as a full disk would; its signal, left to itself,
        // would kill the game half-way through the write.
        rlimit limit{4096, 4096};
        // 4096 bytes are far less than the 40,000 and more that this hand needs, so the write is
        // bound to fail part of the way.
        setrlimit(RLIMIT_FSIZE, &limit);
        bool failed = false;
        // What the child logs does not reach the parent's `lines`, so it watches for the error
        // itself and reports it as its exit code, 0 when seen. A listener gets the level
        // separately, which is why the text is matched without the "E ".
        AddLogListener([&](LogLevel level, std::string_view line) {
            failed |= level == LogLevel::Error && line.rfind("save failed: ", 0) == 0;
        });
        game.Save();
        ::_exit(failed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A normal exit shows that the signal for passing the limit did not end the process.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure was not logged as \"save failed: \"";
    EXPECT_EQ(ReadFile(Saves::SavePath()), before);
    // A write that fails while the process lives on removes its temporary file, unlike the killed
    // one above.
    EXPECT_FALSE(FileExists(Saves::SavePath() + ".tmp"));
}

TEST_F(SaveTest, AFolderInPlaceOfTheSaveIsReportedAndTheBackupStandsIn) {
    std::filesystem::create_directory(Saves::SavePath());
    // There is no backup yet, so the folder is reported and nothing is loaded.
    EXPECT_FALSE(game.saves->Load().has_value());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "W save unreadable, starting fresh: " + Saves::SavePath() + ": not a file");

    game.run->p.coins = 321;
    // Written by hand, because the path of the save is taken by a folder. Load then reports the
    // folder, reads this file and says that it did.
    WriteFileAtomic(Saves::BackupPath(), ToJson(game.run->p));
    lines.clear();
    auto loaded = game.saves->Load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->coins, 321);
    EXPECT_TRUE(Logged("W save unreadable, starting fresh: "));
    EXPECT_TRUE(Logged("I save restored from "));
}

TEST_F(SaveTest, ASaveThatIsALinkLeavesABackupOfItsOwnAndTheTargetAlone) {
    game.run->p.coins = 150;
    const std::string outside = Path("elsewhere.json");
    WriteFileAtomic(outside, ToJson(game.run->p));
    std::filesystem::create_symlink(outside, Saves::SavePath());
    game.run->p.coins = 250;
    game.Save();

    // The backup has to be a file with the link's content. Had the link itself been moved there,
    // the backup would change whenever the outside file did.
    EXPECT_FALSE(std::filesystem::is_symlink(Saves::BackupPath()));
    EXPECT_EQ(FromJson<Progress>(ReadFile(Saves::BackupPath()), "bak").coins, 150);
    EXPECT_EQ(Saved().coins, 250);
    // The save path no longer leads outside: it reads 250 while the linked file keeps its 150.
    EXPECT_EQ(FromJson<Progress>(ReadFile(outside), "outside").coins, 150);
    // The next save moves the good save into the backup; the outside file stays as it was.
    game.run->p.coins = 350;
    game.Save();
    EXPECT_EQ(FromJson<Progress>(ReadFile(Saves::BackupPath()), "bak").coins, 250);
    EXPECT_EQ(FromJson<Progress>(ReadFile(outside), "outside").coins, 150);
}

TEST_F(SaveTest, ABackupThatIsALinkIsReplacedNotWrittenThrough) {
    game.run->p.coins = 150;
    const std::string outsideSave = Path("save-elsewhere.json");
    const std::string outsideBackup = Path("backup-elsewhere.json");
    WriteFileAtomic(outsideSave, ToJson(game.run->p));
    WriteFileAtomic(outsideBackup, "keep me");
    std::filesystem::create_symlink(outsideSave, Saves::SavePath());
    std::filesystem::create_symlink(outsideBackup, Saves::BackupPath());
    game.Save();
    // Writing through the link would have put the save's text here.
    EXPECT_EQ(ReadFile(outsideBackup), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(Saves::BackupPath()));
    EXPECT_EQ(FromJson<Progress>(ReadFile(Saves::BackupPath()), "bak").coins, 150);
}

// The file on disk keeps its place in the story, while lifetime records and coins come from the
// run in memory. A player who has reached an ending can thus still continue from the last save
// without losing what was gained.
TEST_F(SaveTest, KeepEndingsMergesLifetimeRecordsAndCoinsIntoTheSavedPosition) {
    game.run->p.level = 1;
    game.run->p.coins = 80;
    game.Save();
    Progress& p = game.run->p;
    p.level = 2;
    p.wins = 1;
    p.coins = 420;
    p.xp = 5000;
    p.endings = {2};
    p.runEndings = {2};
    p.trophies = {"TROPHY_03"};
    p.tips = {"TIP"};
    p.seenCards = {1, 2};
    game.screens->SetBase(Game::View::Title);  // its own write, whatever the view
    game.saves->KeepEndings();
    Progress saved = Saved();
    // Level and wins are the saved ones, not the run's 2 and 1. From the coins on, the values are
    // the run's.
    EXPECT_EQ(saved.level, 1);
    EXPECT_EQ(saved.wins, 0);
    EXPECT_EQ(saved.coins, 420);
    EXPECT_EQ(saved.xp, 5000);
    EXPECT_EQ(saved.endings, (std::vector<int>{2}));
    EXPECT_EQ(saved.trophies, (std::vector<std::string>{"TROPHY_03"}));
    EXPECT_EQ(saved.seenCards, (std::vector<int>{1, 2}));
}

// With no position on disk to merge into, the whole run is written, its level included.
TEST_F(SaveTest, KeepEndingsWithoutASaveWritesTheRunItself) {
    game.run->p.level = 2;
    game.run->p.coins = 12;
    game.saves->KeepEndings();
    EXPECT_EQ(Saved().level, 2);
    EXPECT_EQ(Saved().coins, 12);
}

TEST_F(SaveTest, KeepEndingsThatCannotBeWrittenAreLoggedAndTheGameGoesOn) {
    // A file where the data folder should be: no folder can be made there.
    const std::filesystem::path blocker = dir / "blocker";
    { std::ofstream(blocker) << "x"; }
    SetDataDir((blocker / "data").string());
    game.run->p.endings = {1};
    EXPECT_NO_THROW(game.saves->KeepEndings());
    EXPECT_TRUE(Logged("E save failed: "));
    // The failed write takes nothing away from the run in memory.
    EXPECT_EQ(game.run->p.endings, std::vector<int>{1});
}

TEST_F(SaveTest, DeletingTheSaveRemovesTheBackupToo) {
    game.Save();
    // The first save has no earlier one to put aside, so it takes a second to get a backup.
    game.Save();
    ASSERT_TRUE(FileExists(Saves::BackupPath()));
    game.saves->DeleteSave();
    EXPECT_FALSE(FileExists(Saves::SavePath()));
    EXPECT_FALSE(FileExists(Saves::BackupPath()));
    // Had the backup been left behind, Load would bring the deleted game back from it.
    EXPECT_FALSE(game.saves->Load().has_value());
}

TEST_F(SaveTest, ARetryRestoresTheBattleSnapshotWithTodaysLifetimeRecords) {
    Progress& p = game.run->p;
    p.coins = 200;
    p.hand = {1};
    // The snapshot is text taken at this moment, so the changes made to the run below do not reach
    // it.
    game.saves->SetBattleSnapshot(game.saves->Snapshot());
    // Chooses the battle's snapshot over the search's for the restore.
    game.saves->SetRetryBattle(true);
    // The battle is lost: coins spent, a life gone, but experience and trophies gained.
    p.coins = 20;
    p.livesLost = 1;
    p.hand = {1, 2, 3};
    p.xp = 340;
    p.trophies = {"TROPHY_05"};
    p.seenCards = {1, 2, 3};
    p.endings = {4};
    ASSERT_TRUE(game.saves->RestoreSnapshot(9));
    // Taken from `game.run` again after the restore, so it holds even if the run object was
    // replaced. Coins, lives and hand are back to the snapshot's; experience, trophies, seen cards
    // and endings keep what the lost battle added.
    const Progress& r = game.run->p;
    EXPECT_EQ(r.coins, 200);
    EXPECT_EQ(r.livesLost, 0);
    EXPECT_EQ(r.hand, (std::vector<int>{1}));
    EXPECT_EQ(r.xp, 340);
    EXPECT_EQ(r.trophies, (std::vector<std::string>{"TROPHY_05"}));
    EXPECT_EQ(r.seenCards, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.endings, (std::vector<int>{4}));
}

TEST_F(SaveTest, AnUnreadableSnapshotIsReportedAndRestoresNothing) {
    struct Case {
        bool battle;
        const char* text;
        const char* source;
    };
    // A text cut short, a well-formed record with a level the rules do not have, and a very deeply
    // nested one, which must end in a refusal and not in a crash.
    const Case cases[] = {
        {true, "{ torn", "battle snapshot"},
        {false, R"({"level": 9})", "search snapshot"},
        {true, R"({"hand":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]}})",
         "battle snapshot"}};
    for (const Case& c : cases) {
        lines.clear();
        game.run->p.coins = 432;
        // The flag selects the snapshot to read and with it the name that the warning carries.
        game.saves->SetRetryBattle(c.battle);
        if (c.battle)
            game.saves->SetBattleSnapshot(c.text);
        else
            game.saves->SetSearchSnapshot(c.text);
        EXPECT_FALSE(game.saves->RestoreSnapshot(3)) << c.text;
        EXPECT_EQ(game.run->p.coins, 432) << "the run stays as it was";
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_EQ(lines[0].rfind(std::string("W save unreadable, starting fresh: ") + c.source + ": ", 0), 0u)
            << lines[0];
    }
}

TEST_F(SaveTest, AFailedDeleteIsLoggedAndNeverThrown) {
    game.Save();
    // A folder that is not empty cannot be unlinked as a file.
    std::filesystem::create_directories(Saves::BackupPath() + "/inside");
    EXPECT_NO_THROW(game.saves->DeleteSave());
    // The save is gone although its backup could not be deleted: one failure does not stop the
    // other removal.
    EXPECT_FALSE(FileExists(Saves::SavePath()));
    EXPECT_TRUE(Logged("E save failed: cannot delete " + Saves::BackupPath()));
}

TEST_F(SaveTest, ARetryWithoutASnapshotUsesTheSaveFileOrNothing) {
    game.saves->SetRetryBattle(false);
    // Neither a snapshot nor a save file exists yet, so there is nothing to go back to.
    EXPECT_FALSE(game.saves->RestoreSnapshot(1));
    game.run->p.coins = 77;
    game.Save();
    game.run->p.coins = 5;
    // Still no snapshot, but now a save: the run returns from 5 coins to the 77 on disk.
    ASSERT_TRUE(game.saves->RestoreSnapshot(1));
    EXPECT_EQ(game.run->p.coins, 77);
}

TEST_F(SaveTest, ReadJsonNamesAMissingResource) {
    SetContentDir(dir.string());
    // A second engine and game, made after the content folder was set; this `game` hides the
    // fixture's for the rest of the test.
    Engine here{MakeHeadlessBackend()};
    Game game{here};
    try {
        game.ReadJson<RulesData>("rules");
        FAIL();
    } catch (const JsonError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("rules: missing", 0), 0u) << e.what();
    }
    WriteFileAtomic(Path("rules.json"), R"({"levels": [{"famMax": [1, true]}]})");
    try {
        game.ReadJson<RulesData>("rules");
        FAIL();
    } catch (const JsonError& e) {
        // The message gives the path to the value, counted from 0: the first level's second
        // `famMax` entry is the `true`.
        EXPECT_STREQ(e.what(), "rules: levels[0].famMax[1]: expected an integer, found a boolean (true)");
    }
    // A name that climbs out of the content folder is refused as well.
    EXPECT_THROW(game.ReadJson<RulesData>("../rules"), JsonError);
    // The content folder is a global setting, so it is put back for the tests that follow.
    SetContentDir("");
}

// The title's import: the file goes through a load's checks; a refused one leaves the save, its
// backup and the run as they were, and the message names the file and the place.
TEST_F(SaveTest, AnImportedSaveIsCheckedAndARefusedOneChangesNothing) {
    game.run->p.coins = 100;
    game.Save();
    game.run->p.coins = 200;
    game.Save();
    const std::string good = ReadFile(Saves::SavePath()), backup = ReadFile(Saves::BackupPath());
    // `fine` is a record these rules accept and is imported at the end. `broke` differs from it
    // only in its level, so that alone can be the reason for its refusal.
    Progress fine = game.run->p;
    fine.coins = 555;
    fine.level = 1;
    Progress broke = fine;
    broke.level = 9;
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // "" when the import is taken
    };
    const Case cases[] = {
        {"not JSON", "{\"coins\": 1,", "mine.json"},
        {"a field of the wrong kind", "{\"coins\": \"lots\"}", "coins"},
        {"values these rules cannot play", ToJson(broke), "mine.json: level: 9 is not a level"},
        {"larger than a save can be", std::string(Saves::kMaxSaveBytes + 1, ' '), "mine.json"},
        {"empty", "", "mine.json"},
    };
    const std::string file = Path("import.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileAtomic(file, c.text);
        // The first argument is the file to read, the second the name the player knows it by. The
        // message has to use the second.
        const std::string said = game.saves->Import(file, "mine.json").message;
        EXPECT_EQ(said.rfind("not imported: ", 0), 0u) << said;
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_EQ(ReadFile(Saves::SavePath()), good);
        EXPECT_EQ(ReadFile(Saves::BackupPath()), backup);
        // The run in memory is left alone too, not just the files.
        EXPECT_EQ(game.run->p.coins, 200);
    }
    // On a desktop the player's name for the file is its path.
    const std::string missing = game.saves->Import(Path("missing.json"), Path("missing.json")).message;
    EXPECT_EQ(missing.rfind("not imported: ", 0), 0u);
    EXPECT_NE(missing.find(Path("missing.json")), std::string::npos) << missing;

    // A good one (as a desktop game wrote it) becomes the save and the run; the save it replaces
    // is its backup, and the export gives it back.
    WriteFileAtomic(file, ToJson(fine));
    EXPECT_EQ(game.saves->Import(file, "mine.json").message, "save imported from mine.json");
    EXPECT_EQ(Saved().coins, 555);
    EXPECT_EQ(game.run->p.coins, 555);
    EXPECT_EQ(game.run->p.level, 1);
    // `good` is the save with 200 coins. The older backup with 100 is what gets dropped.
    EXPECT_EQ(ReadFile(Saves::BackupPath()), good);
    EXPECT_EQ(game.saves->ExportText(), ToJson(fine));
}

TEST_F(SaveTest, ExportGivesTheSaveAContinueWouldLoad) {
    // With no save on disk the export is an empty text, not an error.
    EXPECT_EQ(game.saves->ExportText(), "");
    game.run->p.coins = 300;
    game.Save();
    game.run->p.coins = 301;
    game.Save();
    // A broken save.json: the export is the backup a Continue falls back to, not the broken file.
    WriteFileAtomic(Saves::SavePath(), "{broken");
    // The second save put 300 into the backup, and 301 was lost with the broken file.
    EXPECT_EQ(FromJson<Progress>(game.saves->ExportText(), "export").coins, 300);
}

}  // namespace
}  // namespace zolva
