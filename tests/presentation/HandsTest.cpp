/*
 * Draws the player's hands, the card panel and the help panel into a headless quad list and
 * compares the textures, rectangles and state left behind. A fresh Show is built for each test or
 * table row, so no clock, selection or match carries over. Time moves by Skip or by placing a
 * start time in the past, since the pictures depend on the clock. OneHand and Battle prepare known
 * content first, then a Repaint or Click runs the overlay's own drawing method, which also handles
 * the input.
 */
#include <gtest/gtest.h>

#include "PresentFixture.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Present.hpp"
#include "ui/TableScreen.hpp"

namespace zolva::test {
namespace {

// Canvas points, which Click multiplies by the canvas scale. In the card panel the right one plays
// the selected card and the left one puts it back.
constexpr Vec2 kRightHand{1400, 696}, kLeftHand{200, 696};

// One hand animation, "yes", nine frames, laid out at (100, 50) and 300 × 200.
void OneHand(Show& w) {
    // Replaces the whole set that Show loaded, so the expected numbers rest on this one entry and
    // not on the shipped layout.
    w.game.hands->SetAnimations(
        std::make_shared<HandSet>(HandSet{.hands = {Hand{"yes", 9, 100, 50, 300, 200}}}));
}

// Nine frames give a valid range of 0 to 8, so 99 draws frame 8 and -3 draws frame 0. Mirroring
// reflects the rectangle within the 1600-wide page: 1600 - 100 - 300 = 1200.
TEST(HandSprite, ClampsTheFrameScalesAndMirrors) {
    struct Case {
        const char* what;
        int frame;
        // The scale applies to position and size before the offset is added: with k = 0.5 and
        // offset (10, 20), x is 100 × 0.5 + 10 = 60 and y is 50 × 0.5 + 20 = 45.
        float k, ox, oy;
        bool mirrored;
        const char* image;
        Rect rect;
    };
    const Case cases[] = {
        {"a frame past the last", 99, 1, 0, 0, false, "hands/yes_8", {100, 50, 300, 200}},
        {"a negative frame", -3, 1, 0, 0, false, "hands/yes_0", {100, 50, 300, 200}},
        {"scaled and moved", 4, 0.5f, 10, 20, false, "hands/yes_4", {60, 45, 150, 100}},
        {"mirrored about the page's centre", 4, 1, 0, 0, true, "hands/yes_4", {1200, 50, 300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show w;
        OneHand(w);
        w.Repaint([&] { w.game.hands->HandSprite("yes", c.frame, c.k, c.ox, c.oy, c.mirrored); });
        // Stops here unless exactly one picture was drawn, because the checks below read quads[0].
        ASSERT_EQ(w.Textures(), std::vector<std::string>{c.image});
        EXPECT_EQ(w.list.quads[0].rect, c.rect);
        // A mirrored picture is drawn with a negative texture width, so its sign tells the two
        // cases apart.
        EXPECT_EQ(w.list.quads[0].uv.w < 0, c.mirrored);
    }
}

// Uses the hands loaded by the fixture, which have no "wave". An unknown name must be passed over
// without a quad.
TEST(HandSprite, AnAnimationTheContentLacksDrawsNothing) {
    Show w;
    w.Repaint([&] { w.game.hands->HandSprite("wave", 0, 1, 0, 0, false); });
    EXPECT_TRUE(w.list.quads.empty());
}

// The frames fit 12 per second: 0.3 s gives 3.6, so frame 3, and 0.2 s gives 2.4, so frame 2. At
// 0.79 s the count would be 9 and the last frame, 8, is held. By 0.9 s the gesture is gone.
TEST(ChoiceHands, DrawTheGesturingHandAndTheIdleOnes) {
    struct Case {
        const char* what;
        const char* gesture;  // none when empty
        bool right;
        float since;  // seconds since the gesture began
        bool both;
        // Prefixes, not full names: an idle hand's frame number depends on the clock, so those
        // entries stop at "wait_".
        std::vector<std::string> images;  // left hand first
        std::vector<bool> mirrored;
    };
    const std::vector<Case> cases = {
        {"nothing asked", "", false, 0, false, {}, {}},
        {"a right-hand yes alone", "yes", true, 0.3f, false, {"hands/yes_3"}, {true}},
        {"a gesture holds its last frame", "yes", true, 0.79f, false, {"hands/yes_8"}, {true}},
        {"a gesture over", "yes", true, 0.9f, false, {}, {}},
        {"a left-hand no beside an idle right",
         "no",
         false,
         0.2f,
         true,
         {"hands/no_2", "hands/wait_"},
         {false, true}},
        {"both idle", "", false, 0, true, {"hands/wait_", "hands/wait_"}, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show w;
        w.Skip(20);
        // An empty name means Gesture is never called, which leaves the hands at rest.
        if (*c.gesture) {
            w.game.hands->Gesture(c.right, c.gesture);
            w.Skip(c.since);
        }
        w.Repaint([&] { w.game.hands->ChoiceHands(c.both); });
        const std::vector<std::string> shown = w.Textures();
        // The loop indexes the expected lists and the raw quads by the same i, so the counts must
        // agree first. It also relies on the hands being the only quads in the pass.
        ASSERT_EQ(shown.size(), c.images.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i].starts_with(c.images[i])) << shown[i];
            EXPECT_EQ(w.list.quads[i].uv.w < 0, c.mirrored[i]) << shown[i];
        }
    }
}

// The idle loop follows the engine's clock and not a start time of its own, so the clock is set to
// an absolute moment and both hands show the same frame.
TEST(ChoiceHands, IdleHandsLoopAtSixFramesPerSecond) {
    Show w;
    // "wait" has six frames: at 20.5 seconds, frame 123 of the loop is its frame 3.
    w.Skip(20.5f - w.Now());
    w.Repaint([&] { w.game.hands->ChoiceHands(true); });
    EXPECT_EQ(w.Textures(), (std::vector<std::string>{"hands/wait_3", "hands/wait_3"}));
}

// The skips add up from one start: at 0.75 s both run, at 0.85 s the gesture has ended, at 1.65 s
// the drink still runs and at 1.75 s it is over.
TEST(Hands, GesturesAndDrinksLastTheirTime) {
    Show w;
    w.Skip(10);
    w.game.hands->Gesture(true, "yes");
    w.game.tableScreen->SetDrinkAt(w.Now());
    w.Skip(0.75f);
    EXPECT_TRUE(w.game.hands->Gesturing());
    EXPECT_TRUE(w.game.hands->Drinking());
    w.Skip(0.1f);
    EXPECT_FALSE(w.game.hands->Gesturing());
    w.Skip(0.8f);
    EXPECT_TRUE(w.game.hands->Drinking());
    w.Skip(0.1f);
    EXPECT_FALSE(w.game.hands->Drinking());
}

TEST(DrinkAnimation, CheersDrinksThenTheGainedCardsRise) {
    struct Case {
        const char* what;
        float since;
        int glasses;  // Match.lastMine
        std::vector<std::string> images;
    };
    const std::vector<Case> cases = {
        {"before the drink", -0.5f, 1, {}},
        {"the cheer", 0.3f, 1, {"hands/cheer_3"}},
        {"the drink", 1.0f, 1, {"hands/drink_4"}},
        {"two glasses, two hands", 1.0f, 2, {"hands/drink_4", "hands/drink_4"}},
        {"the cards", 2.5f, 1, {"card1_0", "card2_0", "card3_0"}},
        {"all over", 3.5f, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show w;
        // The match must exist before lastMine can be set; that count decides whether one hand or
        // two are drawn.
        w.game.match = std::make_unique<Match>(*w.game.run);
        w.game.match->lastMine = c.glasses;
        w.game.tableScreen->SetDrawn({1, 2, 3});
        w.Skip(10);
        // Moves the start instead of the clock. A negative `since` puts the start in the future,
        // which must draw nothing yet.
        w.game.tableScreen->SetDrinkAt(w.Now() - c.since);
        w.Repaint([&] { w.game.hands->DrinkAnimation(); });
        EXPECT_EQ(w.Textures(), c.images);
    }
}

TEST(DrinkAnimation, GainedCardsAreCentredSideBySide) {
    Show w;
    w.game.match = std::make_unique<Match>(*w.game.run);
    w.game.tableScreen->SetDrawn({1, 2, 3});
    w.Skip(10);
    w.game.tableScreen->SetDrinkAt(w.Now() - 2.5f);
    w.Repaint([&] { w.game.hands->DrinkAnimation(); });
    // The middle card sits on the page's centre, 1600 / 2 = 800, and its neighbours 190 to either
    // side.
    const float centres[] = {610, 800, 990};
    for (int i = 0; i < 3; ++i) {
        const auto quads = w.QuadsOf("card" + std::to_string(i + 1) + "_0");
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(quads[0].rect.x + quads[0].rect.w / 2, centres[i], 1e-3f);
        EXPECT_NEAR(quads[0].rect.y + quads[0].rect.h / 2, 590 + 110, 1e-3f);
    }
    // Half way up a sixth of a second after the cards begin to rise.
    w.game.tableScreen->SetDrinkAt(w.Now() - (1.7f + 1.0f / 6));
    w.Repaint([&] { w.game.hands->DrinkAnimation(); });
    const auto rising = w.QuadsOf("card2_0");
    ASSERT_EQ(rising.size(), 1u);
    // At rest the centre is at 700, so at this moment the card is still 155 below its place.
    EXPECT_NEAR(rising[0].rect.y + rising[0].rect.h / 2, 745 + 110, 1e-2f);
}

// At 0.7 s the count is 0.7 × 12 = 8.4, past the eight frames: without `keep` the animation is
// dropped, with it frame 7 stays up however long the wait. No match is needed for this path.
TEST(DrinkAnimation, ScriptHandAnimationEndsOrHolds) {
    struct Case {
        bool keep;
        float since;
        std::vector<std::string> images;
        bool stays;
    };
    // "cheer" has eight frames at 12 per second: two thirds of a second.
    const Case cases[] = {
        {false, 0.3f, {"hands/cheer_3"}, true},
        {false, 0.7f, {}, false},
        {true, 0.7f, {"hands/cheer_7"}, true},
        {true, 30, {"hands/cheer_7"}, true},
    };
    for (const Case& c : cases) {
        Show w;
        w.Skip(10);
        // A frame count of 0 plays the whole animation, as the held frame 7 shows.
        w.game.presentation->PlayerAnim("cheer", 0, c.keep);
        w.Skip(c.since);
        w.Repaint([&] { w.game.hands->DrinkAnimation(); });
        EXPECT_EQ(w.Textures(), c.images) << c.since;
        // No frame step runs in between, so the name must already be gone once the drawing pass is
        // over.
        EXPECT_EQ(w.game.presentation->PlayerAnimName().has_value(), c.stays) << c.since;
    }
}

// A battle in its pick phase holding tricks 1 (usable at once) and 2 (needs 5 alcohol).
Match& Battle(Show& w) {
    w.game.match = std::make_unique<Match>(*w.game.run);
    Match& m = *w.game.match;
    // The hand holds trick ids, while Select, CanUse and sealedCards work with positions in it:
    // position 0 is trick 1.
    m.hand = {1, 2};
    m.phase = Phase::Pick;
    m.player = 0;
    // The hand must start out shown, or the tests could not see that playing a card hides it.
    w.game.tableScreen->SetShowHand(true);
    return m;
}

TEST(CardPanel, PlaysOnlyWhatTheRulesAllow) {
    struct Case {
        const char* what;
        int selected;
        std::function<void(Match&)> setup;
        bool usable;
    };
    const std::vector<Case> cases = {
        {"a usable card", 0, [](Match&) {}, true},
        {"outside the pick phase", 0, [](Match& m) { m.phase = Phase::Shelf; }, false},
        {"not enough alcohol", 1, [](Match&) {}, false},
        {"sealed this turn", 0, [](Match& m) { m.sealedCards = {0}; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show w;
        Match& m = Battle(w);
        c.setup(m);
        // Confirms that the rules themselves give the expected answer, so a failure further down
        // points at the panel.
        ASSERT_EQ(m.CanUse(c.selected), c.usable);
        w.game.hands->Select(c.selected);
        w.Click(kRightHand, [&] { w.game.hands->CardPanel(); });
        // A played card clears the selection and hides the hand; a refused click changes neither.
        EXPECT_EQ(w.game.hands->Selected(), c.usable ? -1 : c.selected);
        EXPECT_EQ(w.game.tableScreen->ShowHand(), !c.usable);
    }
}

// Going back clears the selection but keeps the hand shown, and both cards stay in it.
TEST(CardPanel, TheLeftHandGoesBack) {
    Show w;
    Battle(w);
    w.game.hands->Select(1);
    w.Click(kLeftHand, [&] { w.game.hands->CardPanel(); });
    EXPECT_EQ(w.game.hands->Selected(), -1);
    EXPECT_TRUE(w.game.tableScreen->ShowHand());
    EXPECT_EQ(w.game.match->hand.size(), 2u);
}

// Only a sealed card turns its back. One that lacks alcohol or has a price still shows its face,
// with the reason in the status text.
TEST(CardPanel, ShowsTheCardOrItsBackWithItsStatus) {
    struct Case {
        const char* what;
        int selected;
        std::function<void(Match&)> setup;
        const char* art;
        std::string status;
    };
    const std::vector<Case> cases = {
        {"usable and free", 0, [](Match&) {}, "card1_0", ""},
        {"needs alcohol first", 1, [](Match&) {}, "card2_0", "Needs your alcohol at 5 or more"},
        {"sealed, though usable otherwise", 0, [](Match& m) { m.sealedCards = {0}; }, "ui/cardback",
         "Sealed this turn"},
        {"priced by a house rule", 0, [](Match& m) { m.rule = {19}; }, "card1_0", "Costs 100 coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show w;
        Match& m = Battle(w);
        c.setup(m);
        w.game.hands->Select(c.selected);
        w.Repaint([&] { w.game.hands->CardPanel(); });
        EXPECT_EQ(w.QuadsOf(c.art).size(), 1u);
        EXPECT_EQ(w.game.hands->CardStatus(c.selected), c.status);
        ASSERT_FALSE(w.list.quads.empty());
        // The first quad is the untextured backdrop at 0.72 opacity, so it lies beneath the card.
        EXPECT_FALSE(w.list.quads[0].texture);
        EXPECT_NEAR(w.list.quads[0].color.a, 0.72f, 1e-5f);
    }
}

// With two cards held, 2 is the first position past the end. Drawing the panel resets such a
// selection to -1 rather than reading outside the hand.
TEST(CardPanel, ASelectionOutsideTheHandShowsNothing) {
    for (int selected : {-1, 2, 7}) {
        Show w;
        Battle(w);
        w.game.hands->Select(selected);
        w.Repaint([&] { w.game.hands->CardPanel(); });
        EXPECT_TRUE(w.list.quads.empty()) << selected;
        EXPECT_EQ(w.game.hands->Selected(), -1) << selected;
    }
}

TEST(CardPanel, ACardNoTrickHasIsNotShown) {
    Show w;
    // Position 1 is inside the hand, but id 999 belongs to no trick, so the check on position
    // alone is not enough.
    Battle(w).hand = {1, 999};
    w.game.hands->Select(1);
    w.Repaint([&] { w.game.hands->CardPanel(); });
    EXPECT_TRUE(w.list.quads.empty());
    EXPECT_EQ(w.game.hands->Selected(), -1);
}

// The seven pages, 0 to 6, form a ring: back from 0 gives 6 and next from 6 gives 0. Closing sets
// -1, and a click away from the buttons leaves the page as it was.
TEST(HelpPanel, PagesTurnBothWaysAndClose) {
    struct Case {
        int from;
        Vec2 at;
        int to;
    };
    const Vec2 back{440, 712}, next{620, 712}, close{1150, 712};
    const Case cases[] = {
        {0, back, 6}, {6, next, 0}, {3, next, 4}, {3, back, 2}, {5, close, -1}, {2, Vec2{800, 400}, 2},
    };
    for (const Case& c : cases) {
        Show w;
        w.game.hands->ShowHelp(c.from);
        w.Click(c.at, [&] { w.game.hands->HelpPanel(); });
        EXPECT_EQ(w.game.hands->HelpPage(), c.to) << "from " << c.from;
    }
}

TEST(HelpPanel, DrawsOnlyWhileOpen) {
    Show w;
    w.game.hands->ShowHelp(-1);
    w.Repaint([&] { w.game.hands->HelpPanel(); });
    EXPECT_TRUE(w.list.quads.empty());
    // The list holds only the latest pass, so the same Show can test the closed panel and then the
    // open one.
    w.game.hands->ShowHelp(0);
    w.Repaint([&] { w.game.hands->HelpPanel(); });
    const auto fills = w.Fills();
    ASSERT_GE(fills.size(), 2u);
    // The panel is the second plain fill; another fill is drawn before it.
    EXPECT_EQ(fills[1].rect, (Rect{300, 130, 1000, 640}));
    EXPECT_EQ(w.QuadsOf("ui/btn_on").size(), 1u);
    EXPECT_EQ(w.QuadsOf("ui/btn_off").size(), 2u);
}

}  // namespace
}  // namespace zolva::test
