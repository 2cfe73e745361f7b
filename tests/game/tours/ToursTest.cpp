#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControllerFixture.hpp"
#include "SaveFixture.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/Game.hpp"
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "game/SearchFlow.hpp"
#include "game/Tours.hpp"
#include "ui/Screens.hpp"
#include "ui/TableScreen.hpp"

namespace zolva {
namespace {

// A player who busts on any drink with no life to spare, against a Fam who never does.
RulesData HopelessRules() {
    RulesData r;
    r.players = {PlayerLevelDef{.alcoholMax = 1, .handLimit = 4, .lp = 0}};
    r.drinks = {DrinkDef{.id = 10, .alcohol = 2}};
    r.tricks = {TrickDef{.id = 1}};  // the battle hands out trick 1, which a save must know
    r.patterns = {PatternDef{.strong = 0, .weak = 3}};
    LevelDef level;
    level.famMax = {90};
    level.tableLevel = {1};
    r.levels = {level};
    return r;
}

// `names` followed by `prefix` + "00.png" up to `count` pictures.
std::vector<std::string> Numbered(std::vector<std::string> names, const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i)
        names.push_back(prefix + (i < 10 ? "0" : "") + std::to_string(i) + ".png");
    return names;
}

// The engine's own frame loop on the headless backend (so screenshots are written), with the
// controller's frame step and a hook the test runs after each frame.
class TourTest : public TempDataDir {
protected:
    struct Host : FrameHost {
        explicit Host(Game& g) : game(g) {}
        void Tick() override { game.frameStep->Tick(); }
        Game& game;
    };

    std::filesystem::path content, shots;
    std::shared_ptr<RulesData> rules = std::make_shared<RulesData>(HopelessRules());
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Game> game;
    std::unique_ptr<TestStage> stage;
    std::unique_ptr<Host> host;
    std::function<void()> afterFrame;

    void SetUp() override {
        TempDataDir::SetUp();
        content = dir / "content";
        shots = dir / "shots";
        std::filesystem::create_directories(content);
        WriteFileAtomic((content / "scripts.json").string(),
                        R"({"scripts": [{"name": "CS_A", "root": []}, {"name": "Clicks", "root": []},
                                        {"name": "CS_C", "root": []}]})");
        SetContentDir(content.string());
        engine = std::make_unique<Engine>(MakeHeadlessBackend(64, 36));
        ASSERT_TRUE(engine->Open(WindowConfig{.width = 64, .height = 36}));
        engine->fixedStep = true;
        engine->paced = false;
        game = std::make_unique<Game>(*engine);
        stage = std::make_unique<TestStage>(*game);
        Progress p;
        p.drinks = {10};
        game->data = rules;
        game->run = std::make_unique<zolva::Run>(*rules, &p, 7u);
        game->story = std::make_unique<Story>(Scripts(), *stage);
        game->media->SetMusic(engine->Audio().CreateSource());
        game->media->SetVoice(engine->Audio().CreateSource());
        game->media->SetSfx(engine->Audio().CreateSource());
        host = std::make_unique<Host>(*game);
    }
    void TearDown() override {
        game.reset();
        engine.reset();
        SetContentDir("");
        TempDataDir::TearDown();
    }

    // Frames until a line starting with `prefix` is logged (at most `limit`); the line, or empty.
    std::string RunUntil(const std::string& prefix, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            engine->Frame(*host);
            if (afterFrame) afterFrame();
            for (const std::string& l : lines)
                if (l.rfind("I " + prefix, 0) == 0) return l.substr(2);
        }
        return "";
    }
    std::vector<std::string> Pictures() const {
        std::vector<std::string> names;
        if (!std::filesystem::exists(shots)) return names;
        for (const auto& e : std::filesystem::directory_iterator(shots)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(TourTest, CountsErrorsButNotWarningsFromItsStartUntilTheControllerGoes) {
    LogError("before the tour");
    game->tours->CountErrors();
    LogWarning("a warning");
    LogInfo("a line");
    EXPECT_EQ(game->tours->Errors(), 0);
    LogError("an error");
    EXPECT_EQ(game->tours->Errors(), 1);
    // A second tour starts from zero on the same listener, so nothing counts twice.
    game->tours->CountErrors();
    LogError("another");
    EXPECT_EQ(game->tours->Errors(), 1);
    game.reset();
    LogError("after the controller");  // the listener is gone: ASan would see a dangling one
}

// Whether the trick hand is open, read in one place.
bool HandShown(const Game& g) {
    return g.tableScreen->ShowHand();
}

struct ShotCase {
    const char* name;
    bool toSearch;  // the player has a life to spare, so the bust leads into a search
    bool soul;      // a soul waits in that search
    std::vector<std::string> pictures;
    const char* finalLine;
    int offers = 0;  // house rules the Fam offers in the battle the tour plays out
};

class ShotsTest : public TourTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShotsTest, NamesItsPicturesInOrderAndReportsWhereItEnded) {
    const ShotCase& c = GetParam();
    SoulDef soul;
    if (c.toSearch) rules->players[0].lp = 1;
    // The offers come while the tour shows the hand and again once the first is accepted; the
    // picture of the first is taken while it is still on the table.
    int offered = 0;
    std::vector<Phase> phaseAtDeception;
    std::vector<std::vector<int>> accepted;
    size_t seen = 0;
    afterFrame = [&] {
        if (c.toSearch && game->flows->Ended() && game->screens->Base() == View::Table) {
            game->screens->SetBase(View::Search);
            game->search = SearchState{};
            if (c.soul) game->search->souls["SP_A"] = &soul;
        }
        for (; seen < lines.size(); ++seen)
            if (lines[seen].find("tour picture: ") != std::string::npos &&
                lines[seen].ends_with("_deception.png"))
                phaseAtDeception.push_back(game->match ? game->match->phase : Phase::Shelf);
        if (!game->match || game->flows->Ended()) return;
        Match& m = *game->match;
        if (offered > 0 && m.phase != Phase::FamRule && accepted.size() < static_cast<size_t>(offered))
            accepted.push_back(m.rule);
        const bool first = offered == 0 && HandShown(*game);
        const bool second = offered == 1 && accepted.size() == 1 && !phaseAtDeception.empty() &&
                            m.phase == Phase::Shelf && !game->flows->Busy();
        if (offered < c.offers && (first || second)) {
            m.phase = Phase::FamRule;
            m.offer = {offered == 0 ? 3 : 5};
            ++offered;
        }
    };
    // Near the cap: the coins the tour gives for the walk stay within it, or the save is refused.
    game->run->p.coins = 900;
    engine->sequences.Start(Flatten(game->tours->Shots(shots.string())));
    EXPECT_EQ(RunUntil("ZOLVASHOTS done"), c.finalLine);
    EXPECT_EQ(Pictures(), c.pictures);
    EXPECT_LE(game->run->p.coins, zolva::Run::MaxCoins);
    // The tour played the battle out itself, to the bust: a lost battle stays at hand through its
    // search, a game over ends on the title.
    if (c.toSearch) {
        ASSERT_TRUE(game->match);
        EXPECT_EQ(game->match->phase, Phase::Lost);
    } else {
        EXPECT_FALSE(game->match);
        EXPECT_TRUE(game->matchFlow->AfterRetry());
    }
    EXPECT_EQ(game->searchFlow->SoulShown(), nullptr);
    EXPECT_EQ(offered, c.offers);
    EXPECT_EQ(phaseAtDeception, c.offers > 0 ? std::vector<Phase>{Phase::FamRule} : std::vector<Phase>{})
        << "one picture, of the first offer, taken before it is answered";
    std::vector<std::vector<int>> answers;
    for (int i = 0; i < c.offers; ++i) answers.push_back({i == 0 ? 3 : 5});
    EXPECT_EQ(accepted, answers) << "every offer accepted, the first after its picture";
    EXPECT_TRUE(game->flows->AutoPlay());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.starts_with("E "); }), 0);
}

const std::vector<std::string> kBattle = {"00_notice.png",   "01_intro.png",   "02_title.png",
                                          "03_settings.png", "04_opening.png", "05_shelf.png",
                                          "06_glasses.png",  "07_hand.png",    "08_round_end.png"};

std::vector<std::string> With(std::vector<std::string> v, std::initializer_list<const char*> more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Tours, ShotsTest,
    ::testing::Values(ShotCase{"GameOverSkipsTheSearch", false, false, kBattle,
                               "ZOLVASHOTS done errors=0 view=Title level=1 souls=0"},
                      ShotCase{"SearchWithoutSoul", true, false,
                               With(kBattle, {"09_walk_start.png", "10_walk_turn.png", "11_walk_entrance.png",
                                              "12_talk.png", "13_next_round.png"}),
                               "ZOLVASHOTS done errors=0 view=Search level=1 souls=0"},
                      ShotCase{"SearchWithSoul", true, true,
                               With(kBattle, {"09_walk_start.png", "10_walk_turn.png", "11_walk_entrance.png",
                                              "12_soul.png", "13_talk.png", "14_next_round.png"}),
                               // The free soul the tour takes is the player's.
                               "ZOLVASHOTS done errors=0 view=Search level=1 souls=1"},
                      ShotCase{"HouseRulesOfferedTwice", false, false,
                               With({kBattle.begin(), kBattle.end() - 1},
                                    {"08_deception.png", "09_round_end.png"}),
                               "ZOLVASHOTS done errors=0 view=Title level=1 souls=0", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture folder that cannot be made (a file is in the way, a system folder, no name) is an
// error the tour counts; it still plays on to its final line, and no picture goes anywhere else.
TEST_F(TourTest, ATourThatCannotMakeItsFolderCountsItAndEnds) {
    WriteFileAtomic((dir / "a-file").string(), "x");
    const std::string folders[] = {(dir / "a-file").string(), (dir / "a-file" / "below").string(),
                                   "/proc/zolva-shots", ""};
    for (const std::string& folder : folders) {
        lines.clear();
        engine->sequences.Start(Flatten(game->tours->Shots(folder)));
        const std::string done = RunUntil("ZOLVASHOTS done");
        EXPECT_EQ(done.rfind("ZOLVASHOTS done errors=1 ", 0), 0u) << folder << ": " << done;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.starts_with("E tour: no pictures: ");
        })) << folder;
        lines.clear();
        engine->sequences.Start(Flatten(game->tours->Tour(folder, {"@turn"})));
        EXPECT_EQ(RunUntil("ZOLVATOUR done"), "ZOLVATOUR done errors=1 scripts=3") << folder;
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.starts_with("E "); }),
                  1)
            << folder;
    }
    EXPECT_EQ(ReadFile((dir / "a-file").string()), "x");
    EXPECT_EQ(engine->sequences.Failures(), 0);
}

TEST_F(TourTest, ScriptTourPicturesOnlyScriptsThatTakeTime) {
    engine->sequences.Start(Flatten(game->tours->Tour(shots.string(), {"Missing", "Clicks", "@turn"})));
    EXPECT_EQ(RunUntil("ZOLVATOUR done"), "ZOLVATOUR done errors=0 scripts=3");
    // The click set after a picture is seen in the next frame, so the flow still runs when the
    // tour looks and one more picture follows it.
    EXPECT_EQ(Pictures(), Numbered({"Clicks_00.png", "Clicks_01.png"}, "turn_", 14));
    // Once moved on by the named run's click, once by the full pass's.
    EXPECT_EQ(std::count(stage->marks.begin(), stage->marks.end(), "clicked"), 2);
    EXPECT_TRUE(game->flows->AutoPlay());
}

// The fixture's commands, plus "Forever", which neither a skip nor a click ends.
class StubbornStage : public IStage {
public:
    explicit StubbornStage(TestStage& s) : inner(s) {}
    bool Condition(const Node& n) override { return inner.Condition(n); }
    Seq Do(const Node& n) override { return n.t == "Forever" ? Forever() : inner.Do(n); }
    int Roll(int max) override { return inner.Roll(max); }

private:
    static Seq Forever() {
        for (;;) co_yield NextFrame{};
    }
    TestStage& inner;
};

TEST_F(TourTest, ScriptTourCutsOffScriptsThatNeverEnd) {
    WriteFileAtomic((content / "scripts.json").string(),
                    R"({"scripts": [{"name": "Stuck", "root": []}, {"name": "CS_A", "root": []}]})");
    StubbornStage stubborn{*stage};
    ScriptSet set = Scripts();
    set.scripts.push_back(Make("Stuck", {Cmd("Forever")}));
    game->story = std::make_unique<Story>(set, stubborn);
    engine->sequences.Start(Flatten(game->tours->Tour(shots.string(), {"Stuck"})));
    EXPECT_EQ(RunUntil("ZOLVATOUR done"), "ZOLVATOUR done errors=0 scripts=2");
    EXPECT_EQ(Pictures(), Numbered({}, "Stuck_", 24));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "W script did not finish: Stuck"), 1);
    EXPECT_FALSE(game->flows->Busy());
    // The cut-off script went back to the title, which ends the battle; the next one is seated again.
    EXPECT_EQ(game->screens->Base(), View::Table);
}

TEST_F(TourTest, ScriptTourCountsAnUnreadableScriptsResource) {
    WriteFileAtomic((content / "scripts.json").string(), R"({"scripts": [)");
    engine->sequences.Start(Flatten(game->tours->Tour(shots.string(), {})));
    EXPECT_EQ(RunUntil("ZOLVATOUR done"), "ZOLVATOUR done errors=1 scripts=0");
}

}  // namespace
}  // namespace zolva
