// The shipped story and anims together: her result clips say what she drank, and her search pose
// brings her back from her room when a search is reopened.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameFrame.hpp"
#include "TempDir.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "game/SearchFlow.hpp"
#include "presentation/Fam.hpp"
#include "presentation/TurnShow.hpp"
#include "ui/Screens.hpp"

namespace zolva::test {
namespace {

// Plays real turn shows and opens a real search on the headless backend, then checks the line on
// screen and whether she is hidden. Each case builds a fresh Shipped, whose constructor loads the
// rules, scripts and presentation, and then sets up the match or the progress. Frames are stepped
// through StepGameFrame, so flows, sequences and clips advance together. ResultLines ties the two
// outputs together by reading the line in the frame a result clip is first asked for.
struct Shipped {
    std::filesystem::path dir = TempDir("zolva-reactions");
    // Members initialise in declaration order, so the data folder already points at the temporary
    // one when the engine and the game are constructed. The bool exists only to run these calls
    // there.
    bool folder = (std::filesystem::create_directories(dir), SetDataDir(dir.string()), true);
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    double clock = 0;

    Shipped() {
        game.data = std::make_shared<RulesData>(game.ReadJson<RulesData>("rules"));
        game.languages->Choose("en");
        game.media->SetVoice(engine.Audio().CreateSource());
        game.media->SetSfx(engine.Audio().CreateSource());
        game.media->SetMusic(engine.Audio().CreateSource());
        // The rules must be loaded by now, because the run is built from *game.data.
        game.run = std::make_unique<Run>(*game.data, nullptr, 1u);
        game.story = std::make_unique<Story>(game.ReadJson<ScriptSet>("scripts"), game);
        game.fam->SetupPresentation();
    }
    ~Shipped() {
        SetDataDir("");
        // With an error_code a failed removal is reported here instead of thrown, and an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void Frame(float dt = 0.1f) { StepGameFrame(engine, game, clock, dt); }

    // Line() gives displayed text, not a key, so expected keys go through the same lookup:
    // WEAK_000 becomes the text of SYS_DIALOGUE_WEAK_000.
    std::set<std::string> Texts(const std::vector<std::string>& keys) {
        std::set<std::string> out;
        for (const std::string& k : keys) out.insert(game.T("SYS_DIALOGUE_" + k));
        return out;
    }

    // Plays turn shows in which she drinks `herDrink` and returns the line on screen in the frame
    // her result clip starts, once per show (empty when she said nothing).
    std::vector<std::string> ResultLines(int herDrink, int shows) {
        // The clip is matched by prefix, so a variant with a suffix counts too. A drink of 8
        // expects the strong prefix, one of 2 the weak.
        const std::string result = herDrink > 4 ? "fam_result_strong" : "fam_result_weak";
        std::vector<std::string> lines;
        for (int i = 0; i < shows; ++i) {
            game.turnShow->Start(true, herDrink);
            bool seen = false;
            // At the default 0.1 s a frame, the cap gives a show 20 s before the loop gives up on
            // it.
            for (int f = 0; f < 200 && engine.sequences.Running(game.turnShow->Handle()); ++f) {
                Frame();
                // Only the first matching frame is recorded, so a show adds at most one line.
                // AskedClip is empty until something is asked for, hence the check before reading
                // it.
                if (!seen && game.fam->AskedClip() && game.fam->AskedClip()->starts_with(result)) {
                    seen = true;
                    lines.push_back(game.flows->Line().value_or(""));
                }
            }
            EXPECT_TRUE(seen) << "no result clip in show " << i;
            // A bark still up would otherwise be there to be read as the next show's line.
            game.flows->StopBark();
        }
        return lines;
    }
};

TEST(FamReactions, HerResultClipSaysWhatSheDrankAndHowCloseSheIsToHerLimit) {
    struct Case {
        const char* what;
        int herDrink;
        int alcohol;  // level 1's lowest limit is 18; her last stage starts at 16
        int playerPercent;
        std::vector<std::string> keys;
    };
    // The first two cases differ in one key: STRONG_040 when sober, STRONG_030 when drunk. When
    // both are near their limits, only her LIMIT lines are allowed, no NEARBUST ones.
    const std::vector<Case> cases = {
        {"a strong drink, sober",
         8,
         2,
         0,
         {"STRONG_000", "STRONG_010", "STRONG_020", "STRONG_040", "JUDGE_030"}},
        {"a strong drink, drunk",
         8,
         12,
         0,
         {"STRONG_000", "STRONG_010", "STRONG_020", "STRONG_030", "JUDGE_030"}},
        {"a weak drink",
         2,
         2,
         0,
         {"JUDGE_000", "JUDGE_010", "JUDGE_020", "JUDGE_040", "JUDGE_050", "JUDGE_060", "WEAK_000"}},
        {"a strong drink near her limit, the player near theirs too",
         8,
         17,
         90,
         {"LIMIT_000", "LIMIT_010", "LIMIT_020", "LIMIT_030", "LIMIT_050"}},
        {"a weak drink near her limit",
         2,
         17,
         0,
         {"LIMIT_000", "LIMIT_010", "LIMIT_020", "LIMIT_030", "LIMIT_050"}},
        {"the player near their limit",
         2,
         2,
         90,
         {"NEARBUST_000", "NEARBUST_010", "NEARBUST_020", "NEARBUST_030", "NEARBUST_050"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shipped s;
        s.game.match = std::make_unique<Match>(*s.game.run);
        s.game.match->fam = c.alcohol;
        // Multiplying before dividing matters with whole numbers, where 90 / 100 alone would be 0.
        s.game.match->player = s.game.match->PlayerMax() * c.playerPercent / 100;
        s.game.screens->SetBase(View::Table);
        const std::set<std::string> allowed = s.Texts(c.keys);
        std::set<std::string> heard;
        for (const std::string& line : s.ResultLines(c.herDrink, 30)) {
            if (line.empty()) continue;
            EXPECT_TRUE(allowed.count(line)) << line;
            heard.insert(line);
        }
        // Silent shows are skipped above, so without this a Fam who says nothing, or repeats one
        // line, would pass.
        EXPECT_GE(heard.size(), 3u);
    }
}

TEST(FamReactions, AReopenedSearchBringsHerBackFromHerRoom) {
    for (bool famRoom : {true, false}) {
        SCOPED_TRACE(famRoom ? "after a night in her room" : "an ordinary search");
        Shipped s;
        Progress& p = s.game.run->p;
        p.famRoom = famRoom;
        p.inSearch = true;
        p.searchWin = true;
        // A continue or retry reopens the search without the search-start scripts.
        s.game.screens->SetBase(View::Table);
        s.game.searchFlow->OpenSearch();
        // Opening the search leaves her hidden after a night in her room; the first frame then
        // shows her and clears famRoom. The false case checks that an ordinary search does not
        // hide her at all.
        EXPECT_EQ(s.game.fam->Hidden(), famRoom);
        s.Frame();
        EXPECT_FALSE(s.game.fam->Hidden());
        EXPECT_FALSE(p.famRoom);
    }
}

}  // namespace
}  // namespace zolva::test
