// The score board against the match state: tube levels and bubbles, the gauge lights, the tilt,
// the text panel and its card, and the camera's peek.
#include <gtest/gtest.h>

#include <cmath>

#include "BarFixture.hpp"

namespace zolva::test {
namespace {

// Drives the score board through calls on the bar and reads the result back from its parts. Each
// test first calls Room, which builds a new scene, so nothing carries over from one test to the
// next. Target levels, lights, tilt and panel are checked straight after the call that sets them,
// while the shown tube level and the camera move only as Frames advances time. Index 0 of a pair
// is hers and index 1 is yours, and of the eight bubbles the first four go with her tube and the
// last four with yours.
class BoardTest : public BarTest {
protected:
    void SetUp() override {
        BarTest::SetUp();
        for (const char* m : {"sm_board01", "sm_boardtube01", "sm_boardliquid_wave"}) Mesh(m);
    }

    // Replaces whatever scene exists with the board's meshes and five spheres in a row, x -0.9 to
    // -0.5, that become the gauge lights. Passing false leaves only the spheres, the case of a
    // room that has no board.
    void Room(bool withBoard = true) {
        bar.reset();
        engine.reset();
        auto mesh = [](const char* m, float x, float y) {
            return R"({"m": ")" + std::string(m) + R"(", "g": "board", "p": [)" + std::to_string(x) + "," +
                   std::to_string(y) + R"(, -3], "q": [0, 0, 0, 1], "s": [1, 1, 1]})";
        };
        // The board part ends in a comma and the first sphere adds none, so the list is valid JSON
        // with or without the board.
        std::string meshes = withBoard
                                 ? mesh("sm_board01", -0.7f, 2) + "," + mesh("sm_boardtube01", -0.7f, 2) +
                                       "," + mesh("sm_boardliquid_wave", -0.5f, 1.8f) + "," +
                                       mesh("sm_boardliquid_wave", -0.9f, 1.8f) + ","
                                 : "";
        for (int i = 0; i < 5; ++i) meshes += (i ? "," : "") + mesh("sphere", -0.9f + 0.1f * float(i), 2.3f);
        Build(R"({"meshes": [)" + meshes + "]}");
    }

    // Counts by adding the active flags; with no lights made it returns 0.
    int EyesLit() const {
        int n = 0;
        for (Object* e : bar->board.Eyes()) n += e->active;
        return n;
    }
};

TEST_F(BoardTest, PartsHangUnderTheBoardAndTheTubesAreHersAndYours) {
    Room();
    ASSERT_TRUE(bar->board.Root() && bar->board.Face());
    EXPECT_EQ(bar->board.Face()->Parent(), bar->board.Root());
    ASSERT_TRUE(bar->board.Tubes()[0] && bar->board.Tubes()[1]);
    EXPECT_NEAR(bar->board.Tubes()[0]->WorldPosition().x, -0.5f, 1e-5f) << "hers right of -0.7";
    EXPECT_NEAR(bar->board.Tubes()[1]->WorldPosition().x, -0.9f, 1e-5f);
    EXPECT_NEAR(bar->board.Tubes()[0]->WorldPosition().z, -3 + 0.024f, 1e-5f) << "moved out of the face";
    // The mesh stays in the scene as a child of the root but is switched off.
    EXPECT_FALSE(bar->board.Root()->Child("sm_boardtube01")->active);
    EXPECT_TRUE(bar->board.Parts().empty()) << "no board part is left directly under the bar";
    EXPECT_EQ(bar->board.Bubbles().size(), 8u);
    EXPECT_EQ(bar->board.Eyes().size(), 5u);
    EXPECT_EQ(EyesLit(), 0);
    ASSERT_TRUE(bar->board.Panel());
    EXPECT_FALSE(bar->board.Panel()->active);
}

TEST_F(BoardTest, LevelsAndLightsFollowTheMatch) {
    Room();
    struct Case {
        float hers, yours;
        int gauge;
        float wantHers, wantYours;
        // Levels clamp to 0..1, so 1.4 becomes 1 and -0.2 becomes 0, and a gauge of 9 lights just
        // the five there are.
        int lit;
    } cases[] = {{1.4f, -0.2f, 0, 1, 0, 0}, {0.5f, 0.25f, 3, 0.5f, 0.25f, 3}, {0, 1, 9, 0, 1, 5}};
    for (const auto& c : cases) {
        bar->Board(c.hers, c.yours, c.gauge, 0);
        EXPECT_FLOAT_EQ(bar->board.Fill()[0], c.wantHers);
        EXPECT_FLOAT_EQ(bar->board.Fill()[1], c.wantYours);
        EXPECT_EQ(EyesLit(), c.lit) << "gauge " << c.gauge;
        // Together with the count above, this proves that the lights past the gauge are dark.
        for (int k = 0; k < c.lit; ++k)
            EXPECT_TRUE(bar->board.Eyes()[std::size_t(k)]->active) << "the first ones light";
    }
}

TEST_F(BoardTest, TubesFillInOneAndAQuarterSecondsAndBubblesRiseInsideThem) {
    Room();
    bar->Board(0, 1, 0, 0);
    bool bubblesSeenLow = false;
    // Each 0.05 s step adds 0.04, a rate of 0.8 per second, so a full tube takes 1 / 0.8 = 1.25 s.
    // These 24 steps end at 0.96, just short of full.
    for (int i = 0; i < 24; ++i) {
        Frames(1, 0.05f);
        const float level = bar->board.ShownFill()[1];
        EXPECT_NEAR(level, std::min(0.04f * float(i + 1), 1.0f), 1e-4f);
        EXPECT_NEAR(bar->board.Tubes()[1]->localScale.y, level, 1e-4f);
        const bool shown = bar->board.Bubbles()[4]->active;
        EXPECT_EQ(shown, level * BarBoard::LiquidHeight > 0.03f) << level;
        // Only the second step can set this: the level is 0.04 before it, too low for bubbles, and
        // 0.12 after it, past the 0.1 limit.
        bubblesSeenLow = bubblesSeenLow || (shown && level < 0.1f);
        EXPECT_FALSE(bar->board.Bubbles()[0]->active) << "her tube stays empty";
    }
    EXPECT_TRUE(bubblesSeenLow) << "bubbles appear just past 0.077";
    // Step 25 reaches 1 and step 26 would pass it, so this also checks that the shown level stops
    // at full.
    Frames(2, 0.05f);
    EXPECT_FLOAT_EQ(bar->board.ShownFill()[1], 1) << "full after 1.25 s";
    for (std::size_t b = 4; b < 8; ++b) {
        const Vec3 d = bar->board.Bubbles()[b]->WorldPosition() - bar->board.Tubes()[1]->WorldPosition();
        EXPECT_GE(d.y, -1e-5f);
        EXPECT_LE(d.y, BarBoard::LiquidHeight + 1e-5f);
        EXPECT_NEAR(d.z, 0.015f, 1e-5f);
    }
}

TEST_F(BoardTest, TheTiltIsAnAbsoluteAngleAboutTheFacesForwardAxis) {
    Room();
    const Quat start = bar->board.Root()->WorldRotation();
    bar->Board(0, 0, 0, 10);
    // The same call twice on purpose: a tilt added to the last one would read 20 degrees here.
    bar->Board(0, 0, 0, 10);
    const Quat tilted = bar->board.Root()->WorldRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(tilted * glm::inverse(start))), 10, 1e-3f) << "turned once";
    const Vec3 axis = glm::axis(tilted * glm::inverse(start));
    // An axis and its opposite both pass, so the test fixes the line of the turn but not its
    // direction.
    EXPECT_NEAR(std::fabs(axis.z), 1, 1e-4f) << "about the face's forward axis";
    bar->Board(0, 0, 0, 0);
    EXPECT_NEAR(glm::distance(bar->board.Root()->Up(), start * Vec3(0, 1, 0)), 0, 1e-5f) << "and back";
}

TEST_F(BoardTest, ScoreWritesTheSlotsInTheirColoursAndTheCardShowsWithoutGains) {
    Room();
    auto font = std::make_shared<FontFile>();
    // Slots go two to a row, so i / 2 below picks the row height: slots 4 and 5 use row 2. Slots 6
    // and 7 have colours of their own, even when the text is empty.
    const std::array<std::string, 8> text{"FAM", "YOU", "3", "5", "10", "12", "+3", ""};
    bar->Score(font, text, false);
    EXPECT_TRUE(bar->board.Panel()->active);
    EXPECT_TRUE(bar->board.Card()->active);
    for (std::size_t i = 0; i < 8; ++i) {
        const Text3D& t = *bar->board.Writing()[i];
        EXPECT_EQ(t.text, text[i]);
        EXPECT_EQ(t.font, font);
        const Color want = i == 6   ? Color(1, 0.1f, 0.4f, 1)
                           : i == 7 ? Color(0.2f, 0.9f, 0.6f, 1)
                                    : Color(1, 0.98f, 0.95f, 1);
        EXPECT_EQ(t.color, want) << "slot " << i;
        EXPECT_FLOAT_EQ(t.characterSize, BarBoard::RowHeight[i / 2] / 8.4f);
    }
    // The flag alone decides about the card: the texts are the same as before, "+3" included, yet
    // now it hides.
    bar->Score(font, text, true);
    EXPECT_FALSE(bar->board.Card()->active);
    bar->NoScore();
    EXPECT_FALSE(bar->board.Panel()->active);
}

TEST_F(BoardTest, APeekSwoopsToTheBoardHoldsAndComesBack) {
    Room();
    // One frame runs first so that the eye is read from a posed camera.
    Frames(1);
    const Vec3 seat = bar->Eye();
    // The point looked at is in the face's own space, a little above its origin and in front of
    // it; the eye then stands 0.95 m further out along the face's forward.
    const Vec3 face = bar->board.Face()->TransformPoint(Vec3(0, 0.04f, 0.05f));
    const Vec3 eye = face + 0.95f * bar->board.Face()->Forward();
    bar->Peek(BarBoard::PeekSeconds);
    struct Case {
        float at;
        bool atBoard, home;
    } cases[] = {{0.1f, false, false}, {0.35f, true, false}, {1.6f, true, false}, {1.95f, false, true}};
    float done = 0;
    for (const auto& c : cases) {
        // The times are counted from the start of the peek, so each case runs only the difference:
        // 2, 5, 25 and 7 frames. Rounding matters, as a quotient just under a whole number would
        // otherwise lose a frame.
        Frames(int(std::lround((c.at - done) / 0.05f)), 0.05f);
        done = c.at;
        const float toBoard = glm::distance(bar->Eye(), eye), toSeat = glm::distance(bar->Eye(), seat);
        SCOPED_TRACE(c.at);
        if (c.atBoard) {
            EXPECT_LT(toBoard, 1e-3f) << c.at;
            EXPECT_NEAR(glm::distance(bar->scene.Cam()->owner->Forward(), glm::normalize(face - eye)), 0,
                        1e-3f);
        }
        if (c.home) {
            EXPECT_LT(toSeat, 1e-4f);
        }
        // On the way, the eye must have left the seat without having reached the board.
        if (!c.atBoard && !c.home) {
            EXPECT_GT(toBoard, 1e-3f);
            EXPECT_GT(toSeat, 1e-3f);
        }
    }
}

TEST_F(BoardTest, WithoutAFaceThereIsNoBoardButTheLevelsAndLightsStillTrack) {
    Room(false);
    EXPECT_FALSE(bar->board.Face());
    EXPECT_FALSE(bar->board.Panel());
    EXPECT_TRUE(bar->board.Eyes().empty()) << "the gauge lights are made with the board";
    // Even with no board to show it, a level of 2 is still clamped to 1 and kept.
    bar->Board(0.5f, 2, 2, 15);
    EXPECT_FLOAT_EQ(bar->board.Fill()[1], 1);
    // Both calls must get by without a panel to write on, and here without a font as well.
    bar->Score(nullptr, {}, false);
    bar->NoScore();
    Frames(1);
    const Vec3 seat = bar->Eye();
    bar->Peek(1.9f);
    Frames(10);
    // Compared exactly, not within a tolerance, because the camera must not be moved at all. Ten
    // frames are about 0.17 s, by which time a real peek has clearly left the seat.
    EXPECT_EQ(bar->Eye(), seat) << "no board, no peek";
}

}  // namespace
}  // namespace zolva::test
