/*
 * Drives the menus, question box, tutorials, collection and note list by clicks at fixed layout
 * positions, and checks both the state they leave and the files, sounds and quads they produce. A
 * typical test builds a ScreenRig, puts it into a battle or leaves it at the title, opens a
 * screen, and repaints before reading what was drawn. Progress lives in the run and is shared by
 * several screens: shown tutorials, seen and new cards, trophies and read notes. Screens that run
 * as sequences need a few frames after a click before their handle stops.
 */
#include <gtest/gtest.h>

#include "ScreensFixture.hpp"
#include "base/Json.hpp"
#include "engine/sys/Log.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "screens/Collection.hpp"
#include "screens/Menus.hpp"
#include "screens/Notes.hpp"
#include "ui/Screens.hpp"

namespace zolva::test {
namespace {

const Rect kPause{40, 24, 112, 70};
// One rectangle serves the main page, the settings page, the collection, the trophies and the note
// list, so what a click here closes depends on which of them is on top.
const Rect kMenuClose{1200, 752, 280, 60};
const Rect kMenuCollection{960, 240, 420, 70}, kMenuSettings{960, 350, 420, 70},
    kMenuTitle{960, 460, 420, 70}, kMenuQuit{960, 570, 420, 70};
const Rect kYes{500, 520, 270, 66}, kNo{830, 520, 270, 66};
const Rect kPopupOk{660, 696, 280, 62};

// Position of the card with a zero-based index, three to the first row. The second row starts
// again at the left edge: index 3 gives 180 * 3 - 370 = 170, the same x as index 0, and index 4
// gives 350.
Rect CardAt(size_t i) {
    return i < 3 ? Rect{170 + 180 * float(i), 150, 160, 250} : Rect{180 * float(i) - 370, 440, 160, 250};
}

TEST(PauseMenu, ThePauseButtonOpensItAndCloseAppliesSavesAndResumes) {
    ScreenRig r;
    r.EndedBattle();
    r.Repaint();
    r.Click(kPause);
    ASSERT_TRUE(r.game.menus->Paused());
    EXPECT_TRUE(r.game.screens->Modal());
    EXPECT_EQ(r.Buttons(),
              (std::vector<Rect>{kMenuCollection, kMenuSettings, kMenuTitle, kMenuQuit, kMenuClose}));

    // The fields are written directly, without their widgets, so nothing has applied them yet. The
    // check that the engine's rate is not already 30 keeps the later comparison from passing by
    // chance.
    r.game.settings.master = 0.3f;
    r.game.settings.fps = 30;
    r.game.settings.renderScale = 75;
    ASSERT_NE(r.engine.targetFps, 30);
    r.Click(kMenuClose);
    EXPECT_EQ(r.engine.targetFps, 30) << "the settings are applied, not only saved";
    EXPECT_EQ(r.engine.RenderScaleSetting(), 75);
    EXPECT_FALSE(r.game.menus->Paused());
    EXPECT_FALSE(r.game.screens->Modal());
    EXPECT_EQ(r.Count("cancelselected"), 1);
    ASSERT_TRUE(r.SavedSettings());
    EXPECT_FLOAT_EQ(FromJson<Settings>(ReadFile((r.dir / "settings.json").string()), "settings").master,
                    0.3f);
    EXPECT_TRUE(r.SavedGame()) << "the game is saved as well";
}

TEST(PauseMenu, TheSettingsPageSetsVolumesAndItsCloseReturnsToTheMainPage) {
    ScreenRig r;
    r.Battle();
    r.game.menus->SetPaused(true);
    r.Click(kMenuSettings);
    ASSERT_EQ(r.game.menus->MenuPage(), 1);
    // Slot 1 of the settings rows is the music; a press at the middle of its track sets a half.
    const Rect music{818, 372, 656, 50};
    // The track begins 350 units into the row and is 270 wide, so 135 further in is 135 / 270 =
    // 0.5. The click lands at x = 818 + 350 + 135 = 1303.
    r.Click(Vec2(music.x + 350 + 135, music.y + 25));
    EXPECT_FLOAT_EQ(r.game.settings.music, 0.5f);
    // Slot 4, the look sensitivity, stores twice what its slider shows.
    r.Click(Vec2(126 + 350 + 270 * 0.25f, 372 + 160 + 25));
    EXPECT_FLOAT_EQ(r.game.settings.sensitivity, 0.5f);

    r.game.settings.fps = 30;
    ASSERT_NE(r.engine.targetFps, 30);
    r.Click(kMenuClose);
    EXPECT_EQ(r.engine.targetFps, 30) << "leaving the settings page applies them too";
    EXPECT_TRUE(r.game.menus->Paused()) << "back to the main page, not out of the menu";
    EXPECT_EQ(r.game.menus->MenuPage(), 0);
    EXPECT_TRUE(r.SavedSettings());
    EXPECT_FLOAT_EQ(FromJson<Settings>(ReadFile((r.dir / "settings.json").string()), "settings").music, 0.5f);
}

TEST(PauseMenu, BackToTitleAndQuitAskFirst) {
    const struct {
        Rect button;
        const char* question;
    } cases[] = {{kMenuTitle, "SYS_05BTN_MNU_040"}, {kMenuQuit, "SYS_05BTN_MNU_041"}};
    for (const auto& c : cases) {
        ScreenRig r;
        r.Battle();
        r.game.menus->SetPaused(true);
        r.Click(c.button);
        EXPECT_EQ(r.game.menus->AskText(), r.game.T(c.question));
        EXPECT_EQ(r.Count("opendialog"), 1);
        EXPECT_FALSE(r.SavedGame()) << "nothing before the answer";
        // The save is written by the answer, not by the menu button, which is why the check before
        // this click expects none.
        r.Click(kYes);
        EXPECT_TRUE(r.SavedGame()) << c.question;
        EXPECT_TRUE(r.game.menus->AskText().empty());
        // The two answers end differently: going back to the title has finished by now and has
        // closed the menu, while quitting is a flow that is still under way.
        if (c.button == kMenuTitle) {
            EXPECT_EQ(r.game.screens->Base(), View::Title);
            EXPECT_FALSE(r.game.menus->Paused()) << "every screen closes with the title";
        } else {
            EXPECT_TRUE(r.game.flows->Busy()) << "the quit flow runs";
        }
    }
}

TEST(QuestionBox, YesRunsTheAnswerAndNoOnlyCloses) {
    for (bool yes : {true, false}) {
        ScreenRig r;
        int answered = 0;
        r.game.menus->Ask("SYS_05BTN_TTL_090", [&] { ++answered; });
        r.Repaint();
        EXPECT_TRUE(r.game.screens->Modal());
        // The title's buttons lie under the box and answer nothing while it is open.
        r.Click(Rect{660, 624, 280, 50});
        EXPECT_EQ(r.game.screens->Base(), View::Title);
        // Drops the sounds made so far, so the count below covers the answer alone: No plays the
        // cancel sound once and Yes does not play it.
        r.Audio().ClearRecords();
        r.Click(yes ? kYes : kNo);
        EXPECT_EQ(answered, yes ? 1 : 0);
        EXPECT_TRUE(r.game.menus->AskText().empty());
        EXPECT_EQ(r.Count("cancelselected"), yes ? 0 : 1);
        // A second click where Yes was must not run the callback again, whichever answer closed
        // the box.
        r.Click(kYes);
        EXPECT_EQ(answered, yes ? 1 : 0) << "an answered question stays answered";
    }
}

TEST(QuestionBox, ItsDimmingCoversAWideScreen) {
    ScreenRig r{View::Title, 2100, 900};
    r.game.menus->Ask("SYS_05BTN_TTL_090", [] {});
    r.Repaint();
    // The dimming is found by its look, an untextured quad with no red and an alpha of 0.75, so
    // changing that colour breaks the search before the size is even compared.
    const auto dim = std::ranges::find_if(
        r.list.quads, [](const GuiQuad& q) { return !q.texture && q.color.a == 0.75f && q.color.r == 0; });
    ASSERT_NE(dim, r.list.quads.end());
    // The window is 500 units wider than the group, so a quad confined to the group would leave
    // part of the screen bright.
    EXPECT_EQ(dim->rect, (Rect{0, 0, 2100, 900}));
    EXPECT_FALSE(dim->clipped) << "not cut to the 1600-unit group";
}

TEST(QuestionBox, NewGameOverASaveAsksAndAnswersByTheBox) {
    for (bool yes : {true, false}) {
        ScreenRig r;
        // Only an existing save makes new game ask. Without one, the same click goes straight to
        // the difficulty view, as the next test shows in its last step.
        WriteFileAtomic((r.dir / "save.json").string(), ToJson(r.game.run->p));
        r.Repaint();
        r.Click(Rect{660, 512, 280, 50});
        ASSERT_EQ(r.game.menus->AskText(), r.game.T("SYS_05BTN_TTL_080"));
        r.Click(yes ? kYes : kNo);
        EXPECT_EQ(r.game.screens->Base(), yes ? View::Difficulty : View::Title);
    }
}

// An open question disables the screen under it: its buttons still draw but take no click.
TEST(QuestionBox, TheScreenUnderItTakesNoClicks) {
    ScreenRig r;
    r.game.menus->Ask("SYS_05BTN_TTL_090", [] {});
    r.Repaint();
    r.Click(Rect{660, 512, 280, 50});  // New Game, under the box
    EXPECT_EQ(r.game.screens->Base(), View::Title);
    EXPECT_EQ(r.game.menus->AskText(), r.game.T("SYS_05BTN_TTL_090")) << "the box stays open";
    r.Click(kNo);
    EXPECT_TRUE(r.game.menus->AskText().empty());
    r.Click(Rect{660, 512, 280, 50});
    EXPECT_EQ(r.game.screens->Base(), View::Difficulty)
        << "with the box closed the same click starts a new game";
}

TEST(Tutorials, EachComesOncePerHistoryAndTheyFollowOneAnother) {
    ScreenRig r;
    r.Battle();
    r.game.menus->Tutorial("HELP_000");
    r.game.menus->Tutorial("HELP_010");
    // This repeat comes while the first is still queued. It adds no entry to the queue or the
    // history and plays no sound, so two sounds are expected for three calls.
    r.game.menus->Tutorial("HELP_000");
    EXPECT_EQ(r.game.menus->Tutorials(), (std::deque<std::string>{"HELP_000", "HELP_010"}));
    EXPECT_EQ(r.Count("openinfopanel"), 2);
    EXPECT_EQ(r.game.run->p.helps, (std::vector<std::string>{"HELP_000", "HELP_010"}));

    r.Repaint();
    EXPECT_TRUE(r.game.screens->Modal());
    r.Click(kPopupOk);
    EXPECT_EQ(r.game.menus->Tutorials(), std::deque<std::string>{"HELP_010"});
    r.Click(kPopupOk);
    EXPECT_TRUE(r.game.menus->Tutorials().empty());

    // A new game keeps the list of tutorials already shown, so the history outlives the run's
    // other progress.
    r.game.run->NewGame();
    r.game.menus->Tutorial("HELP_000");
    EXPECT_TRUE(r.game.menus->Tutorials().empty()) << "not even in a new game";
}

TEST(Tutorials, AutomaticPlayDropsOneAFrame) {
    ScreenRig r;
    r.Battle();
    r.game.flows->SetAutoPlay(true);
    for (const char* key : {"HELP_000", "HELP_010", "HELP_030"}) r.game.menus->Tutorial(key);
    // Each tick drops one entry from the front of the three: two are left after this one and none
    // after the next two.
    r.game.frameStep->Tick();
    EXPECT_EQ(r.game.menus->Tutorials().size(), 2u);
    r.game.frameStep->Tick();
    r.game.frameStep->Tick();
    EXPECT_TRUE(r.game.menus->Tutorials().empty());
}

TEST(Collection, SeenCardsOpenTheirDetailAndUnknownIdsAreSkipped) {
    ScreenRig r;
    r.Battle();
    Progress& p = r.game.run->p;
    // Only 2 is a known trick. The ids 999 and -4 stand for progress that doesn't match the rules
    // data: they must neither draw a card nor stop the others from drawing.
    p.seenCards = {2, 999, -4};
    p.newCards = {2, 999};
    SeqHandle h = r.engine.sequences.Start(r.game.collection->Show(false));
    r.Frames(0.1f);
    ASSERT_TRUE(r.game.collection->Open());
    const size_t tricks = r.game.data->tricks.size();
    // Every trick but the seen one shows its back, so the unknown ids change nothing in the count.
    EXPECT_EQ(r.QuadsOf("ui/cardback").size(), tricks - 1);
    EXPECT_EQ(r.QuadsOf("card2_0").size(), 1u);

    r.Click(CardAt(0));  // trick 1, never held
    // A detail of -1 means that none is open.
    EXPECT_EQ(r.game.collection->CardDetail(), -1);
    r.Click(CardAt(1));
    EXPECT_EQ(r.game.collection->CardDetail(), 2);
    EXPECT_EQ(r.Count("checkbutton"), 1);
    EXPECT_EQ(r.QuadsOf("drink" + std::to_string(r.game.collection->DrinkFor(2))).size(), 1u);
    r.Click(Rect{1340, 752, 200, 60});
    EXPECT_EQ(r.game.collection->CardDetail(), -1);
    EXPECT_TRUE(r.game.collection->Open());

    r.Click(kMenuClose);
    r.Frames(0.1f);
    EXPECT_FALSE(r.game.collection->Open());
    EXPECT_FALSE(r.engine.sequences.Running(h));
    // Closing empties the whole list, the unknown 999 included, so it can't linger as a card that
    // is forever new.
    EXPECT_TRUE(p.newCards.empty()) << "the new cards have been shown";
}

TEST(Collection, OpensFromThePauseMenuAndLeadsToTheTrophies) {
    ScreenRig r;
    r.EndedBattle();
    r.game.menus->SetPaused(true);
    r.Click(kMenuCollection);
    r.Frames(0.1f);
    ASSERT_TRUE(r.game.collection->Open());
    EXPECT_TRUE(r.game.menus->Paused()) << "the menu waits under it";
    r.game.run->p.trophies = {"TROPHY_03", "TROPHY_x"};
    std::vector<std::string> warnings;
    // Listening starts before the click that opens the trophies, since that click may already draw
    // them, and the warning is given once only.
    const int listener = AddLogListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    r.Click(Rect{880, 752, 280, 60});
    ASSERT_TRUE(r.game.collection->TrophiesOpen());
    r.Repaint();
    RemoveLogListener(listener);
    ASSERT_EQ(warnings.size(), 1u) << "once, however often the list is drawn";
    // The warning names the entry by its index in the saved list, and the bad id is the second
    // entry.
    EXPECT_NE(warnings[0].find("trophies[1]"), std::string::npos) << warnings[0];
    // Ten a page: trophy 3 earned on the boxes, the other nine locked.
    EXPECT_EQ(r.QuadsOf("ui/box").size(), 1u);
    EXPECT_EQ(r.game.collection->TrophyPage(), 0);
    // Turns to the next page. No earned trophy is on it, so no box is drawn.
    r.Click(Rect{360, 752, 200, 60});
    EXPECT_EQ(r.game.collection->TrophyPage(), 1);
    EXPECT_TRUE(r.QuadsOf("ui/box").empty());
    // Closing goes back one level at a time: the trophies go and the collection under them stays
    // open.
    r.Click(kMenuClose);
    EXPECT_FALSE(r.game.collection->TrophiesOpen());
    EXPECT_TRUE(r.game.collection->Open());
}

TEST(Collection, ANewCardsCollectionClosesItselfInAutomaticPlay) {
    for (bool newOnly : {true, false}) {
        ScreenRig r;
        r.Battle();
        r.game.flows->SetAutoPlay(true);
        SeqHandle h = r.engine.sequences.Start(r.game.collection->Show(newOnly));
        r.Frames(1);
        // Automatic play ends only the showing of new cards. The full collection is still running
        // after the second and waits for its close.
        EXPECT_EQ(r.engine.sequences.Running(h), !newOnly);
    }
}

TEST(Notes, ReadNotesOpenAndTheRestStayClosed) {
    ScreenRig r;
    r.EndedBattle();
    // The second id matches no note; it must not add a button to the list.
    r.game.run->p.tips = {"Memo090", "NotANote"};
    r.game.notes->SetListOpen(true);
    r.Repaint();
    const std::vector<Rect> buttons = r.Buttons();
    // One button for each known note, read or not, plus the close button. The buttons come in the
    // order of the ids, which lets the clicks below pick them by index.
    ASSERT_EQ(buttons.size(), kNoteIds.size() + 1);
    r.Click(buttons[0]);  // Memo000, unread
    EXPECT_FALSE(r.game.notes->NoteOpen());
    r.Click(buttons[1]);
    EXPECT_EQ(r.game.notes->NoteOpen(), "Memo090");
    EXPECT_EQ(r.Count("memo_open"), 1);
    r.Click(kPopupOk);
    EXPECT_FALSE(r.game.notes->NoteOpen());
    r.Click(kMenuClose);
    EXPECT_FALSE(r.game.notes->ListOpen());
}

TEST(Notes, KeysAndTheRabbitsOrder) {
    const std::pair<const char*, const char*> keys[] = {
        {"Memo000", "SYS_MEMO_000"},
        {"Memo140", "SYS_MEMO_140"},
        {"PaintingMemo02", "SYS_DIALOGUE_FEMMEART_02"},
        {"LustSoul", "SYS_MEMO_150"},
    };
    // The key can't be built from the number for every id: the painting notes use a key family of
    // their own, and LustSoul, which has no number, maps to 150.
    for (const auto& [id, key] : keys) EXPECT_EQ(Notes::NoteKey(id), key) << id;

    std::vector<std::string> tips, order;
    // Adding each result to the tips is what moves the search on. The loop ends only when no note
    // is left to give, so a result that was already among the tips would repeat without end.
    while (std::optional<std::string> next = NextNoteFor(tips)) {
        order.push_back(*next);
        tips.push_back(*next);
    }
    // Guards the range below, which reads four elements.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"Memo000", "Memo090", "Memo120", "Memo020"}));
    for (const std::string& id : order)
        EXPECT_FALSE(id.starts_with("PaintingMemo") || id == "LustSoul") << id;
    // Exactly four ids are never handed out this way; the loop above shows that the painting notes
    // and LustSoul are not in the order.
    EXPECT_EQ(order.size(), kNoteIds.size() - 4);
}

TEST(DrinkFor, SpecialCardFirstThenTheHeaviestWeightThenTen) {
    ScreenRig r;
    const std::shared_ptr<const RulesData> shipped = r.game.data;  // the run still reads it
    auto rules = std::make_shared<RulesData>();
    rules->drinks = {
        DrinkDef{.id = 10, .cards = {{5, 90}}},
        DrinkDef{.id = 20, .cards = {{5, 95}}},
        DrinkDef{.id = 30, .cards = {{5, 10}, {6, 40}}},
        DrinkDef{.id = 40, .cards = {{5, 30}, {6, 40}}},
        DrinkDef{.id = 51, .specialCard = 7, .cards = {{7, 1}}},
    };
    r.game.data = rules;
    // Trick 7 is the special card of 51. Trick 5 goes to 40, whose weight of 30 beats the 10 in
    // drink 30; the 90 and 95 in drinks 10 and 20 do not win. Trick 6 weighs 40 in both 30 and 40,
    // and the one listed first is taken. Trick 8 is in no drink and falls back to 10.
    const std::pair<int, int> cases[] = {{7, 51}, {5, 40}, {6, 30}, {8, 10}};
    for (const auto& [trick, drink] : cases) EXPECT_EQ(r.game.collection->DrinkFor(trick), drink) << trick;
}

TEST(CloseScreens, ClosesEveryScreenAndEmptiesTheTutorials) {
    ScreenRig r;
    r.Battle();
    r.game.menus->SetPaused(true);
    r.game.menus->SetMenuPage(1);
    r.game.menus->SetLevelOpen(true);
    r.game.menus->SetSoulResultOpen(true);
    r.game.collection->SetOpen(true);
    r.game.notes->SetListOpen(true);
    r.game.notes->SetNoteOpen("Memo000");
    r.game.collection->SetCardDetail(3);
    r.game.menus->Ask("SYS_05BTN_TTL_090", [] {});
    r.game.menus->Tutorial("HELP_000");
    ASSERT_TRUE(r.game.screens->Modal());
    // One call has to do more than close: the menu page, the card detail and the open note also go
    // back to their starting values, or a reopened screen would begin where it was left.
    r.game.screens->CloseAll();
    EXPECT_FALSE(r.game.screens->Modal());
    EXPECT_EQ(r.game.menus->MenuPage(), 0);
    EXPECT_EQ(r.game.collection->CardDetail(), -1);
    EXPECT_FALSE(r.game.notes->NoteOpen());
}

}  // namespace
}  // namespace zolva::test
