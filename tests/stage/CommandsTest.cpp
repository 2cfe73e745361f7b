/*
 * Runs the stage's commands one by one on a game made for the test and checks what they change,
 * how long they hold the script and what ends them. A test prepares the game, starts a node with
 * Do, steps frames, and then looks at the handle and at the game's state. Larger groups are tables
 * of cases, with a fresh Stage for each case so that nothing carries over. Tests that count
 * presentation calls replace the whole stage table, so they must register the game-side commands
 * again before adding their own handler. The Chatter tests switch barking on and check which
 * commands still act then.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "StageFixture.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "game/SearchFlow.hpp"
#include "presentation/Fam.hpp"
#include "presentation/Present.hpp"
#include "screens/Menus.hpp"
#include "screens/Notes.hpp"
#include "stage/Dialogue.hpp"
#include "stage/Vocabulary.hpp"
#include "ui/Screens.hpp"
#include "ui/Story.hpp"

namespace zolva {
namespace {

using Prepare = std::function<void(Stage&)>;
using Check = std::function<void(Stage&)>;

// One case of the table: its label for failure messages, the state before the command, the node to
// run, and the checks afterwards.
struct Row {
    const char* what;
    Prepare setup;
    Node node;
    Check check;
};

// For rows that need no preparation. The loop calls setup without testing it, and an empty
// std::function would throw.
void Nothing(Stage&) {}

// Builds a node whose fields go beyond the name, string and number that N takes. Fields that fill
// does not touch keep their defaults.
Node With(std::string t, std::function<void(Node&)> fill) {
    Node n{.t = std::move(t)};
    fill(n);
    return n;
}

// Commands that change fields and end at once (or are run to their end here).
TEST(Commands, EachChangesWhatItNames) {
    // Rows that start from a state opposite to the expected one, such as a line already showing,
    // prove that the command did the change; with the default state the check could pass without
    // it.
    const std::vector<Row> rows = {
        {"an empty line clears the line", [](Stage& w) { w.game.flows->SetLine("old"); }, N("Dialogue"),
         [](Stage& w) { EXPECT_FALSE(w.game.flows->Line().has_value()); }},
        {"death call", Nothing, With("ShowDeathCall", [](Node& n) { n.s = "CALL", n.s2 = "death"; }),
         [](Stage& w) {
             EXPECT_EQ(w.game.storyOverlay->Banner(), "CALL");
             EXPECT_EQ(w.Played(AudioRecord::Kind::Once, 2), std::vector<std::string>{"death"});
         }},
        {"death call without its clip", Nothing,
         With("ShowDeathCall", [](Node& n) { n.s = "CALL", n.s2 = "gone"; }),
         [](Stage& w) {
             // A clip that cannot be found costs only the sound: the banner must still come up.
             EXPECT_EQ(w.game.storyOverlay->Banner(), "CALL");
             EXPECT_TRUE(w.Played(AudioRecord::Kind::Once, 2).empty());
         }},
        {"hide death call", [](Stage& w) { w.game.storyOverlay->SetBanner("CALL"); }, N("HideDeathCall"),
         [](Stage& w) { EXPECT_FALSE(w.game.storyOverlay->Banner().has_value()); }},
        {"ending with heading, line and voice", Nothing,
         With("ShowEnding",
              [](Node& n) {
                  n.s = "end_03";
                  n.s2 = "END_NAME";
                  // The list is read by position: heading, line, voice.
                  n.l = {"END_HEAD", "END_LINE", "voice_1s"};
              }),
         [](Stage& w) {
             EXPECT_EQ(w.game.storyOverlay->EndingName(), "END_NAME");
             EXPECT_EQ(w.game.storyOverlay->EndingHeading(), "END_HEAD");
             EXPECT_EQ(w.game.flows->Line(), "END_LINE");
             EXPECT_EQ(w.game.dialogue->Images().count("end_03"), 1u);
             EXPECT_EQ(w.Played(AudioRecord::Kind::Play, 1), std::vector<std::string>{"voice_1s"});
         }},
        {"ending with a heading only", [](Stage& w) { w.game.flows->SetLine("kept"); },
         With("ShowEnding",
              [](Node& n) {
                  // Two entries, so no voice. The next checks show that the heading is taken but
                  // the second entry is not: the line already on screen stays.
                  n.l = {"END_HEAD", "END_LINE"};
              }),
         [](Stage& w) {
             EXPECT_EQ(w.game.storyOverlay->EndingHeading(), "END_HEAD");
             EXPECT_EQ(w.game.flows->Line(), "kept");
         }},
        {"hide ending",
         [](Stage& w) {
             w.game.storyOverlay->SetEndingName("N");
             w.game.storyOverlay->SetEndingHeading("H");
             w.game.flows->SetLine("L");
             w.game.storyOverlay->SetEndingImage(std::make_shared<Texture>(1, 1));
             // The voice is really started, so that the check for silence afterwards has something
             // to prove.
             w.game.media->Voice()->SetClip(w.game.media->Clip("voice_1s"));
             w.game.media->Voice()->Play();
         },
         N("HideEnding"),
         [](Stage& w) {
             EXPECT_TRUE(w.game.storyOverlay->EndingName().empty());
             EXPECT_TRUE(w.game.storyOverlay->EndingHeading().empty());
             EXPECT_FALSE(w.game.flows->Line().has_value());
             EXPECT_EQ(w.game.storyOverlay->EndingImage(), nullptr);
             EXPECT_FALSE(w.game.media->Voice()->IsPlaying());
         }},
        {"start comic", Nothing, N("StartComicNoSkip"),
         [](Stage& w) { EXPECT_TRUE(w.game.dialogue->ComicOn()); }},
        {"comic page", Nothing, With("ChangeComicImage", [](Node& n) { n.s = "page"; }),
         [](Stage& w) {
             // Showing a page switches the comic on by itself; no start command came before it.
             EXPECT_TRUE(w.game.dialogue->ComicOn());
             EXPECT_EQ(w.game.dialogue->Images().count("page"), 1u);
         }},
        {"keyed movie page", Nothing,
         With("ShowComicChromaKey", [](Node& n) { n.s = "*movie", n.s2 = "back"; }),
         [](Stage& w) {
             // Keying goes with the movie: the row after this one gives the same command a still
             // page and must not end up keyed.
             EXPECT_TRUE(w.game.dialogue->ComicKeyed());
             EXPECT_TRUE(w.game.dialogue->ComicMovie());
         }},
        {"keyed still page is not keyed", Nothing, With("ShowComicChromaKey", [](Node& n) { n.s = "page"; }),
         [](Stage& w) { EXPECT_FALSE(w.game.dialogue->ComicKeyed()); }},
        {"overlay", Nothing, N("ShowComicImageOverlay", "over"),
         [](Stage& w) { EXPECT_EQ(w.game.dialogue->Images().count("over"), 1u); }},
        {"hide black out", [](Stage& w) { w.game.dialogue->SetBlackout(true); }, N("HideComicBlackOut"),
         [](Stage& w) { EXPECT_FALSE(w.game.dialogue->Blackout()); }},
        {"end comic stops its movie",
         [](Stage& w) {
             w.game.dialogue->SetComicOn(true);
             w.game.dialogue->SetComicMovie(true);
             w.game.flows->SetCutsceneOn(true);
             w.game.dialogue->SetBlackout(true);
             w.game.dialogue->SetComic(std::make_shared<Texture>(1, 1));
             // The same texture serves as page and overlay; the checks need both pointers set only
             // to see them cleared.
             w.game.dialogue->SetComicOver(w.game.dialogue->Comic());
             w.game.dialogue->SetDialogueAt(Vec2{10, 10});
         },
         N("EndComic"),
         [](Stage& w) {
             // The cutscene flag goes off here, where a comic and its movie were on. In the next
             // row the cutscene is on alone, and ending the comic must leave it so.
             EXPECT_FALSE(w.game.dialogue->ComicOn() || w.game.dialogue->ComicMovie() ||
                          w.game.flows->CutsceneOn() || w.game.dialogue->Blackout());
             EXPECT_EQ(w.game.dialogue->Comic(), nullptr);
             EXPECT_EQ(w.game.dialogue->ComicOver(), nullptr);
             EXPECT_FALSE(w.game.dialogue->DialogueAt().has_value());
         }},
        {"end comic leaves another cutscene alone", [](Stage& w) { w.game.flows->SetCutsceneOn(true); },
         N("EndComic"), [](Stage& w) { EXPECT_TRUE(w.game.flows->CutsceneOn()); }},
        {"hide movie",
         [](Stage& w) {
             w.game.dialogue->SetComicMovie(true);
             w.game.flows->SetCutsceneOn(true);
         },
         N("HideFullscreenMovie"),
         [](Stage& w) { EXPECT_FALSE(w.game.dialogue->ComicMovie() || w.game.flows->CutsceneOn()); }},
        {"music",
         [](Stage& w) {
             // Both volumes start low, so the values of 1 below must come from the command: new
             // music is not left at the level the last scene faded to.
             w.game.presentation->SetStoryVolume(0.2f);
             w.game.presentation->SetVolumeTo(0.2f);
         },
         N("PlayBGM", "bgm_story"),
         [](Stage& w) {
             EXPECT_EQ(w.game.media->Music()->Clip()->name, "snd/bgm_story");
             EXPECT_EQ(w.game.presentation->StoryVolume(), 1);
             EXPECT_EQ(w.game.presentation->VolumeTo(), 1);
         }},
        {"stop music", [](Stage& w) { w.game.media->PlayMusic("bgm_story"); }, N("StopBGM"),
         [](Stage& w) {
             // Stopping drops the clip as well as the sound, and takes both volumes to 0, the
             // counterpart of what starting sets.
             EXPECT_EQ(w.game.media->Music()->Clip(), nullptr);
             EXPECT_EQ(w.game.presentation->StoryVolume(), 0);
             EXPECT_EQ(w.game.presentation->VolumeTo(), 0);
         }},
        {"stop voice",
         [](Stage& w) {
             w.game.media->Voice()->SetClip(w.game.media->Clip("voice_1s"));
             w.game.media->Voice()->Play();
         },
         N("StopSE"), [](Stage& w) { EXPECT_FALSE(w.game.media->Voice()->IsPlaying()); }},
        {"ending achieved once", [](Stage& w) { w.P().endings = {3}; }, N("AchieveEnding", "", 3.9f),
         [](Stage& w) {
             // 3.9 is cut to ending 3, which the player already has. The lasting list must not get
             // it twice, while the list for this run still records it.
             EXPECT_EQ(w.P().endings, std::vector<int>{3});
             EXPECT_EQ(w.P().runEndings, std::vector<int>{3});
         }},
        {"tip once", [](Stage& w) { w.P().tips = {"TIP_A"}; }, N("MarkTipAcquired", "TIP_A"),
         [](Stage& w) { EXPECT_EQ(w.P().tips, std::vector<std::string>{"TIP_A"}); }},
        {"new tip", Nothing, N("MarkTipAcquired", "TIP_B"),
         [](Stage& w) { EXPECT_EQ(w.P().tips, std::vector<std::string>{"TIP_B"}); }},
        {"painting", Nothing, N("MarkPaintingSeen", "P1"),
         [](Stage& w) { EXPECT_EQ(w.P().paintings, std::vector<std::string>{"P1"}); }},
        {"coins", [](Stage& w) { w.P().coins = 30; }, N("AddCoin", "", 50),
         [](Stage& w) { EXPECT_EQ(w.P().coins, 80); }},
        {"coins taken stop at nothing", [](Stage& w) { w.P().coins = 30; }, N("AddCoin", "", -100),
         [](Stage& w) { EXPECT_EQ(w.P().coins, 0); }},
        {"fam in room", Nothing, With("SetFamInRoom", [](Node& n) { n.b = true; }),
         [](Stage& w) { EXPECT_TRUE(w.P().famRoom); }},
        {"morning talk cleared", [](Stage& w) { w.P().morningTalk = true; }, N("ClearFamRoomMorningTalk"),
         [](Stage& w) { EXPECT_FALSE(w.P().morningTalk); }},
        {"one night", [](Stage& w) { w.P().nights = 1; }, N("RecordOneNight"),
         [](Stage& w) {
             // A night both adds to the count and brings back the morning talk that the command in
             // the row above clears.
             EXPECT_TRUE(w.P().morningTalk);
             EXPECT_EQ(w.P().nights, 2);
         }},
        {"bar drink", Nothing, N("UseBarDrink"), [](Stage& w) { EXPECT_TRUE(w.P().barDrink); }},
        {"approved", Nothing, N("ApproveLevelAdvance"), [](Stage& w) { EXPECT_TRUE(w.P().approved); }},
        {"challenge music level truncated", Nothing, N("SetChallengeBGMLevel", "", 2.7f),
         [](Stage& w) { EXPECT_EQ(w.P().bgmLevel, 2); }},
        {"start bonus with the bar drink",
         [](Stage& w) {
             // The drink has to be set and a battle has to exist before the command runs: the
             // bonus is paid into that battle's gauge.
             w.P().barDrink = true;
             w.game.match = std::make_unique<Match>(*w.game.run);
         },
         N("ApplyBattleStartBonus"),
         [](Stage& w) {
             // The drink is used up by the bonus, so it cannot count for a second battle.
             EXPECT_FALSE(w.P().barDrink);
             EXPECT_EQ(w.game.match->gauge, 1);
         }},
        {"no start bonus without the bar drink",
         [](Stage& w) { w.game.match = std::make_unique<Match>(*w.game.run); }, N("ApplyBattleStartBonus"),
         [](Stage& w) { EXPECT_EQ(w.game.match->gauge, 0); }},
        {"start main game", Nothing, N("RestartMainGame"),
         [](Stage& w) { EXPECT_TRUE(w.game.searchFlow->GoMatch()); }},
        {"retry from battle", Nothing, N("RetryFromLastBattleOnRetry"),
         [](Stage& w) { EXPECT_TRUE(w.game.saves->RetryBattle()); }},
        {"retry from search", [](Stage& w) { w.game.saves->SetRetryBattle(true); },
         N("RetryFromPreviousSearchOnRetry"), [](Stage& w) { EXPECT_FALSE(w.game.saves->RetryBattle()); }},
        {"hide fam", Nothing, N("HideSearchFam"), [](Stage& w) { EXPECT_TRUE(w.game.fam->Hidden()); }},
        {"show fam", [](Stage& w) { w.game.fam->SetHidden(true); }, N("ShowSearchFam"),
         [](Stage& w) { EXPECT_FALSE(w.game.fam->Hidden()); }},
        {"in her room during a search", [](Stage& w) { w.game.search.emplace(); },
         With("SetPlayerInFamRoom", [](Node& n) { n.b = true; }),
         [](Stage& w) { EXPECT_TRUE(w.game.search->inRoom); }},
        {"board preview", Nothing, N("ShowBoardDrinkPreview"),
         [](Stage& w) {
             // The preview keeps the moment it began, which is the engine's time after the one
             // frame stepped here.
             EXPECT_FLOAT_EQ(w.game.searchFlow->PreviewAt(), static_cast<float>(w.engine.Time()));
             EXPECT_EQ(w.Played(AudioRecord::Kind::Once, 2), std::vector<std::string>{"judgebottleslotin"});
         }},
        {"board preview ends", [](Stage& w) { w.game.searchFlow->SetPreviewAt(3); },
         N("EndBoardDrinkPreview"), [](Stage& w) { EXPECT_EQ(w.game.searchFlow->PreviewAt(), -10); }},
        {"glass label", Nothing, N("SetGlassLabel", "LABEL", 10.6f),
         [](Stage& w) {
             // The glass number arrives as a float and is cut, so 10.6 labels glass 10.
             EXPECT_EQ(w.game.dialogue->GlassLabels(), (std::map<int, std::string>{{10, "LABEL"}}));
         }},
        {"glasses taken away",
         [](Stage& w) {
             w.game.dialogue->SetOfferedGlasses({10});
             w.game.dialogue->SetGlassLabel(10, "X");
         },
         N("BreakAllGlasses"),
         [](Stage& w) {
             // Offers and labels are kept separately, so both are checked: a label left behind
             // would turn up on the next glass with that number.
             EXPECT_TRUE(w.game.dialogue->OfferedGlasses().empty());
             EXPECT_TRUE(w.game.dialogue->GlassLabels().empty());
         }},
        {"fade out", Nothing, N("FadeOut", "", 0.5f),
         [](Stage& w) {
             EXPECT_EQ(w.game.frameStep->FadeTarget(), 1);
             EXPECT_FALSE(w.game.dialogue->FadeWhite());
             // A fade of 0.5 s is stored as a speed, 1 / 0.5 = 2. Only the target is checked
             // above, because without b the command ends at once and the fade goes on after it.
             EXPECT_FLOAT_EQ(w.game.frameStep->FadeSpeed(), 2);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new game for each row, so the rows can stand in any order.
        Stage w;
        w.Frame();
        r.setup(w);
        SeqHandle h = w.Do(r.node);
        w.Frame();
        // One frame has to be enough for these commands; one that waits would still be running
        // here.
        EXPECT_FALSE(w.Running(h));
        r.check(w);
    }
}

// The level screen's state lives in the menus' fields; read here only.
bool LevelScreenOpen(const Stage& w) {
    return w.game.menus->LevelOpen();
}

// The search begins through the level screen only after a battle's end; anywhere else, and above all
// during a search already running, the command only marks the result.
TEST(Commands, SearchModeOpensTheLevelScreenOnlyAfterABattlesEnd) {
    // The result checked in one go: view, whether there is a battle, whether it has ended, and
    // whether it was won.
    struct Case {
        const char* what;
        View view;
        bool match, ended, win;
        bool levelScreen;  // the command waits on the level screen, then the search opens
    };
    const Case cases[] = {
        {"after a won battle's end", View::Table, true, true, true, true},
        {"after a lost battle's end", View::Table, true, true, false, true},
        {"during a search, the battle behind it ended", View::Search, true, true, true, false},
        {"during a search, a loss", View::Search, true, true, false, false},
        {"in a battle not yet ended", View::Table, true, false, true, false},
        {"with no battle", View::Table, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage w;
        w.Frame();
        w.game.screens->SetBase(c.view);
        if (c.match) w.game.match = std::make_unique<Match>(*w.game.run);
        w.game.flows->SetEnded(c.ended);
        // Starts from the opposite result, so the check on SearchWin passes only if the command
        // wrote it.
        w.game.searchFlow->SetSearchWin(!c.win);
        w.game.matchFlow->SetLastWin(c.win);
        SeqHandle h = w.Do(With("StartSearchMode", [&](Node& n) { n.b = c.win; }));
        w.Frame();
        EXPECT_EQ(w.game.searchFlow->SearchWin(), c.win);
        EXPECT_EQ(LevelScreenOpen(w), c.levelScreen);
        // The command holds the script exactly as long as the level screen is up; in the other
        // cases it is done within the frame.
        EXPECT_EQ(w.Running(h), c.levelScreen);
        EXPECT_EQ(w.game.screens->Base(), c.view) << "nothing opens before the level screen closes";
        // Without a level screen the story goes on where it was: the result is marked, but no
        // search has begun.
        if (!c.levelScreen) {
            EXPECT_EQ(w.P().inSearch, false);
            continue;
        }
        w.game.flows->SetFastForward(true);  // the skip closes the level screen
        w.Finish(h);
        EXPECT_FALSE(w.Running(h));
        // Only now, with the level screen closed, does the view change and the progress say that a
        // search is on.
        EXPECT_EQ(w.game.screens->Base(), View::Search);
        EXPECT_TRUE(w.P().inSearch);
        EXPECT_EQ(w.P().searchWin, c.win) << "the search is the one of the battle's result";
    }
}

TEST(Commands, WhiteOutIsWhiteUnlessBlackAndFadeInKeepsTheColour) {
    struct Case {
        std::string s;
        bool white;
    };
    // The match is exact: only "black" in lower case gives black. "Black", like any other text
    // tried here, gives white.
    for (const Case& c : std::vector<Case>{{"black", false}, {"", true}, {"white", true}, {"Black", true}}) {
        Stage w;
        w.Do(N("WhiteOut", c.s, 0.2f));
        // Enough frames for a fade of 0.2 s to arrive, so the checks see its end value and not a
        // point on the way.
        w.Frames(20);
        EXPECT_EQ(w.game.frameStep->Fade(), 1) << c.s;
        EXPECT_EQ(w.game.dialogue->FadeWhite(), c.white) << c.s;
        SeqHandle h = w.Do(N("HideWhiteOut", "", 0.2f));
        w.Frames(20);
        EXPECT_FALSE(w.Running(h));
        EXPECT_EQ(w.game.frameStep->Fade(), 0);
        // The way back must keep the colour it went out with, or the screen would switch between
        // white and black while it is still covered.
        EXPECT_EQ(w.game.dialogue->FadeWhite(), c.white) << c.s;
    }
}

TEST(Commands, AddingTheSameGlassTwiceOffersItTwiceAndTheStageSeesEach) {
    Stage w;
    // Static, so the handler below can reach it without a capture. It is set to 0 again because a
    // static keeps its value if the test is repeated in the same process.
    static int shown = 0;
    shown = 0;
    // The game's own presentation gives way to one that counts.
    w.game.stage = StageTable{};
    // The new table is empty. Without this call AddGlass would have no game-side part, and no
    // glass would be offered.
    RegisterCommands(w.game.stage);
    w.game.stage.Presentation("AddGlass", [](Game&, const Node&) -> Seq {
        ++shown;
        // An empty sequence: there is nothing to wait for after the count.
        return {};
    });
    w.Do(N("AddGlass", "", 10));
    w.Do(N("AddGlass", "", 10));
    w.Frame();
    // The offers are a list and not a set; the second glass of the same drink is an offer of its
    // own.
    EXPECT_EQ(w.game.dialogue->OfferedGlasses(), (std::vector<int>{10, 10}));
    EXPECT_EQ(shown, 2);
}

// How long each timed command lasts, alone.
TEST(Commands, TimedWaitsLastTheirTime) {
    // A command and the time it must hold the script when nobody clicks or skips.
    struct Case {
        Node node;
        float seconds;
    };
    // The belt has a fixed time and takes none from the node. An animation holds the script only
    // with both a name and b set: the two rows that lack one of them last no time.
    const std::vector<Case> cases = {
        {N("Wait", "", 0.5f), 0.5f},
        {N("WaitScriptTime", "", 0.5f), 0.5f},
        {N("WaitMovieTime", "", 1), 1},
        {N("LockInput", "", 0.3f), 0.3f},
        {N("ShowBlackBelt", "BELT"), 2},
        {N("ComicBlackOut", "", 1), 1},
        {With("PlayFamAnim", [](Node& n) { n.s = "anim", n.b = true; }), 2.2f},
        {With("PlaySearchFamAnim", [](Node& n) { n.s = "anim", n.b = true; }), 2.2f},
        {With("PlayFamAnimNoVoice", [](Node& n) { n.s = "anim"; }), 0},
        {With("PlayFamAnimKeepCamera", [](Node& n) { n.b = true; }), 0},
        {N("Dialogue"), 0},
    };
    for (const Case& c : cases) {
        Stage w;
        w.dt = 0.1f;
        SeqHandle h = w.Do(c.node);
        // Time is seen only in steps of 0.1 s, so one step is taken off and the tolerance is just
        // over one more. A wait of 0.5 s passes when Lasts gives between 0.49 and 0.71.
        const float lasted = w.Lasts(h) - w.dt;
        EXPECT_NEAR(lasted, c.seconds, 0.11f) << c.node.t;
    }
}

TEST(Commands, TheBeltShowsWhileItWaitsAndTheBlackOutStays) {
    Stage w;
    SeqHandle belt = w.Do(N("ShowBlackBelt", "BELT"));
    // Looks while the belt is still waiting: its banner belongs to the wait and must be gone once
    // it ends.
    w.Frames(30);
    EXPECT_EQ(w.game.storyOverlay->Banner(), "BELT");
    w.Finish(belt);
    EXPECT_FALSE(w.game.storyOverlay->Banner().has_value());
    SeqHandle black = w.Do(N("ComicBlackOut", "", 0.2f));
    w.Finish(black);
    // The opposite of the belt: when the wait is over the picture stays black until another
    // command lifts it.
    EXPECT_TRUE(w.game.dialogue->Blackout());
}

// What ends each waiting command: a click each frame, or a skip.
TEST(Commands, ClicksAndSkipsEndTheWaitsThatTheyShould) {
    // Whether a click, and whether a skip, must end the command within a few frames. A false is
    // checked as well: the command must then still be running.
    struct Case {
        const char* what;
        Prepare setup;
        Node node;
        bool click, skip;
    };
    // Three groups. Reading waits end on either; timed waits and the memo book end on a skip only;
    // and what needs an answer, such as a choice, a confirmation or an offered glass, ends on
    // neither, since a skip must not answer for the player.
    const std::vector<Case> cases = {
        {"line", Nothing, N("Dialogue", "LINE"), true, true},
        {"automatic line", Nothing, With("Dialogue", [](Node& n) { n.s = "LINE", n.b = true; }), true, true},
        {"soul's acceptance", [](Stage& w) { w.game.searchFlow->SetCurrentSoul(&w.rules->souls[0]); },
         N("AcceptDialogue"), true, true},
        {"tutorial", Nothing, N("ShowTutorial", "T"), true, true},
        {"rabbit memo", Nothing, N("ShowRabbitMemo"), true, true},
        {"next", Nothing, N("WaitNext"), true, true},
        {"glass without glasses", Nothing, N("WaitSelectGlass"), true, true},
        {"movie", [](Stage& w) { w.game.flows->SetCutsceneOn(true); }, N("WaitFullscreenMovie"), true, true},
        {"wait", Nothing, N("Wait", "", 100), false, true},
        {"belt", Nothing, N("ShowBlackBelt", "B"), false, true},
        {"black out", Nothing, N("ComicBlackOut", "", 100), false, true},
        {"fade", Nothing, With("FadeOut", [](Node& n) { n.n = 100, n.b = true; }), false, true},
        {"fam animation", Nothing, With("PlayFamAnim", [](Node& n) { n.s = "a", n.b = true; }), false, true},
        {"memo book", Nothing, N("ShowTipsList"), false, true},
        {"choice", Nothing,
         With("WaitChoice",
              [](Node& n) {
                  n.l = {"A", "B"};
              }),
         false, false},
        {"confirm", Nothing, N("WaitConfirm", "Q"), false, false},
        {"glass",
         [](Stage& w) {
             // With glasses on offer the same command waits for a pick, while in the earlier row,
             // with none, it is an ordinary wait that a click ends.
             w.game.dialogue->SetOfferedGlasses({10, 20});
         },
         N("WaitSelectGlass"), false, false},
        {"growth screen", Nothing, N("ShowGrowthScreen", "RETRY"), false, false},
    };
    for (const Case& c : cases) {
        // A click and a skip are tried on separate games, so one cannot finish what the other was
        // meant to.
        for (bool bySkip : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (bySkip ? " skipped" : " clicked"));
            Stage w;
            c.setup(w);
            SeqHandle h = w.Do(c.node);
            w.Frames(5);
            // The command has to be waiting before the signal comes. Without this check one that
            // ended by itself would pass as ended by the click.
            ASSERT_TRUE(w.Running(h));
            // The signal is given again before every frame, so a command that needs more than one
            // of them, or takes a frame to notice, still gets there.
            for (int i = 0; i < 5; ++i) {
                if (bySkip)
                    w.game.flows->SetFastForward(true);
                else
                    w.game.flows->SetClicked(true);
                w.Frame();
            }
            EXPECT_EQ(!w.Running(h), bySkip ? c.skip : c.click);
        }
    }
}

TEST(Commands, AMovieWaitLeavesTheClickForOthers) {
    Stage w;
    // The wait lasts while the cutscene is on; this puts it in that state without a real movie.
    w.game.flows->SetCutsceneOn(true);
    SeqHandle h = w.Do(N("WaitFullscreenMovie"));
    w.Frames(3);
    w.game.flows->SetClicked(true);
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    // The click ends the wait but is not used up, so whatever else looks for it in the same frame
    // still sees it. Picking a glass does the reverse and clears it.
    EXPECT_TRUE(w.game.flows->Clicked());
}

// Title, text and picture come from s, s2 and the first entry of l. All three must go together on
// the click, within one frame.
TEST(Commands, APopupShowsUntilClickedThenGoes) {
    Stage w;
    SeqHandle h = w.Do(With("ShowItemGet", [](Node& n) {
        n.s = "TITLE";
        n.s2 = "TEXT";
        n.l = {"page"};
    }));
    w.Frames(3);
    EXPECT_EQ(w.game.storyOverlay->PopupTitle(), "TITLE");
    EXPECT_EQ(w.game.storyOverlay->PopupText(), "TEXT");
    EXPECT_NE(w.game.storyOverlay->PopupImage(), nullptr);
    w.game.flows->SetClicked(true);
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    EXPECT_FALSE(w.game.storyOverlay->PopupTitle().has_value() ||
                 w.game.storyOverlay->PopupText().has_value());
    EXPECT_EQ(w.game.storyOverlay->PopupImage(), nullptr);
}

TEST(Commands, TheRabbitHandsOutTheFirstUnreadMemo) {
    Stage w;
    // Read before the command runs: showing the memo marks it as had, and NextNote would then name
    // the one after it. The dereference relies on a fresh game still having an unread memo.
    const std::string id = *w.game.notes->NextNote();
    SeqHandle h = w.Do(N("ShowRabbitMemo"));
    w.Frames(2);
    // The memo counts as acquired as soon as it is shown; the click that closes it comes later.
    EXPECT_EQ(w.P().tips, std::vector<std::string>{id});
    EXPECT_EQ(w.game.storyOverlay->PopupTitle(), Notes::NoteKey(id) + "_TITLE");
    EXPECT_EQ(w.game.storyOverlay->PopupText(), Notes::NoteKey(id) + "_TEXT");
    EXPECT_EQ(w.Played(AudioRecord::Kind::Once, 2), std::vector<std::string>{"yourmemoopen"});
    w.game.flows->SetClicked(true);
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    EXPECT_FALSE(w.game.storyOverlay->PopupTitle().has_value());
}

TEST(Commands, TheRabbitWithEveryMemoReadShowsNothing) {
    Stage w;
    // Marks every known memo as had, so there is none left to hand out.
    for (std::string_view id : kNoteIds) w.P().tips.emplace_back(id);
    const auto tips = w.P().tips;
    SeqHandle h = w.Do(N("ShowRabbitMemo"));
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    EXPECT_FALSE(w.game.storyOverlay->PopupTitle().has_value());
    // Compared with a copy taken before, so neither a repeated nor a new entry can slip in.
    EXPECT_EQ(w.P().tips, tips);
    EXPECT_TRUE(w.Played(AudioRecord::Kind::Once, 2).empty());
}

TEST(Commands, TheMemoBookWhileSkippingOpensAndClosesInOneFrame) {
    Stage w;
    w.game.flows->SetFastForward(true);
    SeqHandle h = w.Do(N("ShowTipsList"));
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    EXPECT_FALSE(w.game.notes->ListOpen());
    // The book did open before it closed: its sound is played once even while skipping.
    EXPECT_EQ(w.Played(AudioRecord::Kind::Once, 2), std::vector<std::string>{"book_open"});
}

TEST(Commands, TheMemoBookEndsWhenThePlayerClosesIt) {
    Stage w;
    // A single memo is left open from before; opening the list has to close it, or both would
    // show.
    w.game.notes->SetNoteOpen("x");
    SeqHandle h = w.Do(N("ShowTipsList"));
    w.Frames(3);
    EXPECT_TRUE(w.game.notes->ListOpen());
    EXPECT_FALSE(w.game.notes->NoteOpen().has_value());
    // Plays the player's part. The command watches this flag and ends once the list is closed, by
    // whatever means.
    w.game.notes->SetListOpen(false);
    w.Frame();
    EXPECT_FALSE(w.Running(h));
}

TEST(Commands, ChoicesTranslateTheirOptionsAndRecordTheAnswer) {
    Stage w;
    SeqHandle h = w.Do(With("WaitChoiceWithHelp", [](Node& n) { n.l = {"OPT_A", "OPT_B", "OPT_C"}; }));
    w.Frame();
    // The text keys come back as they are in this game, so the options can be compared with what
    // the node held.
    EXPECT_EQ(w.game.dialogue->Choices(), (std::vector<std::string>{"OPT_A", "OPT_B", "OPT_C"}));
    // Answers count from 1, so 3 is the last of the three options. The command only watches for
    // the result; setting it here stands for the press of a button.
    w.game.dialogue->SetLastResult(3);
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    EXPECT_EQ(w.game.dialogue->LastResult(), 3);
}

TEST(Commands, AConfirmationAsksWithTheTwoAnswers) {
    Stage w;
    SeqHandle h = w.Do(N("WaitConfirm", "SURE"));
    w.Frame();
    EXPECT_EQ(w.game.dialogue->Question(), "SURE");
    // The two answers are fixed texts and not taken from the node, which brings only the question.
    EXPECT_EQ(w.game.dialogue->Choices(),
              (std::vector<std::string>{"SYS_05BTN_SET_061", "SYS_05BTN_SET_062"}));
    w.game.dialogue->SetLastResult(2);
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    // The question must go with the answer, or it would stay above the next choice.
    EXPECT_FALSE(w.game.dialogue->Question().has_value());
}

TEST(Commands, KeyItemsAreOfferedInRulesOrderAndTheChosenOneGranted) {
    Stage w;
    w.game.flows->SetAutoPlay(true);
    // Auto play takes its answers from this queue, again counted from 1.
    w.game.dialogue->SetAutoPicks({2});
    SeqHandle h = w.Do(With("WaitPickKeyItems", [](Node& n) {
        n.l = {"KEY_GOLD", "KEY_NONE", "KEY_SILVER"};
    }));
    w.Frame();
    // The node lists gold before silver, the offer has silver first: the order is that of the
    // rules. KEY_NONE is not in the rules and is dropped, so the pick counts only what is really
    // offered.
    EXPECT_EQ(w.game.dialogue->Choices(), (std::vector<std::string>{"KEY_NAME_SILVER", "KEY_NAME_GOLD"}));
    w.Finish(h, 100);
    EXPECT_FALSE(w.Running(h));
    // Pick 2 means the second key offered, which is gold. Counted in the node's own list it would
    // have been KEY_NONE.
    EXPECT_EQ(w.P().keys, std::vector<std::string>{"KEY_GOLD"});
}

TEST(Commands, KeyItemsThatTheRulesLackEndAtOnceAndGrantNothing) {
    Stage w;
    SeqHandle h = w.Do(With("WaitPickKeyItems", [](Node& n) { n.l = {"KEY_NONE"}; }));
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    EXPECT_TRUE(w.P().keys.empty());
    // With nothing to offer no choice is put up at all; an empty one would leave the player with
    // no way out.
    EXPECT_FALSE(w.game.dialogue->Choices().has_value());
}

TEST(Commands, AGlassIsPickedByThePlayerOrUnderAutoPlay) {
    {
        Stage w;
        w.game.dialogue->SetOfferedGlasses({10, 20});
        SeqHandle h = w.Do(N("WaitSelectGlass"));
        w.Frame();
        EXPECT_TRUE(w.game.dialogue->PickingGlass());
        // The old result is cleared to -1 at the start, so an answer from an earlier question is
        // not taken for this pick.
        EXPECT_EQ(w.game.dialogue->LastResult(), -1);
        // The result is the drink's number and not its place in the row, unlike the answers of a
        // choice.
        w.game.dialogue->SetLastResult(20);
        w.game.flows->SetClicked(true);
        w.Frame();
        EXPECT_FALSE(w.Running(h));
        EXPECT_FALSE(w.game.dialogue->PickingGlass());
        // The pick uses up the click, so the line that follows is not skipped by it.
        EXPECT_FALSE(w.game.flows->Clicked());
    }
    struct Case {
        std::vector<int> queue;
        int drink;
    };
    // An empty queue takes the first glass. A pick is counted from 1 and pulled into range: 2
    // gives the second glass, 9 the last one and -4 the first.
    for (const Case& c : std::vector<Case>{{{}, 10}, {{2}, 20}, {{9}, 20}, {{-4}, 10}}) {
        Stage w;
        w.dt = 0.01f;
        w.game.flows->SetAutoPlay(true);
        w.game.dialogue->SetOfferedGlasses({10, 20});
        w.game.dialogue->SetAutoPicks({c.queue.begin(), c.queue.end()});
        SeqHandle h = w.Do(N("WaitSelectGlass"));
        // At 0.01 s a frame these are 0.3 s without a pick; four frames later it must have been
        // made. Auto play thus leaves the glasses on show for a moment.
        w.Frames(30);
        EXPECT_TRUE(w.Running(h));
        w.Frames(4);
        EXPECT_FALSE(w.Running(h));
        EXPECT_EQ(w.game.dialogue->LastResult(), c.drink);
    }
}

TEST(Commands, AdvancingChallengeRoundsPaysAndNeverPassesTheLastRound) {
    // Coins, round, last result and the rounds asked for, then the coins and round expected after
    // the command.
    struct Case {
        const char* what;
        int coins, round;
        bool won;
        float rounds;
        int coinsAfter, roundAfter;
    };
    // Three or five rounds cost 400, ten cost 800. After a win one step fewer is taken: from round
    // 1, five lead to 5. With eight rounds the last is 7, so 5 + 4 stops there. One coin short,
    // and neither the coins nor the round change.
    const std::vector<Case> cases = {
        {"five after a win", 500, 1, true, 5, 100, 5},
        {"five after a win, near the end", 500, 5, true, 5, 100, 7},
        {"three without a win", 400, 0, false, 3, 0, 3},
        {"short of the price", 399, 0, true, 5, 399, 0},
        {"ten cost double", 900, 0, false, 10, 100, 7},
        {"ten short of the price", 799, 0, false, 10, 799, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage w;
        w.P().level = 1;  // eight rounds
        w.P().coins = c.coins;
        w.P().round = c.round;
        w.game.matchFlow->SetLastWin(c.won);
        w.Do(N("AdvanceChallengeRounds", "", c.rounds));
        w.Frame();
        EXPECT_EQ(w.P().coins, c.coinsAfter);
        EXPECT_EQ(w.P().round, c.roundAfter);
    }
}

TEST(Commands, TheGrowthScreenKeepsEndingsWaitsAndUnderAutoPlayLeavesAfterASecond) {
    Stage w;
    w.dt = 0.1f;
    w.P().endings = {4};
    w.game.flows->SetAutoPlay(true);
    // Skipping is on when the screen opens, and the check below wants it off: the skip must not
    // run through a screen that needs a decision.
    w.game.flows->SetFastForward(true);
    SeqHandle h = w.Do(N("ShowGrowthScreen", "RETRY"));
    w.Frame();
    EXPECT_EQ(w.game.storyOverlay->Growth(), "RETRY");
    EXPECT_FALSE(w.game.flows->FastForward());
    // The game is saved as soon as the screen is up, so the endings reached are kept even if the
    // player quits here.
    EXPECT_TRUE(std::filesystem::exists(Saves::SavePath()));
    w.engine.sequences.Step(w.clock);  // without the frame step that would run `after`
    w.Frames(7);
    // About 0.7 s have passed and the screen has not yet asked to leave.
    EXPECT_FALSE(w.game.flows->HasAfter());
    w.Frames(3);
    // The last step is done by hand, clock and sequences only. A whole frame would run the `after`
    // action and clear it before the check could see it; by now about 1.1 s have passed.
    w.engine.scene.deltaTime = w.dt;
    w.clock += w.dt;
    w.engine.sequences.Step(w.clock);
    EXPECT_TRUE(w.game.flows->HasAfter());
    // The command itself does not end: the way out is the `after` action, and the rest of the
    // script must not go on behind the screen.
    EXPECT_TRUE(w.Running(h));
}

TEST(Commands, TheLeftOnlyGrowthScreenHasNoRetryLabel) {
    Stage w;
    w.Do(N("ShowGrowthScreenLeftOnly"));
    w.Frame();
    EXPECT_EQ(w.game.storyOverlay->Growth(), "");
}

TEST(Commands, TheSoulBeingTakenSpeaksItsAcceptanceWithoutVoice) {
    Stage w;
    // The node names no text, so the line has to come from the soul set here.
    w.game.searchFlow->SetCurrentSoul(&w.rules->souls[0]);
    SeqHandle h = w.Do(N("AcceptDialogue"));
    // A long time without a click: the line must wait for the player and not run out by itself.
    w.Frames(300);
    EXPECT_TRUE(w.Running(h));
    EXPECT_EQ(w.game.flows->Line(), "SOUL_A_ACCEPT");
    EXPECT_TRUE(w.Played(AudioRecord::Kind::Play, 1).empty());
}

// With no soul being taken there is nothing to say, and a wait here would hold the script on an
// empty line.
TEST(Commands, AcceptanceWithoutASoulEndsAtOnce) {
    Stage w;
    SeqHandle h = w.Do(N("AcceptDialogue"));
    w.Frame();
    EXPECT_FALSE(w.Running(h));
    EXPECT_FALSE(w.game.flows->Line().has_value());
}

TEST(Commands, NumbersAreTruncatedAndKeptInRange) {
    struct Case {
        float n;
        int coins;
    };
    // From 10 coins: 2.9 adds 2, and -2.9 takes 2, giving 8; rounding down would take 3. Huge
    // amounts stop at 999 and 0, where a plain cast to int would be undefined, and a value that is
    // not a number changes nothing.
    for (const Case& c : std::vector<Case>{{2.9f, 12}, {-2.9f, 8}, {1e12f, 999}, {-1e12f, 0}, {NAN, 10}}) {
        Stage w;
        w.P().coins = 10;
        w.Do(N("AddCoin", "", c.n));
        w.Frame();
        EXPECT_EQ(w.P().coins, c.coins) << c.n;
    }
}

// A script through the interpreter, with the game as its stage: a line, a choice, then a reward.
TEST(Commands, AScriptSpeaksChoosesAndActsThroughTheInterpreter) {
    Stage w;
    w.dt = 0.05f;
    ScriptSet set;
    Script script{.name = "CS_Test"};
    // With b set the line goes on by itself, so the test needs no click between it and the choice.
    script.nodes = {With("Dialogue", [](Node& n) { n.s = "HELLO", n.b = true; }),
                    With("WaitChoice",
                         [](Node& n) {
                             n.l = {"YES", "NO"};
                         }),
                    N("AddCoin", "", 5)};
    script.root = {0, 1, 2};
    set.scripts = {script};
    // The story gets the small set built here in place of the shipped one, with the same game as
    // its stage.
    w.game.story = std::make_unique<Story>(set, w.game);
    w.game.flows->SetAutoPlay(true);
    w.game.dialogue->SetAutoPicks({2});
    w.P().coins = 0;
    SeqHandle h = w.Start(w.game.story->Run("CS_Test"));
    w.Frame();
    EXPECT_EQ(w.game.flows->Line(), "HELLO");
    // The reward is the last node; while the first line is still up it must not have been paid.
    EXPECT_EQ(w.P().coins, 0);
    w.Finish(h, 400);
    EXPECT_FALSE(w.Running(h));
    // The second option was taken from the queue, and the script went on to the node after the
    // choice.
    EXPECT_EQ(w.game.dialogue->LastResult(), 2);
    EXPECT_EQ(w.P().coins, 5);
}

// Holds the two lists together: a word the vocabulary calls a command must have an entry in the
// stage's table, or scripts that use it would pass the checks and do nothing.
TEST(Commands, EveryGameSideWordHasItsCommand) {
    Stage w;
    for (const Word& word : Vocabulary())
        if (word.kind == WordKind::Command) {
            EXPECT_NE(w.game.stage.FindCommand(word.name), nullptr) << word.name;
        }
}

// Every command with a node that carries nothing but its name, with and without a run: none
// crashes, each ends once the player clicks and skips (the growth screen waits for its own buttons),
// and none leaves a progress the game could no longer save and load.
TEST(Commands, AnEmptyNodeNeverCrashes) {
    const std::set<std::string> waitForTheirButtons = {"ShowGrowthScreen", "ShowGrowthScreenLeftOnly"};
    for (bool withRun : {true, false}) {
        // One game is used for the whole list of commands, so each also meets the state the
        // earlier ones left behind.
        Stage w(withRun);
        for (const std::string& name : w.game.stage.Commands()) {
            SCOPED_TRACE(name + (withRun ? "" : " without a run"));
            w.game.flows->SetAutoPlay(true);
            SeqHandle h = w.Do(Node{.t = name});
            for (int i = 0; i < 40 && w.Running(h); ++i) {
                w.game.flows->SetClicked(true);
                // Clicks come from the first frame, skips only from the 22nd on, so a command gets
                // the chance to end on clicks or auto play before it is skipped.
                w.game.flows->SetFastForward(i > 20);
                w.Frame();
            }
            // Checks both ways: the two growth screens must still be waiting, and the others must
            // have ended.
            EXPECT_EQ(w.Running(h), waitForTheirButtons.count(name) > 0);
            if (withRun) {
                EXPECT_EQ(CheckProgress(w.P(), *w.rules), "");
            }
            // The growth screens are still running and may have set a way out. Both are removed
            // and skipping is turned off, so the next command starts without them.
            w.engine.sequences.Stop(h);
            w.game.flows->SetAfter(nullptr);
            w.game.flows->SetFastForward(false);
        }
    }
}

TEST(Commands, AnUnknownNameGoesToThePresentation) {
    Stage w;
    // Static for the same reason as the counter above, and cleared before use.
    static std::vector<std::string> seen;
    seen.clear();
    w.game.stage = StageTable{};
    RegisterCommands(w.game.stage);
    w.game.stage.Presentation("SetVignette", [](Game&, const Node& n) -> Seq {
        seen.push_back(n.t);
        return {};
    });
    w.Do(N("SetVignette"));
    w.Do(N("NoSuchCommand"));
    w.Frame();
    // The command with a handler reached it once; the name nobody knows is passed over without an
    // error and without calling another handler.
    EXPECT_EQ(seen, std::vector<std::string>{"SetVignette"});
}

TEST(Chatter, GameSideCommandsDoNothing) {
    Stage w;
    w.game.flows->SetBarking(true);
    w.P().coins = 10;
    // These would show something, pay coins, start the battle or wait for the player. While
    // barking they must end within one frame, waits included, and the checks after the loop look
    // for traces of them.
    for (Node n : {N("ShowBlackBelt", "BELT"), N("AddCoin", "", 50), N("StartMainGame"),
                   N("ShowTutorial", "T"), N("WaitNext"), N("WaitChoice")}) {
        SeqHandle h = w.Do(n);
        w.Frame();
        EXPECT_FALSE(w.Running(h)) << n.t;
    }
    EXPECT_FALSE(w.game.storyOverlay->Banner().has_value());
    EXPECT_FALSE(w.game.storyOverlay->PopupTitle().has_value());
    EXPECT_EQ(w.P().coins, 10);
    EXPECT_FALSE(w.game.searchFlow->GoMatch());
}

TEST(Chatter, PresentationCommandsStillAct) {
    Stage w;
    static int vignettes = 0;
    vignettes = 0;
    w.game.stage = StageTable{};
    RegisterCommands(w.game.stage);
    w.game.stage.Presentation("SetVignette", [](Game&, const Node&) -> Seq {
        ++vignettes;
        return {};
    });
    w.game.flows->SetBarking(true);
    w.Do(N("SetVignette"));
    w.Frame();
    // Barking holds back only the game-side commands; how things look may still change with a
    // bark.
    EXPECT_EQ(vignettes, 1);
}

TEST(Chatter, LinesShowForTheirLengthAndIgnoreClicks) {
    struct Case {
        std::string t, voice;
        float seconds;
    };
    // The text LINE has four letters, which gives 1.2 + 0.045 * 4 = 1.38 s. Without a text only
    // the base of 1.2 s is left.
    for (const Case& c : std::vector<Case>{{"Dialogue", "", 1.2f + 0.045f * 4},
                                           {"VoiceSyncDialogue", "voice_1s", 1.4f},
                                           {"AcceptDialogue", "", 1.2f}}) {
        Stage w;
        w.dt = 0.01f;
        w.game.flows->SetBarking(true);
        w.game.settings.textSpeed = 0;  // the speed does not scale a bark
        Node n{.t = c.t, .s = c.t == "AcceptDialogue" ? "" : "LINE", .s2 = c.voice};
        SeqHandle h = w.Do(n);
        int frames = 0;
        // The limit of 1000 frames, 10 s here, turns a line that never ends into a failed check
        // and not a test that hangs.
        while (w.Running(h) && frames < 1000) {
            // A click in every frame: if barks listened to clicks, the first frame would end the
            // line and the time measured below would be far too short.
            w.game.flows->SetClicked(true);
            w.Frame();
            ++frames;
        }
        // The tolerance is two and a half frames, for the start and the end falling between steps.
        EXPECT_NEAR(frames * w.dt, c.seconds, 0.025f) << c.t;
        EXPECT_EQ(w.game.flows->Line(), n.s) << "the line stays until the next one";
        EXPECT_EQ(w.Played(AudioRecord::Kind::Play, 1).size(), c.voice.empty() ? 0u : 1u);
    }
}

// The exception among the waits: a pause still takes its time while barking, so it can space out
// the lines of a chatter script.
TEST(Chatter, WaitWaits) {
    Stage w;
    w.dt = 0.1f;
    w.game.flows->SetBarking(true);
    SeqHandle h = w.Do(N("Wait", "", 0.5f));
    // Takes one step off as in the test of timed waits, with a tolerance just above one step.
    EXPECT_NEAR(w.Lasts(h) - w.dt, 0.5f, 0.11f);
}

}  // namespace
}  // namespace zolva
