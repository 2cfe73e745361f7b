#include <gtest/gtest.h>

#include "PresentFixture.hpp"
#include "game/Flows.hpp"
#include "presentation/TurnShow.hpp"

namespace zolva::test {
namespace {

// Each of the show's waits may end a frame late, as frame times add up to its length.
constexpr double kSlack = 4.0 / 60;

struct Timeline {
    std::vector<Mark> marks;  // times from the show's first step
    std::vector<std::string> sounds;
    float boardAt = -10;  // from the show's first step; -10 when never glanced
    double lasted = 0;
};

// Runs one show as the frame step starts it, to its end.
Timeline Watch(Show& w, bool youDrank, int herDrink) {
    w.game.turnShow->Start(youDrank, herDrink);
    w.Frame();
    const double start = w.engine.Time();
    int frames = 1;
    while (w.game.turnShow->Handle() && frames < 1000) {
        w.Frame();
        ++frames;
    }
    Timeline t;
    for (const Mark& m : w.stage.marks) t.marks.push_back({m.what, m.at - start});
    t.sounds = w.Once();
    if (w.game.turnShow->BoardAt() > -10) t.boardAt = w.game.turnShow->BoardAt() - static_cast<float>(start);
    t.lasted = w.engine.Time() - start;
    EXPECT_FALSE(w.Running(w.game.turnShow->Handle()));
    return t;
}

// What chatter said, without the Fam's animations.
std::vector<std::string> Said(const Show& w) {
    std::vector<std::string> out;
    for (const Mark& m : w.stage.marks)
        if (!m.what.starts_with("anim ")) out.push_back(m.what);
    return out;
}

TEST(TurnShow, BeatsComeInOrderAndOnTime) {
    struct Case {
        const char* what;
        bool youDrank;
        int herDrink;
        bool kiss;
        bool flowRuns;
        std::vector<Mark> beats;  // the Fam's animations and the chatter, from the show's first step
        bool judged;              // the board glance and its sound
        double lasts;
    };
    const std::vector<Case> cases = {
        {"a strong drink",
         true,
         5,
         false,
         false,
         {{"anim Cheers", 0},
          {"cheers", 0},
          {"anim Drink.Strong", 1.1},
          {"judge", 3.7},
          {"anim Result.Strong", 3.7},
          {"anim Idle", 5.9}},
         true,
         5.9},
        {"a weak drink",
         true,
         4,
         false,
         false,
         {{"anim Cheers", 0},
          {"cheers", 0},
          {"anim Drink.Weak", 1.1},
          {"judge", 3.7},
          {"anim Result.Weak", 3.7},
          {"anim Idle", 5.9}},
         true,
         5.9},
        {"only the Fam drank",
         false,
         2,
         false,
         false,
         {{"anim Cheers", 0},
          {"cheers", 0},
          {"anim Drink.Weak", 1.1},
          {"judge", 3.7},
          {"anim Result.Weak", 3.7},
          {"anim Idle", 5.9}},
         true,
         5.9},
        {"only the player drank",
         true,
         0,
         false,
         false,
         {{"anim Cheers", 0}, {"cheers", 0}, {"anim Idle", 1.1}},
         false,
         1.1},
        {"neither drank", false, 0, false, false, {{"anim Idle", 0}}, false, 0},
        {"after a kiss",
         true,
         7,
         true,
         false,
         {{"anim Cheers", 0},
          {"kiss", 0},
          {"anim Drink.Strong", 1.1},
          {"judge", 3.7},
          {"anim Result.Strong", 3.7},
          {"anim Idle", 5.9}},
         true,
         5.9},
        // Her bust ends the battle: its flow runs, so the show says nothing but still plays out.
        {"the Fam's bust",
         true,
         9,
         false,
         true,
         {{"anim Cheers", 0}, {"anim Drink.Strong", 1.1}, {"anim Result.Strong", 3.7}, {"anim Idle", 5.9}},
         true,
         5.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show w;
        w.game.turnShow->OweKiss(c.kiss);
        w.game.flows->SetBusy(c.flowRuns);
        const Timeline t = Watch(w, c.youDrank, c.herDrink);
        ASSERT_EQ(t.marks.size(), c.beats.size());
        for (size_t i = 0; i < c.beats.size(); ++i) {
            EXPECT_EQ(t.marks[i].what, c.beats[i].what);
            EXPECT_NEAR(t.marks[i].at, c.beats[i].at, kSlack) << c.beats[i].what;
        }
        if (c.judged) {
            EXPECT_EQ(t.sounds, std::vector<std::string>{"snd/judgebottleslotin"});
            EXPECT_NEAR(t.boardAt, 3.7, kSlack);
        } else {
            EXPECT_TRUE(t.sounds.empty());
            EXPECT_EQ(t.boardAt, -10);
        }
        EXPECT_NEAR(t.lasted, c.lasts, kSlack);
        EXPECT_FALSE(w.game.turnShow->KissOwed());
    }
}

TEST(TurnShow, TheKissIsCheeredOnce) {
    Show w;
    w.game.turnShow->OweKiss(true);
    Watch(w, true, 0);
    Watch(w, true, 0);
    EXPECT_EQ(Said(w), (std::vector<std::string>{"kiss", "cheers"}));
}

TEST(TurnShow, AStoppedShowLeavesNothingBehind) {
    Show w;
    w.game.turnShow->Start(true, 8);
    w.Frames(120);
    const SeqHandle running = w.game.turnShow->Handle();
    ASSERT_TRUE(w.Running(running));
    w.game.turnShow->Stop();
    EXPECT_FALSE(w.game.turnShow->Handle());
    EXPECT_FALSE(w.Running(running));
    w.Frames(400);
    // Stopping leaves her in the drink she had begun: nothing returns her to idle.
    std::vector<std::string> beats;
    for (const Mark& m : w.stage.marks) beats.push_back(m.what);
    EXPECT_EQ(beats, (std::vector<std::string>{"anim Cheers", "cheers", "anim Drink.Strong"}));
    EXPECT_TRUE(w.Once().empty());
    EXPECT_EQ(w.game.turnShow->BoardAt(), -10);
    // Stopping twice, or with nothing running, is harmless.
    w.game.turnShow->Stop();
    EXPECT_FALSE(w.game.turnShow->Handle());
}

TEST(TurnShow, ASkipOfTheFlowDoesNotShortenIt) {
    Show w;
    w.game.flows->SetFastForward(true);
    const Timeline t = Watch(w, true, 5);
    EXPECT_NEAR(t.lasted, 5.9, kSlack);
}

}  // namespace
}  // namespace zolva::test
