/*
 * Checks what one pass of the frame leaves in the draw list and how it answers presses. A test
 * builds a Rig of some screen size, sets the base view and state flags on the game, calls Repaint,
 * then reads the quads from r.list in the order they were drawn. Input tests follow with Press and
 * Release at the position of a control, and read the flags of flows, menus and hands. The list
 * shows the state of the last Repaint, so a change of state needs another one before quads are
 * read again. Expected rectangles are in canvas units, 900 to the screen's height.
 */
#include <gtest/gtest.h>

#include "FrameFixture.hpp"
#include "game/Flows.hpp"
#include "game/Media.hpp"
#include "game/SearchFlow.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Fam.hpp"
#include "screens/Menus.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Screens.hpp"
#include "ui/Story.hpp"

namespace zolva::test {
namespace {

// Goes channel by channel so that a failure names the one that is off; the tolerance of 1e-4
// absorbs float rounding.
void ExpectColour(const Color& got, const Color& want, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << what << " channel " << i;
}

// Copies the quads that have no texture and keeps their drawing order, so index 0 is the rearmost.
// Being copies, they stay valid when a later Repaint rebuilds the list.
std::vector<GuiQuad> Fills(const Rig& r) {
    std::vector<GuiQuad> out;
    for (const GuiQuad& q : r.list.quads)
        if (!q.texture) out.push_back(q);
    return out;
}

// The canvas is 900 units high at any screen size, and its width follows the aspect ratio. The
// 1600-unit group is centred on it, so its left edge turns negative once the canvas is narrower
// than the group.
TEST(FramePass, TheCanvasAndTheGroupFollowTheScreen) {
    struct Case {
        int w, h;
        float scale, width, left;
    };
    // For 2400 x 1080 the scale is 1080 / 900 = 1.2 pixels a unit, the width 2400 / 1.2 = 2000,
    // and the group's left (2000 - 1600) / 2 = 200. The 1024 x 768 screen gives a width of 1200
    // and a left of (1200 - 1600) / 2 = -200.
    const Case cases[] = {
        {2400, 1080, 1.2f, 2000, 200},
        {1024, 768, 768.0f / 900, 1200, -200},
        {1600, 900, 1, 1600, 0},
        {1080, 2400, 2400.0f / 900, 405, -597.5f},  // a phone held upright
    };
    for (const Case& c : cases) {
        Rig r{c.w, c.h};
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        r.game.screens->SetBase(View::Boot);
        r.Repaint();
        EXPECT_NEAR(r.game.ui->Scale(), c.scale, 1e-4f) << what;
        EXPECT_NEAR(r.game.ui->Width(), c.width, 1e-2f) << what;
        EXPECT_NEAR(r.game.ui->Left(), c.left, 1e-2f) << what;
        // The backdrop covers the canvas; the notice's own fill is placed by the group.
        const auto fills = Fills(r);
        // Both fills are indexed below, so a shorter list has to end the test here; ASSERT leaves
        // the whole test, and the remaining cases are then not run.
        ASSERT_GE(fills.size(), 2u) << what;
        ExpectRect(fills[0].rect, {0, 0, c.width, 900}, what + " backdrop", 1e-2f);
        // The notice's fill reaches 400 units past the group on either side: with the group at 200
        // it runs from -200 to 2200, which covers the canvas of 2000.
        ExpectRect(fills[1].rect, {c.left - 400, 0, 2400, 900}, what + " notice", 1e-2f);
    }
}

// The third argument leaves the rig without a chosen language. The frame then draws nothing and
// drops the press as well: it neither counts as a click nor starts the boot sound. Choosing a
// language is enough to make the next frame draw.
TEST(FramePass, NothingIsDrawnOrTakenBeforeATextTable) {
    Rig r{1600, 900, false};
    r.game.screens->SetBase(View::Boot);
    r.Repaint();
    EXPECT_TRUE(r.list.quads.empty());
    r.Press({800, 450});
    EXPECT_FALSE(r.game.flows->Clicked());
    EXPECT_TRUE(r.Played(false).empty());

    r.game.languages->Choose("en");
    r.Repaint();
    EXPECT_FALSE(r.list.quads.empty());
}

// Runs views and overlays through one table and tells them apart by what they leave in the list: a
// black fill over the canvas, the vignette, the boot notice's wide fill or the title frame. An
// overlay that hides the view must also take away the view's own mark.
TEST(FramePass, BackdropsAndTheFullScreenOverlay) {
    struct Case {
        const char* what;
        View view;
        std::function<void(Game&)> set;
        bool blackCanvas, vignette;
        const char* viewMark;  // what the view's own drawing leaves in the list; null: nothing of it
    };
    auto none = [](Game&) {};
    const Case cases[] = {
        {"boot", View::Boot, none, true, false, "notice"},
        {"boot under a comic page", View::Boot, [](Game& g) { g.dialogue->SetComicOn(true); }, true, false,
         nullptr},
        {"intro", View::Intro, none, false, false, nullptr},
        {"title", View::Title, none, true, false, "ui/frame"},
        {"title while a flow runs", View::Title, [](Game& g) { g.flows->SetBusy(true); }, true, false,
         "ui/frame"},
        {"settings", View::Settings, none, true, false, "ui/frame"},
        {"difficulty", View::Difficulty, none, true, false, "ui/frame"},
        {"difficulty under an ending", View::Difficulty,
         [](Game& g) { g.storyOverlay->SetEndingImage(std::make_shared<Texture>(4, 4)); }, true, false,
         nullptr},
        {"table", View::Table, none, false, true, nullptr},
        {"search", View::Search, none, false, true, nullptr},
        // The comic page blacks out the canvas under its picture.
        {"table under a comic page", View::Table, [](Game& g) { g.dialogue->SetComicOn(true); }, true, false,
         nullptr},
        // The ending blacks out the whole canvas itself.
        {"table under an ending", View::Table,
         [](Game& g) { g.storyOverlay->SetEndingImage(std::make_shared<Texture>(4, 4)); }, true, false,
         nullptr},
        {"table under a cutscene", View::Table, [](Game& g) { g.flows->SetCutsceneOn(true); }, false, false,
         nullptr},
        // A movie on the comic page is part of the page, not a full-screen cutscene.
        {"table under a comic movie", View::Table,
         [](Game& g) {
             g.flows->SetCutsceneOn(true);
             g.dialogue->SetComicMovie(true);
         },
         false, true, nullptr},
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps flags such as the comic page or an ending from leaking
        // into the next. Its canvas is 1600 x 900 with the group at 0, so the rectangles below
        // carry no offset.
        Rig r;
        r.game.screens->SetBase(c.view);
        c.set(r.game);
        r.Repaint();
        const auto fills = Fills(r);
        // Black counts as the backdrop only if it is the very first quad. The test for an empty
        // list comes first because fills[0] and quads[0] are read after it.
        const bool black = !fills.empty() && fills[0].rect == Rect{0, 0, 1600, 900} &&
                           fills[0].color == Color(0, 0, 0, 1) && r.list.quads[0].texture == nullptr;
        EXPECT_EQ(black, c.blackCanvas) << c.what;
        const auto vignette = r.QuadsOf("ui/vignette");
        EXPECT_EQ(!vignette.empty(), c.vignette) << c.what;
        if (!vignette.empty()) {
            ExpectRect(vignette[0].rect, {0, 0, 1600, 900}, c.what);
            EXPECT_TRUE(r.list.quads[0].texture == vignette[0].texture) << c.what << ": drawn first";
        }
        // With the group at 0, the notice's fill is the group widened by 400 on both sides; that
        // shape tells it from a plain fill of the canvas.
        const bool notice = fills.size() >= 2 && fills[1].rect == Rect{-400, 0, 2400, 900};
        // A comic page lies in the story overlay's frame picture; the title views draw their own.
        const bool frame = !r.QuadsOf("ui/frame").empty() && !r.game.dialogue->ComicOn();
        const std::string mark = c.viewMark ? c.viewMark : "";
        EXPECT_EQ(notice, mark == "notice") << c.what;
        EXPECT_EQ(frame, mark == "ui/frame") << c.what;
        // The intro has no backdrop of its own, so the list must be wholly empty, not merely free
        // of the marks checked above.
        if (c.view == View::Intro) {
            EXPECT_TRUE(r.list.quads.empty()) << c.what;
        }
    }
}

// Layers names the quads from back to front and joins a run of glyphs into one "text", while
// neighbouring fills and pictures stay separate. The second half swaps the table for the boot
// notice: the vignette and the pause button go, but the stick, the skip button and the hint keep
// their places.
TEST(FramePass, TheLayersComeInTheirOrder) {
    // Backdrop, view, pause, skip, walk-in hint; the units between them draw in their own slots.
    Rig r;
    r.game.flows->SetBusy(true);
    r.game.searchFlow->SetWalkingIn(true);
    r.game.screens->SetBase(View::Table);
    r.Repaint();
    // Walking in, the on-screen stick (base and knob) comes right after the view.
    EXPECT_EQ(r.Layers(), (std::vector<std::string>{"ui/vignette", "ui/coin", "ui/coin", "ui/pause",
                                                    "ui/btn_off", "text", "ui/box", "text"}));

    r.game.screens->SetBase(View::Boot);
    r.Repaint();
    EXPECT_EQ(r.Layers(), (std::vector<std::string>{"fill", "fill", "text", "ui/coin", "ui/coin",
                                                    "ui/btn_off", "text", "ui/box", "text"}));
}

// Sorts the glyphs into heading and body by colour, and any third colour is a failure. The
// heading's word is replaced by a single letter, so exactly one glyph proves that the text came
// from the table; the untranslated key would give many.
TEST(FramePass, TheBootNoticeShowsItsTwoTextsInPlace) {
    Rig r{2400, 1080};  // the group starts at 200
    r.game.screens->SetBase(View::Boot);
    r.game.languages->SetWord("SYS_ATTENTION_010", "A");
    r.Repaint();
    std::vector<GuiQuad> heading, body;
    for (const GuiQuad& q : r.Glyphs()) {
        if (q.color == Color(0.82f, 0.1f, 0.35f, 1))
            heading.push_back(q);
        else if (q.color == Color(1))
            body.push_back(q);
        else
            ADD_FAILURE() << "a glyph in neither colour";
    }
    ASSERT_EQ(heading.size(), 1u);  // the table's text, not the key
    ASSERT_GT(body.size(), 40u);
    // The heading sits at the left of its box, centred on the box's height.
    const Rect& a = heading[0].rect;
    EXPECT_NEAR(a.x, 200 + 258, 4);
    // The heading's box starts at 175 and is 60 high, so its middle is at 205; the tolerance of 12
    // allows for the glyph's own shape within the line.
    EXPECT_NEAR(a.y + a.h / 2, 175 + 30, 12);
    // The body starts at its box's top-left and wraps inside the box's width.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const GuiQuad& q : body) {
        minX = std::min(minX, q.rect.x);
        maxX = std::max(maxX, q.rect.x + q.rect.w);
        minY = std::min(minY, q.rect.y);
        maxY = std::max(maxY, q.rect.y + q.rect.h);
    }
    EXPECT_NEAR(minX, 200 + 258, 4);
    EXPECT_LE(maxX, 200 + 258 + 960 + 1);
    EXPECT_GT(maxX, 200 + 258 + 600);  // long lines use the width
    EXPECT_GE(minY, 255);
    EXPECT_LT(minY, 255 + 27);
    EXPECT_GT(maxY, minY + 3 * 27);  // several lines
    EXPECT_LE(maxY, 255 + 480);
}

// The picture fills the width of the page and loses what sticks out above and below. Drawn 1600
// wide, a 1440 x 1080 picture would be 1200 high; 900 / 1200 = 0.75 of it is kept, and half of the
// remaining 0.25 is cut at either end, hence a v offset of 0.125.
TEST(FramePass, TheTitleBackgroundCropsTheFamsPictureUnderTheFrame) {
    Rig r{2400, 1080};
    r.game.screens->SetBase(View::Settings);
    auto player = std::make_shared<StillPlayer>(1440, 1080);  // 4:3 into a 16:9 page
    r.game.fam->SetFront(player);
    r.Repaint();
    ASSERT_GE(r.list.quads.size(), 3u);
    // Index 0 is the black backdrop, so the picture has to be the next quad and the frame the one
    // after it.
    const GuiQuad& video = r.list.quads[1];
    ASSERT_TRUE(video.texture);
    EXPECT_EQ(video.texture->Width(), 1440);
    ExpectRect(video.rect, {200, 0, 1600, 900}, "picture");
    ExpectRect(video.uv, {0, 0.125f, 1, 0.75f}, "cropped top and bottom");
    EXPECT_EQ(r.Layers()[2], "ui/frame");
    ExpectRect(r.QuadsOf("ui/frame")[0].rect, {200, 0, 1600, 900}, "frame");

    player->shown = false;
    r.Repaint();
    // Without a picture the frame follows the backdrop directly, under the settings screen.
    const std::vector<std::string> layers = r.Layers();
    ASSERT_GE(layers.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{layers[0], layers[1]}),
              (std::vector<std::string>{"fill", "ui/frame"}));
}

// Only a press on the boot notice, with no flow running, starts the startup voice. The recorded
// sounds are not cleared during the test, so a size that stays at 1 means that no later press
// started a second one.
TEST(FramePass, APressInBootStartsTheIntroOnce) {
    Rig r;
    r.game.screens->SetBase(View::Boot);
    r.Release({800, 450});
    EXPECT_TRUE(r.Played(false).empty()) << "a release is not a press";

    r.Press({800, 450});
    EXPECT_TRUE(r.game.flows->Clicked());
    EXPECT_EQ(r.Played(false), std::vector<std::string>{"sys_startup_000"});
    ASSERT_TRUE(r.game.media->Voice()->Clip());
    EXPECT_EQ(r.game.media->Voice()->Clip()->name, "snd/sys_startup_000");
    EXPECT_TRUE(r.game.media->Voice()->IsPlaying());

    // The intro now runs as a flow: further presses reach its waits, not the notice.
    r.game.flows->SetBusy(true);
    // The first press left the click flag set. Without this reset the check after the next press
    // would pass even if that press were lost.
    r.game.flows->SetClicked(false);
    r.Press({100, 800});
    EXPECT_TRUE(r.game.flows->Clicked());
    EXPECT_EQ(r.Played(false).size(), 1u);

    r.game.flows->SetBusy(false);
    r.game.screens->SetBase(View::Title);
    r.Press({800, 450});
    EXPECT_EQ(r.Played(false).size(), 1u) << "only the boot notice starts the intro";
}

// A press on the pause button belongs to the button and must not reach a flow as a click. The
// button acts on the release, so the pause is read only after it.
TEST(FramePass, APressAControlTakesIsNotAClick) {
    Rig r;
    r.game.screens->SetBase(View::Table);
    r.Repaint();
    // The position comes from the quad just drawn, so a Repaint has to come first; at() throws if
    // the button is absent instead of reading past the end.
    const Vec2 pause = CentreOf(r.QuadsOf("ui/pause").at(0).rect);
    r.Press(r.Px(pause));
    EXPECT_FALSE(r.game.flows->Clicked());
    r.Release(r.Px(pause));
    EXPECT_TRUE(r.game.menus->Paused());
    EXPECT_FALSE(r.game.flows->Clicked());
    // The game is paused by now, and a press away from the button still registers as a click.
    r.Press(r.Px({800, 600}));
    EXPECT_TRUE(r.game.flows->Clicked());
}

// The button moves with the safe area, not with the group: 120 pixels / 1.2 = 100 units of notch,
// plus a margin of 40, gives x = 140. Turning the pause on also closes the open help page, which
// then reads -1.
TEST(FramePass, ThePauseButtonSitsInsideTheSafeAreaAndTogglesThePause) {
    Rig r{2400, 1080};
    r.engine.input.safeArea = {120, 0, 2160, 1080};  // a notch on the left: 100 units
    for (View v : {View::Boot, View::Intro, View::Title, View::Settings, View::Difficulty}) {
        r.game.screens->SetBase(v);
        r.Repaint();
        EXPECT_TRUE(r.QuadsOf("ui/pause").empty()) << int(v);
    }
    r.game.screens->SetBase(View::Search);
    r.game.hands->ShowHelp(3);
    r.Repaint();
    const auto pause = r.QuadsOf("ui/pause");
    ASSERT_EQ(pause.size(), 1u);
    ExpectRect(pause[0].rect, {140, 24, 112, 70}, "pause");

    const Vec2 at = r.Px(CentreOf(pause[0].rect));
    r.Press(at);
    r.Release(at);
    EXPECT_TRUE(r.game.menus->Paused());
    EXPECT_EQ(r.game.hands->HelpPage(), -1);
    r.Press(at);
    r.Release(at);
    EXPECT_FALSE(r.game.menus->Paused());
    // Pressed on it but released elsewhere: no toggle.
    r.Press(at);
    r.Release(r.Px({800, 600}));
    EXPECT_FALSE(r.game.menus->Paused());
}

// The button needs a running flow and gives way to the growth screen. Over a comic page it moves
// from the top to the bottom with the same margin: 828 + 48 = 876, which is 24 short of 900.
TEST(FramePass, TheSkipButtonShowsWhileAFlowRunsAndSkipsIt) {
    struct Case {
        const char* what;
        bool busy, comic, growth;
        float y;  // of the button; < 0: none
    };
    const Case cases[] = {
        {"no flow", false, false, false, -1},
        {"a flow", true, false, false, 24},
        {"a flow over a comic page", true, true, false, 828},
        {"the growth screen", true, false, true, -1},
    };
    for (const Case& c : cases) {
        Rig r{2400, 1080};
        r.game.screens->SetBase(View::Table);
        r.game.flows->SetBusy(c.busy);
        r.game.dialogue->SetComicOn(c.comic);
        if (c.growth) r.game.storyOverlay->SetGrowth("");
        r.Repaint();
        // The growth screen's own buttons are wider than the skip button.
        auto buttons = r.QuadsOf("ui/btn_off");
        std::erase_if(buttons, [](const GuiQuad& q) { return q.rect.w != 150; });
        if (c.y < 0) {
            EXPECT_TRUE(buttons.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(buttons.size(), 1u) << c.what;
        ExpectRect(buttons[0].rect, {200 + 1430, c.y, 150, 48}, c.what);
        // The press alone must leave the click flag unset. The release then sets both fast-forward
        // and the click, so the click seen at the end comes from the button's action.
        const Vec2 at = r.Px(CentreOf(buttons[0].rect));
        r.Press(at);
        EXPECT_FALSE(r.game.flows->Clicked()) << c.what << ": the press is the button's";
        r.Release(at);
        EXPECT_TRUE(r.game.flows->FastForward()) << c.what;
        EXPECT_TRUE(r.game.flows->Clicked()) << c.what;
    }
}

// Shows the hint at a canvas narrower than the group, where the offset is negative: the box starts
// at -200 + 640 = 440 and is 320 wide, so its middle is 600, half of the canvas's 1200.
TEST(FramePass, TheWalkInHintShowsWhileWalkingIn) {
    Rig r{1024, 768};  // the group starts at -200
    r.game.screens->SetBase(View::Search);
    r.Repaint();
    EXPECT_TRUE(r.QuadsOf("ui/box").empty());
    r.game.searchFlow->SetWalkingIn(true);
    r.Repaint();
    const auto box = r.QuadsOf("ui/box");
    ASSERT_EQ(box.size(), 1u);
    ExpectRect(box[0].rect, {-200 + 640, 740, 320, 52}, "box");
    const auto glyphs = r.Glyphs();
    ASSERT_FALSE(glyphs.empty());
    // The loop takes all glyphs of the frame, so it also fails if other text shows up outside the
    // box or in another colour.
    for (const GuiQuad& g : glyphs) {
        ExpectColour(g.color, r.game.ui->Cream(), "hint");
        EXPECT_GE(g.rect.x, -200 + 640);
        EXPECT_LE(g.rect.x + g.rect.w, -200 + 640 + 320);
    }
}

}  // namespace
}  // namespace zolva::test
