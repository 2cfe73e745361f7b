/*
 * Checks how locales become language codes, what the shipped font, name and colour tables hold,
 * and how text and settings behave with good and bad files. The tests of shipped data load it
 * through a headless engine. The LanguageTest fixture instead points the content and data folders
 * at a small temporary set before its engine is made. Choosing a language then selects the text
 * table and fonts and records the code in the settings. Bad input ends in a fallback: English, the
 * key itself or the default settings.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backend/Backend.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Game.hpp"
#include "game/Save.hpp"

namespace zolva {
namespace {

TEST(LangForLocale, MapsSystemLocalesToCodes) {
    // Underscore and hyphen count alike, and encoding and most regions are dropped, so
    // "de_DE.UTF-8" gives "de". Portuguese becomes "pt-br" even for Portugal. Chinese needs a
    // region or script to pick a form, so a bare "zh" falls to English like an unsupported
    // language.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"}, {"de", "de"},         {"fr-CA", "fr"},        {"pt_PT", "pt-br"},
        {"pt-BR", "pt-br"},    {"es_MX", "es"},      {"ja_JP", "ja"},        {"ko-KR", "ko"},
        {"th_TH", "th"},       {"tr", "tr"},         {"pl_PL", "pl"},        {"ru_RU", "ru"},
        {"it_IT", "it"},       {"zh_CN", "zh-hans"}, {"zh-Hans", "zh-hans"}, {"zh_Hant_TW", "zh-hant"},
        {"zh-TW", "zh-hant"},  {"zh_HK", "zh-hant"}, {"zh", "en"},           {"nl_NL", "en"},
        {"C", "en"},           {"", "en"},           {"english", "en"},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(LangForLocale(locale), code) << locale;
}

TEST(Fonts, TheShippedTableGivesEachLanguageItsFontsAndName) {
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    game.data = std::make_shared<RulesData>(game.ReadJson<RulesData>("rules"));
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"ja", "font/ShipporiAntiqueB1-Regular", "font/NotoSerifJP-Black"},
        {"zh-hans", "font/MiSans-Demibold", "font/NotoSerifSC-Black"},
        {"zh-hant", "font/MiSansTC-Demibold", "font/NotoSerifTC-Black"},
        {"ko", "font/MinSans-SemiBold", "font/NotoSerifKR-Black"},
        {"th", "font/MiSansThai-Demibold", "font/NotoSerifThai-Black"},
        {"de", "font/Oswald-Medium", "font/NotoSerif-Black"},
        {"es-419", "font/Oswald-Medium", "font/NotoSerif-Black"},
    };
    game.languages->SetList(game.ReadJson<LanguageSet>("languages"));
    for (const auto& [lang, body, head] : cases) {
        const LanguageDef* def = FindLanguage(game.languages->List(), lang);
        // Stops the test before a null pointer is read below.
        ASSERT_NE(def, nullptr) << lang;
        EXPECT_EQ(def->bodyFont, body) << lang;
        EXPECT_EQ(def->headFont, head) << lang;
    }
    // An unlisted code yields the English entry, not null, so a caller who must know whether a
    // code exists has to compare the returned code.
    EXPECT_EQ(FindLanguage(game.languages->List(), "xx")->code, "en");
    // Names follow the rules' order of codes; past the end, the last name.
    ASSERT_EQ(game.languages->List().languages.size(), game.data->languages.size());
    // The size check above is an ASSERT because this loop indexes both lists with one counter.
    for (size_t i = 0; i < game.data->languages.size(); ++i)
        EXPECT_EQ(game.languages->List().languages[i].code, game.data->languages[i]);
    EXPECT_EQ(game.languages->Name(0), "日本語");
    EXPECT_EQ(game.languages->Name(11), "Español (Latinoamérica)");
    EXPECT_EQ(game.languages->Name(14), "ไทย");
    EXPECT_EQ(game.languages->Name(20), "ไทย");
    // Indexes are clamped at the low end too, so -1 gives the same name as 0.
    EXPECT_EQ(game.languages->Name(-1), "日本語");
}

TEST(Palette, TheShippedColoursAreUsableAndABadOneIsNamed) {
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    const PaletteDef p = game.ReadJson<PaletteDef>("palette");
    // An empty result means the palette is usable; otherwise the text gives the colour's name and
    // the reason.
    EXPECT_EQ(CheckPalette(p), "");
    EXPECT_EQ(p.Pink, (std::vector<float>{1, 0.02f, 0.35f, 1}));
    PaletteDef bad = p;
    bad.Grey = {0.5f, 0.5f, 0.5f};
    EXPECT_EQ(CheckPalette(bad), "Grey: expected 4 components (r, g, b, a)");
    // Starts again from the good palette, so the Grey fault cannot hide the one set next.
    bad = p;
    // Index 3 is alpha, which must keep to 0..1 just like the colour components.
    bad.Panel[3] = 1.5f;
    EXPECT_EQ(CheckPalette(bad), "Panel: components must lie in 0..1");
}

// Gives each test its own engine and game over a two-language folder. Members are initialised in
// the order they are declared, so dir must stay above prepared, and prepared above engine.
class LanguageTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zolva-lang-" + std::to_string(getpid()));
    // The engine's content door reads the folder set when it is made, so the folder comes first.
    bool prepared = Prepare();
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    // Returns a bool just so that it can run as a member's initialiser, ahead of the engine; SetUp
    // would be too late.
    bool Prepare() {
        std::filesystem::create_directories(dir / "Text");
        SetContentDir(dir.string());
        SetDataDir(dir.string());
        // k and v are parallel lists, paired by position. "A" stands at 0 and 2, giving it both
        // "one" and "uno".
        WriteFileAtomic((dir / "Text/text_en.json").string(),
                        R"({"k": ["A", "B", "A"], "v": ["one", "two", "uno"]})");
        WriteFileAtomic((dir / "Text/text_de.json").string(), R"({"k": ["A"], "v": ["eins"]})");
        WriteFileAtomic((dir / "languages.json").string(),
                        R"({"languages": [{"code": "en", "bodyFont": "font/Body", "headFont": "font/Head"},
                                          {"code": "de", "bodyFont": "font/Body-de", "headFont": "font/Head-de"}]})");
        return true;
    }
    void SetUp() override {
        auto rules = std::make_shared<RulesData>();
        rules->languages = {"ja", "en", "de"};
        game.data = rules;
    }
    // Runs while engine and game still exist, so their destructors must not need the folder. The
    // directory settings live outside the fixture and would otherwise carry over into later tests.
    void TearDown() override {
        SetContentDir("");
        SetDataDir("");
        std::filesystem::remove_all(dir);
    }
};

TEST_F(LanguageTest, TranslatesWithTheTableAndFallsBackToTheKey) {
    game.languages->Choose("en");
    EXPECT_EQ(game.T("A"), "uno");  // a later duplicate wins
    EXPECT_EQ(game.T("B"), "two");
    EXPECT_EQ(game.T("MISSING_KEY"), "MISSING_KEY");
    EXPECT_EQ(game.T(""), "");
    game.languages->Choose("de");
    EXPECT_EQ(game.T("A"), "eins");
    // The German table has no "B", and the English "two" does not fill the gap: a missing text
    // falls back to its key, not to another language.
    EXPECT_EQ(game.T("B"), "B");
    EXPECT_EQ(game.settings.lang, "de");
}

TEST_F(LanguageTest, AnUnlistedCodeFallsBackToEnglish) {
    game.languages->Choose("xx");
    // The fallback is stored as well, so the settings hold the code in use and not the one asked
    // for.
    EXPECT_EQ(game.settings.lang, "en");
    EXPECT_EQ(game.T("B"), "two");
    EXPECT_EQ(game.languages->MainFont(), "font/Body");
    EXPECT_EQ(game.languages->HeadFont(), "font/Head");
}

TEST_F(LanguageTest, SettingsDefaultsAndAnUnreadableFile) {
    // No settings file exists yet, so these are the defaults, and the argument changes the default
    // quality.
    EXPECT_EQ(Saves::ReadSettings(false).quality, 2);
    EXPECT_EQ(Saves::ReadSettings(true).quality, 1);
    EXPECT_FLOAT_EQ(Saves::ReadSettings(true).music, 0.6f);
    WriteFileAtomic(Saves::SettingsPath(), R"({"lang": "de", "quality": 0})");
    // A quality of 0 in the file is a real choice and must not be mistaken for a missing value.
    EXPECT_EQ(Saves::ReadSettings(true).quality, 0);
    EXPECT_EQ(Saves::ReadSettings(true).lang, "de");
    SetLogEcho(false);
    int warnings = 0;
    // Added after the reads above, so the count covers the loop alone. The lambda refers to a
    // local, so it must be removed before the test returns; the loop uses EXPECT, which does not
    // return early.
    int h = AddLogListener([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    // Each text has one fault: a wrong type, a value that is not accepted, or broken JSON.
    const char* unusable[] = {R"({"lang": 3})",
                              R"({"fps": 45})",
                              R"({"quality": 3})",
                              R"({"music": 1.5})",
                              R"({"textSpeed": -1})",
                              R"({"sensitivity": 2.5})",
                              "{oops"};
    for (const char* text : unusable) {
        WriteFileAtomic(Saves::SettingsPath(), text);
        const Settings s = Saves::ReadSettings(true);
        // Bad values are not clamped to the nearest limit: quality 3 gives the default 1, and
        // music 1.5 gives 0.6.
        EXPECT_EQ(s.quality, 1) << text;
        EXPECT_EQ(s.fps, 60) << text;
        EXPECT_FLOAT_EQ(s.music, 0.6f) << text;
    }
    RemoveLogListener(h);
    SetLogEcho(true);
    // Seven unusable files must give seven warnings, one for each read.
    EXPECT_EQ(warnings, int(std::size(unusable)));
}

}  // namespace
}  // namespace zolva
