#include <gtest/gtest.h>
#include "DefaultContentDir.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "SaveFixture.hpp"
#include "bar/Bar.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/backend/headless/Headless.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/System.hpp"
#include "game/Boot.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/Host.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Fam.hpp"
#include "ui/Screens.hpp"

namespace zolva {
namespace {

// The language codes are the same three as in languages.json below. "xx" is in neither list, which
// is what makes it an unlisted language in a later test.
const char* kRules = R"({
  "languages": ["ja", "en", "de"],
  "drinks": [{"id": 10, "alcohol": 2}, {"id": 20, "alcohol": 6}],
  "levels": [{"famMax": [20, 25], "tableLevel": [1, 1]}, {"famMax": [30], "tableLevel": [1]}],
  "patterns": [{"weak": 2, "strong": 1}],
  "tricks": [{"id": 1}],
  "players": [{"alcoholMax": 20, "handLimit": 4, "startCards": 2, "lp": 1}]
})";

// A content folder of the smallest files the start-up reads, and a data folder beside it.
class BootTest : public TempDataDir {
protected:
    std::filesystem::path content;
    // Copy of the process-wide system values, taken before a test changes the switches, languages,
    // phone flag or renderer, and put back by TearDown.
    SystemInfo saved;

    void SetUp() override {
        // The base goes first because the content path is built from its dir.
        TempDataDir::SetUp();
        saved = System();
        content = dir / "content";
        std::filesystem::create_directories(content / "Text");
        Write("rules.json", kRules);
        // Only English and German get a text table. Japanese is listed as a language but has no
        // texts here.
        Write("Text/text_en.json", R"({"k": ["HELLO"], "v": ["Hello"]})");
        Write("Text/text_de.json", R"({"k": ["HELLO"], "v": ["Hallo"]})");
        Write("languages.json", R"({"languages": [
            {"code": "ja", "name": "日本語", "bodyFont": "font/Ja", "headFont": "font/JaHead"},
            {"code": "en", "name": "English", "bodyFont": "font/Latin", "headFont": "font/Head"},
            {"code": "de", "name": "Deutsch", "bodyFont": "font/Latin", "headFont": "font/Head"}]})");
        Write("scripts.json", R"({"scripts": [{"name": "CS_X", "root": []}]})");
        Write("hands.json", R"({"hands": [{"name": "drink", "frames": 2}]})");
        Write("anims.json", R"({"anims": [{"name": "Idle", "movie": "fam_idle", "loop": true}]})");
        std::filesystem::create_directories(content / "shaders");
        // copy_file without options throws when the target exists, so the content folder has to
        // start without these files in each test.
        std::filesystem::copy_file(std::string(ZOLVA_DEFAULT_CONTENT_DIR) + "/shaders/ChromaKey.glsl",
                                   content / "shaders/ChromaKey.glsl");
        std::filesystem::copy_file(std::string(ZOLVA_DEFAULT_CONTENT_DIR) + "/palette.json",
                                   content / "palette.json");
        // This has to come before a test makes its Engine, whose content access takes the folder
        // that is set at that moment.
        SetContentDir(content.string());
        // Each test starts as a desktop without switches or preferred languages, whatever the
        // machine that runs it has. A test that needs others sets them in its own body.
        System().args.clear();
        System().languages.clear();
        System().phone = false;
    }
    void TearDown() override {
        System() = saved;
        SetContentDir("");
        TempDataDir::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        WriteFileAtomic((content / name).string(), text);
    }
    int Count(const std::string& start) const {
        // rfind with position 0 can match only at the start of the line, so this tests for a
        // prefix without searching the rest. Count("E ") therefore counts every error line.
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
    }
};

TEST_F(BootTest, StartsInOrderAndSaysReady) {
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    // Does the whole start-up in one call. The next test takes the same work in two parts, over
    // two frames.
    game.startup->Initialise();
    EXPECT_EQ(Count("I ZOLVA ready"), 1);
    EXPECT_EQ(Count("E "), 0) << (lines.empty() ? "" : lines.front());
    // Asserted rather than expected, because the lines below dereference the story and would crash
    // without it.
    ASSERT_TRUE(game.data && game.run && game.story && game.fx && game.bar && game.hands->Animations());
    EXPECT_TRUE(game.story->Has("CS_X"));
    EXPECT_TRUE(game.media->Music() && game.media->Voice() && game.media->Sfx());
    EXPECT_TRUE(game.media->Music()->Loop());
    EXPECT_TRUE(game.fam->Front() && game.fam->Back() && game.media->CutVideo());
    EXPECT_NE(game.fam->Front(), game.fam->Back());
    EXPECT_NE(game.fam->AnimNamed("Idle"), nullptr);
    EXPECT_NE(engine.scene.MainCamera(), nullptr);
    EXPECT_EQ(game.screens->Base(), View::Boot);
    // With no saved settings and no system languages the start is in English, although Japanese
    // stands first in the lists.
    EXPECT_EQ(game.settings.lang, "en");
    EXPECT_EQ(game.T("HELLO"), "Hello");
}

TEST_F(BootTest, OnTheLoopTheNoticeIsPresentedBeforeTheBarIsBuiltAndNoClickFindsItHalfStarted) {
    Engine engine{MakeHeadlessBackend()};
    // The cast is valid because the engine was given a headless backend. It opens up the input of
    // the next frame and the record of the last one drawn.
    auto& screen = static_cast<HeadlessBackend&>(engine.GetBackend());
    Game game{engine};
    GameHost host(game);
    // The player clicks at once: the click is in the first frame's input.
    GuiEvent click;
    click.type = GuiEventType::MouseDown;
    click.position = Vec2{640, 360};
    screen.pending.events = {click};
    // The first frame does just enough to draw the notice with its texts. The slow part stays
    // pending, so the player has something to look at while the bar, the sound and the movies
    // load.
    ASSERT_TRUE(engine.Frame(host));
    EXPECT_EQ(screen.presented, 1);
    EXPECT_FALSE(screen.last.gui.quads.empty()) << "the notice is drawn";
    EXPECT_EQ(game.T("HELLO"), "Hello") << "with its texts";
    EXPECT_TRUE(game.startup->Pending());
    EXPECT_FALSE(game.bar);
    EXPECT_FALSE(game.media->Music() || game.fam->Front()) << "sound and movies come after the notice";
    EXPECT_TRUE(screen.last.draws.empty()) << "no room drawn behind it yet";
    EXPECT_EQ(Count("I ZOLVA ready"), 0);

    // The same click is handed in again for the second frame, which finishes the start-up before
    // it acts on input. If the click were handled first, it would meet a game without a bar or
    // music.
    screen.pending.events = {click};
    ASSERT_TRUE(engine.Frame(host));
    EXPECT_FALSE(game.startup->Pending());
    EXPECT_TRUE(game.bar && game.fam->AnimNamed("Idle"));
    EXPECT_EQ(Count("I ZOLVA ready"), 1);
    EXPECT_NE(game.screens->Base(), View::Boot) << "the click came after the start-up and started the intro";
    EXPECT_EQ(Count("E "), 0) << (lines.empty() ? "" : lines.front());

    // Neither a further frame nor a direct call may run the second part again. A repeat would show
    // as a second ready line.
    engine.Frame(host);
    game.startup->InitialiseRest();  // once only
    EXPECT_EQ(Count("I ZOLVA ready"), 1);
}

TEST_F(BootTest, FirstStartOnAGermanPhone) {
    System().phone = true;
    // The system gives a language with its region, while the content lists plain codes, so "de_DE"
    // has to be matched to "de". The first entry wins here over the English one, which is also
    // available.
    System().languages = {"de_DE", "en_US"};
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    game.startup->Initialise();
    EXPECT_EQ(game.settings.lang, "de");
    // A phone begins at quality 1. A first start on a desktop with an ordinary graphics renderer
    // begins at 2, as the next test's second case shows.
    EXPECT_EQ(game.settings.quality, 1);
    EXPECT_FLOAT_EQ(game.settings.music, 0.6f);
    EXPECT_EQ(game.T("HELLO"), "Hallo");
    ASSERT_TRUE(game.bar);
    EXPECT_EQ(game.bar->look.Quality(), 1) << "the bar draws at the saved quality";
}

TEST_F(BootTest, AFirstStartOnACpuRendererBeginsAtMediumButSavedSettingsStayAsSaved) {
    struct Case {
        const char* renderer;
        const char* saved;  // settings.json, or none
        int quality;
        int logged;
    };
    // Only the first case has both the software renderer and no saved file, so it alone drops to 1
    // and logs the reason. The last case saves a quality of 0, which must count as a choice and
    // not as a missing value.
    const std::vector<Case> cases = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, 1, 1},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", nullptr, 2, 0},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", R"({"quality": 2})", 2, 0},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", R"({"quality": 0})", 0, 0},
    };
    for (const Case& c : cases) {
        // The data folder is shared by all the cases, so a file left by an earlier one would turn
        // a first start into a later start.
        std::filesystem::remove(Saves::SettingsPath());
        if (c.saved) WriteFileAtomic(Saves::SettingsPath(), c.saved);
        // The log is emptied as well, so the count at the end covers this case alone.
        lines.clear();
        Engine engine{MakeHeadlessBackend()};
        // Set once the backend exists and before Initialise, which chooses the first quality by
        // this name.
        System().renderer = c.renderer;
        Game game{engine};
        game.startup->Initialise();
        EXPECT_EQ(game.settings.quality, c.quality) << c.renderer << " " << (c.saved ? c.saved : "none");
        EXPECT_EQ(game.bar->look.Quality(), c.quality) << c.renderer;
        EXPECT_EQ(Count("I first start on the software renderer llvmpipe"), c.logged) << c.renderer;
    }
}

TEST_F(BootTest, TheRenderScaleComesFromTheSettingsAndToursHoldFullScale) {
    WriteFileAtomic(Saves::SettingsPath(), R"({"renderScale": 75})");
    {
        Engine engine{MakeHeadlessBackend()};
        Game game{engine};
        game.startup->Initialise();
        EXPECT_EQ(engine.RenderScaleSetting(), 75);
        EXPECT_FALSE(engine.fullScaleHeld);
        // In the settings 0 stands for the automatic scale. ApplySettings carries the change to
        // the running engine without another start-up.
        game.settings.renderScale = 0;
        game.startup->ApplySettings();
        EXPECT_EQ(engine.RenderScaleSetting(), Engine::AutoScale);
    }
    {
        // The switch with its folder makes the engine hold full scale whatever the settings say.
        // It stays set for the engine at the end of this test, which is why the scale is judged
        // there by game.settings and not by the engine.
        System().args = {"-zolvashots", (dir / "shots").string()};
        Engine engine{MakeHeadlessBackend()};
        Game game{engine};
        game.startup->Initialise();
        EXPECT_TRUE(engine.fullScaleHeld);
    }
    // A scale the settings screen cannot set is unusable, as any other bad value is: it alone
    // starts from its default, and the warning names it.
    WriteFileAtomic(Saves::SettingsPath(), R"({"renderScale": 60, "lang": "de"})");
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    game.startup->Initialise();
    ASSERT_EQ(Count("W settings: using the defaults for what cannot be used: "), 1);
    // The count above proves there is exactly one such warning, so the check inside the loop is
    // sure to run.
    for (const std::string& l : lines)
        if (l.starts_with("W settings: ")) {
            EXPECT_NE(l.find("renderScale"), std::string::npos) << l;
        }
    EXPECT_EQ(game.settings.renderScale, 100);
    EXPECT_EQ(game.settings.lang, "de");
}

TEST_F(BootTest, AnUnlistedSavedLanguageStartsInEnglishAndIsSavedSo) {
    WriteFileAtomic(Saves::SettingsPath(), R"({"lang": "xx", "quality": 2})");
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    game.startup->Initialise();
    EXPECT_EQ(game.settings.lang, "en");
    ASSERT_TRUE(game.bar);
    EXPECT_EQ(game.bar->look.Quality(), 2);
    // The start-up has replaced the language in memory. Saving writes the replacement, so the next
    // start no longer meets the unlisted code.
    game.Save();
    EXPECT_EQ(FromJson<Settings>(ReadFile(Saves::SettingsPath()), "settings").lang, "en");
}

// One unusable value costs only itself: the other fields are kept, the bad ones named in one
// warning, and the player's file kept aside, numbered so a second one does not replace the first.
TEST_F(BootTest, UnusableSettingsKeepTheirGoodFieldsAndTheFileIsKeptAside) {
    // Two of the five fields are unusable: fps has a number that is not allowed, and master has
    // the wrong type. The other three must come through unchanged.
    const std::string first = R"({"fps": 45, "lang": "de", "music": 0.25, "master": "loud", "quality": 1})";
    WriteFileAtomic(Saves::SettingsPath(), first);
    {
        Engine engine{MakeHeadlessBackend()};
        Game game{engine};
        game.startup->Initialise();
        EXPECT_EQ(game.settings.lang, "de");
        EXPECT_FLOAT_EQ(game.settings.music, 0.25f);
        EXPECT_EQ(game.settings.quality, 1);
        EXPECT_EQ(game.settings.fps, 60);
        EXPECT_FLOAT_EQ(game.settings.master, 1);
        ASSERT_EQ(Count("W settings: using the defaults for what cannot be used: "), 1);
        for (const std::string& l : lines)
            if (l.starts_with("W settings: ")) {
                EXPECT_NE(l.find("settings.json: master: expected a number, found a string"),
                          std::string::npos)
                    << l;
                EXPECT_NE(l.find("settings.json: fps: 45 is neither 30 nor 60"), std::string::npos) << l;
            }
        // The copy kept aside equals the player's text byte for byte, with the good fields still
        // in it.
        EXPECT_EQ(ReadFile(Saves::SettingsPath() + ".bad"), first);
        // The file is moved, not copied: nothing is left under its own name until the next Save
        // writes the kept values.
        EXPECT_FALSE(FileExists(Saves::SettingsPath()));
        game.Save();  // the player's file stays aside when the kept values are written
        EXPECT_EQ(ReadFile(Saves::SettingsPath() + ".bad"), first);
        EXPECT_EQ(FromJson<Settings>(ReadFile(Saves::SettingsPath()), "settings").lang, "de");
    }
    // A torn file and a value out of range go the same way as the first one. The names are taken
    // in order: the first file has .bad, the torn one gets .bad.2 and the last .bad.3.
    for (const char* next : {"{torn", R"({"quality": 7})"}) {
        WriteFileAtomic(Saves::SettingsPath(), next);
        Engine engine{MakeHeadlessBackend()};
        Game game{engine};
        game.startup->Initialise();
    }
    EXPECT_EQ(ReadFile(Saves::SettingsPath() + ".bad"), first);
    EXPECT_EQ(ReadFile(Saves::SettingsPath() + ".bad.2"), "{torn");
    EXPECT_EQ(ReadFile(Saves::SettingsPath() + ".bad.3"), R"({"quality": 7})");
}

// Files far larger than any settings or save are refused before they are read, saying so.
TEST_F(BootTest, OversizedSaveAndSettingsAreRefusedWithTheirSize) {
    for (const std::string& path : {Saves::SettingsPath(), Saves::SavePath()}) {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The shift is done in 64 bits because 20 * 2^30 bytes does not fit in a 32-bit int.
        // Growing the file this way gives it the size without writing any data.
        ASSERT_EQ(::ftruncate(::fileno(f), std::int64_t{20} << 30), 0);  // sparse: no disk is used
        std::fclose(f);
    }
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    game.startup->Initialise();
    EXPECT_EQ(game.settings.fps, 60);
    // Looks for the text anywhere in a line, unlike Count, which matches only at the start.
    auto logged = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(logged("cannot read " + Saves::SettingsPath() +
                       ": it has 20 GiB, more than the 64 KiB such a file may have"));
    EXPECT_TRUE(logged("cannot read " + Saves::SavePath() +
                       ": it has 20 GiB, more than the 4 MiB such a file may have"));
    // The size has to be the reason given. A complaint from the parser would mean that the refused
    // file had been passed on as if it were cut short.
    EXPECT_FALSE(logged("unexpected end of input"));
    std::filesystem::remove(Saves::SavePath());
}

TEST_F(BootTest, MissingContentIsNamedOnceAndTheGameStillStarts) {
    std::filesystem::remove(content / "Text/text_en.json");
    std::filesystem::remove(content / "scripts.json");
    // This file exists but holds a number where a name belongs, so the error must give the place
    // inside it, hands[0].name, and not call the file missing.
    Write("hands.json", R"({"hands": [{"name": 3}]})");
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    game.startup->Initialise();
    EXPECT_EQ(Count("E content: Text/text_en: missing"), 1);
    EXPECT_EQ(Count("E content: scripts: missing"), 1);
    EXPECT_EQ(Count("E content: hands: hands[0].name: expected a string"), 1);
    EXPECT_EQ(Count("I ZOLVA ready"), 1);
    // Without a table for the language, a text key is shown as itself, so the screens still have
    // something to draw.
    EXPECT_EQ(game.T("HELLO"), "HELLO");
    EXPECT_FALSE(game.story->Has("CS_X"));
}

TEST_F(BootTest, AMissingTableIsNamedAndTheEnglishTextsStandIn) {
    std::filesystem::remove(content / "Text/text_de.json");
    WriteFileAtomic(Saves::SettingsPath(), R"({"lang": "de"})");
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    game.startup->Initialise();
    EXPECT_EQ(Count("E content: Text/text_de: missing"), 1);
    EXPECT_EQ(game.settings.lang, "de") << "the player's choice is kept";
    // The words come from the English table while the setting stays German, so the choice takes
    // effect again once the German table is back.
    EXPECT_EQ(game.T("HELLO"), "Hello");
    EXPECT_TRUE(game.languages->Loaded()) << "the screens draw";
}

TEST_F(BootTest, WithoutRulesTheHostStopsWithTheReason) {
    std::filesystem::remove(content / "rules.json");
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    GameHost host(game);
    // Missing rules end the start, unlike the missing texts and scripts above: Run returns 0, the
    // host is marked as failed, and the ready line is not logged.
    EXPECT_EQ(engine.Run(host, 5), 0);
    EXPECT_TRUE(host.failed);
    EXPECT_EQ(Count("E cannot start: rules: missing"), 1);
    EXPECT_EQ(Count("I ZOLVA ready"), 0);
}

TEST_F(BootTest, ATallScreenRunsAt1080Lines) {
    // Each case pairs the backend's size with the size after the start-up. 1440 lines come down to
    // 1080, and the width shrinks by the same factor: 2560 * 1080 / 1440 is 1920. A smaller screen
    // is not scaled up.
    const std::pair<std::pair<int, int>, std::pair<int, int>> cases[] = {
        {{2560, 1440}, {1920, 1080}}, {{1920, 1080}, {1920, 1080}}, {{1280, 720}, {1280, 720}}};
    for (const auto& [from, to] : cases) {
        Engine engine{MakeHeadlessBackend(from.first, from.second)};
        Game game{engine};
        game.startup->Initialise();
        EXPECT_EQ(engine.GetBackend().Width(), to.first) << from.first;
        EXPECT_EQ(engine.GetBackend().Height(), to.second) << from.first;
    }
}

TEST_F(BootTest, TheTourSwitchesNeedTheirArguments) {
    // A switch without its arguments is ignored; the start-up still ends normally.
    System().args = {"-zolvatour", "out"};
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    game.startup->Initialise();
    // No sequence may be running on the engine, so the incomplete switch has started no tour.
    EXPECT_EQ(engine.sequences.Count(), 0u);
    System().args = {"-zolvashots"};
    // The second game shares the engine, and the sequences are counted on the engine, so the last
    // check covers both start-ups.
    Game again{engine};
    again.startup->Initialise();
    EXPECT_EQ(engine.sequences.Count(), 0u);
}

}  // namespace
}  // namespace zolva
