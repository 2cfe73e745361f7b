#include <gtest/gtest.h>
#include <deque>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "SearchFixture.hpp"
#include "game/Flows.hpp"
#include "game/MatchFlow.hpp"
#include "game/Save.hpp"
#include "game/SearchFlow.hpp"
#include "game/Touch.hpp"
#include "presentation/Fam.hpp"
#include "screens/Menus.hpp"
#include "ui/Screens.hpp"
#include "ui/Story.hpp"

namespace zolva::test {
namespace {

// The controller's fields these tests read, in one place: whether the Fam is hidden, and the
// tutorials waiting.
bool FamHidden(Game& g) {
    return g.fam->Hidden();
}
const std::deque<std::string>& Tutorials(Game& g) {
    return g.menus->Tutorials();
}

bool Has(const std::vector<std::string>& list, const std::string& what) {
    return std::find(list.begin(), list.end(), what) != list.end();
}

// A touch on the act button with `spot` in view, lifted in the next frame. This rig's rules name
// spots of their own that no room holds, so the spot in view is set as the bar's ray cast would
// report it; the walk by input over the shipped room is WalkTheBarTest's.
void ActOn(SearchRig& r, const std::string& spot) {
    r.game.searchFlow->SetLooking(spot);
    r.TouchAt(4, TouchPhase::Began, r.Px(r.game.touch->ActHome()));
    r.Frame();
    r.NoTouches();
    r.TouchAt(4, TouchPhase::Ended, r.Px(r.game.touch->ActHome()));
    r.Frame();
    r.NoTouches();
}

TEST(SearchWalk, FromTheEndOfABattleThroughASoulTheFamAndTheStoolToTheNextBattle) {
    SearchRig r;
    r.WonBattle(6);
    r.game.match->phase = Phase::RoundWon;
    r.Frame();
    ASSERT_TRUE(r.game.flows->Ended()) << "the frame step saw the battle end";
    // The end-of-battle flow enters the search and runs the start script, which walks the player in.
    r.Settle();
    ASSERT_EQ(r.game.screens->Base(), View::Search);
    EXPECT_TRUE(r.Traced("start"));
    EXPECT_FALSE(r.game.searchFlow->WalkingIn());
    EXPECT_TRUE(r.P().inSearch);
    ASSERT_TRUE(r.game.search);
    EXPECT_EQ(r.game.search->count, 3) << "4 - 6 / 5 actions after drinking 6";
    ASSERT_EQ(r.game.searchFlow->Haunted(),
              (std::vector<std::pair<std::string, std::string>>{{"Alcove", "Owl"}}));
    const Match* battle = r.game.match.get();

    ActOn(r, "Alcove");
    ASSERT_NE(r.game.searchFlow->SoulShown(), nullptr);
    EXPECT_EQ(r.game.searchFlow->SoulShown()->id, "Owl");
    EXPECT_EQ(r.game.flows->Line(), "SOUL_OWL_MAIN");
    EXPECT_TRUE(Has(r.Sounds(), "soul_interact"));
    EXPECT_TRUE(Has(r.Sounds(), "texttype_soul"));
    EXPECT_FALSE(r.game.touch->Roaming()) << "the soul screen holds the bar";
    // Taken with the right hand's button, as a player takes it.
    r.Settle();
    r.Click(r.Px({r.game.ui->Left() + 1204 + 200, 696}));
    r.Settle();
    EXPECT_TRUE(r.Traced("acquire"));
    EXPECT_TRUE(r.Traced("owl"));
    EXPECT_EQ(r.P().souls, std::vector<std::string>{"Owl"});
    EXPECT_EQ(r.P().coins, 15);
    EXPECT_EQ(r.game.search->count, 2);
    EXPECT_TRUE(r.game.searchFlow->Haunted().empty());

    // The key lies at its costly spot: finding it spends nothing, and without a script of its own
    // the key announces itself until the popup's button is pressed.
    ActOn(r, "KeyItemSpot01");
    ASSERT_TRUE(r.game.storyOverlay->PopupTitle());
    EXPECT_EQ(*r.game.storyOverlay->PopupTitle(), r.game.T("KEY_SILVER_NAME"));
    r.Click(r.Px({r.game.ui->Left() + 800, 720}));
    r.Settle();
    EXPECT_FALSE(r.game.storyOverlay->PopupTitle());
    EXPECT_EQ(r.P().keys, std::vector<std::string>{"KeySilver"});
    EXPECT_EQ(r.game.search->count, 2);

    ActOn(r, "Vazovav");
    r.Settle();
    EXPECT_TRUE(r.Traced("talk"));
    EXPECT_EQ(r.game.screens->Base(), View::Search) << "talking without the battle command walks on";

    ActOn(r, "Stool");
    r.Settle();
    EXPECT_TRUE(r.Traced("stool"));
    EXPECT_EQ(r.game.screens->Base(), View::Table);
    ASSERT_TRUE(r.game.match);
    EXPECT_NE(r.game.match.get(), battle) << "a new battle";
    EXPECT_EQ(r.game.match->turn, 0);
    EXPECT_EQ(r.P().round, 1);
    // What the search gave stays.
    EXPECT_EQ(r.P().souls, std::vector<std::string>{"Owl"});
    EXPECT_EQ(r.P().keys, std::vector<std::string>{"KeySilver"});
    EXPECT_EQ(r.P().coins, 15);
}

TEST(SearchInteract, EachKindOfSpotAnswersAsItShould) {
    struct Case {
        const char* what;
        std::optional<std::string> id;
        int count;  // actions left before
        const char* sound;
        bool flow;
        std::function<void(SearchRig&)> check;
    };
    const Case cases[] = {
        {"nothing in view", std::nullopt, 3, nullptr, false,
         [](SearchRig& r) { EXPECT_TRUE(r.Sounds().empty()); }},
        {"the Fam", "Vazovav", 0, "checkbutton", true,
         [](SearchRig& r) {
             EXPECT_TRUE(r.Traced("talk"));
             EXPECT_EQ(r.game.screens->Base(), View::Search);
         }},
        {"the rabbit", "RabbitBox", 0, "checkbutton", true,
         [](SearchRig& r) {
             EXPECT_TRUE(r.Traced("rabbit"));
             EXPECT_FALSE(r.game.searchFlow->BunnySpot());
         }},
        {"the stool", "Stool", 0, "checkbutton", true,
         [](SearchRig& r) {
             EXPECT_TRUE(r.Traced("stool"));
             EXPECT_EQ(r.game.screens->Base(), View::Table);
         }},
        {"a soul", "Alcove", 1, "soul_interact", false,
         [](SearchRig& r) {
             ASSERT_NE(r.game.searchFlow->SoulShown(), nullptr);
             EXPECT_EQ(r.game.searchFlow->SoulSpot(), "Alcove");
             EXPECT_EQ(r.game.search->count, 1) << "meeting is free";
         }},
        {"a soul with no actions left", "Alcove", 0, "soul_interact", false,
         [](SearchRig& r) { EXPECT_EQ(r.game.searchFlow->SoulShown(), nullptr); }},
        {"a costly spot", "Cellar", 2, "checkbutton", true,
         [](SearchRig& r) {
             EXPECT_TRUE(r.Traced("cellar"));
             EXPECT_EQ(r.game.search->count, 1);
         }},
        {"a costly spot with no actions left", "Cellar", 0, "checkbutton", false,
         [](SearchRig& r) { EXPECT_FALSE(r.Traced("cellar")); }},
        {"a costly spot where the key lies, no actions left", "KeyItemSpot01", 0, "checkbutton", true,
         [](SearchRig& r) {
             EXPECT_TRUE(r.game.storyOverlay->PopupTitle());
             EXPECT_EQ(r.game.search->count, 0);
         }},
        {"a free spot with no actions left", "Jukebox", 0, "checkbutton", true,
         [](SearchRig& r) { EXPECT_TRUE(r.Traced("jukebox")); }},
        {"a spot whose script is missing", "Mirror", 2, "checkbutton", true,
         [](SearchRig& r) { EXPECT_EQ(r.game.search->count, 2); }},
        {"a spot the rules lack", "Nowhere", 2, "checkbutton", false,
         [](SearchRig& r) { EXPECT_EQ(r.game.search->count, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchRig r;
        r.EnterWonSearch();
        r.game.searchFlow->SetBunnySpot("RabbitBox");
        r.game.search->count = c.count;
        r.Audio().ClearRecords();
        r.game.searchFlow->Interact(c.id);
        if (c.sound) {
            ASSERT_FALSE(r.Sounds().empty());
            EXPECT_EQ(r.Sounds().front(), c.sound);
        }
        EXPECT_EQ(r.game.flows->Busy(), c.flow);
        // Popups wait for a click; the rest settles by itself.
        for (int i = 0; i < 30; ++i) r.Frame();
        c.check(r);
    }
}

TEST(SearchInteract, TheFamsTalkThatStartsTheBattleLeadsToTheNextRound) {
    SearchRig r{SearchScripts(true)};
    r.EnterWonSearch();
    r.game.searchFlow->Interact("Vazovav");
    r.Settle();
    EXPECT_EQ(r.game.screens->Base(), View::Table);
    EXPECT_EQ(r.P().round, 1);
}

TEST(SearchSoul, TakingRefusingAndARefusedTake) {
    struct Case {
        const char* what;
        bool accept;
        int coins;
        bool scripted;  // the soul's own script exists
        int countAfter;
        bool owned, stillWaiting, acquired;
    };
    const Case cases[] = {
        {"taken", true, 25, true, 2, true, false, true},
        {"taken without a script of its own", true, 25, false, 2, true, false, true},
        {"left", false, 25, true, 2, false, false, false},
        {"too dear: the take is refused and costs nothing", true, 5, true, 3, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RulesData rules = SearchRules();
        if (!c.scripted) rules.souls[0].script = "CS_Soul_Gone";
        SearchRig r{SearchScripts(), rules};
        r.P().coins = c.coins;
        r.EnterWonSearch();
        r.game.searchFlow->Interact("Alcove");
        ASSERT_NE(r.game.searchFlow->SoulShown(), nullptr);
        r.game.searchFlow->TakeSoul(c.accept);
        r.Settle();
        EXPECT_EQ(r.game.searchFlow->SoulShown(), nullptr);
        EXPECT_FALSE(r.game.flows->Line());
        EXPECT_EQ(r.game.search->count, c.countAfter);
        EXPECT_EQ(Has(r.P().souls, "Owl"), c.owned);
        EXPECT_EQ(!r.game.searchFlow->Haunted().empty(), c.stillWaiting);
        EXPECT_EQ(r.Traced("acquire"), c.acquired);
        EXPECT_EQ(r.Traced("owl"), c.acquired && c.scripted);
        EXPECT_EQ(r.game.searchFlow->CurrentSoul(), nullptr);
    }
    SearchRig r;
    r.EnterWonSearch();
    r.game.searchFlow->TakeSoul(true);
    EXPECT_EQ(r.game.search->count, 3) << "no soul on show: nothing happens";
}

TEST(SearchOpen, EnteringKeepsTheBattlesResultAndDrinkForARetry) {
    SearchRig r;
    r.EnterWonSearch(12);
    EXPECT_EQ(r.game.screens->Base(), View::Search);
    EXPECT_TRUE(r.game.searchFlow->SearchWin());
    EXPECT_EQ(r.game.search->count, 2);
    const Progress snapshot = FromJson<Progress>(r.game.saves->SearchSnapshot(), "search snapshot");
    EXPECT_TRUE(snapshot.inSearch);
    EXPECT_TRUE(snapshot.searchWin);
    EXPECT_EQ(snapshot.searchDrunk, 12);
    // The search start is a save point.
    const Progress saved = FromJson<Progress>(ReadFile((r.dir / "save.json").string()), "save");
    EXPECT_TRUE(saved.inSearch);

    const std::string taken = r.game.saves->SearchSnapshot();
    r.game.searchFlow->EnterSearch();
    EXPECT_EQ(r.game.saves->SearchSnapshot(), taken) << "already searching: nothing happens";
}

TEST(SearchOpen, ReopeningAfterContinueOrRetryRebuildsTheSearchFromTheProgress) {
    struct Case {
        const char* what;
        bool win;
        int drunk;
        int count;
    };
    const Case cases[] = {{"after a win", true, 12, 2}, {"after a loss", false, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchRig r;
        r.P().inSearch = true;
        r.P().searchWin = c.win;
        r.P().searchDrunk = c.drunk;
        r.game.matchFlow->SetLastWin(!c.win);
        // A continue or retry reopens the search with no battle behind it.
        r.game.screens->SetBase(View::Table);
        r.game.searchFlow->OpenSearch();
        EXPECT_EQ(r.game.screens->Base(), View::Search);
        EXPECT_EQ(r.game.matchFlow->LastWin(), c.win);
        EXPECT_EQ(r.game.search->win, c.win);
        EXPECT_EQ(r.game.search->count, c.count);
        EXPECT_EQ(r.game.searchFlow->SoulShown(), nullptr);
    }
}

TEST(SearchOpen, ASavedSearchWhoseSpotsAreGoneStartsWithWhatExists) {
    RulesData rules = SearchRules();
    rules.spots.erase(rules.spots.begin());  // the soul's spot
    SearchRig r{SearchScripts(), rules};
    r.P().inSearch = true;
    r.P().searchWin = true;
    r.game.searchFlow->OpenSearch();
    ASSERT_TRUE(r.game.search);
    EXPECT_TRUE(r.game.search->souls.empty());
    const auto ids = r.game.searchFlow->SpotIds();
    EXPECT_FALSE(Has(ids, "Alcove"));
    EXPECT_TRUE(Has(ids, "Jukebox"));
}

TEST(SearchOpen, TheRabbitHidesOnlyInItsPlacesForTheResult) {
    const std::set<std::string> afterWin = {"RabbitBarTable",    "RabbitBox",        "RabbitUnderFamTable",
                                            "RabbitTreasureBox", "RabbitArmorStool", "RabbitFamRoomSide"};
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        SearchRig r;
        std::set<std::string> seen;
        int without = 0;
        for (int i = 0; i < 200; ++i) {
            r.P().searchWin = win;
            r.game.searchFlow->OpenSearch();
            if (r.game.searchFlow->BunnySpot())
                seen.insert(*r.game.searchFlow->BunnySpot());
            else
                ++without;
        }
        EXPECT_GT(without, 50);
        EXPECT_LT(without, 150);
        EXPECT_EQ(seen, win ? afterWin : std::set<std::string>{"RabbitToilet"});
    }
}

TEST(SearchSpots, TheStoolTheRabbitThenTheSearchsSpotsInTheirOrder) {
    SearchRig r;
    r.EnterWonSearch();
    r.game.searchFlow->SetBunnySpot("RabbitBox");
    EXPECT_EQ(r.game.searchFlow->SpotIds(),
              (std::vector<std::string>{"Stool", "RabbitBox", "Alcove", "KeyItemSpot01", "Cellar", "Jukebox",
                                        "Mirror"}));
    r.game.searchFlow->SetBunnySpot(std::nullopt);
    r.game.search->souls.clear();
    EXPECT_EQ(r.game.searchFlow->SpotIds(),
              (std::vector<std::string>{"Stool", "KeyItemSpot01", "Cellar", "Jukebox", "Mirror"}));
}

TEST(SearchFlowEnd, LeavingFromTheStoolQueuesItsTutorialWhetherOrNotTheBattleStarts) {
    for (const bool battle : {false, true}) {
        SCOPED_TRACE(battle ? "the stool's script starts the battle" : "the stool's script walks on");
        ScriptSet scripts = SearchScripts();
        if (!battle)
            for (Script& s : scripts.scripts)
                if (s.name == "CS_Serach_ConfirmFinishSearch") s = Make(s.name, {Trace("stool")});
        SearchRig r{scripts};
        r.EnterWonSearch();
        r.game.searchFlow->Interact("Stool");
        r.Settle();
        EXPECT_TRUE(r.Traced("stool"));
        EXPECT_FALSE(r.game.flows->Busy());
        EXPECT_EQ(r.game.screens->Base(), battle ? View::Table : View::Search);
        EXPECT_EQ(r.P().round, battle ? 1 : 0);
        // Leaving's tutorial comes first: the battle's own follow only once the leaving flow has ended.
        ASSERT_FALSE(Tutorials(r.game).empty());
        EXPECT_EQ(Tutorials(r.game).front(), "HELP_050");
        if (battle) {
            r.Frames(3);
            EXPECT_EQ(Tutorials(r.game).front(), "HELP_050");
            EXPECT_NE(std::find(Tutorials(r.game).begin(), Tutorials(r.game).end(), "HELP_000"),
                      Tutorials(r.game).end())
                << "the new battle's shelf tutorial queued after it";
        } else {
            // The first time, the leaving tutorial stands over the walk; once read, the player walks on.
            ASSERT_EQ(Tutorials(r.game), (std::deque<std::string>{"HELP_050"}));
            EXPECT_FALSE(r.game.touch->Roaming());
            r.game.menus->SetTutorials({});
            EXPECT_TRUE(r.game.touch->Roaming());
        }
    }
}

// A walk on after an action shows the Fam as her room decides, whatever the action's script did to
// her; so does opening the search.
TEST(SearchFlowEnd, WalkingOnAndOpeningShowTheFamAsHerRoomDecides) {
    for (const bool inRoom : {false, true}) {
        // The script shows her when she is in her room and hides her when she is not.
        const Node flip = Cmd(inRoom ? "ShowSearchFam" : "HideSearchFam");
        const Node wait{.t = "Wait", .n = 0.2f};
        ScriptSet scripts = SearchScripts();
        for (Script& s : scripts.scripts) {
            if (s.name == "CS_Search_FamTalk_Normal") s = Make(s.name, {Trace("talk"), flip, wait});
            if (s.name == "CS_Serach_ConfirmFinishSearch") s = Make(s.name, {Trace("stool"), flip, wait});
        }
        for (const char* spot : {"Vazovav", "Stool"}) {
            SCOPED_TRACE(std::string(spot) + (inRoom ? ", she is in her room" : ", she is in the bar"));
            SearchRig r{scripts};
            r.P().famRoom = inRoom;
            r.game.fam->SetHidden(!inRoom);
            r.EnterWonSearch();
            EXPECT_EQ(FamHidden(r.game), inRoom) << "opening";
            r.game.searchFlow->Interact(spot);
            r.Frame();
            EXPECT_EQ(FamHidden(r.game), !inRoom) << "the script's doing";
            r.Settle();
            EXPECT_EQ(r.game.screens->Base(), View::Search);
            EXPECT_EQ(FamHidden(r.game), inRoom) << "walking on";
        }
    }
}

// Each visit is a save point: what the spot gave is on disk once it is over.
TEST(SearchVisit, WhatAVisitGaveIsSaved) {
    struct Case {
        const char* what;
        const char* spot;
        std::function<bool(const Progress&)> gave;
    };
    const Case cases[] = {
        {"the key found at its spot", "KeyItemSpot01",
         [](const Progress& p) { return p.keys == std::vector<std::string>{"KeySilver"}; }},
        {"what the spot's script did", "Jukebox", [](const Progress& p) { return Has(p.tips, "jukebox"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchRig r;
        r.EnterWonSearch();
        const std::string path = (r.dir / "save.json").string();
        ASSERT_FALSE(c.gave(FromJson<Progress>(ReadFile(path), "save")));
        r.game.searchFlow->Interact(c.spot);
        for (int i = 0; i < 30 && r.game.flows->Busy(); ++i) {
            r.game.flows->SetClicked(true);  // the key's popup
            r.Frame();
        }
        EXPECT_FALSE(r.game.flows->Busy());
        EXPECT_TRUE(c.gave(r.P()));
        EXPECT_TRUE(c.gave(FromJson<Progress>(ReadFile(path), "save")));
    }
}

// A search continued or retried after a lost battle starts at the place of the loss; after a win the
// walk starts where every search starts.
TEST(SearchOpen, ContinuingASearchAfterALossStartsAtThePlaceOfTheLoss) {
    const auto place = [](const SearchRig& r, const std::string& tag) {
        for (const Placed& w : r.game.bar->scene.Data()->warps)
            if (w.tag == tag) return BarScene::V(w.p);
        ADD_FAILURE() << "no place " << tag;
        return Vec3(0);
    };
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        SearchRig r;
        // The shipped room, built as the start-up builds it.
        Object& cam = r.engine.scene.Create("Main Camera");
        cam.tag = "MainCamera";
        cam.AddCamera();
        r.game.bar->Build();
        ASSERT_TRUE(r.game.bar->scene.Data());
        r.P().inSearch = true;
        r.P().searchWin = win;
        r.P().searchDrunk = 3;
        r.game.screens->SetBase(View::Table);
        r.game.flows->Flow(r.game.matchFlow->ContinueRun());
        r.Settle();
        EXPECT_EQ(r.game.screens->Base(), View::Search);
        const Vec3 at = place(r, win ? "AfterInteractGlass" : "Lose");
        const Vec3 feet = r.game.bar->Feet();
        EXPECT_NEAR(feet.x, at.x, 0.3f);
        EXPECT_NEAR(feet.z, at.z, 0.3f);
        EXPECT_EQ(feet.y < -2, !win) << "the loss's place is down in the restroom";
    }
}

}  // namespace
}  // namespace zolva::test
