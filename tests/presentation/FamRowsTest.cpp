// Which animation a tag resolves to, through the rows and the Fam's alcohol, the level and the round.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/backend/Backend.hpp"
#include "engine/host/Engine.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "presentation/Fam.hpp"
#include "ui/Screens.hpp"

namespace zolva {
namespace {

// Asks the Fam which animation row a tag resolves to, using a small hand-made rule set and row
// table. World puts the rules, run and rows into a game, and a case then changes the match, the
// view or the progress. The answer comes from that state at the moment of the call, so no frames
// are run. HerPhase is checked through the same rows, while FindAnim and FindBook are checked on a
// plain AnimSet without a game.
RulesData Rules() {
    RulesData r;
    r.players = {PlayerLevelDef{.lp = 3}};
    r.drinks = {DrinkDef{.id = 10, .alcohol = 2}, DrinkDef{.id = 20, .alcohol = 8}};
    LevelDef level;
    level.famMax = std::vector<int>(10, 20);
    level.tableLevel = std::vector<int>(10, 1);
    r.levels = {level, level};
    return r;
}

// The defaults leave a row open to levels 0 to 100 and to every round. In these tests a tens of 1
// means rounds that are not a tenth, and 2 means tenth rounds only.
AnimRow R(const char* tag, const char* anim, float minA, float maxA, float minL = 0, float maxL = 100,
          int tens = 0, int phase = 0) {
    return AnimRow{.tag = tag,
                   .anim = anim,
                   .minA = minA,
                   .maxA = maxA,
                   .minL = minL,
                   .maxL = maxL,
                   .tens = tens,
                   .phase = phase};
}

struct World {
    // Declared before the game, so this reference to the rules is released after the game is
    // destroyed.
    std::shared_ptr<RulesData> rules = std::make_shared<RulesData>(Rules());
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    World() {
        Progress p;
        p.drinks = {10, 20};
        game.data = rules;
        game.run = std::make_unique<Run>(*rules, &p, 1u);
        AnimSet set;
        // Order matters within a tag, since the first row is the fallback when none fits. The
        // "Never" rows start at alcohol 50 and 70, out of reach of the 0, 5 and 15 used here.
        set.rows = {R("Idle", "sober", 0, 10, 0, 100, 0, -2),
                    R("Idle", "drunk", 11, 20, 0, 100, 0, 3),
                    R("Lvl", "low", 0, 100, 1, 4),
                    R("Lvl", "top", 0, 100, 5, 5),
                    R("Round", "other rounds", 0, 100, 0, 100, 1),
                    R("Round", "tenth", 0, 100, 0, 100, 2),
                    R("Never", "first", 50, 60),
                    R("Never", "second", 70, 80)};
        game.fam->SetAnims(std::make_shared<const AnimSet>(std::move(set)));
    }
    // Needs a run, from which the match is made. The view is set as well, because her alcohol
    // counts only at the table.
    void AtTable(int fam) {
        game.match = std::make_unique<Match>(*game.run);
        game.match->fam = fam;
        game.screens->SetBase(View::Table);
    }
};

struct Case {
    const char* what;
    std::function<void(World&)> set;
    const char* tag;
    const char* anim;  // null: no row
};

TEST(FamRows, ATagResolvesByAlcoholLevelAndRound) {
    // p.level and p.round count from 0. Round 9 is therefore the tenth, as (9 + 1) % 10 is 0, and
    // so is 19, while round 10 is the eleventh. A p.level of 6 is level 7, which is held to 5 and
    // so fits the row for 5 to 5.
    const Case cases[] = {
        {"sober at the table", [](World& w) { w.AtTable(5); }, "Idle", "sober"},
        {"her alcohol 15 picks the second row", [](World& w) { w.AtTable(15); }, "Idle", "drunk"},
        {"outside the table her alcohol counts 0",
         [](World& w) {
             w.AtTable(15);
             // The match keeps its 15, so only the change of view can bring the sober row back.
             w.game.screens->SetBase(View::Search);
         },
         "Idle", "sober"},
        {"no match counts 0", [](World&) {}, "Idle", "sober"},
        {"level 1", [](World& w) { w.game.run->p.level = 0; }, "Lvl", "low"},
        {"level 5", [](World& w) { w.game.run->p.level = 4; }, "Lvl", "top"},
        {"level 7 counts as 5", [](World& w) { w.game.run->p.level = 6; }, "Lvl", "top"},
        {"round 0", [](World& w) { w.game.run->p.round = 0; }, "Round", "other rounds"},
        {"round 9 is a tenth round", [](World& w) { w.game.run->p.round = 9; }, "Round", "tenth"},
        {"round 10", [](World& w) { w.game.run->p.round = 10; }, "Round", "other rounds"},
        {"round 19", [](World& w) { w.game.run->p.round = 19; }, "Round", "tenth"},
        {"no row fits: the first of the tag", [](World& w) { w.AtTable(5); }, "Never", "first"},
        {"a tag without rows", [](World&) {}, "Unknown", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        c.set(w);
        const AnimRow* row = w.game.fam->Row(c.tag);
        if (!c.anim) {
            EXPECT_EQ(row, nullptr);
            // A null row is the expected answer here, and the checks below would dereference it.
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->anim, c.anim);
    }
}

TEST(FamRows, WithoutARunTheLevelIsOneAndNoRoundIsTenth) {
    World w;
    // Row must answer without a run: level 1 falls in the 1 to 4 row, and the round row is the one
    // with tens 1.
    w.game.run.reset();
    EXPECT_EQ(w.game.fam->Row("Lvl")->anim, "low");
    EXPECT_EQ(w.game.fam->Row("Round")->anim, "other rounds");
}

TEST(FamRows, HerPhaseIsTheIdleRowsNeverBelowZero) {
    World w;
    // With no match her alcohol is 0, which picks the sober row, and its phase of -2 is raised to
    // 0. At 15 the drunk row's 3 comes through unchanged.
    EXPECT_EQ(w.game.fam->HerPhase(), 0) << "the sober row says -2";
    w.AtTable(15);
    EXPECT_EQ(w.game.fam->HerPhase(), 3);
    // An empty set has no Idle row to take a phase from, and the answer is 0 again.
    w.game.fam->SetAnims(std::make_shared<const AnimSet>());
    EXPECT_EQ(w.game.fam->HerPhase(), 0);
}

TEST(FamRows, TheFirstAnimationOfANameWinsAndBooksAnswerByNameOrKey) {
    AnimSet set;
    set.anims = {AnimDef{.name = "A", .movie = "first"}, AnimDef{.name = "A", .movie = "second"}};
    set.books = {BookDef{.name = "book", .key = "alias"}};
    ASSERT_NE(FindAnim(set, "A"), nullptr);
    EXPECT_EQ(FindAnim(set, "A")->movie, "first");
    EXPECT_EQ(FindAnim(set, "B"), nullptr);
    // Comparing addresses shows that the result points into the set itself, so it is valid only as
    // long as the set's books are.
    EXPECT_EQ(FindBook(set, "alias"), &set.books[0]);
    EXPECT_EQ(FindBook(set, "book"), &set.books[0]);
    EXPECT_EQ(FindBook(set, "other"), nullptr);
}

}  // namespace
}  // namespace zolva
