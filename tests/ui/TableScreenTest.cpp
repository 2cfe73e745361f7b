/*
 * Checks the table screen from the outside: a test puts a match into some state, repaints, clicks
 * at canvas points and then looks at the quads, glyphs and sounds that were recorded and at the
 * state that changed. A rig owns the run, the bar and the match, and the tests write to these
 * directly instead of playing up to a situation. Quads and glyphs belong to the last repaint, so a
 * change of state shows in them only after another one. Labels are checked through their glyphs,
 * either by counting them or by drawing the wanted text in the same place and comparing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FrameFixture.hpp"
#include "bar/Bar.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/MatchFlow.hpp"
#include "overlays/Hands.hpp"
#include "presentation/TurnShow.hpp"
#include "ui/Screens.hpp"
#include "ui/TableScreen.hpp"

namespace zolva::test {
namespace {

// The table at 1600 × 900 (a canvas unit is a pixel) over the shipped rules, with a battle dealt.
struct TableRig : Rig {
    // The run comes first because the match is built on it, and the screen is repainted only once
    // both stand. The records are cleared last, so that sounds from the setup do not enter a
    // test's counts.
    TableRig() {
        game.run = std::make_unique<zolva::Run>(*game.data, nullptr, 11u);
        // The shipped room, so that the glasses stand where the seated camera shows them.
        game.bar = std::make_unique<Bar>(engine);
        game.bar->Build();
        // The text lookup captures this rig by address, so the rig has to stay where it was built
        // for as long as the match may ask for a text.
        game.match = std::make_unique<Match>(*game.run, [this](const std::string& k) { return game.T(k); });
        game.screens->SetBase(View::Table);
        // A clock well above zero lets tests place events in the past, up to 10 seconds back,
        // without reaching a negative time.
        engine.scene.time = 100;
        Repaint();
        Audio().ClearRecords();
    }
    Match& M() { return *game.match; }

    // The first repaint puts the pointer over the target before the press. The last one draws the
    // state the click left, so quads read after a click are already up to date.
    void Click(Vec2 at) {
        Repaint(at);
        Press(at);
        Release(at);
        Repaint(at);
    }
    // The glass's hit point on the table.
    Vec2 Glass(int i) {
        // A missing point is reported without ending the test, and the fallback lies outside the
        // canvas, so a following click cannot land on some other control by chance.
        const std::optional<Vec2> at = game.bar->GlassOnScreen(i);
        EXPECT_TRUE(at);
        return at.value_or(Vec2{-1, -1});
    }
    // The number of picks is written after the lock-in, so the test's own need is the one that
    // holds, and the repaint then draws it.
    void ToPick(int picks) {
        game.matchFlow->LockIn();
        game.bar->props.StopShuffle();  // the glasses have landed
        M().myPicks = picks;
        Repaint();
    }
    // Answers for the last repaint. After writing to the match or the run, repaint before asking.
    bool Has(const std::string& texture) const { return !QuadsOf(texture).empty(); }
    // The glyphs drawn inside a rectangle.
    int GlyphsIn(Rect r) const {
        // A glyph counts by its top left corner, and the right and bottom edges are outside. One
        // that starts inside and runs over the edge is counted; one that starts left of the
        // rectangle is not.
        int n = 0;
        for (const GuiQuad& q : Glyphs())
            n += q.rect.x >= r.x && q.rect.y >= r.y && q.rect.x < r.x + r.w && q.rect.y < r.y + r.h;
        return n;
    }
    // The hand's card pictures in the last repaint.
    std::vector<GuiQuad> Cards() const {
        // The pictures come in drawing order, and the tests use the index into this list as the
        // index into the hand.
        std::vector<GuiQuad> out;
        for (const GuiQuad& q : list.quads)
            if (q.texture && q.texture->name.starts_with("card")) out.push_back(q);
        return out;
    }
};

Vec2 Mid(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Places the screen is expected to use, in canvas units. The reroll button starts left of the
// canvas at -14, but its middle, (182, 676), is well inside and can be clicked.
const Rect kLockIn{1286, 686, 340, 76}, kReroll{-14, 618, 392, 116}, kConfirm{600, 824, 400, 60},
    kHandButton{1300, 398, 300, 70}, kStatus{1300, 476, 300, 60};

// Textures stand for the controls here: a phase passes when its own are drawn and those of other
// phases are not. A fresh rig per case keeps one phase's state out of the next.
TEST(TableScreen, EachPhaseShowsItsOwnControls) {
    const struct {
        Phase phase;
        std::vector<std::string> shown, hidden;
    } cases[] = {
        {Phase::Shelf,
         {"ui/banner", "ui/help", "ui/coinbar", "ui/box", "ui/brush", "ui/btn_on"},
         {"ui/panel"}},
        {Phase::Pick, {"ui/coinbar", "ui/btn_off"}, {"ui/banner", "ui/brush", "ui/panel"}},
        {Phase::FamRule, {"ui/coinbar", "ui/panel", "ui/hand_r", "ui/hand_l"}, {"ui/banner", "ui/brush"}},
        {Phase::Discard, {"ui/box", "ui/hand_r"}, {"ui/coinbar", "ui/brush"}},
        {Phase::RoundWon, {"ui/coinbar"}, {"ui/banner", "ui/brush", "ui/btn_off", "ui/panel", "ui/hand_r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PhaseName(c.phase));
        TableRig r;
        // The rig starts at the shelf. The other phases go through a real lock-in first, and the
        // phase is then overwritten on top of that.
        if (c.phase != Phase::Shelf) {
            r.game.matchFlow->LockIn();
            r.game.bar->props.StopShuffle();
        }
        r.M().phase = c.phase;
        // Writing the phase skips the play that would lead to it, so the offer and the hand which
        // these two screens show have to be filled in here.
        if (c.phase == Phase::FamRule) r.M().offer = {1, 2};
        if (c.phase == Phase::Discard) r.game.run->p.hand = {1, 2, 3, 4, 5};
        r.Repaint();
        for (const std::string& t : c.shown) EXPECT_TRUE(r.Has(t)) << t;
        for (const std::string& t : c.hidden) EXPECT_FALSE(r.Has(t)) << t;
    }
}

TEST(TableScreen, TheShelfIsLaidOutOnTheGroup) {
    TableRig r;
    r.Repaint();
    EXPECT_EQ(r.QuadsOf("ui/banner").at(0).rect, (Rect{1146, 170, 412, 36}));
    EXPECT_EQ(r.QuadsOf("ui/coinbar").at(0).rect, (Rect{-20, 330, 372, 88}));
    EXPECT_EQ(r.QuadsOf("ui/brush").at(0).rect, kLockIn);
    EXPECT_EQ(r.QuadsOf("ui/box").at(0).rect, (Rect{392, 578, 818, 190}));
    const auto buttons = r.QuadsOf("ui/btn_on");
    // Stops the test here if a button is missing, because the lines below index both.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].rect, (Rect{566, 598, 470, 38}));
    EXPECT_EQ(buttons[1].rect, kReroll);
    // Every glass of the shelf in a row about the middle, strong ones taller.
    const size_t n = r.M().shelf.size();
    size_t drinks = 0;
    for (const GuiQuad& q : r.list.quads)
        if (q.texture && q.texture->name.starts_with("drink")) {
            // The row takes 108 units for a glass and is centred on x = 800, with 52 to spare at
            // either end. Six glasses, for example, must lie between 800 - 324 - 52 = 424 and 800
            // + 324 + 52 = 1176.
            EXPECT_GE(q.rect.x, 800 - 108.0f * float(n) / 2 - 52);
            EXPECT_LE(q.rect.x + q.rect.w, 800 + 108.0f * float(n) / 2 + 52);
            ++drinks;
        }
    EXPECT_EQ(drinks, n);
}

// The glyphs drawn inside `box`, as (picture part, left edge) in drawing order.
std::vector<std::pair<Rect, float>> GlyphsWithin(const Rig& r, Rect box) {
    // The top edge is loosened by 8 units for glyphs that begin a little above their box. The
    // height at which a glyph stands is not part of the result, so two labels compare by
    // characters and horizontal places.
    std::vector<std::pair<Rect, float>> out;
    for (const GuiQuad& q : r.Glyphs())
        if (q.rect.x >= box.x && q.rect.y >= box.y - 8 && q.rect.x < box.x + box.w &&
            q.rect.y < box.y + box.h)
            out.emplace_back(q.uv, q.rect.x);
    return out;
}

// The shelf's banner counts levels and rounds from 1: read by drawing the text it should say in the
// same place, size and style and comparing the glyphs.
TEST(TableScreen, TheShelfBannerNamesTheLevelAndRoundCountedFromOne) {
    const struct {
        int level, round;
        const char* says;
    } cases[] = {{0, 0, "Level 1   Round 1"}, {1, 1, "Level 2   Round 2"}, {2, 0, "Level 3   Round 1"}};
    const Rect banner{1146, 170, 412, 36};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        TableRig r;
        r.game.run->p.level = c.level;
        r.game.run->p.round = c.round;
        r.Repaint();
        const auto drawn = GlyphsWithin(r, banner);
        // This repaint draws the wanted label and nothing else, with the pointer off the canvas.
        // The glyphs of the screen were copied out before it, since it replaces them.
        r.Repaint({-1, -1}, [&] {
            r.game.ui->Say(banner, c.says, 23, r.game.ui->Ink(), TextAnchor::MiddleCenter, FontStyle::Bold,
                           false);
        });
        const auto expected = GlyphsWithin(r, banner);
        // Two empty lists would compare equal, so the wanted text must really have been drawn.
        // \"Level 1   Round 1\" has 12 visible characters, which passes the bound of 10.
        ASSERT_GT(expected.size(), 10u);
        EXPECT_EQ(drawn, expected);
    }
}

TEST(TableScreen, RerollWorksOnlyWhenTheCoinsCoverItsCost) {
    for (bool afford : {false, true}) {
        TableRig r;
        r.M().shelfRerolls = 1;  // the first one is free
        const int cost = r.M().RerollCost();
        // The refused case sets the coins to one less than the cost, which makes sense only when
        // the cost is above zero.
        ASSERT_GT(cost, 0);
        // Tests both sides of the limit: exactly the cost is enough and leaves 0 coins, while one
        // coin less must change nothing.
        r.game.run->p.coins = afford ? cost : cost - 1;
        r.Repaint();
        // The reroll button is the second one drawn with this texture at the shelf, after the
        // button above the glasses.
        EXPECT_EQ(r.QuadsOf("ui/btn_on").at(1).color, afford ? Color(1) : r.game.ui->Grey())
            << "tinted while too dear";
        r.Click(Mid(kReroll));
        EXPECT_EQ(r.game.run->p.coins, afford ? 0 : cost - 1);
        EXPECT_EQ(r.M().shelfRerolls, afford ? 2 : 1);
        EXPECT_EQ(std::ranges::count(r.Played(true), "bottlechange"), afford ? 1 : 0);
        // With no gesture running there is no value, and that reads here as an empty string. A
        // refused reroll must therefore not start one.
        EXPECT_EQ(r.game.hands->CurrentGesture().value_or(""), afford ? "no" : "");
    }
}

// Lock-in is judged by the phase, the hand that gestures and the sounds. The sounds are looked up
// by name, so their order and other sounds beside them do not matter.
TEST(TableScreen, LockInGesturesAndPutsTheGlassesDown) {
    TableRig r;
    r.Click(Mid(kLockIn));
    EXPECT_EQ(r.M().phase, Phase::Pick);
    EXPECT_EQ(r.game.hands->CurrentGesture().value_or(""), "yes");
    EXPECT_TRUE(r.game.hands->GestureRight());
    const auto played = r.Played(true);
    EXPECT_NE(std::ranges::find(played, "clickbutton_important"), played.end());
    EXPECT_NE(std::ranges::find(played, "putglass"), played.end());
}

// Marks are kept in the order of the clicks, oldest first. With a need of two, clicks on 0, 1 and
// 2 give {0}, then {0, 1}, and the third drops the 0 and leaves {1, 2}.
TEST(TableScreen, MarkingGlassesKeepsTheNewestUpToTheNeedAndConfirmsOnlyAtIt) {
    const struct {
        int picks;
        std::vector<int> clicks;  // glasses clicked in order
        std::vector<int> marked;
    } cases[] = {
        {1, {0}, {0}},          {1, {0, 2}, {2}},  // a second glass replaces the first
        {1, {1, 1}, {}},                           // a marked glass is unmarked
        {2, {0, 1, 2}, {1, 2}},                    // the oldest mark goes
        {2, {2, 0}, {2, 0}},
    };
    for (const auto& c : cases) {
        TableRig r;
        r.ToPick(c.picks);
        for (int i : c.clicks) r.Click(r.Glass(i));
        EXPECT_EQ(r.game.tableScreen->Marked(), c.marked)
            << c.picks << " picks, " << c.clicks.size() << " clicks";
        // Taken before the confirm, because a confirmed pick may show in either of two ways: the
        // turn goes up, or the match leaves the pick phase. Looking at one alone could miss it.
        const int turn = r.M().turn;
        r.Click(Mid(kConfirm));
        const bool complete = static_cast<int>(c.marked.size()) == c.picks;
        EXPECT_EQ(r.M().turn > turn || r.M().phase != Phase::Pick, complete);
        // A confirmed pick clears the marks. The case that stays incomplete is the one whose only
        // glass was unmarked again, so its list is empty already.
        EXPECT_EQ(r.game.tableScreen->Marked().empty(), complete || c.marked.empty());
    }
}

TEST(TableScreen, TheConfirmButtonCountsOnlyWhenMoreThanOneGlassIsNeeded) {
    // The label grows by "  (m/n)" for a need of two; the glyphs of the button show it.
    int glyphs[2] = {0, 0};
    // Counting glyphs keeps the test free of the label's wording: the part common to both needs
    // cancels out and the counter is what remains.
    for (int picks : {1, 2}) {
        TableRig r;
        r.ToPick(picks);
        r.Repaint();
        glyphs[picks - 1] = r.GlyphsIn(kConfirm);
    }
    EXPECT_GT(glyphs[0], 0);
    EXPECT_EQ(glyphs[1], glyphs[0] + 5) << "two spaces draw nothing; (0/2) draws five glyphs";
}

// The pointer rests on the lock-in button, so a live button would show its hover colour and a
// click would leave the shelf. Neither may happen while a card's panel is open.
TEST(TableScreen, AnOpenCardPanelLeavesEveryButtonDrawnButDead) {
    TableRig r;
    // The card must be in the hand before it is selected by its index.
    r.game.run->p.hand = {1};
    r.game.hands->Select(0);
    r.Repaint(Mid(kLockIn));
    EXPECT_TRUE(r.Has("ui/brush"));
    EXPECT_TRUE(r.Has("ui/help"));
    EXPECT_NE(r.QuadsOf("ui/brush").at(0).color, r.game.ui->Pink()) << "no hover while disabled";
    // Controls the panel's own buttons do not cover. (The banner's help icon is drawn before the
    // controls are disabled and stays live.)
    r.Click(Mid(kLockIn));
    r.Click(Mid(kHandButton));
    EXPECT_EQ(r.M().phase, Phase::Shelf);
    EXPECT_FALSE(r.game.tableScreen->ShowHand());
    EXPECT_EQ(r.game.hands->Selected(), 0);
    EXPECT_EQ(std::ranges::count(r.Played(true), "checkbutton"), 0);
}

TEST(TableScreen, TheBoardLookHidesTheScreenAndADrinkHidesTheControls) {
    // The times are seconds before now, and 10 stands for long ago. Together the cases place the
    // end of the board look between 1 and 2 seconds and the end of the drink between 1 and 1.8.
    const struct {
        const char* name;
        float boardAgo, drinkAgo;
        std::vector<std::string> shown, hidden;
    } cases[] = {
        {"board look", 1.0f, 10, {}, {"ui/coinbar", "ui/obi_pink", "ui/brush"}},
        {"drinking", 10, 1.0f, {"ui/coinbar", "ui/obi_pink"}, {"ui/brush", "ui/banner"}},
        {"after both", 2.0f, 1.8f, {"ui/coinbar", "ui/obi_pink", "ui/brush", "ui/banner"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableRig r;
        // A rule in force gives the screen its pink sash to draw; the cases look for that texture.
        r.M().rule = {1};
        const float now = float(r.engine.Time());
        r.game.turnShow->GlancedAt(now - c.boardAgo);
        r.game.tableScreen->SetDrinkAt(now - c.drinkAgo);
        r.Repaint();
        for (const std::string& t : c.shown) EXPECT_TRUE(r.Has(t)) << t;
        for (const std::string& t : c.hidden) EXPECT_FALSE(r.Has(t)) << t;
    }
}

TEST(TableScreen, HandCardsAreDarkenedUnlessPlayableOrBeingDiscarded) {
    const struct {
        Phase phase;
        int needs;  // alcohol the card's first rank asks for above the player's
        float shade;
    } cases[] = {{Phase::Pick, 0, 1.0f}, {Phase::Pick, 5, 0.45f}, {Phase::Discard, 5, 1.0f}};
    int described[3] = {0, 0, 0};
    int needed = 0;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        TableRig r;
        r.ToPick(1);
        r.game.run->p.hand = {1};
        // Sets the player's alcohol relative to what the card asks. A difference of 0 means
        // exactly enough, which must already count as playable; 5 means five short.
        r.M().player = r.M().Needed(1) - c.needs;
        r.M().phase = c.phase;
        r.game.tableScreen->SetShowHand(true);
        // The discard screen covers the hand; the hand itself is what is compared.
        r.Repaint({-1, -1}, [&] { r.game.tableScreen->DrawHand(); });
        const auto cards = r.Cards();
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_FLOAT_EQ(cards[0].color.r, c.shade) << PhaseName(c.phase) << " " << c.needs;
        described[k] = r.GlyphsIn(Rect{60, 838, 1480, 56});
        EXPECT_GT(described[k], 0) << "a hand of one always describes it";
        needed = r.M().Needed(1);
    }
    // "  (needs N alcohol)" follows the description of a card that cannot be played yet.
    const int extra = 14 + static_cast<int>(std::to_string(needed).size());
    EXPECT_EQ(described[1], described[0] + extra);
    EXPECT_EQ(described[2], described[1]) << "the same card, whatever the phase";
}

TEST(TableScreen, AHandOfSeveralDescribesOnlyTheCardUnderThePointer) {
    TableRig r;
    r.ToPick(1);
    r.game.run->p.hand = {1, 2};
    r.game.tableScreen->SetShowHand(true);
    r.Repaint({-1, -1}, [&] { r.game.tableScreen->DrawHand(); });
    EXPECT_EQ(r.GlyphsIn(Rect{60, 838, 1480, 56}), 0);
    // Copied, because the list it comes from is a temporary that ends with this statement.
    const GuiQuad card = r.Cards().at(1);
    r.Repaint(Mid(card.rect), [&] { r.game.tableScreen->DrawHand(); });
    EXPECT_GT(r.GlyphsIn(Rect{60, 838, 1480, 56}), 0);
    // Unlike the repaints above, a click goes through the whole screen, so the hand also has to
    // win the press there.
    r.Click(Mid(card.rect));
    EXPECT_EQ(r.game.hands->Selected(), 1) << "a click opens its panel";
}

TEST(TableScreen, TheOpenHandTakesThePressesOverTheGlassesUnderIt) {
    for (bool open : {false, true}) {
        TableRig r;
        r.ToPick(2);
        r.game.run->p.hand = {1, 2, 3};
        r.game.tableScreen->SetShowHand(open);
        // A point both in glass 1's area and on the middle card.
        const Vec2 glass = r.Glass(1);
        // Pulls the point down into the band of the hand when the glass sits higher. A glass at y
        // = 650 gives 700, which is 50 below it and within the 70 the next check allows.
        const Vec2 at{glass.x, std::max(glass.y, 700.0f)};
        ASSERT_LT(at.y, glass.y + 70) << "the glass's area reaches the band";
        r.Click(at);
        // The same press is sent with the hand closed and open. Closed, it marks the glass and
        // selects no card, shown by -1; open, it selects the card at index 1 and leaves the glass
        // alone.
        EXPECT_EQ(r.game.tableScreen->Marked().empty(), open) << open;
        EXPECT_EQ(r.game.hands->Selected(), open ? 1 : -1) << "the card under the pointer opens";
    }
}

TEST(TableScreen, DiscardRemovesExactlyTheMarkedCardsWhateverTheOrder) {
    for (bool reversed : {false, true}) {
        TableRig r;
        r.ToPick(1);
        r.game.run->p.hand = {1, 2, 3, 4, 5, 6};
        r.M().phase = Phase::Discard;
        r.Repaint();
        const auto cards = r.Cards();
        ASSERT_EQ(cards.size(), 6u);
        // Removing by index shifts the cards behind it. If index 1 went first from {1, 2, 3, 4, 5,
        // 6}, index 3 would then hold 5 instead of 4, so both orders must end in the same hand.
        const int order[2] = {reversed ? 3 : 1, reversed ? 1 : 3};
        // The places were read before the first click, so this relies on the other cards staying
        // where they are when one is marked.
        for (int i : order) r.Click(Vec2{cards[size_t(i)].rect.x + 40, cards[size_t(i)].rect.y + 130});
        EXPECT_EQ(r.game.tableScreen->Marked(), (std::vector<int>{order[0], order[1]}));
        EXPECT_EQ(r.QuadsOf("ui/check").size(), 2u);
        r.Click(Vec2{1404, 696});
        EXPECT_EQ(r.game.run->p.hand, (std::vector<int>{1, 3, 5, 6}));
        EXPECT_TRUE(r.game.tableScreen->Marked().empty());
    }
}

TEST(TableScreen, AcceptingTheHouseRuleOrChangingItForCoins) {
    for (bool accept : {true, false}) {
        TableRig r;
        r.ToPick(1);
        r.M().phase = Phase::FamRule;
        r.M().offer = r.M().NewOffer(nullptr);
        r.game.run->p.coins = 500;
        ASSERT_FALSE(r.M().offer.empty());
        // A copy, so that the ids can still be checked after the click has moved the match on.
        const std::vector<int> offer = r.M().offer;
        r.Click(accept ? Vec2{1404, 696} : Vec2{194, 696});
        if (accept) {
            EXPECT_NE(r.M().phase, Phase::FamRule);
            EXPECT_TRUE(r.game.flows->Busy()) << "the cut-in runs as a flow";
            for (int id : offer) EXPECT_TRUE(r.M().InForce(id)) << id;
        } else {
            // The refusal is stamped with the engine's clock. Comparing it with the current time
            // holds because the clock does not move between the click and this line.
            EXPECT_FLOAT_EQ(r.game.tableScreen->RefuseAt(), float(r.engine.Time()));
            EXPECT_EQ(std::ranges::count(r.Played(true), "sealfemme"), 1);
        }
    }
}

TEST(TableScreen, IdsOutsideTheRulesDrawWithoutTheirTexts) {
    TableRig r;
    r.ToPick(1);
    r.game.run->p.hand = {77, 1};
    r.M().rule = {99};
    r.game.tableScreen->SetShowHand(true);
    r.Repaint();
    EXPECT_EQ(r.QuadsOf("ui/obi_pink").size(), 1u);
    r.M().phase = Phase::FamRule;
    r.M().offer = {99, 98};
    r.Repaint();
    // One sash for the rule in force and one for either of the two offered, known or not.
    EXPECT_EQ(r.QuadsOf("ui/obi_pink").size(), 3u);
    r.M().phase = Phase::Discard;
    r.Repaint(Vec2{500, 600});
    EXPECT_TRUE(r.Has("ui/box"));
}

// A change of 0 draws nothing, however recent. A real change is still there after 1 second and
// gone at 1.5.
TEST(TableScreen, TheCoinPopRisesForAWhileInItsColour) {
    const struct {
        int change;
        float ago;
        bool shown;
    } cases[] = {{5, 0.1f, true}, {-3, 1.0f, true}, {5, 1.5f, false}, {0, 0.1f, false}};
    for (const auto& c : cases) {
        TableRig r;
        r.game.frameStep->SetCoinPop(c.change);
        r.game.frameStep->SetCoinPopAt(float(r.engine.Time()) - c.ago);
        r.Repaint({-1, -1}, [&] { r.game.tableScreen->CoinPop(Rect{40, 296, 220, 46}); });
        const auto glyphs = r.Glyphs();
        EXPECT_EQ(!glyphs.empty(), c.shown) << c.change << " " << c.ago;
        // The checks below read the last glyph, which an empty list does not have.
        if (glyphs.empty()) continue;
        const Color want = c.change > 0 ? r.game.ui->Green() : r.game.ui->Pink();
        EXPECT_EQ(glyphs.back().color, want);
        // The text must have risen by about 30 units a second from the rectangle's bottom edge at
        // 342. After 1 second its last glyph has to start above 342 - 30 + 1 = 313.
        EXPECT_LT(glyphs.back().rect.y, 296 + 46 - 30 * c.ago + 1) << "risen";
    }
}

}  // namespace
}  // namespace zolva::test
