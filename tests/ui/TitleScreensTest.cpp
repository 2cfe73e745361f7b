/*
 * Checks the title, settings and difficulty screens by clicking at fixed canvas points and reading
 * back the view, the drawn buttons, the sounds and the files on disk. A rig with a folder of its
 * own holds the save and the settings, so a test can tell a value kept in memory from one that was
 * written. Questions are answered by calling the stored yes handler, which lets a test look at the
 * state before and after the answer. Labels are compared glyph by glyph with the wanted text drawn
 * at the same place. The last tests cover moving a save out to a download folder and back in.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FrameFixture.hpp"
#include "base/Json.hpp"
#include "engine/backend/Transfer.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Flows.hpp"
#include "game/Language.hpp"
#include "screens/Menus.hpp"
#include "ui/Screens.hpp"
#include "ui/TitleScreens.hpp"

namespace zolva::test {
namespace {

// Adds the save and settings files in the rig's folder to the usual clicking and drawing. What the
// helpers say about files comes from the disk, while the button list comes from the last repaint.
struct TitleRig : FolderRig {
    explicit TitleRig(View v) : FolderRig("zolva-title", v) {}

    // Writes the run as it stands at this moment. Change the coins or anything else in it before
    // calling, or the save will not have it.
    void WriteSave() { WriteFileAtomic((dir / "save.json").string(), ToJson(game.run->p)); }
    bool Saved() const { return std::filesystem::exists(dir / "save.json"); }
    // Parses the file afresh on every call, so a setting that was changed but not yet saved does
    // not show up here.
    Settings StoredSettings() const {
        return FromJson<Settings>(ReadFile((dir / "settings.json").string()), "settings");
    }

    // The repaint at the end does more than refresh the picture: a setting changed by the click is
    // applied and saved in that pass. Without it the stored settings would still be the old ones.
    void Click(Vec2 at) {
        Repaint(at);
        Press(at);
        Release(at);
        Repaint(at);
    }
    // The buttons drawn in the last repaint, in order.
    std::vector<Rect> Buttons() const {
        // Covers the plain and the selected look of a button. Controls drawn with ui/btn_line,
        // such as delete, are left out, so the lists compared in the tests do not name them.
        std::vector<Rect> out;
        for (const GuiQuad& q : list.quads)
            if (q.texture && (q.texture->name == "ui/btn_off" || q.texture->name == "ui/btn_on"))
                out.push_back(q.rect);
        return out;
    }
    // Looks at the sounds since the records were last cleared and matches the exact name. Clear
    // them first if an earlier click in the same test may have sounded.
    bool Clicked() { return std::ranges::count(Played(true), "clickbutton") > 0; }
};

Vec2 Mid(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// The glyph quads `body` draws alone in one repaint, to compare what two labels show.
std::vector<std::pair<Rect, Rect>> GlyphsOf(Rig& r, const std::function<void()>& body) {
    // Place, size and picture part of a glyph all enter the comparison, in drawing order; its
    // colour does not.
    r.Repaint({-1, -1}, body);
    std::vector<std::pair<Rect, Rect>> out;
    for (const GuiQuad& q : r.Glyphs()) out.emplace_back(q.rect, q.uv);
    return out;
}

// Expected places of the title's controls. The close button of the about box lies over the spot
// where the settings button stands.
const Rect kNew{660, 512, 280, 50}, kContinue{660, 568, 280, 50}, kSettings{660, 624, 280, 50},
    kExit{660, 680, 280, 50}, kShowdown{960, 512, 320, 50}, kAbout{116, 694, 214, 46},
    kDelete{1216, 142, 252, 48}, kClose{660, 620, 280, 56};

TEST(TitleScreen, ShowsItsFourButtonsAndContinueOnlyOverASave) {
    for (bool saved : {false, true}) {
        TitleRig r{View::Title};
        // The save appears after the rig was built, so the screen has to notice it by the next
        // repaint.
        if (saved) r.WriteSave();
        r.Repaint();
        EXPECT_EQ(r.Buttons(), (std::vector<Rect>{kNew, kContinue, kSettings, kExit})) << saved;
        // The delete control is the second one drawn with this texture. It stays on screen without
        // a save, dimmed to an alpha of 0.4.
        const GuiQuad line = r.QuadsOf("ui/btn_line").at(1);
        EXPECT_EQ(line.rect, kDelete);
        EXPECT_FLOAT_EQ(line.color.a, saved ? 1.0f : 0.4f);
        r.Click(Mid(kContinue));
        EXPECT_EQ(r.Clicked(), saved) << "continue answers only over a save";
        EXPECT_EQ(r.game.screens->Base(), saved ? View::Table : View::Title) << "the saved battle resumes";
    }
}

// Runs the same click twice, without a save and with one. Hard is picked beforehand in both, so
// that the reset to normal can be seen even while the question is still open.
TEST(TitleScreen, NewGameAsksFirstOnlyOverASave) {
    TitleRig r{View::Title};
    r.game.titleScreens->SetHardPicked(true);
    r.Click(Mid(kNew));
    EXPECT_EQ(r.game.screens->Base(), View::Difficulty);
    EXPECT_FALSE(r.game.titleScreens->HardPicked());
    EXPECT_TRUE(r.game.menus->AskText().empty());

    TitleRig s{View::Title};
    s.WriteSave();
    s.game.titleScreens->SetHardPicked(true);
    s.Click(Mid(kNew));
    EXPECT_FALSE(s.game.titleScreens->HardPicked());
    EXPECT_EQ(s.game.screens->Base(), View::Title) << "not before the answer";
    EXPECT_EQ(s.game.menus->AskText(), s.game.T("SYS_05BTN_TTL_080"));
    // Calling an empty handler would throw, so the test stops here if the question came without
    // one.
    ASSERT_TRUE(s.game.menus->AskYes());
    s.game.menus->AskYes()();
    EXPECT_EQ(s.game.screens->Base(), View::Difficulty);
}

TEST(TitleScreen, SettingsOpensOnTheGameTabWithItsChatter) {
    TitleRig r{View::Title};
    // Starts from another tab, since a tab that was 0 all along would not show that opening the
    // settings resets it.
    r.game.titleScreens->SetSettingsTab(2);
    r.Click(Mid(kSettings));
    EXPECT_EQ(r.game.screens->Base(), View::Settings);
    EXPECT_EQ(r.game.titleScreens->SettingsTab(), 0);
    EXPECT_TRUE(r.engine.sequences.Running(r.game.flows->BarkHandle()));
}

TEST(TitleScreen, ExitAsksThenSavesAndLeaves) {
    TitleRig r{View::Title};
    r.Click(Mid(kExit));
    EXPECT_EQ(r.game.menus->AskText(), r.game.T("SYS_05BTN_TTL_090"));
    EXPECT_FALSE(r.game.flows->Busy());
    EXPECT_FALSE(std::filesystem::exists(r.dir / "settings.json"));
    // Changed while the question is open. Finding 0.25 in the file proves that the settings are
    // written at the answer, with the values of that moment.
    r.game.settings.master = 0.25f;
    r.game.menus->AskYes()();
    EXPECT_FLOAT_EQ(r.StoredSettings().master, 0.25f);
    EXPECT_TRUE(r.game.flows->Busy()) << "the leaving flow runs";
}

// What counts is that ending 10 is among those reached, not how many there are: three others do
// not show the button, while 10 alone does.
TEST(TitleScreen, TheShowdownButtonNeedsEndingTen) {
    const struct {
        std::vector<int> endings;
        bool shown;
    } cases[] = {{{}, false}, {{3, 9, 11}, false}, {{10}, true}, {{1, 10, 12}, true}};
    for (const auto& c : cases) {
        TitleRig r{View::Title};
        r.game.run->p.endings = c.endings;
        r.Repaint();
        EXPECT_EQ(std::ranges::count(r.Buttons(), kShowdown), c.shown ? 1 : 0) << c.endings.size();
        // Clicked even where no button is drawn, because a hidden button must not answer at its
        // old place.
        r.Click(Mid(kShowdown));
        EXPECT_EQ(r.game.flows->Busy(), c.shown);
    }
}

TEST(TitleScreen, TheAboutBoxHidesEverythingElseUntilClosed) {
    TitleRig r{View::Title};
    r.Click(Mid(kAbout));
    ASSERT_TRUE(r.game.titleScreens->Credits());
    EXPECT_EQ(r.Buttons(), std::vector<Rect>{kClose});
    EXPECT_EQ(r.QuadsOf("ui/btn_on").size(), 1u) << "the close button is drawn selected";
    EXPECT_TRUE(r.QuadsOf("ui/btn_line").empty());
    // The new game button's middle, (800, 537), is not covered by the close button, so nothing but
    // the open box keeps this press from starting a game.
    r.Click(Mid(kNew));  // under the box
    EXPECT_EQ(r.game.screens->Base(), View::Title);
    r.Click(Mid(kClose));
    EXPECT_FALSE(r.game.titleScreens->Credits());
    EXPECT_EQ(r.Buttons().size(), 4u);
}

TEST(TitleScreen, DeleteAnswersOnlyOverASaveAndEndsTheContinue) {
    TitleRig r{View::Title};
    r.Click(Mid(kDelete));
    EXPECT_TRUE(r.game.menus->AskText().empty());

    // An unusual amount marks the old run, so that its replacement can be told from it after the
    // delete.
    r.game.run->p.coins = 77;
    r.WriteSave();
    r.Click(Mid(kDelete));
    EXPECT_EQ(r.game.menus->AskText(), r.game.T("SYS_05BTN_TTL_071"));
    EXPECT_TRUE(r.Saved()) << "not before the answer";
    r.game.menus->AskYes()();
    EXPECT_FALSE(r.Saved());
    // Compared with a newly built run instead of a fixed number, so the test follows the rules if
    // the starting coins change.
    EXPECT_EQ(r.game.run->p.coins, zolva::Run(*r.game.data, nullptr, 1).p.coins) << "a fresh run";
    // The delete click may have left the same button sound in the records, and the check below
    // must hear the continue button alone.
    r.Audio().ClearRecords();
    r.Click(Mid(kContinue));
    EXPECT_FALSE(r.Clicked());
}

// The two Chinese codes share one logo, and Korean falls back to the English one. The language is
// written straight into the settings, so the logo has to follow that field at the next repaint.
TEST(TitleScreen, TheLogoFollowsTheLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"ja", "ui/logo_ja"}, {"zh-hant", "ui/logo_zh"}, {"zh-hans", "ui/logo_zh"},
        {"ko", "ui/logo_en"}, {"en", "ui/logo_en"},
    };
    for (const auto& [lang, logo] : cases) {
        TitleRig r{View::Title};
        r.game.settings.lang = lang;
        r.Repaint();
        EXPECT_EQ(r.QuadsOf(logo).size(), 1u) << lang;
    }
}

Rect RowOf(int slot) {
    return {slot % 2 ? 818.0f : 126.0f, 372.0f + 80.0f * float(slot / 2), 656, 50};
}

TEST(SettingsScreen, TabsSwitchWithTheirSound) {
    TitleRig r{View::Settings};
    // Goes from the last tab to the first, so no click lands on the tab the previous one opened.
    for (int i : {2, 1, 0}) {
        r.Audio().ClearRecords();
        r.Click(Mid({144.0f + 445.0f * float(i), 226, 426, 62}));
        EXPECT_EQ(r.game.titleScreens->SettingsTab(), i);
        EXPECT_EQ(std::ranges::count(r.Played(true), "switchtab"), 1) << i;
        // The tabs are drawn before the rows, so the first selected button in the list is the open
        // tab.
        EXPECT_EQ(r.QuadsOf("ui/btn_on").at(0).rect, (Rect{144.0f + 445.0f * float(i), 226, 426, 62}));
    }
}

// A click moves a row on by one option and wraps at the end; render scale runs 50, 75, 100, 0 for
// auto, then 50 again. Values that match no option, such as a quality of 7 or 45 fps, must land on
// a real one.
TEST(SettingsScreen, ChoiceRowsCycleAndMarkTheSettingsDirty) {
    const struct {
        const char* what;
        int slot;
        // The setter prepares the value before the click and the getter reads it back, both from
        // the game's settings and from the stored file. Fields of different types pass through the
        // same loop this way.
        std::function<void(Settings&)> set;
        std::function<int(const Settings&)> get;
        int after;
    } cases[] = {
        {"quality wraps", 0, [](Settings& s) { s.quality = 2; }, [](const Settings& s) { return s.quality; },
         0},
        {"quality out of range", 0, [](Settings& s) { s.quality = 7; },
         [](const Settings& s) { return s.quality; }, 0},
        {"fps 45 goes to 30", 1, [](Settings& s) { s.fps = 45; }, [](const Settings& s) { return s.fps; },
         30},
        {"fps 30 goes to 60", 1, [](Settings& s) { s.fps = 30; }, [](const Settings& s) { return s.fps; },
         60},
        {"text speed", 2, [](Settings& s) { s.textSpeed = 0; }, [](const Settings& s) { return s.textSpeed; },
         1},
        {"invert", 4, [](Settings& s) { s.invert = false; }, [](const Settings& s) { return int(s.invert); },
         1},
        {"render scale 50 to 75", 5, [](Settings& s) { s.renderScale = 50; },
         [](const Settings& s) { return s.renderScale; }, 75},
        {"render scale 100 to auto", 5, [](Settings& s) { s.renderScale = 100; },
         [](const Settings& s) { return s.renderScale; }, 0},
        {"render scale auto wraps to 50", 5, [](Settings& s) { s.renderScale = 0; },
         [](const Settings& s) { return s.renderScale; }, 50},
    };
    for (const auto& c : cases) {
        TitleRig r{View::Settings};
        c.set(r.game.settings);
        r.Repaint();
        r.Audio().ClearRecords();
        r.Click(Mid(RowOf(c.slot)));
        EXPECT_EQ(c.get(r.game.settings), c.after) << c.what;
        // The click's pass marks the change; the repaint after it applies and saves it.
        EXPECT_FALSE(r.game.titleScreens->Dirty()) << c.what;
        EXPECT_EQ(c.get(r.StoredSettings()), c.after) << c.what;
        EXPECT_EQ(std::ranges::count(r.Played(true), "checkbutton"), 1) << c.what;
    }
}

// An index past either end shows the closest option: with two options, 5 reads as 1 and -3 as 0.
// The stored value may come from a file, so drawing has to cope with such numbers.
TEST(SettingsScreen, ValuesShowAsTheirNearestOption) {
    Rig r;
    const Rect row = RowOf(1);
    auto shown = [&](int value) {
        return GlyphsOf(r, [&] { r.game.titleScreens->Choice(1, "", value, {"30FPS", "60FPS"}); });
    };
    auto text = [&](const char* t) {
        return GlyphsOf(r, [&] {
            // The value and then the arrow, in the order the row draws them, as the glyph lists
            // are compared in order.
            r.game.ui->Say({row.x + 340, row.y, 250, 50}, t, 24, r.game.ui->Cream(), TextAnchor::MiddleCenter,
                           FontStyle::Normal, false);
            r.game.ui->Say({row.x + 594, row.y, 50, 50}, "\u25BC", 22, r.game.ui->Cream(),
                           TextAnchor::MiddleCenter, FontStyle::Normal, false);
        });
    };
    EXPECT_EQ(shown(5), text("60FPS"));
    EXPECT_EQ(shown(-3), text("30FPS"));
    // Guards the comparison itself: if the lists were empty or blind to the characters, the two
    // checks above would pass for any value.
    EXPECT_NE(shown(0), text("60FPS"));
}

TEST(SettingsScreen, SliderPercentRoundsHalvesToEven) {
    Rig r;
    const Rect row = RowOf(0);
    // 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes down to 12 and 37.5
    // up to 38. Rounding halves up would show 13 for the first.
    const std::pair<float, const char*> cases[] = {{0.125f, "12"}, {0.375f, "38"}, {0.5f, "50"}, {1, "100"}};
    for (const auto& [value, percent] : cases) {
        std::vector<std::pair<Rect, Rect>> bar =
            GlyphsOf(r, [&] { r.game.titleScreens->Bar01(0, "", value); });
        std::vector<std::pair<Rect, Rect>> want = GlyphsOf(r, [&] {
            r.game.ui->Say({row.x + 250, row.y, 80, 50}, percent, 24, r.game.ui->Cream(),
                           TextAnchor::MiddleCenter, FontStyle::Normal, false);
        });
        EXPECT_EQ(bar, want) << value;
    }
}

TEST(SettingsScreen, ASliderTakesPressesNearItsTrackOnly) {
    const Rect row = RowOf(2);
    // The track begins 350 units into the row and is 270 long. A press may miss it by a little at
    // both ends: 15.5 past the end is taken and gives 1, while 17 is refused. Vertically the row's
    // 50 units count, without the bottom edge.
    const float track = row.x + 350;
    const struct {
        const char* what;
        Vec2 at;
        bool drag;
        float value;
        bool taken;
    } cases[] = {
        {"left of the track", {track - 10, row.y + 25}, false, 0, true},
        {"just past its end", {track + 270 + 15.5f, row.y + 25}, false, 1, true},
        {"middle, dragged", {track + 135, row.y + 1}, true, 0.5f, true},
        {"too far right", {track + 270 + 17, row.y + 25}, false, 0.3f, false},
        {"too far left", {track - 17, row.y + 25}, false, 0.3f, false},
        {"below the row", {track + 100, row.y + 50}, false, 0.3f, false},
    };
    for (const auto& c : cases) {
        Rig r;
        r.Audio().ClearRecords();
        // A value no slider returns, so a pass that did not run the body would be noticed.
        float got = -1;
        bool used = false;
        r.Pass(c.drag ? GuiEventType::MouseDrag : GuiEventType::MouseDown, c.at, [&] {
            got = r.game.titleScreens->Bar01(2, "", 0.3f);
            // Read inside the body, right after the slider, while the event of this pass is still
            // the current one.
            used = r.engine.gui.EventUsed();
        });
        // The slider returns the value it was given when it does not take the event, hence 0.3 in
        // the refused cases. A drag at 135 of 270 gives 0.5.
        EXPECT_FLOAT_EQ(got, c.value) << c.what;
        EXPECT_EQ(used, c.taken) << c.what;
        const bool sound = std::ranges::count(r.Played(true), "moveslider") > 0;
        // The sound belongs to the press. A drag moves the value silently, or it would sound again
        // with every movement.
        EXPECT_EQ(sound, c.taken && !c.drag) << c.what;
    }
}

TEST(SettingsScreen, SliderRowsSetTheirSettings) {
    const struct {
        int tab, slot;
        float Settings::*field;
        // The value at the right end of the track. Sensitivity runs to 2 and the volumes to 1, so
        // the middle of the track gives 1 and 0.5.
        float atEnd;
    } cases[] = {
        {0, 3, &Settings::sensitivity, 2}, {1, 0, &Settings::master, 1}, {1, 2, &Settings::music, 1},
        {1, 4, &Settings::effects, 1},     {1, 6, &Settings::voice, 1},
    };
    for (const auto& c : cases) {
        TitleRig r{View::Settings};
        r.game.titleScreens->SetSettingsTab(c.tab);
        // Differs from both the middle and the end value, so each check needs the slider to have
        // moved.
        r.game.settings.*c.field = 0.2f;
        const Rect row = RowOf(c.slot);
        r.Press({row.x + 350 + 135, row.y + 25});
        EXPECT_FLOAT_EQ(r.game.settings.*c.field, c.atEnd / 2) << c.slot;
        // The drag follows a press that was not released. It goes to 630, 10 units beyond the
        // track's end at 620, and the value must stop at its maximum.
        r.Pass(GuiEventType::MouseDrag, {row.x + 630, row.y + 25});
        EXPECT_FLOAT_EQ(r.game.settings.*c.field, c.atEnd) << c.slot;
        EXPECT_FALSE(r.game.titleScreens->Dirty()) << "sliders take effect where they are read";
    }
}

TEST(SettingsScreen, LanguageButtonsSwitchAndSave) {
    TitleRig r{View::Settings};
    r.game.titleScreens->SetSettingsTab(2);
    r.Repaint();
    const std::vector<std::string>& codes = r.game.data->languages;
    // Index 4 is used below, so at least five languages are needed.
    ASSERT_GE(codes.size(), 5u);
    // The tabs, one button per language, then back.
    EXPECT_EQ(r.Buttons().size(), 3 + codes.size() + 1);
    for (size_t i : {size_t(4), size_t(1), codes.size() - 1}) {
        // Four buttons to a line. Index 4 begins the second one, at x = 150 and y = 330 + 84 =
        // 414.
        const Rect button{150.0f + 330.0f * float(i % 4), 330.0f + 84.0f * float(i / 4), 310, 62};
        r.Click(Mid(button));
        EXPECT_EQ(r.game.settings.lang, codes[i]);
        EXPECT_EQ(r.StoredSettings().lang, codes[i]);
        const std::vector<GuiQuad> on = r.QuadsOf("ui/btn_on");
        // The open tab is drawn selected as well, so the language's button is searched for by its
        // place instead of by its position in the list.
        EXPECT_EQ(std::ranges::count_if(on, [&](const GuiQuad& q) { return q.rect == button; }), 1) << i;
    }
}

TEST(SettingsScreen, BackAppliesSavesAndReturns) {
    TitleRig r{View::Settings};
    // Written straight into the settings, with no row clicked, so the value found in the file must
    // have been saved on the way back.
    r.game.settings.music = 0.15f;
    r.Click(Mid({1222, 718, 258, 54}));
    EXPECT_EQ(r.game.screens->Base(), View::Title);
    EXPECT_FLOAT_EQ(r.StoredSettings().music, 0.15f);
}

// The check mark shows the choice and moves with it, from y = 184 for normal to 454 for hard. The
// test then leaves by the back button and returns to try the start button, with normal picked
// again.
TEST(DifficultyScreen, PanelsHighlightAndStartOrBack) {
    TitleRig r{View::Difficulty};
    r.Repaint();
    EXPECT_EQ(r.QuadsOf("ui/check").at(0).rect, (Rect{820, 184, 66, 66})) << "normal first";
    r.Click({1100, 550});
    EXPECT_TRUE(r.game.titleScreens->HardPicked());
    EXPECT_EQ(std::ranges::count(r.Played(true), "checkbutton"), 1);
    EXPECT_EQ(r.QuadsOf("ui/check").at(0).rect, (Rect{820, 454, 66, 66}));
    r.Click({1100, 300});
    EXPECT_FALSE(r.game.titleScreens->HardPicked());

    r.Click(Mid({1000, 752, 300, 70}));
    EXPECT_EQ(r.game.screens->Base(), View::Title);
    EXPECT_EQ(std::ranges::count(r.Played(true), "cancelselected"), 1);

    r.game.screens->SetBase(View::Difficulty);
    r.Click(Mid({470, 752, 380, 70}));
    EXPECT_TRUE(r.game.flows->Busy());
    // The new game begins inside a flow. The table is up only after the sequences have been
    // stepped, so the view cannot be checked straight after the click.
    r.engine.sequences.Step(1);
    EXPECT_EQ(r.game.screens->Base(), View::Table) << "the new game's first battle";
}

}  // namespace
}  // namespace zolva::test

namespace zolva::test {
namespace {

// The line under the export and import buttons is in the player's language and names the file, or
// why nothing happened.
TEST(TitleScreen, ExportAndImportSayWhatHappenedInThePlayersLanguage) {
    const Rect out{1216, 200, 252, 48}, in{1216, 258, 252, 48};
    for (const char* lang : {"en", "de"}) {
        TitleRig r{View::Title};
        r.game.languages->Choose(lang);
        r.WriteSave();
        const std::filesystem::path folder = r.dir / "downloads";
        std::filesystem::create_directories(folder);
        // This folder is set for the whole process and not for one rig, so it is pointed at the
        // rig's own folder before the first export.
        transfer::SetFolder(folder.string());
        const std::string file = (folder / "zolva-save.json").string();
        auto said = [&](const char* key, const std::string& detail) {
            // The text must contain the placeholder. If it did not, the search would return npos
            // and the replace would throw.
            std::string text = r.game.T(key);
            text.replace(text.find("{0}"), 3, detail);
            return text;
        };

        r.Click(Mid(out));
        EXPECT_TRUE(std::filesystem::exists(file)) << lang;
        EXPECT_EQ(r.game.titleScreens->TransferNote(), said("SYS_05BTN_TTL_074", file)) << lang;
        r.Click(Mid(in));
        EXPECT_EQ(r.game.titleScreens->TransferNote(), said("SYS_05BTN_TTL_076", file)) << lang;
        // With the exported file gone, the same import click must now be refused and say so.
        std::filesystem::remove(file);
        r.Click(Mid(in));
        const std::string refused = r.game.titleScreens->TransferNote();
        // Searching backwards from position 0 can match at the very start alone, so this checks
        // how the refusal begins. The reason that follows is left open, except that it must name
        // the file.
        EXPECT_EQ(refused.rfind(said("SYS_05BTN_TTL_077", ""), 0), 0u) << refused;
        EXPECT_NE(refused.find(file), std::string::npos) << refused;
        // Undone at the end of each pass, so that later tests do not keep using this rig's folder.
        // The checks above do not return early when they fail, so a failed one still gets here.
        transfer::SetFolder("");
    }
}

}  // namespace
}  // namespace zolva::test
