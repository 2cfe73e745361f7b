/*
 * Drives the game's per-frame step through the World fixture and checks what single frames change:
 * the fade, volumes, music, keys, shown counts, tutorials, and the flows and chatter that battle
 * changes set off. A test sets the state by hand, steps frames with a chosen time and keys, and
 * reads back the step's remembered values, the stage's marks or the recorded sounds. Many
 * reactions come from comparing the match with what the step remembers, and Battle() sets that
 * memory, so a later change counts as new. Order matters: a deferred action takes the whole frame,
 * and a running flow holds battle reactions back.
 */
#include <deque>
#include <set>

#include "ControllerFixture.hpp"
#include "bar/Bar.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "game/SearchFlow.hpp"
#include "game/Touch.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Present.hpp"
#include "presentation/TurnShow.hpp"
#include "screens/Menus.hpp"
#include "ui/Screens.hpp"
#include "ui/TableScreen.hpp"

namespace zolva {
namespace {

// Runs until stopped: a turn show that is still on.
Seq Forever() {
    // The yield hands control back once per frame. Without it the loop would never return to the
    // scheduler.
    for (;;) co_yield NextFrame{};
}

TEST(FrameStep, AFrameWithADeferredActionDoesNothingElse) {
    World w;
    Match& m = w.Battle();
    int ran = 0;
    // Everything from here to the key press is something an ordinary frame would react to: a fade
    // target, a different volume, coins, a new turn and Escape. Each gets its own check below, so
    // a step that went on after the action would be noticed.
    w.game.flows->SetAfter([&] { ++ran; });
    w.game.frameStep->SetFadeTarget(1);
    w.game.media->Music()->SetVolume(0.9f);
    w.game.settings.music = 0.2f;
    w.P().coins = 40;
    m.turn = 1;
    w.Frame(0.1f, {Key::Escape});
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(w.game.flows->HasAfter());
    EXPECT_EQ(w.game.frameStep->Fade(), 0);
    EXPECT_FLOAT_EQ(w.game.media->Music()->Volume(), 0.9f);
    EXPECT_FALSE(w.game.menus->Paused());
    // -1 means that no coins have been counted yet, which differs from a count of 0.
    EXPECT_EQ(w.game.frameStep->ShownCoins(), -1);
    EXPECT_EQ(w.game.tableScreen->ShownMax(), 0);
    EXPECT_EQ(w.game.frameStep->LastTurn(), 0);
    // No action is left, so this frame picks up the changes the first one passed over. They were
    // delayed, not lost.
    w.Frame(0.1f);
    EXPECT_EQ(ran, 1);
    EXPECT_GT(w.game.frameStep->Fade(), 0);
    EXPECT_FLOAT_EQ(w.game.media->Music()->Volume(), 0.2f);
    EXPECT_EQ(w.game.frameStep->ShownCoins(), 40);
    EXPECT_EQ(w.game.frameStep->LastTurn(), 1);
}

TEST(FrameStep, AnActionDeferredByTheActionWaitsForTheNextFrame) {
    World w;
    std::vector<int> order;
    w.game.flows->SetAfter([&] {
        order.push_back(1);
        // This stores a new action while the old one is still running. The step therefore has to
        // empty the slot before it calls the action: emptying it afterwards would throw this one
        // away, and calling until the slot is empty would run both in one frame.
        w.game.flows->SetAfter([&] { order.push_back(2); });
    });
    w.Frame();
    EXPECT_EQ(order, (std::vector<int>{1}));
    w.Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(FrameStep, TheFadeLandsOnItsTargetWithoutOvershooting) {
    struct Case {
        float from, target, dt;
        std::vector<float> levels;  // after each frame
    };
    // The step is 4 * dt per frame, cut off at the target. With dt 0.1 the level goes 0.4, 0.8 and
    // then 1 instead of 1.2; downwards it goes 0.6, 0.2 and then 0 instead of -0.2. In the last
    // case a single step of 1.2 has to stop at 0.5.
    const Case cases[] = {
        // At speed 4 a full fade takes a quarter of a second.
        {0, 1, 1.0f / 16, {0.25f, 0.5f, 0.75f, 1, 1}},
        {0, 1, 0.1f, {0.4f, 0.8f, 1, 1}},
        {1, 0, 0.1f, {0.6f, 0.2f, 0, 0}},
        {0, 0.5f, 0.3f, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        World w;
        w.game.frameStep->SetFade(c.from);
        w.game.frameStep->SetFadeTarget(c.target);
        for (size_t i = 0; i < c.levels.size(); ++i) {
            w.Frame(c.dt);
            SCOPED_TRACE(testing::Message()
                         << c.from << " to " << c.target << " by " << c.dt << ", frame " << i);
            // On the target the level must be exact, because a fade that only came close would
            // never count as finished. On the way there, rounding in the repeated steps is allowed
            // for.
            if (c.levels[i] == c.target)
                EXPECT_EQ(w.game.frameStep->Fade(), c.target);
            else
                EXPECT_NEAR(w.game.frameStep->Fade(), c.levels[i], 1e-5);
        }
    }
}

TEST(FrameStep, VolumesFollowTheSettingsAndTheStoryVolume) {
    World w;
    w.game.settings.master = 0.5f;
    w.game.settings.music = 0.6f;
    w.game.settings.voice = 0.8f;
    w.game.settings.effects = 0.4f;
    w.game.presentation->SetStoryVolume(0.5f);
    w.game.presentation->SetVolumeTo(0.5f);  // as a script leaves it
    w.Frame();
    // The story volume scales the music alone: 0.5 * 0.6 * 0.5 is 0.15. Voice and effects take
    // just the master volume: 0.5 * 0.8 is 0.4 and 0.5 * 0.4 is 0.2.
    EXPECT_FLOAT_EQ(w.game.media->Music()->Volume(), 0.15f);
    EXPECT_FLOAT_EQ(w.game.media->Voice()->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(w.game.media->Sfx()->Volume(), 0.2f);
}

TEST(FrameStep, WithoutAudioSourcesTheFrameStepStillRuns) {
    World w;
    w.Battle();
    w.game.media->SetMusic(nullptr);
    w.game.media->SetVoice(nullptr);
    w.game.media->SetSfx(nullptr);
    w.P().coins = 5;
    w.Frames(2);
    w.P().coins = 9;
    // Both changes would normally make a sound, the menu's and the coins'. Without a source the
    // sound is skipped, but the menu must still open and the change of 9 - 5 must still be
    // recorded.
    w.Frame(0.1f, {Key::Escape});
    EXPECT_TRUE(w.game.menus->Paused());
    EXPECT_EQ(w.game.frameStep->CoinPop(), 4);
}

TEST(FrameStep, Escape) {
    struct Case {
        const char* what;
        View view;
        std::string askText;
        // -1 means that no page is open. Page 0 is a real page, so a test for "not zero" would
        // miss it.
        int helpPage;
        // What is left after the key.
        bool asking, paused;
        int helpAfter;
        std::vector<std::string> sounds;
    };
    // One press closes one thing, the topmost. In the case with both a question and page 2, the
    // question goes, the page stays and the pause menu does not open. The menu comes, with its
    // sound, only when nothing lies over the table or the search.
    const std::vector<Case> cases = {
        {"title: nothing", View::Title, "", -1, false, false, -1, {}},
        {"title with a question: nothing", View::Title, "SURE?", -1, true, false, -1, {}},
        {"table: the pause menu", View::Table, "", -1, false, true, -1, {"openmenu"}},
        {"search: the pause menu", View::Search, "", -1, false, true, -1, {"openmenu"}},
        {"table with a question: only the question closes", View::Table, "SURE?", 2, false, false, 2, {}},
        {"table with a help page: only the page closes", View::Table, "", 3, false, false, -1, {}},
        // Page 0 is the one the help icon opens.
        {"table with the first help page: only the page closes", View::Table, "", 0, false, false, -1, {}},
        {"search with the first help page: only the page closes", View::Search, "", 0, false, false, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        // No match is made here, so the outcome depends on the view and on what lies over it, not
        // on a battle.
        w.game.screens->SetBase(c.view);
        w.game.menus->SetAskText(c.askText);
        w.game.hands->ShowHelp(c.helpPage);
        w.Frame(1.0f / 60, {Key::Escape});
        EXPECT_EQ(!w.game.menus->AskText().empty(), c.asking);
        EXPECT_EQ(w.game.menus->Paused(), c.paused);
        EXPECT_EQ(w.game.hands->HelpPage(), c.helpAfter);
        EXPECT_EQ(w.Sounds(), c.sounds);
    }
}

TEST(FrameStep, EscapeTogglesThePauseMenu) {
    World w;
    w.Battle();
    w.Frame(1.0f / 60, {Key::Escape});
    // A frame without the key lets it come up again, so the next Escape is a fresh press and not
    // the same one held down.
    w.Frame();
    EXPECT_TRUE(w.game.menus->Paused());
    w.Frame(1.0f / 60, {Key::Escape});
    EXPECT_FALSE(w.game.menus->Paused());
    EXPECT_EQ(w.Sounds(), (Marks{"openmenu", "openmenu"}));
}

TEST(FrameStep, ACardShowsAsNewOnce) {
    World w;
    w.Battle();
    w.P().hand = {3, 5};
    w.P().seenCards = {5};
    // Three frames with the same hand: card 3 may enter each list only on the first of them. Card
    // 5 is already seen and never becomes new.
    w.Frames(3);
    EXPECT_EQ(w.P().newCards, (std::vector<int>{3}));
    EXPECT_EQ(w.P().seenCards, (std::vector<int>{5, 3}));
    // The collection clears the new ones; a seen card that leaves and comes back stays seen.
    w.P().newCards.clear();
    w.P().hand = {5};
    w.Frame();
    // Card 3 is back, and twice in one hand. Neither its return nor the duplicate may add another
    // entry to the lists.
    w.P().hand = {3, 5, 3};
    w.Frames(2);
    EXPECT_TRUE(w.P().newCards.empty());
    EXPECT_EQ(w.P().seenCards, (std::vector<int>{5, 3}));
}

TEST(FrameStep, CardsAreNotNoticedOutsideTheBar) {
    World w;
    w.game.screens->SetBase(View::Title);
    w.P().hand = {7};
    w.Frame();
    EXPECT_TRUE(w.P().seenCards.empty());
    EXPECT_TRUE(w.P().newCards.empty());
}

TEST(FrameStep, BattleMusic) {
    struct Case {
        int level, bgmLevel, alcohol;
        std::string music;
    };
    // Level 1 is the last one.
    const Case cases[] = {
        {0, 0, 0, "bgm_calm"},  {0, 0, 4, "bgm_calm"}, {0, 0, 5, "bgm_tense"}, {0, 4, 7, "bgm_tense"},
        {1, 0, 6, "bgm_tense"}, {1, 1, 0, "bgm150_2"}, {1, 3, 0, "bgm150_2"},  {1, 4, 0, "bgm180"},
        {1, 5, 0, "bgm120"},    {1, 9, 6, "bgm120"},
    };
    // On level 0 the alcohol alone chooses, with steps at 5 and 9, so 4 is still calm and 5 is
    // tense; the challenge value of 4 in one of its cases is ignored. On the last level a
    // challenge value of 0 leaves the choice to the alcohol too, and higher values override it: 1
    // and 3 give one piece, 4 the next, 5 and 9 the last.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << ", challenge " << c.bgmLevel << ", alcohol " << c.alcohol);
        World w;
        Match& m = w.Battle();
        w.P().level = c.level;
        w.P().bgmLevel = c.bgmLevel;
        m.player = c.alcohol;
        w.Frames(2);
        EXPECT_EQ(w.MusicOn(), c.music);
        // Exactly one start over two frames: choosing the same piece again must not begin it anew.
        EXPECT_EQ(w.Music(), (Marks{c.music}));
        EXPECT_TRUE(w.game.media->Music()->Loop());
    }
}

TEST(FrameStep, MusicIsNeverRestartedAndAPieceWithoutAClipKeepsTheOneThatPlays) {
    World w;
    w.game.screens->SetBase(View::Title);
    w.Frames(3);
    // Title and settings share a piece, so changing between them must let it play on and not start
    // it from the beginning.
    w.game.screens->SetBase(View::Settings);
    w.Frames(3);
    EXPECT_EQ(w.Music(), (Marks{"bgm010"}));
    Match& m = w.Battle();
    m.player = 6;
    w.Frame();
    m.player = 9;  // the loudest piece has no clip
    w.Frames(3);
    EXPECT_EQ(w.MusicOn(), "bgm_tense");
    EXPECT_EQ(w.Music(), (Marks{"bgm010", "bgm_tense"}));
}

TEST(FrameStep, TheSearchPlaysItsLevelsMusic) {
    World w;
    w.game.screens->SetBase(View::Search);
    w.Frames(2);
    EXPECT_EQ(w.Music(), (Marks{"bgm_search"}));
}

TEST(FrameStep, TheShownLimitClimbsAt25PerSecondAndDropsAtOnce) {
    World w;
    w.Battle();
    // The first limit is shown at once. Climbing from 0 at 25 per second would show only 2.5 after
    // this frame.
    w.Frame(0.1f);
    EXPECT_EQ(w.game.tableScreen->ShownMax(), 20);
    w.P().round = 1;  // her limit is 30 in this round
    // Each frame adds 25 * 0.1, so 2.5. Four frames cover the way from 20 to 30, and the fifth
    // shows that the climb stops there.
    const float climb[] = {22.5f, 25, 27.5f, 30, 30};
    for (float expected : climb) {
        w.Frame(0.1f);
        EXPECT_NEAR(w.game.tableScreen->ShownMax(), expected, 1e-4);
    }
    EXPECT_EQ(w.game.tableScreen->ShownMax(), 30);
    w.P().round = 0;
    w.Frame(0.1f);
    EXPECT_EQ(w.game.tableScreen->ShownMax(), 20);
}

TEST(FrameStep, TheEndOfABattleStartsItsFlowExactlyOnce) {
    for (Phase phase : {Phase::Lost, Phase::RoundWon, Phase::GameOver}) {
        SCOPED_TRACE(PhaseName(phase));
        World w;
        Match& m = w.Battle();
        m.phase = phase;
        // Collects the id of each flow seen during the twenty frames. A second start would bring a
        // new id, so a size of 1 proves that there was a single start.
        std::set<uint32_t> flows;
        for (int i = 0; i < 20; ++i) {
            w.Frame();
            if (w.game.flows->FlowHandle()) flows.insert(w.game.flows->FlowHandle().id);
        }
        EXPECT_TRUE(w.game.flows->Ended());
        EXPECT_EQ(flows.size(), 1u);
        // An ordinary end is not a battle retry. The next test shows the case that does set this
        // mark.
        EXPECT_FALSE(w.game.saves->RetryBattle());
    }
}

TEST(FrameStep, AnOverusedTrickEndsTheBattleThroughItsSceneAndMarksABattleRetry) {
    World w;
    Match& m = w.Battle();
    m.phase = Phase::Pick;
    // The overuse comes together with a new phase and an open hand, so the test can tell whether
    // the step stops after the first of them.
    m.overused = true;
    w.game.tableScreen->SetShowHand(true);
    w.Frame();
    EXPECT_TRUE(w.game.flows->Ended());
    EXPECT_TRUE(w.game.saves->RetryBattle());
    // A flow, not chatter, and nothing else this frame: the hand and the phase were not looked at.
    EXPECT_EQ(w.stage.marks, (Marks{"overused"}));
    EXPECT_FALSE(w.game.frameStep->HandWasShown());
    EXPECT_EQ(w.game.frameStep->LastPhase(), Phase::Shelf);
    // Once the scene is over, the open hand is noticed after all and spoken of as chatter. It was
    // only put off, because the step had not yet remembered it.
    w.Frames(5);
    EXPECT_EQ(w.stage.marks, (Marks{"overused", "hand opened (bark)"}));
}

TEST(FrameStep, PhaseReactionsWaitWhileAFlowRuns) {
    World w;
    Match& m = w.Battle();
    // This script waits up to 1000 frames, so its flow is certain to be running still during the
    // five stepped below.
    w.game.flows->Flow(w.game.story->Run("Long"));
    m.phase = Phase::Lost;
    m.turn = 1;
    w.P().coins = 30;
    w.Frames(5);
    EXPECT_FALSE(w.game.flows->Ended());
    EXPECT_EQ(w.game.frameStep->LastTurn(), 0);
    EXPECT_EQ(w.game.tableScreen->ShownMax(), 0);
    EXPECT_TRUE(w.Music().empty());
    // The steps before the flow check go on.
    EXPECT_EQ(w.game.frameStep->ShownCoins(), 30);
}

TEST(FrameStep, TheTrickHandChattersOnlyInPick) {
    struct Case {
        Phase phase;
        Marks marks;
    };
    const Case cases[] = {
        {Phase::Pick, {"hand opened (bark)", "hand closed (bark)"}},
        {Phase::Shelf, {}},
        {Phase::Target, {}},
        {Phase::FamRule, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PhaseName(c.phase));
        World w;
        Match& m = w.Battle();
        // Already in the phase: only the hand changes.
        m.phase = c.phase;
        w.game.frameStep->SetLastPhase(c.phase);
        // One frame with the hand closed, so that opening it afterwards is the only change the
        // step can see.
        w.Frame();
        w.game.tableScreen->SetShowHand(true);
        w.Frames(2);
        // The hand is remembered in every phase tried here, although only the pick speaks of it.
        // The next test depends on this.
        EXPECT_TRUE(w.game.frameStep->HandWasShown());
        w.game.tableScreen->SetShowHand(false);
        w.Frames(2);
        EXPECT_FALSE(w.game.frameStep->HandWasShown());
        EXPECT_EQ(w.stage.marks, c.marks);
    }
}

TEST(FrameStep, AHandOpenedOutsidePickIsNotSpokenOfLater) {
    World w;
    Match& m = w.Battle();
    m.phase = Phase::Target;
    w.game.tableScreen->SetShowHand(true);
    w.Frame();
    // The hand was remembered as open during the aiming, so the pick finds no change to speak of.
    // No glass prompt comes either, since this pick does not follow the shelf.
    m.phase = Phase::Pick;
    w.Frames(3);
    EXPECT_EQ(w.stage.marks, Marks{});
}

TEST(FrameStep, TheGlassPromptWaitsForTheTurnShowAndIsSaidOncePerPickAfterShelf) {
    World w;
    Match& m = w.Battle();
    w.Frame();
    // A turn show that does not end by itself. While it runs the prompt stays pending, and it must
    // not be spoken over the show.
    w.game.turnShow->Run(Forever());
    m.phase = Phase::Pick;
    w.Frames(5);
    EXPECT_TRUE(w.game.frameStep->GlassPrompt());
    EXPECT_TRUE(w.stage.marks.empty());
    // The end of the show releases the pending prompt, which is then said once and cleared.
    w.engine.sequences.Stop(w.game.turnShow->Handle());
    w.Frames(5);
    EXPECT_FALSE(w.game.frameStep->GlassPrompt());
    EXPECT_EQ(w.stage.marks, (Marks{"glass prompt (bark)"}));
    // Aiming a trick and coming back to the pick is no new shelf.
    m.phase = Phase::Target;
    w.Frame();
    m.phase = Phase::Pick;
    w.Frames(3);
    EXPECT_EQ(w.stage.marks, (Marks{"glass prompt (bark)"}));
    // Only the step from shelf to pick calls for the prompt again, so this second round adds
    // exactly one more mark.
    m.phase = Phase::Shelf;
    w.Frame();
    m.phase = Phase::Pick;
    w.Frames(3);
    EXPECT_EQ(w.stage.marks, (Marks{"glass prompt (bark)", "glass prompt (bark)"}));
}

TEST(FrameStep, AChosenGlassIsSpokenOfOnceAndCutsThePromptShort) {
    World w;
    Match& m = w.Battle();
    w.Frame();
    m.phase = Phase::Pick;
    // The glass is set before the step has seen the new phase, so one frame finds both a new pick
    // and a chosen glass.
    m.picked = {0};
    w.Frames(3);
    // Both reactions came in one frame step; the newer chatter replaced the prompt before it spoke.
    EXPECT_EQ(w.stage.marks, (Marks{"glass chosen (bark)"}));
    EXPECT_EQ(w.game.frameStep->LastPicked(), 1);
    // The step remembers how many glasses are chosen. Going from one to two counts as a new choice
    // and is spoken of again.
    m.picked = {0, 2};
    w.Frames(3);
    EXPECT_EQ(w.stage.marks, (Marks{"glass chosen (bark)", "glass chosen (bark)"}));
}

TEST(FrameStep, AHouseRuleOfferNamesTheRuleAndChattersOnce) {
    World w;
    Match& m = w.Battle();
    w.Frame();
    m.phase = Phase::FamRule;
    m.offer = {7, 8};
    w.Frames(4);
    // The first rule of the offer, 7 out of 7 and 8, is the one passed on to the script's texts.
    EXPECT_EQ(w.game.flows->Args().at("FamSkillID"), 7);
    EXPECT_EQ(w.stage.marks, (Marks{"rule offered (bark)"}));
}

TEST(FrameStep, ATurnChangeRecordsTheDrinkAndStartsTheTurnShow) {
    World w;
    Match& m = w.Battle();
    w.Frame();
    EXPECT_FALSE(w.game.turnShow->Handle());
    // Old values are put in on purpose: the turn change has to replace the drawn cards, empty the
    // marked ones and close the status.
    w.game.tableScreen->SetDrawn({9});
    w.game.tableScreen->SetMarked({1});
    w.game.tableScreen->SetStatusOpen(true);
    m.turn = 1;
    m.lastDrank = true;
    m.lastDrawn = {3, 4};
    w.Frame();
    EXPECT_EQ(w.game.frameStep->LastTurn(), 1);
    EXPECT_EQ(w.game.tableScreen->Drawn(), (std::vector<int>{3, 4}));
    EXPECT_TRUE(w.game.tableScreen->Marked().empty());
    EXPECT_FALSE(w.game.tableScreen->StatusOpen());
    EXPECT_FLOAT_EQ(w.game.tableScreen->DrinkAt(), static_cast<float>(w.engine.Time()));
    const SeqHandle first = w.game.turnShow->Handle();
    EXPECT_TRUE(first);
    const float drankAt = w.game.tableScreen->DrinkAt();
    w.Frame();
    // The turn has not changed again, so the show goes on under the same handle and is not started
    // over.
    EXPECT_EQ(w.game.turnShow->Handle(), first);
    // Only the Fam drank: the show still runs, the player's drink stays where it was.
    m.turn = 2;
    // The match still holds {3, 4} as its last drawn cards. They must not be shown for a turn in
    // which the player did not drink, so the list is expected to be empty.
    m.lastDrank = false;
    m.lastFamDrink = 3;
    w.Frame();
    EXPECT_TRUE(w.game.tableScreen->Drawn().empty());
    EXPECT_EQ(w.game.tableScreen->DrinkAt(), drankAt);
    EXPECT_TRUE(w.game.turnShow->Handle());
    // Each turn change starts a show of its own, which a new handle makes visible.
    EXPECT_NE(w.game.turnShow->Handle(), first);
}

TEST(FrameStep, CoinsAndLivesSoundOnlyInTheBar) {
    World w;
    w.P().coins = 50;
    w.Battle();
    w.Frame();
    // The first frame only records the counts.
    EXPECT_EQ(w.game.frameStep->ShownCoins(), 50);
    EXPECT_TRUE(w.Sounds().empty());
    w.P().coins = 60;
    w.Frame();
    EXPECT_EQ(w.game.frameStep->CoinPop(), 10);
    EXPECT_FLOAT_EQ(w.game.frameStep->CoinPopAt(), static_cast<float>(w.engine.Time()));
    // Coins and a life change in the same frame. Each gives its own sound, and the coin change is
    // signed: 55 - 60 is -5.
    w.P().coins = 55;
    w.P().livesLost = 1;
    w.Frame();
    EXPECT_EQ(w.game.frameStep->CoinPop(), -5);
    EXPECT_EQ(w.Sounds(), (Marks{"gaincoins", "losecoins", "extinguishlife"}));
    // Outside the bar changes are taken over silently.
    w.game.screens->SetBase(View::Title);
    w.P().coins = 100;
    w.P().livesLost = 2;
    w.Frame();
    EXPECT_EQ(w.game.frameStep->ShownCoins(), 100);
    EXPECT_EQ(w.game.frameStep->ShownLives(), 2);
    // The change from 55 to 100 went into the shown count only. The last change seen in the bar,
    // -5, is left as it was.
    EXPECT_EQ(w.game.frameStep->CoinPop(), -5);
    EXPECT_EQ(w.Sounds().size(), 3u);
}

TEST(FrameStep, TheBarFreezesUnderAFlowAHelpPageOrASoul) {
    struct Case {
        const char* what;
        bool busy, walkingIn, soul;
        int helpPage;
        bool frozen, roaming;
    };
    // The walk-in is a flow too, but one during which the bar has to keep moving, so its flag
    // cancels the freeze that a busy flow causes. The help case uses page 0, which must count as
    // open.
    const Case cases[] = {
        {"free", false, false, false, -1, false, true},
        {"a flow", true, false, false, -1, true, false},
        {"the walk-in flow", true, true, false, -1, false, true},
        {"a soul on show", false, false, true, -1, true, false},
        {"a help page", false, false, false, 0, true, false},
    };
    // Declared outside the loop because the search flow is given its address, so it has to outlive
    // each World.
    const SoulDef soul{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.game.bar = std::make_unique<Bar>(w.engine);
        w.game.screens->SetBase(View::Search);
        w.game.flows->SetBusy(c.busy);
        w.game.searchFlow->SetWalkingIn(c.walkingIn);
        w.game.searchFlow->SetSoulShown(c.soul ? &soul : nullptr);
        w.game.hands->ShowHelp(c.helpPage);
        // Stick, look and finger are set before the frame, so the checks below show which of them
        // the step clears.
        w.game.bar->walk.SetStick(Vec2{1, 0});
        w.game.bar->walk.SetLook(Vec2{0, 1});
        w.game.touch->Hold(3, Vec2{0});
        w.Frame();
        EXPECT_EQ(w.game.bar->walk.Frozen(), c.frozen);
        EXPECT_EQ(w.game.touch->Roaming(), c.roaming);
        // Without a pointer the stick stops and the finger is let go either way; only roaming
        // keeps the look the bar has not consumed yet.
        EXPECT_EQ(w.game.bar->walk.Stick().x, 0);
        EXPECT_EQ(w.game.bar->walk.LookInput().y, c.roaming ? 1 : 0);
        EXPECT_EQ(w.game.touch->MoveFinger(), -1);
    }
}

// The tutorials waiting, read in one place.
const std::deque<std::string>& Tutorials(Game& g) {
    return g.menus->Tutorials();
}

// The tutorials each phase of a battle queues, in their order, once per save.
TEST(FrameStep, EachBattlePhaseQueuesItsTutorials) {
    struct Case {
        const char* what;
        Phase phase;
        int turn;
        std::vector<int> hand;
        bool busy;
        std::deque<std::string> queued;
    };
    // The first two need turn 0 as well as the shelf. In the pick, HELP_020 follows HELP_030 and
    // only when there is a card in hand. A running flow holds all of them back, so the last two
    // cases repeat earlier phases and expect nothing.
    const Case cases[] = {
        {"the first shelf", Phase::Shelf, 0, {}, false, {"HELP_000", "HELP_010"}},
        {"a later shelf", Phase::Shelf, 1, {}, false, {}},
        {"the pick with an empty hand", Phase::Pick, 0, {}, false, {"HELP_030"}},
        {"the pick with a card in hand", Phase::Pick, 2, {1}, false, {"HELP_030", "HELP_020"}},
        {"her house rule", Phase::FamRule, 1, {1}, false, {"HELP_040"}},
        {"aiming a trick", Phase::Target, 0, {1}, false, {}},
        {"the first shelf under a flow", Phase::Shelf, 0, {}, true, {}},
        {"the pick under a flow", Phase::Pick, 0, {1}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Match& m = w.Battle();
        m.phase = c.phase;
        m.turn = c.turn;
        m.hand = c.hand;
        // The remembered turn and phase are made equal to the match, so the tutorials have to come
        // from the state itself and not from a change.
        w.game.frameStep->SetLastTurn(c.turn);
        w.game.frameStep->SetLastPhase(c.phase);
        w.game.flows->SetBusy(c.busy);
        w.Frame();
        EXPECT_EQ(Tutorials(w.game), c.queued);
        w.Frames(3);
        EXPECT_EQ(Tutorials(w.game), c.queued) << "each once";
        // Emptying the queue stands for the player having read them. The phase is still the same,
        // so only the save's memory of what was shown keeps them from being queued again.
        w.game.menus->SetTutorials({});
        w.Frame();
        EXPECT_TRUE(Tutorials(w.game).empty()) << "once read, not again in this save";
    }
}

TEST(FrameStep, AutoPlayDropsOneTutorialAFrame) {
    World w;
    w.game.menus->SetTutorials({"HELP_000", "HELP_010", "HELP_020"});
    // Without the auto-player nothing is dropped: the tutorials wait for the player.
    w.Frame();
    EXPECT_EQ(w.game.menus->Tutorials().size(), 3u);
    w.game.flows->SetAutoPlay(true);
    w.Frame();
    EXPECT_EQ(w.game.menus->Tutorials().front(), "HELP_010");
    // Two are left, and five frames are stepped, so the step also has to cope with a queue that is
    // already empty.
    w.Frames(5);
    EXPECT_TRUE(w.game.menus->Tutorials().empty());
}

}  // namespace
}  // namespace zolva
