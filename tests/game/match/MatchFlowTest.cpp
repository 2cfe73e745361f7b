/*
 * Runs the battle flows on a headless engine with small rules of its own, then checks which
 * scripts ran and where the game ended up. The Flows struct builds the game around a temporary
 * directory and steps it frame by frame; as a flow reaches a script, MarkStage adds the script's
 * name and the current flags to `marks`. Many tests start a battle, force its phase or hand, run
 * the next flow and read marks, screen, progress and sounds. Marks pile up until cleared, so a
 * test clears them before the part it wants to see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameFrame.hpp"
#include "SilentWav.hpp"
#include "TempDir.hpp"
#include "base/Json.hpp"
#include "engine/audio/HeadlessAudio.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "presentation/TurnShow.hpp"
#include "screens/Collection.hpp"
#include "screens/Menus.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Screens.hpp"
#include "ui/TableScreen.hpp"
#include "ui/TitleScreens.hpp"

namespace zolva::test {
namespace {

using Marks = std::vector<std::string>;

// "Mark" records its `s` with the flags the flows set for their scripts.
class MarkStage : public IStage {
public:
    explicit MarkStage(Game& g) : game(g) {}
    Marks marks;
    // Every condition holds, so no outcome here depends on story state.
    bool Condition(const Node&) override { return true; }
    // The flags are read while the script runs, which catches those a flow clears right
    // afterwards. The suffixes are added in a fixed order, so expected marks must spell them as
    // advanced, retry, bark.
    Seq Do(const Node& n) override {
        if (n.t == "Mark") {
            std::string m = n.s;
            if (game.matchFlow->LevelAdvanced()) m += " +advanced";
            if (game.matchFlow->AfterRetry()) m += " +retry";
            if (game.flows->Barking()) m += " (bark)";
            marks.push_back(m);
        }
        return {};
    }
    // A fixed roll keeps story choices the same on every run.
    int Roll(int) override { return 0; }

private:
    Game& game;
};

// Every script the flows name, each marking its own name.
ScriptSet FlowScripts() {
    ScriptSet set;
    for (const char* name :
         {"CS_Title_NewGame", "CS_EVENT_000_00", "CS_Battle_Start", "CS_EVENT_010_00", "CS_Battle_Win",
          "CS_Battle_Lose", "CS_Search_StartFromWin", "CS_Search_StartFromLose", "CS_EVENT_020_00",
          "CS_Battle_GameOver", "CS_Title_Continue", "CS_Title_Exit", "CS_Battle_Bottle_Confirm",
          "CS_Trick_ZolvaKiss", "CS_Trick_ZolvaKiss_Reaction", "CS_Trick_MadnessBell",
          "CS_Trick_MadnessBell_Reaction", "CS_Trick_CoolDown", "CS_Trick_CoolDown_Reaction"}) {
        Script s{.name = name, .nodes = {Node{.t = "Mark", .s = name}}};
        // The script's one node sits at index 0, and the root names it by that index.
        s.root = {0};
        set.scripts.push_back(std::move(s));
    }
    return set;
}

// Three levels of two rounds (the last is the showdown's); every trick is playable from the start and only
// the kiss has a movie.
RulesData FlowRules() {
    RulesData r;
    r.players = {PlayerLevelDef{.alcoholMax = 20, .handLimit = 4, .lp = 2}};
    r.drinks = {DrinkDef{.id = 10, .alcohol = 2}, DrinkDef{.id = 20, .alcohol = 8}};
    r.patterns = {PatternDef{.strong = 1, .weak = 2}};
    // Two entries in `famMax` and `tableLevel` give a level its two rounds. Valid levels are 0 to
    // 2, which is why the tests below use level 99 for progress that cannot be played.
    for (int i = 0; i < 3; ++i) {
        LevelDef level;
        level.famMax = {20, 30};
        level.tableLevel = {1, 1};
        r.levels.push_back(level);
    }
    // Ids start at 1 and are added in order, so trick `id` is at index `id - 1`; the trick test
    // below relies on this to find its row.
    for (int id = 1; id <= 10; ++id) {
        TrickDef t;
        t.id = id;
        t.name = "TRICK_" + std::to_string(id);
        t.video = id == 9 ? "kissmovie" : "";
        t.desc = {"TRICK_DESC"};
        t.required = {0};
        t.param = {-1};
        t.extra = {0};
        r.tricks.push_back(t);
    }
    return r;
}

// The member order is part of the setup: the directories come before the engine, the engine before
// the game, and the game before the stage that refers to it.
struct Flows {
    std::filesystem::path dir = TempDir("zolva-flows");
    // Exists for its initializer, which runs Folders() after `dir` is set and before the engine
    // and game are built, so both start with the content and data directories in place.
    bool folders = Folders();
    // Shared with `game.data`, so a test that edits these rules edits the ones the game plays by.
    std::shared_ptr<RulesData> rules = std::make_shared<RulesData>(FlowRules());
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    MarkStage stage{game};
    double clock = 0;

    bool Folders() {
        // Clears what an interrupted run may have left; an old save.json would change what the
        // continue and retry tests find.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "content" / "snd");
        std::filesystem::create_directories(dir / "data");
        for (const char* name : {"sys_window_title_010", "sys_window_title_020", "putglass",
                                 "trickcardvanish", "kiss", "trick_bell", "trick_icepick"})
            WriteSilentWav(dir / "content" / "snd" / (std::string(name) + ".wav"), 1);
        SetContentDir((dir / "content").string());
        SetDataDir((dir / "data").string());
        SetLogEcho(false);
        // The value means nothing; it lets the function initialize a member.
        return true;
    }

    Flows() {
        Progress p;
        // Both ids exist in FlowRules, as progress naming drinks must match the rules it is played
        // under.
        p.drinks = {10, 20};
        game.data = rules;
        // Qualified because the plain name `Run` means this struct's own method here. The fixed
        // last argument is the same for every test.
        game.run = std::make_unique<zolva::Run>(*rules, &p, 3u);
        game.story = std::make_unique<Story>(FlowScripts(), stage);
        // The order of these three calls sets the source numbers: music 0, voice 1, effects 2.
        // Sounds() and Voice() filter by those numbers, so reordering the calls would make them
        // read the wrong source.
        game.media->SetMusic(engine.Audio().CreateSource());
        game.media->SetVoice(engine.Audio().CreateSource());
        game.media->SetSfx(engine.Audio().CreateSource());
        game.screens->SetBase(View::Title);
    }
    // The log echo and both directories are process-wide and outlive this struct, so they are
    // reset before the next test builds its own.
    ~Flows() {
        SetLogEcho(true);
        SetContentDir("");
        SetDataDir("");
        std::filesystem::remove_all(dir);
    }

    // Goes through `game.run` on each call, so it follows the current run even if a flow has
    // replaced it.
    Progress& P() { return game.run->p; }
    std::filesystem::path SaveFile() const { return dir / "data" / "save.json"; }

    void Frame() { test::StepGameFrame(engine, game, clock, 1.0f / 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // What the level screen's and the new cards' buttons do.
    void CloseResults() {
        game.menus->SetLevelOpen(false);
        game.collection->SetOpen(false);
    }
    // Advances the engine's sequences and nothing else of a frame. The clock moves before each
    // step, so every step sees a later time, and it is the same clock that Frame() uses.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.sequences.Step(clock += 1.0 / 60);
    }
    // Starts `steps` as the flow and runs frames until it is over.
    void Run(Seq steps) {
        // The limit of 2000 frames is about 33 seconds at 60 a second, enough for the waits in
        // these flows; a flow that never ends fails the check below instead of hanging the test.
        game.flows->Flow(std::move(steps));
        for (int i = 0; i < 2000 && game.flows->Busy(); ++i) Frame();
        EXPECT_FALSE(game.flows->Busy()) << "the flow ended";
    }
    // A battle started by its flow, with the marks it left cleared.
    Match& Battle() {
        // The returned reference is good until a flow drops or replaces the match, so tests that
        // go on to another battle read `game.match` again.
        Run(game.matchFlow->StartMatch());
        stage.marks.clear();
        return *game.match;
    }

    // Names the clips of one kind on one source in the order they were recorded, without the
    // leading "snd/". The cast holds because the engine is built on the headless backend.
    std::vector<std::string> Played(AudioRecord::Kind kind, int source) {
        std::vector<std::string> names;
        for (const AudioRecord& r : static_cast<HeadlessAudio&>(engine.Audio()).Records())
            if (r.kind == kind && r.source == source)
                names.push_back(r.clip.starts_with("snd/") ? r.clip.substr(4) : r.clip);
        return names;
    }
    std::vector<std::string> Sounds() { return Played(AudioRecord::Kind::Once, 2); }
    std::vector<std::string> Voice() { return Played(AudioRecord::Kind::Play, 1); }
};

TEST(MatchFlow, ANewGameRunsItsScriptsThenStartsTheFirstBattleSaved) {
    Flows f;
    f.Run(f.game.matchFlow->NewGameFlow(true));
    EXPECT_EQ(f.stage.marks, (Marks{"CS_Title_NewGame", "CS_EVENT_000_00", "CS_Battle_Start"}));
    EXPECT_EQ(f.game.screens->Base(), View::Table);
    ASSERT_TRUE(f.game.match);
    EXPECT_EQ(f.game.match->phase, Phase::Shelf);
    EXPECT_TRUE(f.P().hard);
    EXPECT_TRUE(f.P().seenHelp);

    const Progress snapshot = FromJson<Progress>(f.game.saves->BattleSnapshot(), "battle snapshot");
    EXPECT_TRUE(snapshot.hard);
    EXPECT_FALSE(snapshot.inSearch);
    ASSERT_TRUE(std::filesystem::exists(f.SaveFile()));
    // Compares the full text, so any progress changed after the save and before the flow's end
    // would show up here.
    EXPECT_EQ(ReadFile(f.SaveFile().string()), ToJson(f.P())) << "saved once the battle was dealt";
}

TEST(MatchFlow, TheStartScriptSeesHowTheBattleWasReachedThenTheFlagsClear) {
    const struct {
        const char* name;
        int wins;       // where the run stands before: every round of level 0 won, or none
        bool retried;   // a game over came before
        bool showdown;  // the endless showdown instead of the next round
        const char* mark;
        int level;  // where the battle is
    } cases[] = {
        {"next round", 0, false, false, "CS_Battle_Start", 0},
        {"next level", 2, false, false, "CS_Battle_Start +advanced", 1},
        {"after a retry", 0, true, false, "CS_Battle_Start +retry", 0},
        {"showdown", 0, true, true, "CS_Battle_Start +advanced", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Flows f;
        // With two rounds a level, 2 wins finish level 0 and the next battle is in level 1, hence
        // the "+advanced" mark; 0 wins stay in level 0.
        f.P().wins = c.wins;
        // The showdown row sets this too, yet expects no "+retry" in its mark: that way into a
        // battle drops the flag before the start script runs.
        f.game.matchFlow->SetAfterRetry(c.retried);
        f.game.matchFlow->SetLastWin(true);
        f.Run(c.showdown ? f.game.matchFlow->Showdowns() : f.game.matchFlow->NextRound());
        EXPECT_EQ(f.stage.marks, Marks{c.mark});
        EXPECT_EQ(f.P().level, c.level);
        // The mark above was taken while the flags were still set; here they must be gone, or the
        // next battle's start script would see them again.
        EXPECT_FALSE(f.game.matchFlow->LevelAdvanced());
        EXPECT_FALSE(f.game.matchFlow->AfterRetry());
        ASSERT_TRUE(f.game.match);
        EXPECT_EQ(f.game.screens->Base(), View::Table);
    }
}

TEST(MatchFlow, TheEndOfABattleWaitsThenRunsTheScriptsOfItsOutcome) {
    const struct {
        Phase phase;
        bool wonBefore;
        Marks marks;
    } cases[] = {
        {Phase::RoundWon, false, {"CS_EVENT_010_00", "CS_Search_StartFromWin"}},
        {Phase::RoundWon, true, {"CS_Battle_Win", "CS_Search_StartFromWin"}},
        {Phase::Lost, false, {"CS_Battle_Lose", "CS_Search_StartFromLose"}},
        {Phase::GameOver, false, {"CS_EVENT_020_00", "CS_Battle_GameOver"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PhaseName(c.phase) + std::string(c.wonBefore ? " won before" : ""));
        Flows f;
        // Decides which script a won round gets: the first-win event when false, the ordinary win
        // script when true.
        f.P().famWon = c.wonBefore;
        // The phase is forced rather than played to, so each outcome is reached directly.
        f.Battle().phase = c.phase;
        f.game.flows->Flow(f.game.matchFlow->EndMatch());
        // 140 frames of 1/60 second are about 2.33 seconds, just short of the 2.5 second wait.
        f.Frames(140);
        EXPECT_TRUE(f.stage.marks.empty()) << "not before 2.5 seconds";
        // The results screens are closed on every frame because nobody is there to press their
        // buttons. The loop stops at the choices, which stay open until a result is set.
        for (int i = 0; i < 400 && f.game.flows->Busy() && !f.game.dialogue->Choices(); ++i) {
            f.CloseResults();
            f.Frame();
        }
        if (c.phase == Phase::GameOver) {
            ASSERT_TRUE(f.game.dialogue->Choices());
            // Takes the first choice, the title; the few frames after it let the flow pick the
            // result up and finish.
            f.game.dialogue->SetLastResult(1);
            f.Frames(3);
            EXPECT_EQ(f.game.screens->Base(), View::Title);
            EXPECT_TRUE(f.game.matchFlow->AfterRetry());
            EXPECT_FALSE(f.game.match);
        } else {
            EXPECT_EQ(f.game.matchFlow->LastWin(), c.phase == Phase::RoundWon);
            // A win sets the flag whether or not it was set before; a loss is let off because its
            // row starts without one.
            EXPECT_TRUE(f.P().famWon || c.phase == Phase::Lost);
            EXPECT_TRUE(f.game.match) << "kept for the search";
        }
        EXPECT_FALSE(f.game.flows->Busy());
        EXPECT_EQ(f.stage.marks, c.marks);
    }
}

TEST(MatchFlow, AGameOversSecondChoiceOpensTheDifficultyOfTheLastGame) {
    for (bool hard : {false, true}) {
        Flows f;
        f.P().hard = hard;
        // Set to the opposite of the last game's difficulty, so the check at the end passes only
        // if the flow itself writes the value.
        f.game.titleScreens->SetHardPicked(!hard);
        f.Battle().phase = Phase::GameOver;
        f.game.flows->Flow(f.game.matchFlow->EndMatch());
        for (int i = 0; i < 400 && !f.game.dialogue->Choices(); ++i) {
            f.CloseResults();
            f.Frame();
        }
        ASSERT_TRUE(f.game.dialogue->Choices());
        f.game.dialogue->SetLastResult(2);
        f.Frames(3);
        EXPECT_EQ(f.game.screens->Base(), View::Difficulty);
        EXPECT_EQ(f.game.titleScreens->HardPicked(), hard);
    }
}

TEST(MatchFlow, TheFirstWinEventComesBackAfterARetryToAnOlderBattle) {
    Flows f;
    f.Battle();
    Marks seen;
    // Each pass wins, notes the first script of the ending, then retries. The retry restores
    // progress from the battle's start, before the win was recorded, so the second pass must see
    // the first-win event again.
    for (int battle = 0; battle < 2; ++battle) {
        f.game.match->phase = Phase::RoundWon;
        f.Run(f.game.matchFlow->EndMatch());
        seen.push_back(f.stage.marks.front());
        f.stage.marks.clear();
        f.game.saves->SetRetryBattle(true);
        f.game.matchFlow->Retry();
        for (int i = 0; i < 100 && f.game.flows->Busy(); ++i) f.Frame();
        ASSERT_TRUE(f.game.match);
        // Removes the marks of the restarted battle, so `front()` in the next pass is the ending's
        // first script.
        f.stage.marks.clear();
    }
    EXPECT_EQ(seen, (Marks{"CS_EVENT_010_00", "CS_EVENT_010_00"})) << "the snapshot never held the win";
    // Without a retry the flag stays.
    f.game.match->phase = Phase::RoundWon;
    f.Run(f.game.matchFlow->EndMatch());
    // Moves on by the ordinary way instead of a retry, so the recorded win is carried into the
    // next battle and its ending uses the ordinary script.
    f.Run(f.game.matchFlow->NextRound());
    f.stage.marks.clear();
    f.game.match->phase = Phase::RoundWon;
    f.Run(f.game.matchFlow->EndMatch());
    EXPECT_EQ(f.stage.marks.front(), "CS_Battle_Win");
}

TEST(MatchFlow, RetryFromASearchReopensItAndKeepsWhatWasEarnedSince) {
    Flows f;
    // A copy of the starting progress; the values set on it differ from the run's later ones, so
    // each check can tell which side a field came from.
    Progress snapshot = f.P();
    snapshot.inSearch = true;
    snapshot.searchWin = false;
    snapshot.searchDrunk = 7;
    snapshot.coins = 40;
    f.game.saves->SetSearchSnapshot(ToJson(snapshot));
    // False selects the search snapshot; the battle tests pass true to get the battle snapshot.
    f.game.saves->SetRetryBattle(false);
    // Gives the retry a match to drop, so its absence afterwards says something.
    f.Battle();
    f.P().xp = 90;
    // Coins belong to the snapshot and fall back from 300 to 40, while the experience and seen
    // cards set around this line survive the retry.
    f.P().coins = 300;
    f.P().seenCards = {1, 2};

    f.game.matchFlow->Retry();
    for (int i = 0; i < 100 && f.game.flows->Busy(); ++i) f.Frame();
    EXPECT_EQ(f.stage.marks, Marks{"CS_Title_Continue"});
    EXPECT_EQ(f.game.screens->Base(), View::Search);
    EXPECT_FALSE(f.game.match);
    EXPECT_TRUE(f.P().inSearch);
    EXPECT_FALSE(f.P().searchWin);
    EXPECT_EQ(f.P().searchDrunk, 7);
    EXPECT_EQ(f.P().coins, 40) << "the snapshot's";
    EXPECT_EQ(f.P().xp, 90) << "carried over";
    EXPECT_EQ(f.P().seenCards, (std::vector<int>{1, 2}));
}

TEST(MatchFlow, RetryWithNothingReadableStaysOnTheTitle) {
    const struct {
        const char* name;
        bool snapshot;  // a battle snapshot, unplayable under these rules
        bool saveFile;  // a save file that cannot be read
    } cases[] = {{"nothing at all", false, false},
                 {"an unplayable snapshot", true, false},
                 {"an unreadable save", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Flows f;
        f.Battle();
        f.P().coins = 321;
        f.game.saves->SetRetryBattle(true);
        // Starting the battle left a good snapshot, which has to go before a row can put its own
        // in.
        f.game.saves->SetBattleSnapshot("");
        if (c.snapshot) {
            Progress bad = f.P();
            // The rules have levels 0 to 2, so this snapshot parses but cannot be played.
            bad.level = 99;
            f.game.saves->SetBattleSnapshot(ToJson(bad));
        }
        // The battle's start also wrote a save, so it is either overwritten with cut-off JSON or
        // removed; otherwise the retry could find a readable one.
        if (c.saveFile)
            WriteFileAtomic(f.SaveFile().string(), "{\"level\": ");
        else
            std::filesystem::remove(f.SaveFile());
        f.game.matchFlow->Retry();
        f.Frames(3);
        EXPECT_EQ(f.game.screens->Base(), View::Title);
        EXPECT_FALSE(f.game.flows->Busy());
        // The battle in hand is dropped even though nothing replaces it, while the progress stays
        // untouched.
        EXPECT_FALSE(f.game.match);
        EXPECT_EQ(f.P().coins, 321) << "the run is left as it was";
    }
}

TEST(MatchFlow, ContinueNeedsAReadableSaveAndResumesWhatItHolds) {
    const struct {
        const char* name;
        std::string text;  // of save.json; empty for none
        View view;
    } cases[] = {
        {"no save", "", View::Title},
        {"not JSON", "{\"coins\": ", View::Title},
        {"unplayable", R"({"level": 99, "drinks": [10]})", View::Title},
        {"a battle", R"({"level": 1, "round": 1, "coins": 77, "drinks": [10, 20]})", View::Table},
        {"a search", R"({"inSearch": true, "searchDrunk": 5, "coins": 12, "drinks": [10, 20]})",
         View::Search},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Flows f;
        // A value none of the saves holds: still 999 means nothing was loaded, and 77 or 12 means
        // the save was taken.
        f.P().coins = 999;
        if (!c.text.empty()) WriteFileAtomic(f.SaveFile().string(), c.text);
        f.game.matchFlow->Continue();
        for (int i = 0; i < 100 && f.game.flows->Busy(); ++i) f.Frame();
        EXPECT_EQ(f.game.screens->Base(), c.view);
        // The continue script runs exactly when a save was accepted; a refused one leaves no mark
        // at all.
        EXPECT_EQ(f.stage.marks.empty(), c.view == View::Title);
        if (c.view == View::Title) {
            EXPECT_EQ(f.P().coins, 999) << "nothing happened";
        } else {
            EXPECT_EQ(f.stage.marks.front(), "CS_Title_Continue");
            // A saved battle is dealt again, but a saved search resumes without a match.
            EXPECT_EQ(bool(f.game.match), c.view == View::Table);
            EXPECT_NE(f.P().coins, 999);
        }
    }
}

TEST(MatchFlow, PlayingATrickBurnsItsCardThenRunsItsSceneOrItsChatter) {
    const struct {
        int id;
        bool overusing;
        Marks marks;
        std::vector<std::string> sounds;
        bool scene;         // runs as a flow
        const char* movie;  // given to the trick by this row
    } cases[] = {
        {9, false, {"CS_Trick_ZolvaKiss", "CS_Trick_ZolvaKiss_Reaction"}, {"trickcardvanish", "kiss"}, true},
        {5,
         false,
         {"CS_Trick_MadnessBell (bark)", "CS_Trick_MadnessBell_Reaction (bark)"},
         {"trickcardvanish", "trick_bell"},
         false},
        {3, true, {}, {"trickcardvanish", "trick_icepick"}, false},
        // The cooling trick given a movie: it plays as a scene, unless this use overuses, which skips
        // the movie and its scripts as it skips the chatter.
        {3,
         false,
         {"CS_Trick_CoolDown", "CS_Trick_CoolDown_Reaction"},
         {"trickcardvanish", "trick_icepick"},
         true,
         "icemovie"},
        {3, true, {}, {"trickcardvanish", "trick_icepick"}, false, "icemovie"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Flows f;
        // Done before the battle starts, through the rules shared with the game. Rows that leave
        // the movie out hold null here and keep the trick as FlowRules made it.
        if (c.movie) f.rules->tricks[static_cast<size_t>(c.id - 1)].video = c.movie;
        Match& m = f.Battle();
        m.hand = {c.id};
        // Cards can be used in the Pick phase, so the shelf has to be locked in first.
        f.game.matchFlow->LockIn();
        f.Frames(5);
        ASSERT_EQ(m.phase, Phase::Pick);
        ASSERT_TRUE(m.CanUse(0));
        // One use short of the limit, so the use below is the one that reaches it and counts as
        // overuse.
        if (c.overusing) m.coolOffUses = Run::SelfDestructUses - 1;
        // Locking in leaves a mark and a glass sound of its own; both records are emptied so that
        // what follows comes from the card.
        f.stage.marks.clear();
        static_cast<HeadlessAudio&>(f.engine.Audio()).ClearRecords();
        f.game.tableScreen->SetShowHand(true);

        f.game.matchFlow->UseCard(0);
        EXPECT_EQ(f.game.matchFlow->BurnArt(), "card" + std::to_string(c.id) + "_0");
        // No frame runs between the use and this check, so the burn's start must equal the
        // engine's current time.
        EXPECT_FLOAT_EQ(f.game.matchFlow->BurnAt(), static_cast<float>(f.engine.Time()));
        EXPECT_EQ(f.Sounds(), c.sounds);
        EXPECT_TRUE(m.hand.empty());
        EXPECT_FALSE(f.game.tableScreen->ShowHand());
        EXPECT_EQ(f.game.flows->Busy(), c.scene);
        // Tied to the kiss trick and not to having a movie: the cooling trick with a movie owes
        // nothing.
        EXPECT_EQ(f.game.turnShow->KissOwed(), c.id == 9);
        EXPECT_EQ(m.overused, c.overusing);
        f.Frames(10);
        if (c.scene) {
            EXPECT_TRUE(f.game.flows->CutsceneOn());
            EXPECT_TRUE(f.stage.marks.empty()) << "not before the movie's end";
            // The scripts wait for the cutscene flag to drop; without this the flow would stay on
            // the movie and leave no marks.
            f.game.flows->SetCutsceneOn(false);  // as the player's end event does
            f.Frames(10);
        }
        EXPECT_EQ(f.stage.marks, c.marks);
    }
}

TEST(MatchFlow, ACardTheRulesRefuseIsNeitherBurntNorPlayed) {
    Flows f;
    Match& m = f.Battle();
    // Trick 5 is in the rules and 77 is not. With a playable card in slot 0, the first refusal
    // comes from the phase and not from the card.
    m.hand = {5, 77};
    f.game.matchFlow->UseCard(0);  // the shelf is not locked in yet
    f.game.matchFlow->UseCard(7);  // no such slot
    f.game.matchFlow->LockIn();
    f.game.matchFlow->UseCard(1);  // no such trick
    EXPECT_TRUE(f.game.matchFlow->BurnArt().empty());
    EXPECT_EQ(m.hand, (std::vector<int>{5, 77}));
}

TEST(MatchFlow, LockingInActsOnlyOnTheShelf) {
    Flows f;
    Match& m = f.Battle();
    f.game.matchFlow->LockIn();
    // The sequences alone: the frame step would replace the chatter by the glass prompt, which
    // waits for the shuffle only on the real table.
    f.Steps(3);
    EXPECT_EQ(m.phase, Phase::Pick);
    EXPECT_EQ(f.Sounds(), std::vector<std::string>{"putglass"});
    EXPECT_EQ(f.stage.marks, Marks{"CS_Battle_Bottle_Confirm (bark)"});
    // The phase is Pick by now, so this second call must add neither a sound nor a mark to the
    // single ones counted below.
    f.game.matchFlow->LockIn();
    f.Steps(3);
    EXPECT_EQ(f.Sounds().size(), 1u);
    EXPECT_EQ(f.stage.marks.size(), 1u);
}

TEST(MatchFlow, TheTitleVoicePlaysOnlyWhenNoFlowRuns) {
    Flows f;
    f.game.flows->Flow(f.game.matchFlow->IntroFlow());
    f.Frames(5);
    EXPECT_EQ(f.game.screens->Base(), View::Intro);
    EXPECT_TRUE(f.game.flows->CutsceneOn()) << "the opening movie";
    f.game.flows->SetCutsceneOn(false);  // its end
    f.Frames(5);
    EXPECT_FALSE(f.game.flows->Busy());
    EXPECT_EQ(f.game.screens->Base(), View::Title);
    EXPECT_TRUE(f.Voice().empty()) << "the opening's end is a flow";

    // ToTitle() is called here outside any flow, so the voice that stayed silent after the opening
    // now plays.
    f.Battle();
    f.game.matchFlow->ToTitle();
    const std::vector<std::string> voice = f.Voice();
    ASSERT_EQ(voice.size(), 1u);
    // Either of two clips may be chosen, so the test accepts both but insists on exactly one.
    EXPECT_TRUE(voice[0] == "sys_window_title_010" || voice[0] == "sys_window_title_020") << voice[0];
    EXPECT_EQ(f.game.screens->Base(), View::Title);
    EXPECT_FALSE(f.game.match);
}

TEST(MatchFlow, TheOpeningMovieFollowsTheLanguage) {
    const std::pair<const char*, const char*> cases[] = {{"ja", "t_prerender_op_jp"},
                                                         {"zh-hans", "t_prerender_op_sc"},
                                                         {"zh-hant", "t_prerender_op_sc"},
                                                         {"en", "t_prerender_op_en"},
                                                         {"de", "t_prerender_op_en"}};
    for (const auto& [lang, movie] : cases) {
        Flows f;
        // Set before the flow starts, because the movie is chosen from it. Both Chinese codes
        // share one movie, and "de", which has none of its own, gets the English one.
        f.game.settings.lang = lang;
        f.game.flows->Flow(f.game.matchFlow->IntroFlow());
        f.Frames(2);
        ASSERT_TRUE(f.game.media->CutVideo());
        // Checks the path alone, as the fixture's content directory holds no movies to decode.
        EXPECT_TRUE(f.game.media->CutVideo()->Source().ends_with(std::string(movie) + ".mp4")) << lang;
    }
}

TEST(MatchFlow, LeavingRunsItsScriptThenQuits) {
    Flows f;
    f.Run(f.game.matchFlow->Leave());
    EXPECT_EQ(f.stage.marks, Marks{"CS_Title_Exit"});
    EXPECT_TRUE(f.engine.Quitting());
}

TEST(MatchFlow, TheTrickTablesCoverIdsZeroToTen) {
    // The rows -1 and 11 lie just outside the tables and must give empty names rather than read
    // past the ends. Trick 9 has a sound but no bark, since its scripts run as a scene after its
    // movie.
    const struct {
        int id;
        const char* bark;
        const char* sound;
    } cases[] = {{-1, "", ""},
                 {0, "", ""},
                 {1, "CS_Trick_Check", "trick_check_ignite"},
                 {8, "CS_Trick_HeavenHell", "cointoss"},
                 {9, "", "kiss"},
                 {10, "CS_Trick_ResetShot", "trick_resetshot"},
                 {11, "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(MatchFlow::TrickBark(c.id), c.bark) << c.id;
        EXPECT_EQ(MatchFlow::TrickSound(c.id), c.sound) << c.id;
    }
}

}  // namespace
}  // namespace zolva::test
