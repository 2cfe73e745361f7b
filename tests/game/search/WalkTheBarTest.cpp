// The whole program over the shipped room, scene, rules and scripts, walked by input events only:
// a new night's walk from the door to the seat, a battle played at the table and ended by the game's
// own end flow, then the search: a soul taken, the Fam talked to and the stool that starts the next
// battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RoomWalker.hpp"
#include "game/Flows.hpp"
#include "game/SearchFlow.hpp"
#include "screens/Menus.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Screens.hpp"

namespace zolva::test {
namespace {

// The run's seed fixes the shelves, the battle and the souls waiting in the search; this one gives
// a first battle that picking the first glass every turn wins.
constexpr std::uint64_t kSeed = 8;

// Frames until `done`, answering the running flow's lines and screens, and its choices with
// `picks` in turn (1 when none is left).
bool Answering(Program& p, std::deque<int> picks, const std::function<bool()>& done, int limit = 3000) {
    bool asked = false;
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        const Game& g = p.game;
        if (g.dialogue->Choices() && !g.dialogue->Choices()->empty()) {
            asked = true;
            Answer(p, picks.empty() ? 1 : picks.front());
            continue;
        }
        if (asked && !picks.empty()) picks.pop_front();
        asked = false;
        if (g.flows->Busy() || g.screens->Modal()) {
            Answer(p);
        } else {
            p.Frames(1);
        }
    }
    ADD_FAILURE() << "waiting: view " << static_cast<int>(p.game.screens->Base())
                  << (p.game.flows->Busy() ? ", busy" : "")
                  << (p.game.flows->Line() ? ", the line " + *p.game.flows->Line() : "");
    return done();
}

// A point of the floor `distance` from `at` on the side of `from`.
Vec3 InFrontOf(Vec3 at, Vec3 from, float distance) {
    Vec3 d(from.x - at.x, 0, from.z - at.z);
    d /= std::max(0.001f, glm::length(d));
    return Vec3(at.x, 0, at.z) + d * distance;
}

TEST_F(ShippedRoom, FromTheDoorThroughABattleASoulTheFamAndTheStoolToTheNextBattle) {
    Program p{1600, 900};
    Game& g = p.game;
    ASSERT_NO_FATAL_FAILURE(ToTitle(p));
    g.run = std::make_unique<zolva::Run>(*g.data, nullptr, kSeed);
    RoomWalker walker{p};

    // A new night: through the difficulty screen, and the walk from the door steered by touch.
    p.ClickGroup({800, 537});
    p.ClickGroup({1125, 285});
    p.ClickGroup({660, 787});
    const Vec3 seat(0, 0, -0.4f);
    bool walkedIn = false;
    Vec3 entered{0};
    for (int i = 0; i < 6000 && !(g.screens->Base() == View::Table && g.match && !g.flows->Busy()); ++i) {
        if (!g.searchFlow->WalkingIn()) {
            if (g.flows->Busy() || g.screens->Modal())
                Answer(p);
            else
                p.Frames(1);
            continue;
        }
        if (!walkedIn) {
            walkedIn = true;
            entered = g.bar->Feet();
        }
        // Towards the seat until the walk-in ends by itself.
        const float turn = walker.TurnTo(seat);
        walker.Step(std::clamp(turn, -6.0f, 6.0f), std::abs(turn) < 12 ? 1.0f : 0.0f);
        if (!g.searchFlow->WalkingIn()) {
            EXPECT_LE(walker.DistanceTo(seat), 1.3f + 0.05f) << "the walk-in ends near the seat";
            EXPECT_GT(walker.DistanceTo(seat), 1.2f) << "and no nearer than it has to";
            EXPECT_FALSE(g.bar->Walking()) << "the player sits down";
            walker.LetGo();
        }
    }
    ASSERT_TRUE(walkedIn) << "the new night's walk from the door";
    ASSERT_FALSE(g.searchFlow->WalkingIn())
        << "still walking in at (" << g.bar->Feet().x << ", " << g.bar->Feet().z << ")";
    EXPECT_NEAR(entered.x, -1.0f, 0.05f);
    EXPECT_NEAR(entered.z, 5.45f, 0.05f);
    ASSERT_EQ(g.screens->Base(), View::Table);
    ASSERT_TRUE(g.match);

    // The battle, by the table's controls; the frame step sees its end and runs the end flow.
    ASSERT_GT(PlayBattle(p), 0);
    ASSERT_EQ(g.match->phase, Phase::RoundWon) << "this seed's battle is won";
    const Match* battle = g.match.get();
    ASSERT_TRUE(Answering(
        p, {}, [&] { return g.screens->Base() == View::Search && !g.flows->Busy() && !g.screens->Modal(); }));
    ASSERT_TRUE(g.search);
    Progress& pr = g.run->p;
    EXPECT_TRUE(pr.inSearch);
    const int actions = g.search->count;
    const int coins = pr.coins;
    const std::vector<std::string> keys = pr.keys;
    ASSERT_GT(actions, 0);

    // The soul: the first waiting one the player can pay for, walked to by the mouse.
    const SoulDef* soul = nullptr;
    std::string spot;
    for (const auto& [at, id] : g.searchFlow->Haunted()) {
        const auto def = g.search->souls.find(at);
        if (def != g.search->souls.end() && def->second->coin <= coins) {
            soul = def->second;
            spot = at;
            break;
        }
    }
    ASSERT_NE(soul, nullptr) << "a soul the player can pay for waits, " << coins << " coins";
    const std::optional<Vec3> soulAt = g.bar->SpotPosition(spot);
    ASSERT_TRUE(soulAt) << spot;
    walker.hands = Hands::Mouse;
    ASSERT_TRUE(walker.WalkTo(InFrontOf(*soulAt, Vec3(0.5f, 0, 1.5f), 1.2f), 0.15f)) << spot;
    ASSERT_TRUE(walker.Face(*soulAt, spot)) << spot;
    walker.LetGo();
    walker.Act(Hands::Touch);
    ASSERT_EQ(g.searchFlow->SoulShown(), soul)
        << "the soul at " << spot << " is met, not yet taken: " << pr.souls.size() << " souls owned";
    p.ClickGroup({1404, 696});  // take it, the right hand
    ASSERT_TRUE(Answering(p, {}, [&] {
        return !g.flows->Busy() && !g.screens->Modal() && g.searchFlow->SoulShown() == nullptr;
    }));
    EXPECT_EQ(pr.souls, std::vector<std::string>{soul->id});
    EXPECT_EQ(pr.coins, coins - soul->coin);
    EXPECT_EQ(g.search->count, actions - 1);

    // The Fam, by the keyboard: talked to about herself, then left.
    walker.hands = Hands::Keys;
    const Vec3 fam(g.bar->walk.FamAt(), 1.5f, -2.1f);
    ASSERT_TRUE(walker.WalkTo(Vec3(fam.x + 1.2f, 0, -0.5f), 0.15f));
    ASSERT_TRUE(walker.Face(fam, "Vazovav"));
    walker.LetGo();
    walker.Act(Hands::Keys);
    ASSERT_TRUE(g.flows->Busy()) << "the talk runs";
    ASSERT_TRUE(Answering(p, {2, 5}, [&] { return !g.flows->Busy() && !g.screens->Modal(); }));
    EXPECT_EQ(g.screens->Base(), View::Search) << "leaving the talk walks on";
    EXPECT_EQ(g.search->count, actions - 1) << "talking is free";

    // The stool, by touch, pressed with the mouse: sitting down starts the next battle.
    walker.hands = Hands::Touch;
    const std::optional<Vec3> stool = g.bar->SpotPosition("Stool");
    ASSERT_TRUE(stool);
    ASSERT_TRUE(walker.WalkTo(Vec3(0.9f, 0, 0.3f), 0.15f));
    ASSERT_TRUE(walker.Face(*stool, "Stool"));
    walker.LetGo();
    EXPECT_EQ(g.search->count, actions - 1);
    EXPECT_EQ(pr.keys, keys) << "no key lay on the way";
    walker.Act(Hands::Mouse);
    ASSERT_TRUE(g.flows->Busy()) << "the stool asks";
    ASSERT_TRUE(Answering(
        p, {1}, [&] { return g.screens->Base() == View::Table && !g.flows->Busy() && !g.screens->Modal(); }));
    ASSERT_TRUE(g.match);
    EXPECT_NE(g.match.get(), battle) << "a new battle";
    EXPECT_EQ(g.match->turn, 0);
    EXPECT_EQ(pr.round, 1);
    EXPECT_FALSE(pr.inSearch);
    EXPECT_FALSE(g.search);
    EXPECT_EQ(pr.souls, std::vector<std::string>{soul->id});
    EXPECT_EQ(pr.coins, coins - soul->coin);
}

}  // namespace
}  // namespace zolva::test
