/*
 * Checks the story overlay: the spoken line and its typing, choices, glasses, the item popup, the
 * growth screen, cutscenes and the autosave notice. Tests set state on dialogue, flows, media and
 * storyOverlay, repaint, and find quads by picture name or by exact rectangle. Since the list is
 * in drawing order, an index also tells which layer lies in front. Timed behaviour is driven by
 * At, which sets the scene clock by hand. Answers come back through LastResult, through the click
 * flag, or as an action stored for later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameFixture.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "game/Media.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Screens.hpp"
#include "ui/SearchScreen.hpp"
#include "ui/Story.hpp"

namespace zolva::test {
namespace {

// The index of the first quad that `match` takes, or -1.
template <class Match>
int IndexOf(const Rig& r, Match match) {
    // The list runs from back to front, so the match returned is the rearmost one, and a smaller
    // index means farther behind. The -1 lets a caller test for absence.
    for (size_t i = 0; i < r.list.quads.size(); ++i)
        if (match(r.list.quads[i])) return static_cast<int>(i);
    return -1;
}

// Compares with a tolerance of a hundredth of a unit because the positions are computed in floats.
// Colour is left out, so callers that need one shape in a certain colour test it themselves.
bool IsFill(const GuiQuad& q, Rect rect) {
    return !q.texture && std::abs(q.rect.x - rect.x) < 1e-2f && std::abs(q.rect.y - rect.y) < 1e-2f &&
           std::abs(q.rect.w - rect.w) < 1e-2f && std::abs(q.rect.h - rect.h) < 1e-2f;
}

// Only sets the clock; what depends on the time shows up in the list after the next Repaint.
void At(Rig& r, double seconds) {
    r.engine.scene.time = seconds;
}

// The typed part is followed by the rest of the text in a fully transparent colour tag, so the
// string always holds all of the letters. Once everything is typed the text comes back without a
// tag, which is why 100 is treated apart.
TEST(StoryLine, TypesAtTheSpeedOfTheSetting) {
    const std::string text(100, 'a');
    struct Case {
        const char* what;
        int speed;
        float seconds;  // since the typing began
        int shown;
    };
    // The counts are speed times time: 0.5 s gives 24 at 48 a second, 14 at 28 and 45 at 90. A
    // setting of 5 falls back to the default speed, so 0.25 s gives 12.
    const Case cases[] = {
        {"the default speed", 1, 0.5f, 24},
        {"slow", 0, 0.5f, 14},
        {"fast", 2, 0.5f, 45},
        {"not begun", 1, 0, 0},
        {"past the end", 1, 10, 100},
        {"an unknown speed", 5, 0.25f, 12},
    };
    for (const Case& c : cases) {
        Rig r;
        r.game.settings.textSpeed = c.speed;
        r.game.dialogue->SetTypedAt(3);
        const std::string typed = r.game.storyOverlay->TypedText(text, 3 + c.seconds);
        const std::string want = c.shown == 100 ? text
                                                : std::string(size_t(c.shown), 'a') + "<color=#00000000>" +
                                                      std::string(size_t(100 - c.shown), 'a') + "</color>";
        EXPECT_EQ(typed, want) << c.what;
    }
}

// Both strings are cut after 3 units, which is neither 3 bytes nor 3 characters. Counted in bytes,
// the cut would fall after the é in the first and inside the four-byte emoji in the second;
// counted in characters, the second would be complete.
TEST(StoryLine, TheCutNeverSplitsACharacter) {
    Rig r;
    r.game.dialogue->SetTypedAt(0);
    // 48 units a second: 3 units at 1/16 s. "é" is one unit, the emoji two.
    EXPECT_EQ(r.game.storyOverlay->TypedText("h\xC3\xA9llo", 3.0f / 48),
              "h\xC3\xA9l<color=#00000000>lo</color>");
    EXPECT_EQ(r.game.storyOverlay->TypedText("a\xF0\x9F\x8D\xB8z", 3.0f / 48),
              "a\xF0\x9F\x8D\xB8<color=#00000000>z</color>");
    // A click that finished the typing marks it far in the past.
    r.game.dialogue->SetTypedAt(-999);
    EXPECT_EQ(r.game.storyOverlay->TypedText("done", 0.01f), "done");
}

// The overlay keeps the line it is typing and the time it began. Drawing the same line a second
// later must leave that time at 5; only a different text moves it to 6.
TEST(StoryLine, ANewLineRestartsTheTypingAndTheSameOneGoesOn) {
    Rig r;
    r.game.screens->SetBase(View::Search);
    At(r, 5);
    r.game.flows->SetLine("First line");
    r.Repaint();
    EXPECT_EQ(r.game.dialogue->TypedLine(), "First line");
    EXPECT_FLOAT_EQ(r.game.dialogue->TypedAt(), 5);
    At(r, 6);
    r.Repaint();
    EXPECT_FLOAT_EQ(r.game.dialogue->TypedAt(), 5) << "the same line keeps its clock";
    r.game.flows->SetLine("Second line");
    r.Repaint();
    EXPECT_FLOAT_EQ(r.game.dialogue->TypedAt(), 6);
}

// The letters still to come are laid out too, only invisibly, so wrapping and centring are final
// from the first frame. If the overlay passed on just the typed part, the centred line would shift
// with each letter.
TEST(StoryLine, TheTypedPartStaysWhereTheWholeLineWillBe) {
    Rig r;
    r.game.screens->SetBase(View::Search);
    r.game.flows->SetLine("A line long enough to be typed for a while, centred in its box.");
    At(r, 1);
    r.Repaint();
    // Keeps the bright, opaque glyphs: the alpha test drops the letters not typed yet, and the red
    // test drops dark ones.
    auto shown = [&] {
        std::vector<Rect> rects;
        for (const GuiQuad& q : r.Glyphs())
            if (q.color.a > 0.5f && q.color.r > 0.5f) rects.push_back(q.rect);
        return rects;
    };
    At(r, 1.25);  // 12 letters
    r.Repaint();
    const std::vector<Rect> half = shown();
    At(r, 30);
    r.Repaint();
    const std::vector<Rect> whole = shown();
    ASSERT_FALSE(half.empty());
    ASSERT_GT(whole.size(), half.size());
    // The comparison is exact, without a tolerance: a letter shown at 1.25 s must have the same
    // rectangle in the finished line.
    for (const Rect& g : half)
        EXPECT_NE(std::find(whole.begin(), whole.end(), g), whole.end()) << "a typed letter moved";
}

// Finds the line box through its "next" mark, which is 28 wide, centred under the box's x and 88
// below its top. Clearing the busy flag must take the mark away while the line itself stays set.
TEST(StoryLine, TheLineSitsAtTheTopOverTheEndingLowAndOnAComicAtItsSpeech) {
    struct Case {
        const char* what;
        bool ending, comic, speechPlace;
        Vec2 at;  // x and y of the line box's top centre, on a 2400 x 1080 screen (group at 200)
    };
    // The speech place is in percent of the 1600 x 900 page: (25, 60) gives x = 200 + 16 * 25 =
    // 600 and y = 9 * 60 - 43 = 497. Without one, a comic page puts the line at the same low place
    // as an ending.
    const Case cases[] = {
        {"over the bar", false, false, false, {1000, 44}},
        {"over an ending", true, false, false, {1000, 770}},
        {"over a comic page", false, true, false, {1000, 770}},
        {"at the page's speech", false, true, true, {200 + 16 * 25, 9 * 60 - 43}},
    };
    for (const Case& c : cases) {
        Rig r{2400, 1080};
        r.game.screens->SetBase(View::Search);
        r.game.flows->SetBusy(true);
        r.game.flows->SetLine("Hello");
        if (c.ending) r.game.storyOverlay->SetEndingImage(std::make_shared<Texture>(4, 4));
        r.game.dialogue->SetComicOn(c.comic);
        if (c.speechPlace) r.game.dialogue->SetDialogueAt(Vec2(25, 60));
        r.Repaint();
        const auto next = r.QuadsOf("ui/next");
        ASSERT_EQ(next.size(), 1u) << c.what;
        ExpectRect(next[0].rect, {c.at.x - 14, c.at.y + 88, 28, 13}, c.what);
        r.game.flows->SetBusy(false);
        r.Repaint();
        EXPECT_TRUE(r.QuadsOf("ui/next").empty()) << c.what << ": no flow, nothing to go on to";
    }
}

// The intro draws nothing itself and no flow is running, so the only buttons with this picture are
// the choices; the skip button, which shares it, is absent.
TEST(StoryChoices, TextButtonsStackFromTheirCount) {
    struct Case {
        int n;
        float top;
    };
    // Buttons are 81 apart. Up to three start at 336, and each further one lifts the top by 40,
    // which keeps the stack about the middle: five run from 256 to 256 + 4 * 81 + 64 = 644,
    // centred on 450.
    for (const Case c : {Case{1, 336}, Case{3, 336}, Case{4, 296}, Case{5, 256}}) {
        Rig r{2400, 1080};
        r.game.screens->SetBase(View::Intro);
        r.game.dialogue->SetChoices(std::vector<std::string>(size_t(c.n), "Option"));
        r.Repaint();
        const auto buttons = r.QuadsOf("ui/btn_off");
        ASSERT_EQ(buttons.size(), size_t(c.n)) << c.n;
        for (int i = 0; i < c.n; ++i)
            ExpectRect(buttons[size_t(i)].rect, {200 + 606, c.top + 81 * float(i), 390, 64},
                       std::to_string(c.n));
    }
}

// Choices are numbered from 1, so the third button, at y = 336 + 162 = 498, answers 3 and not 2.
TEST(StoryChoices, APressAnswersWithTheChoicesNumber) {
    Rig r;
    r.game.screens->SetBase(View::Intro);
    r.game.dialogue->SetChoices(std::vector<std::string>{"One", "Two", "Three"});
    // A value no choice can give, so the final check cannot pass on a result left from before.
    r.game.dialogue->SetLastResult(-1);
    r.Repaint();
    const Vec2 at = r.Px(CentreOf(Rect{606, 336 + 81 * 2, 390, 64}));
    r.Repaint(at);
    r.Press(at);
    r.Release(at);
    EXPECT_EQ(r.game.dialogue->LastResult(), 3);
}

// Two plain choices at the table or in the search are not drawn as text buttons. A question, a
// glass choice or a view outside the bar brings the buttons back, and the question's panel appears
// only when there is a question.
TEST(StoryChoices, TwoChoicesInTheBarGoOnTheHandsUnlessSomethingElseAsks) {
    struct Case {
        const char* what;
        View view;
        bool question, glass;
        bool onHands;
    };
    const Case cases[] = {
        {"at the table", View::Table, false, false, true},
        {"in the search", View::Search, false, false, true},
        {"on the title", View::Title, false, false, false},
        {"with a question", View::Table, true, false, false},
        {"during a glass choice", View::Table, false, true, false},
    };
    for (const Case& c : cases) {
        Rig r;
        r.game.screens->SetBase(c.view);
        r.game.dialogue->SetChoices(std::vector<std::string>{"Yes", "No"});
        if (c.question) r.game.dialogue->SetQuestion("Sure?");
        r.game.dialogue->SetPickingGlass(c.glass);
        r.Repaint();
        // Other controls may use the same picture, so only buttons at the choices' x and width are
        // counted; each comparison adds 0 or 1.
        int textButtons = 0;
        for (const GuiQuad& q : r.QuadsOf("ui/btn_off"))
            textButtons += std::abs(q.rect.x - 606) < 1e-2f && q.rect.w == 390;
        EXPECT_EQ(textButtons, c.onHands ? 0 : 2) << c.what;
        const bool panel = IndexOf(r, [](const GuiQuad& q) { return IsFill(q, {450, 160, 700, 130}); }) >= 0;
        EXPECT_EQ(panel, c.question) << c.what << ": the question's panel";
    }
}

// The boxes are 300 wide and 360 apart around the middle at 800, so three of them start at 290,
// 650 and 1010. The pointer given to Repaint darkens the box under it. Unlike a choice, a glass
// answers with the drink's id, 23, and not with its position.
TEST(StoryGlass, EachDrinkInItsBoxAndAPressPicksIt) {
    Rig r;
    r.game.screens->SetBase(View::Table);
    r.game.dialogue->SetPickingGlass(true);
    r.game.dialogue->SetOfferedGlasses({10, 23, 120});
    r.game.dialogue->SetGlassLabel(23, "Green");
    const Rect middle{800 - 150, 330, 300, 330};
    r.Repaint(r.Px(CentreOf(middle)));
    for (int k = 0; k < 3; ++k) {
        const Rect box{800 + 360 * (float(k) - 1) - 150, 330, 300, 330};
        const int i = IndexOf(r, [&](const GuiQuad& q) { return IsFill(q, box); });
        ASSERT_GE(i, 0) << k;
        EXPECT_NEAR(r.list.quads[size_t(i)].color.a, k == 1 ? 0.8f : 0.55f, 1e-4f)
            << "the hovered box is darker";
    }
    EXPECT_EQ(r.QuadsOf("drink23").size(), 1u);
    r.game.dialogue->SetLastResult(0);
    r.Audio().ClearRecords();
    r.Press(r.Px(CentreOf(middle)));
    r.Release(r.Px(CentreOf(middle)));
    EXPECT_EQ(r.game.dialogue->LastResult(), 23) << "the drink's id";
    EXPECT_EQ(r.Played(true), std::vector<std::string>{"textconfirm"});
}

// Switches on all the story layers at once and compares the index of one telling quad from each.
// Three choices are used so that they are drawn as text buttons under the question's panel.
TEST(StoryLayers, FromBackToFront) {
    Rig r;
    r.game.screens->SetBase(View::Table);
    r.game.flows->SetBusy(true);
    r.game.storyOverlay->SetEndingImage(std::make_shared<Texture>(4, 4));
    r.game.dialogue->SetBlackout(true);
    r.game.storyOverlay->SetBanner("Last call");
    r.game.flows->SetLine("Hello");
    r.game.storyOverlay->SetPopupTitle("A key");
    r.game.dialogue->SetChoices(std::vector<std::string>{"One", "Two", "Three"});
    r.game.dialogue->SetQuestion("Which?");
    r.game.dialogue->SetPickingGlass(true);
    r.game.dialogue->SetOfferedGlasses({10});
    r.game.storyOverlay->SetGrowth("");
    r.Repaint();
    const Rect full{0, 0, 1600, 900};
    const int ending =
        IndexOf(r, [&](const GuiQuad& q) { return IsFill(q, full) && q.color == Color(0, 0, 0, 1); });
    int blackout = -1;
    // The ending and the blackout draw the same black fill, so the second is looked for behind the
    // first one's index. If no ending was found, -1 converted to size_t and increased by one wraps
    // to 0 and the search covers the whole list.
    for (size_t i = size_t(ending) + 1; i < r.list.quads.size() && blackout < 0; ++i)
        if (IsFill(r.list.quads[i], full) && r.list.quads[i].color == Color(0, 0, 0, 1)) blackout = int(i);
    const int band = IndexOf(r, [](const GuiQuad& q) { return q.texture && q.texture->name == "ui/band"; });
    const int next = IndexOf(r, [](const GuiQuad& q) { return q.texture && q.texture->name == "ui/next"; });
    const int popup = IndexOf(r, [](const GuiQuad& q) { return IsFill(q, {420, 130, 760, 640}); });
    const int question = IndexOf(r, [](const GuiQuad& q) { return IsFill(q, {450, 160, 700, 130}); });
    const int glass = IndexOf(r, [](const GuiQuad& q) { return IsFill(q, {650, 330, 300, 330}); });
    // The growth screen's fill has the same rectangle as the two black ones; its slight red and
    // its alpha just under or at full tell it apart.
    const int growth = IndexOf(
        r, [&](const GuiQuad& q) { return IsFill(q, full) && q.color.r > 0.02f && q.color.a > 0.96f; });
    const std::vector<int> order{ending, blackout, band, next, popup, question, glass, growth};
    // Sortedness alone would accept a missing ending, because a leading -1 is still in order, so
    // each index is checked first.
    for (int i : order) EXPECT_GE(i, 0);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()))
        << "ending, blackout, banner, line, popup, choices, glasses, growth";
    // Under an ending the fade is not drawn, whatever its strength.
    r.game.frameStep->SetFade(1);
    r.Repaint();
    // Counts the full black fills over the whole list; a fade drawn at full strength would make it
    // three.
    int blacks = 0;
    for (const GuiQuad& q : r.list.quads) blacks += IsFill(q, full) && q.color == Color(0, 0, 0, 1);
    EXPECT_EQ(blacks, 2) << "the ending and the blackout only";
}

// A plain cutscene puts its picture on black, and a keyed one leaves the scene visible behind it.
// For a movie on the comic page this layer draws neither, even though the cutscene flag is on and
// a video is set.
TEST(StoryLayers, ACutsceneBlacksOutUnlessKeyedAndNeverUnderAComicMovie) {
    struct Case {
        const char* what;
        bool keyed, comicMovie;
        bool black, video;
    };
    const Case cases[] = {
        {"plain", false, false, true, true},
        {"keyed over the scene", true, false, false, true},
        {"a movie on the comic page", false, true, false, false},
    };
    for (const Case& c : cases) {
        Rig r;
        r.game.screens->SetBase(View::Table);
        r.game.flows->SetCutsceneOn(true);
        r.game.media->SetCutKeyed(c.keyed);
        r.game.dialogue->SetComicMovie(c.comicMovie);
        r.game.media->SetCutVideo(std::make_shared<StillPlayer>(64, 36));
        r.Repaint();
        const bool black = IndexOf(r, [](const GuiQuad& q) {
                               return IsFill(q, {0, 0, 1600, 900}) && q.color == Color(0, 0, 0, 1);
                           }) >= 0;
        const bool video = IndexOf(r, [](const GuiQuad& q) { return q.pixels; }) >= 0;
        EXPECT_EQ(black, c.black) << c.what;
        EXPECT_EQ(video, c.video) << c.what;
    }
}

// The button lies inside the popup's panel and is centred on the group: 660 + 140 = 800. It goes
// on by setting the same click flag as a press on the open screen.
TEST(StoryPopup, ItsButtonGoesOn) {
    Rig r{2400, 1080};
    r.game.screens->SetBase(View::Search);
    r.game.storyOverlay->SetPopupTitle("Silver Key");
    r.game.storyOverlay->SetPopupText("Opens something.");
    r.game.storyOverlay->SetPopupImage(std::make_shared<Texture>(8, 8));
    r.Repaint();
    ASSERT_EQ(r.QuadsOf("ui/btn_on").size(), 1u);
    ExpectRect(r.QuadsOf("ui/btn_on")[0].rect, {200 + 660, 692, 280, 56}, "the OK button");
    const Vec2 at = r.Px(CentreOf(Rect{200 + 660, 692, 280, 56}));
    // Clears the flag right before the press, so that the click seen afterwards can only come from
    // the button.
    r.game.flows->SetClicked(false);
    r.Press(at);
    r.Release(at);
    EXPECT_TRUE(r.game.flows->Clicked());
}

// Alone, the end button is centred at 660 + 140 = 800. With a retry beside it, the pair spans 480
// to 1120 with a gap of 80 and is again centred on 800. A press only stores an action; the view
// stays until that action is taken and run.
TEST(StoryGrowth, TheEndButtonAloneIsCentredAndEachButtonDefersItsWay) {
    Rig r;
    r.game.screens->SetBase(View::Table);
    // The namespace is needed here: a TEST body is a member of a class derived from testing::Test,
    // whose own member named Run would be found first.
    r.game.run = std::make_unique<zolva::Run>(*r.game.data, nullptr, 1);
    r.game.storyOverlay->SetGrowth("");
    r.Repaint();
    auto buttons = r.QuadsOf("ui/btn_off");
    ASSERT_EQ(buttons.size(), 1u);
    ExpectRect(buttons[0].rect, {660, 660, 280, 60}, "the end button alone");
    EXPECT_TRUE(r.QuadsOf("ui/btn_on").empty());

    r.game.storyOverlay->SetGrowth("Try again");
    r.Repaint();
    buttons = r.QuadsOf("ui/btn_off");
    ASSERT_EQ(buttons.size(), 1u);
    ExpectRect(buttons[0].rect, {480, 660, 280, 60}, "the end button beside the retry");
    ASSERT_EQ(r.QuadsOf("ui/btn_on").size(), 1u);
    ExpectRect(r.QuadsOf("ui/btn_on")[0].rect, {840, 660, 280, 60}, "the retry button");

    // The end button comes last on purpose, because the action it stores is the one taken and run
    // after the loop. Clearing the stored action at the start of each round shows that both
    // buttons set one.
    for (const Rect button : {Rect{840, 660, 280, 60}, Rect{480, 660, 280, 60}}) {
        r.game.flows->SetAfter(nullptr);
        const Vec2 at = r.Px(CentreOf(button));
        r.Repaint(at);
        r.Press(at);
        r.Release(at);
        EXPECT_TRUE(r.game.flows->HasAfter()) << "deferred to the next frame step";
        EXPECT_EQ(r.game.screens->Base(), View::Table) << "not at once";
    }
    r.game.flows->TakeAfter()();
    EXPECT_EQ(r.game.screens->Base(), View::Title) << "the end button's way is the title";
}

// The notice is timed from the moment passed to NoteSaved: 2.4 s later it still shows, and 2.6 s
// later it is gone.
TEST(StoryNotices, TheAutosaveNoticeShowsForTwoAndAHalfSeconds) {
    Rig r{2400, 1080};
    r.game.screens->SetBase(View::Search);
    r.game.searchScreen->NoteSaved(10);
    // Only the first element spells out std::pair; the list's type is deduced from it, and the
    // other braces are converted to that type.
    for (const auto& [now, shown] : {std::pair{10.5, true}, {12.4, true}, {12.6, false}}) {
        At(r, now);
        r.Repaint();
        const auto banner = r.QuadsOf("ui/banner");
        EXPECT_EQ(banner.size(), shown ? 1u : 0u) << now;
        if (!banner.empty()) ExpectRect(banner[0].rect, {200, 800, 330, 44}, "the notice");
    }
}

}  // namespace
}  // namespace zolva::test
