/*
 * Exercises the immediate-mode drawing helpers of the game's UI: buttons, hit areas, keyboard
 * focus, image digits, text, pictures, video, fades and the colour palette. A test hands a draw
 * lambda to a rig, whose repaint pass fills a list of quads that is then inspected, while press
 * and release passes drive clicks whose answer the lambda stores in a local. Tests with a Case
 * table build a new rig or game for each row, so hover, focus, sounds and cached textures cannot
 * leak between rows. The palette test also swaps the content directory and log echo, which its
 * fixture puts back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FrameFixture.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "presentation/Fam.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Frame.hpp"
#include "ui/Screens.hpp"

namespace zolva::test {
namespace {

// Channels are compared within 1e-4 because tints are products of floats; `what` names the table
// row in the failure message.
void ExpectColour(const Color& got, const Color& want, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << what << " channel " << i;
}

// Compares position, atlas coordinates and texture exactly, but not colour, so two runs of text
// match when they have the same glyphs in the same places, whatever their tint.
bool SameQuads(const std::vector<GuiQuad>& a, const std::vector<GuiQuad>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].rect != b[i].rect || a[i].uv != b[i].uv || a[i].texture != b[i].texture) return false;
    return true;
}

// kInside is the exact centre of this box: 600 + 300/2 = 750 and 400 + 60/2 = 430. Move the box
// and both points below must be checked again.
const Rect kButton{600, 400, 300, 60};
const Vec2 kInside{750, 430};
const Vec2 kOutside{100, 100};

TEST(Brush, LooksAndAnswersByItsState) {
    const Color dark(0.02f, 0.01f, 0.02f, 1), greyText(0.25f, 0.23f, 0.27f, 1);
    // One row is one combination of inputs with the image, tint, text colour and click answer
    // expected from it. The text colour is picked in the order pink, grey palette, then `text`, so
    // a row that sets either flag leaves `text` empty.
    struct Case {
        const char* what;
        bool selected, on, grey, pointerInside, guiEnabled;
        const char* image;
        Color tint;
        bool pinkText, greyPalette;  // text in Pink, or in Grey; otherwise `text`
        Color text;
        bool clickable;
    };
    // The lit image shows for a selected button, or for one that is on, enabled and under the
    // pointer. An unlit image is darkened unless the grey variant is asked for, which leaves it
    // untinted and changes the text instead. "Selected but off" shows that looking lit does not
    // make a button clickable.
    const Case cases[] = {
        {"idle", false, true, false, false, true, "ui/btn_off", dark, true, false, {}, false},
        {"idle grey", false, true, true, false, true, "ui/btn_off", Color(1), false, false, greyText, false},
        {"hovered", false, true, false, true, true, "ui/btn_on", Color(1), false, false, Color(1), true},
        {"hovered grey", false, true, true, true, true, "ui/btn_on", Color(1), false, false, Color(1), true},
        {"selected", true, true, false, false, true, "ui/btn_on", Color(1), false, false, Color(1), false},
        {"off under the pointer",
         false,
         false,
         false,
         true,
         true,
         "ui/btn_off",
         dark,
         false,
         true,
         {},
         false},
        {"off grey under the pointer", false, false, true, true, true, "ui/btn_off", Color(1), false, false,
         greyText, false},
        {"selected but off", true, false, false, true, true, "ui/btn_on", Color(1), false, false, Color(1),
         false},
        {"on, GUI disabled", false, true, false, true, false, "ui/btn_off", dark, true, false, {}, false},
    };
    for (const Case& c : cases) {
        Rig r;
        const Vec2 at = c.pointerInside ? kInside : kOutside;
        bool result = false;
        // `result` is overwritten on every pass, so a check after a pass reads that pass's answer
        // and not an earlier click.
        auto draw = [&] {
            r.engine.gui.enabled = c.guiEnabled;
            result = r.game.ui->Brush(kButton, "Go", c.selected, c.on, 26, c.grey);
        };
        // The look is checked from a repaint, before any press, and a repaint by itself must never
        // report a click.
        r.Repaint(at, draw);
        EXPECT_FALSE(result) << c.what;
        ASSERT_FALSE(r.list.quads.empty()) << c.what;
        // The image has to be the first quad, since the text is drawn over it.
        const GuiQuad& image = r.list.quads[0];
        ASSERT_TRUE(image.texture) << c.what;
        EXPECT_EQ(image.texture->name, c.image) << c.what;
        ExpectRect(image.rect, kButton, c.what);
        ExpectColour(image.color, c.tint, c.what);
        // Pink and Grey are read from the UI itself, so the test does not depend on which palette
        // is loaded.
        const Color text = c.pinkText ? r.game.ui->Pink() : c.greyPalette ? r.game.ui->Grey() : c.text;
        const auto glyphs = r.Glyphs();
        // Two glyphs for the two letters of "Go": a shadow would double the count to four.
        ASSERT_EQ(glyphs.size(), 2u) << c.what;
        for (const GuiQuad& g : glyphs) ExpectColour(g.color, text, c.what);

        r.Press(at, draw);
        EXPECT_FALSE(result) << c.what << ": a press alone";
        // The click is answered on the release. The pointer stays at `at` for both passes, so rows
        // with the pointer outside also prove that a click elsewhere is not taken.
        r.Release(at, draw);
        EXPECT_EQ(result, c.clickable) << c.what;
    }
}

// The same words are drawn once as plain centred text and once as a button, and only the glyph
// boxes are compared. Y grows downwards, so three units higher means y - 3, while x must not
// change.
TEST(Brush, ItsTextSitsThreeUnitsAboveTheBoxCentre) {
    Rig r;
    r.Repaint(kOutside, [&] {
        r.game.ui->Say(kButton, "Go", 26, Color(1), TextAnchor::MiddleCenter, FontStyle::Normal, false);
    });
    const auto plain = r.Glyphs();
    // Passing selected with the pointer outside keeps hover out of the comparison.
    r.Repaint(kOutside, [&] { r.game.ui->Brush(kButton, "Go", true, true, 26, false); });
    const auto button = r.Glyphs();
    ASSERT_EQ(plain.size(), button.size());
    ASSERT_FALSE(plain.empty());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_FLOAT_EQ(button[i].rect.x, plain[i].rect.x);
        EXPECT_FLOAT_EQ(button[i].rect.y, plain[i].rect.y - 3);
    }
}

// Null textures stand for images that failed to load. The text must be the only layer drawn, and
// the box must still take a click, so a missing image never locks the player out of a menu.
TEST(Brush, WithoutItsImagesItIsAnInvisibleButtonWithText) {
    Rig r;
    r.engine.content.PutTexture("ui/btn_on", nullptr);
    r.engine.content.PutTexture("ui/btn_off", nullptr);
    bool result = false;
    auto draw = [&] { result = r.game.ui->Brush(kButton, "Go", false, true, 26, false); };
    r.Repaint(kInside, draw);
    EXPECT_EQ(r.Layers(), std::vector<std::string>{"text"});
    r.Press(kInside, draw);
    r.Release(kInside, draw);
    EXPECT_TRUE(result);
}

// Hovered() gives the centre of the button that last took the focus, not the pointer: A spans
// 100..300 by 100..150, so its centre is (200, 125).
TEST(Brush, TheFocusMovesOnlyWhenTheMouseEntersAnotherButton) {
    Rig r;
    const Rect a{100, 100, 200, 50}, b{100, 200, 200, 50};
    bool onB = true;
    auto draw = [&] {
        r.game.ui->Brush(a, "A", false, true, 22, false);
        r.game.ui->Brush(b, "B", false, onB, 22, false);
    };
    const Vec2 centreA{200, 125}, centreB{200, 225};
    struct Step {
        GuiEventType pass;
        Vec2 pointer;
        Vec2 hovered;
    };
    // The steps share one rig and depend on their order, because each starts from the focus the
    // previous one left. In the drag step the pointer is already over B but A keeps the focus; the
    // repaint at the same point then moves it.
    const Step steps[] = {
        {GuiEventType::Repaint, {150, 120}, centreA},
        {GuiEventType::Repaint, {290, 140}, centreA},    // within A
        {GuiEventType::Repaint, {500, 500}, centreA},    // over nothing: kept
        {GuiEventType::MouseDrag, {150, 220}, centreA},  // only the repaint follows the mouse
        {GuiEventType::Repaint, {150, 220}, centreB},
        {GuiEventType::Repaint, {150, 120}, centreA},  // back to A
    };
    for (const Step& s : steps) {
        r.Pass(s.pass, s.pointer, draw);
        EXPECT_EQ(r.game.ui->Hovered(), s.hovered) << s.pointer.x << "," << s.pointer.y;
    }
    // The lambda captures onB by reference, so the next pass draws B as inactive. The focus was on
    // A, and must stay there although the pointer is over B.
    onB = false;  // an inactive button takes no focus
    r.Repaint({150, 220}, draw);
    EXPECT_EQ(r.game.ui->Hovered(), centreA);
}

TEST(Brush, SoundsForFocusAndClick) {
    Rig r;
    const Rect a{100, 100, 200, 50}, b{100, 200, 200, 50}, off{100, 300, 200, 50};
    auto draw = [&] {
        r.game.ui->Brush(a, "A", false, true, 22, false);
        r.game.ui->Brush(b, "B", false, true, 22, false);
        r.game.ui->Brush(off, "C", false, false, 22, false);
    };
    // The seven repaints enter A, move twice within it, enter B, return to A, then move twice over
    // the inactive button. Only the three entries may sound.
    for (Vec2 p : {Vec2{150, 120}, Vec2{160, 130}, Vec2{290, 140}, Vec2{150, 220}, Vec2{150, 120},
                   Vec2{150, 320}, Vec2{160, 330}})
        r.Repaint(p, draw);
    EXPECT_EQ(r.Played(true), (std::vector<std::string>{"focusbutton", "focusbutton", "focusbutton"}));
    // Without clearing, the three focus sounds would still be in the record and the checks for
    // silence and for a single click sound would fail.
    r.Audio().ClearRecords();
    r.Press({150, 320}, draw);
    r.Release({150, 320}, draw);
    EXPECT_TRUE(r.Played(true).empty()) << "an inactive button is silent";
    // A already holds the focus from the earlier repaints, so clicking it adds the click sound and
    // no further focus sound.
    r.Press({150, 120}, draw);
    r.Release({150, 120}, draw);
    EXPECT_EQ(r.Played(true), std::vector<std::string>{"clickbutton"});
}

// A click needs both the press and the release inside the box, with the control on and the GUI
// enabled. Hit must also leave gui.enabled as it found it, or controls drawn later in the pass
// would change state.
TEST(Hit, TakesPartOnlyWhenOnAndEnabledAndLeavesTheFlagAsItWas) {
    struct Case {
        bool on, enabled;
        Vec2 pressAt, releaseAt;
        bool result;
    };
    const Case cases[] = {
        {true, true, kInside, kInside, true},   {true, true, kInside, kOutside, false},
        {true, true, kOutside, kInside, false}, {false, true, kInside, kInside, false},
        {true, false, kInside, kInside, false},
    };
    for (const Case& c : cases) {
        Rig r;
        // `after` starts as the opposite of the expected value, so the last check fails if the
        // draw lambda never ran.
        bool result = false, after = !c.enabled;
        auto draw = [&] {
            r.engine.gui.enabled = c.enabled;
            result = r.game.ui->Hit(kButton, c.on);
            after = r.engine.gui.enabled;
        };
        r.Press(c.pressAt, draw);
        EXPECT_FALSE(result);
        r.Release(c.releaseAt, draw);
        EXPECT_EQ(result, c.result) << c.on << c.enabled;
        EXPECT_EQ(after, c.enabled);
    }
}

// The keyboard focus is known by the control's id: it stays on its control when the control
// moves, and when a box's controls before it go away in their own id scope; without the scope the
// ids after the box shift and the focus falls back to the first control.
TEST(Focus, StaysOnItsControlByIdentity) {
    struct Case {
        const char* name;
        bool scoped;
        bool bKeepsFocus;
    };
    for (const Case& c : {Case{"box in its own scope", true, true}, Case{"box without one", false, false}}) {
        Rig r;
        Widgets& ui = *r.game.ui;
        Gui& gui = r.engine.gui;
        // `extra` is the control inside the box that later disappears; `a` and `b` record after
        // each pass whether the two controls behind it hold the focus.
        bool extra = true, a = false, b = false;
        float bY = 200;
        auto draw = [&] {
            // FocusKeys comes before the controls and FocusSettle after the last of them, so the
            // pass knows the full set when the focus is settled.
            ui.FocusKeys(true);
            if (c.scoped) gui.PushId("box");
            if (extra) ui.Focus(Rect{0, 0, 100, 40}, true);
            if (c.scoped) gui.PopId();
            a = ui.Focus(Rect{0, 100, 100, 40}, true).focused;
            b = ui.Focus(Rect{0, bY, 100, 40}, true).focused;
            ui.FocusSettle();
        };
        // The pointer at (-1, -1) is outside all the boxes, so only the keyboard can move the
        // focus. This first repaint runs without a key, before the tabs begin.
        r.Repaint({-1, -1}, draw);
        // One tab per repaint: the focus goes to the extra control, then to a, then to b.
        for (int i = 0; i < 3; ++i) {
            r.engine.input.keysDown = {Key::Tab};
            r.Repaint({-1, -1}, draw);
        }
        // With Tab still down the repaints below would carry the focus on past b.
        r.engine.input.keysDown.clear();
        ASSERT_TRUE(b) << c.name << ": three tabs reach the third control";
        // Only the rectangle changes here, from y 200 to 260; the number and order of the controls
        // stay the same, so the id does too, with or without the scope.
        bY = 260;
        r.Repaint({-1, -1}, draw);
        EXPECT_TRUE(b) << c.name << ": a control that moves keeps the focus";
        extra = false;
        // Two repaints let a lost focus find its new place. `a` and `b` are rewritten on each, so
        // the checks see the second one.
        r.Repaint({-1, -1}, draw);
        r.Repaint({-1, -1}, draw);
        EXPECT_EQ(b, c.bKeepsFocus) << c.name;
        // With no scope the focus must land on `a`, which is the first control once the extra one
        // is gone.
        EXPECT_EQ(a, !c.bKeepsFocus) << c.name;
    }
}

// Digits are scaled to the given height, here 40. A 10 x 20 image becomes 20 wide and advances by
// 18, nine tenths of that, so "12" sums to 36 and starts at 800 - 18 = 782, with the 2 at 800.
TEST(Number, DigitImagesOverlapByATenthAndCentreOnTheirSum) {
    auto image = [](const std::string& name, int w, int h) {
        auto t = std::make_shared<Texture>(w, h);
        t->name = name;
        return t;
    };
    struct Case {
        const char* digits;
        bool pink;
        std::vector<std::pair<const char*, float>> images;  // name and x, in order
        int textGlyphs;
    };
    const Case cases[] = {
        {"12", false, {{"ui/n1", 782}, {"ui/n2", 800}}, 0},
        {"12", true, {{"ui/p1", 782}, {"ui/p2", 800}}, 0},
        // A wide 8 (aspect 1): 20 + 40 wide, advances 18 + 36, so the sum 54 starts at 773.
        {"18", false, {{"ui/n1", 773}, {"ui/n8", 791}}, 0},
        // Without an image a character is text in 0.6 of the height and adds nothing to the sum.
        {"1x2", false, {{"ui/n1", 782}, {"ui/n2", 824}}, 1},
    };
    for (const Case& c : cases) {
        Rig r;
        for (const char* name : {"ui/n1", "ui/n2", "ui/p1", "ui/p2"})
            r.engine.content.PutTexture(name, image(name, 10, 20));
        r.engine.content.PutTexture("ui/n8", image("ui/n8", 40, 40));
        // A null texture makes "x" a character without an image, which has to fall back to text.
        r.engine.content.PutTexture("ui/nx", nullptr);
        r.Repaint(kOutside, [&] { r.game.ui->Number(800, 100, 40, c.digits, c.pink); });
        std::vector<GuiQuad> images;
        for (const GuiQuad& q : r.list.quads)
            if (!r.IsGlyph(q)) images.push_back(q);
        ASSERT_EQ(images.size(), c.images.size()) << c.digits;
        for (size_t i = 0; i < images.size(); ++i) {
            EXPECT_EQ(images[i].texture->name, c.images[i].first) << c.digits;
            // The expected width follows the image's own aspect: 10 x 20 gives 20, and the 40 x 40
            // eight gives 40.
            const float w = images[i].texture->Width() * 40.0f / images[i].texture->Height();
            ExpectRect(images[i].rect, {c.images[i].second, 100, w, 40}, c.digits);
        }
        const auto glyphs = r.Glyphs();
        ASSERT_EQ(int(glyphs.size()), c.textGlyphs) << c.digits;
        for (const GuiQuad& g : glyphs) {
            ExpectColour(g.color, r.game.ui->Cream(), c.digits);
            EXPECT_GE(g.rect.x, 800);
            EXPECT_LE(g.rect.x + g.rect.w, 824);
        }
    }
}

TEST(DrawVideo, KeyedFitsTheHeightPlainCoversTheScreen) {
    struct Case {
        const char* what;
        int screenW, screenH, videoW, videoH;
        bool keyed;
        Rect want;  // pixels
    };
    // Keyed video scales by height alone: at 2400 x 1080 the factor is 1, leaving (2400 - 1920) /
    // 2 = 240 on each side. Plain video takes the larger factor, 2400 / 1920 = 1.25, so it is 1350
    // high and starts at (1080 - 1350) / 2 = -135. On the 4:3 screen height gives the larger
    // factor, 768 / 1080, so both agree.
    const Case cases[] = {
        {"keyed, wide screen", 2400, 1080, 1920, 1080, true, {240, 0, 1920, 1080}},
        {"plain, wide screen", 2400, 1080, 1920, 1080, false, {0, -135, 2400, 1350}},
        {"keyed, 4:3 screen", 1024, 768, 1920, 1080, true, {-170.6667f, 0, 1365.3333f, 768}},
        {"plain, 4:3 screen", 1024, 768, 1920, 1080, false, {-170.6667f, 0, 1365.3333f, 768}},
    };
    for (const Case& c : cases) {
        Rig r{c.screenW, c.screenH};
        // A real material lets the check below tell the keyed path from the plain one, which must
        // carry null.
        r.game.ui->SetChroma(std::make_shared<Material>());
        StillPlayer player{c.videoW, c.videoH};
        r.Repaint(kOutside, [&] { r.game.ui->DrawVideo(player, c.keyed); });
        ASSERT_EQ(r.list.quads.size(), 1u) << c.what;
        const GuiQuad& q = r.list.quads[0];
        // The quad is flagged as measured in screen pixels, which is why the expected rectangles
        // ignore the canvas scale.
        EXPECT_TRUE(q.pixels) << c.what;
        ExpectRect(q.rect, c.want, c.what);
        EXPECT_EQ(q.material, c.keyed ? r.game.ui->Chroma() : nullptr) << c.what;
        EXPECT_EQ(q.texture->Width(), c.videoW) << c.what;

        // The canvas scale comes back for what follows.
        r.Repaint(kOutside, [&] {
            r.game.ui->DrawVideo(player, c.keyed);
            r.game.ui->Fill({0, 0, 10, 10}, Color(1));
        });
        // The last quad is the Fill. If DrawVideo left its pixel scale set, everything drawn after
        // a video would be misplaced.
        EXPECT_FALSE(r.list.quads.back().pixels) << c.what;
    }
}

TEST(DrawVideo, NothingWithoutAPictureOrOutsideTheRepaint) {
    Rig r;
    StillPlayer player{640, 360};
    player.shown = false;
    r.Repaint(kOutside, [&] { r.game.ui->DrawVideo(player, true); });
    EXPECT_TRUE(r.list.quads.empty());
    player.shown = true;
    r.Repaint(kOutside, [&] { r.game.ui->DrawVideo(player, false); });
    EXPECT_EQ(r.list.quads.size(), 1u);
    r.Press(kOutside, [&] { r.game.ui->DrawVideo(player, false); });
    // The single quad is still the one from the repaint before; drawing on the press would have
    // made it two.
    EXPECT_EQ(r.list.quads.size(), 1u) << "a press pass leaves the repaint's list alone";
}

// Bold is dropped from the style before rendering, so Bold equals Normal and BoldAndItalic equals
// Italic. The check that normal and italic differ keeps the other two from passing trivially.
TEST(Say, BoldIsNeverRenderedAndItalicIs) {
    Rig r;
    const Rect box{100, 100, 600, 80};
    auto glyphs = [&](FontStyle style) {
        r.Repaint(kOutside, [&] {
            r.game.ui->Say(box, "Wolves at the bar", 30, Color(1), TextAnchor::UpperLeft, style, false);
        });
        return r.Glyphs();
    };
    const auto normal = glyphs(FontStyle::Normal), italic = glyphs(FontStyle::Italic);
    ASSERT_FALSE(normal.empty());
    EXPECT_FALSE(SameQuads(normal, italic));
    EXPECT_TRUE(SameQuads(glyphs(FontStyle::Bold), normal));
    EXPECT_TRUE(SameQuads(glyphs(FontStyle::BoldAndItalic), italic));
}

TEST(Say, AShadowIsABlackCopyTwoUnitsDownRight) {
    Rig r;
    const Rect box{100, 100, 600, 80};
    r.Repaint(kOutside, [&] {
        r.game.ui->Say(box, "Cheers", 30, Color(1, 0.5f, 0.25f, 0.5f), TextAnchor::MiddleCenter,
                       FontStyle::Normal, true);
    });
    // The whole shadow is drawn before the text, so the first half of the glyphs is black and
    // glyph i pairs with n + i. Mixing the two would let a shadow cover the letter before it.
    const auto all = r.Glyphs();
    ASSERT_FALSE(all.empty());
    ASSERT_EQ(all.size() % 2, 0u);
    const size_t n = all.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        ExpectColour(all[i].color, Color(0, 0, 0, 0.45f), "shadow");
        ExpectColour(all[n + i].color, Color(1, 0.5f, 0.25f, 0.5f), "text");
        EXPECT_FLOAT_EQ(all[i].rect.x, all[n + i].rect.x + 2);
        EXPECT_FLOAT_EQ(all[i].rect.y, all[n + i].rect.y + 2);
    }
}

// The same words are drawn in the body font, the heading font and the body font again. The third
// run must equal the first, since a heading that left its font set would change all text after it.
TEST(Head, DrawsInTheHeadingFontAndGivesTheBodyFontBack) {
    Rig r;
    const Rect box{100, 100, 600, 80};
    auto say = [&] {
        r.game.ui->Say(box, "Level", 30, Color(1), TextAnchor::UpperLeft, FontStyle::Normal, false);
    };
    r.Repaint(kOutside, say);
    const auto body = r.Glyphs();
    r.Repaint(kOutside, [&] { r.game.ui->Head(box, "Level", 30, Color(1), TextAnchor::UpperLeft); });
    const auto heading = r.Glyphs();
    ASSERT_FALSE(heading.empty());
    EXPECT_FALSE(SameQuads(body, heading));
    r.Repaint(kOutside, say);
    EXPECT_TRUE(SameQuads(r.Glyphs(), body));
}

TEST(Fade, BlackOrWhiteOverTheRectangleOnceVisible) {
    struct Case {
        float fade;
        bool white;
        bool drawn;
        Color colour;
    };
    // A fade as faint as 0.001 draws no quad at all; from 0.5 the fade value becomes the alpha of
    // a black or white fill.
    const Case cases[] = {
        {0, false, false, {}},
        {0.001f, false, false, {}},
        {0.5f, false, true, {0, 0, 0, 0.5f}},
        {0.5f, true, true, {1, 1, 1, 0.5f}},
        {1, false, true, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        Rig r;
        r.game.frameStep->SetFade(c.fade);
        r.game.dialogue->SetFadeWhite(c.white);
        r.Repaint(kOutside, [&] { r.game.frame->Fade({-200, 0, 2000, 900}); });
        ASSERT_EQ(r.list.quads.size(), c.drawn ? 1u : 0u) << c.fade;
        // Without a quad there is nothing at index 0 to look at.
        if (!c.drawn) continue;
        ExpectRect(r.list.quads[0].rect, {-200, 0, 2000, 900}, "fade");
        ExpectColour(r.list.quads[0].color, c.colour, "fade");
    }
}

TEST(Art, AMissingImageIsAskedForOnceAndDrawsNothing) {
    Rig r;
    EXPECT_EQ(r.game.ui->Art("ui/no_such_image"), nullptr);
    // The door keeps the failure: asking again loads nothing more.
    const size_t kept = r.engine.content.Counts().textures;
    EXPECT_EQ(r.game.ui->Art("ui/no_such_image"), nullptr);
    EXPECT_EQ(r.engine.content.Counts().textures, kept);
    // Of the three calls only Panel9 has an image to draw: Pic names a missing one and Fit is
    // given null, and both must pass without a quad. Pic is given the name without the "ui/" that
    // Art takes.
    r.Repaint(kOutside, [&] {
        r.game.ui->Pic({0, 0, 100, 100}, "no_such_image");
        r.game.ui->Panel9({0, 0, 100, 100});
        r.game.ui->Fit({0, 0, 100, 100}, nullptr);
    });
    ASSERT_EQ(r.list.quads.size(), 1u);
    EXPECT_EQ(r.list.quads[0].texture->name, "ui/panel");
    // A cached image is the same texture every time.
    EXPECT_EQ(r.game.ui->Art("ui/panel"), r.list.quads[0].texture);
}

// The tint multiplies the current GUI colour channel by channel: (0.5, 1, 1, 1) times (1, 1, 1,
// 0.5) gives (0.5, 1, 1, 0.5). Fitting keeps the full height of 100 and narrows the 1600 width to
// the image's aspect.
TEST(Pic, TintsOnTopOfTheColourMultiplierInItsScaleMode) {
    Rig r;
    r.Repaint(kOutside, [&] {
        r.engine.gui.color = Color(0.5f, 1, 1, 1);
        r.game.ui->Pic({0, 0, 1600, 100}, "panel", Color(1, 1, 1, 0.5f), ScaleMode::ScaleToFit);
        r.engine.gui.color = Color(1);
    });
    ASSERT_EQ(r.list.quads.size(), 1u);
    const GuiQuad& q = r.list.quads[0];
    ExpectColour(q.color, Color(0.5f, 1, 1, 0.5f), "tint");
    EXPECT_EQ(q.rect.h, 100);
    EXPECT_LT(q.rect.w, 1600) << "fitted, not stretched";
}

// Gives the test a content directory of its own, named by process id so that test processes
// running at once do not overwrite each other's palette file.
class Palette : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zolva-palette-" + std::to_string(getpid()));
    void SetUp() override {
        std::filesystem::create_directories(dir);
        SetContentDir(dir.string());
        // The bad palettes log errors on purpose, so echo is off to keep them out of the test
        // output.
        SetLogEcho(false);
    }
    // Runs even when an ASSERT ends the test early, so later tests get the settings back and the
    // directory is removed.
    void TearDown() override {
        SetContentDir("");
        SetLogEcho(true);
        std::filesystem::remove_all(dir);
    }
};

TEST_F(Palette, ABadOrMissingPaletteIsNamedOnceAndLeavesWhite) {
    const char* good = R"({"Pink": [1, 0, 0, 1], "Cream": [1, 1, 0, 1], "Ink": [0, 0, 0, 1],
                           "Grey": [0.5, 0.5, 0.5, 1], "Green": [0, 1, 0, 1], "Panel": [0, 0, 0, 0.5]})";
    struct Case {
        const char* what;
        const char* text;  // null: no file
        const char* mentions;
    };
    // The last row has a bad Pink and lacks the other five colours, yet one error is expected. In
    // the two rows before it most colours are valid, but all six must stay white: a palette is
    // taken whole or not at all.
    const Case cases[] = {
        {"no file", nullptr, "palette"},
        {"not JSON", "{\"Pink\": [1,", "palette"},
        {"three components", R"({"Pink": [1, 0, 0, 1], "Cream": [1, 1, 0, 1], "Ink": [0, 0, 0, 1],
                                  "Grey": [0.5, 0.5, 0.5], "Green": [0, 1, 0, 1], "Panel": [0, 0, 0, 0.5]})",
         "Grey"},
        {"out of range", R"({"Pink": [1, 0, 0, 1], "Cream": [1, 1, 0, 1], "Ink": [0, 0, 0, 1],
                              "Grey": [0.5, 0.5, 0.5, 1], "Green": [0, 1, 0, 1], "Panel": [0, 0, 0, 1.5]})",
         "Panel"},
        {"a word for a number", R"({"Pink": ["red", 0, 0, 1]})", "Pink"},
    };
    for (const Case& c : cases) {
        // Clears the file left by the previous row, without which a row with no text would read
        // the old palette.
        std::filesystem::remove(dir / "palette.json");
        if (c.text) WriteFileAtomic((dir / "palette.json").string(), c.text);
        std::vector<std::string> errors;
        // The listener holds a reference to `errors`, so it is removed before the first ASSERT can
        // leave the scope. The line arrives as a view and is copied into a string to outlive the
        // call.
        const int h = AddLogListener([&](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        Engine engine{MakeHeadlessBackend()};
        Game game{engine};
        game.ui->LoadPalette();
        RemoveLogListener(h);
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find("palette"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
        for (const Color& colour : {game.ui->Pink(), game.ui->Cream(), game.ui->Ink(), game.ui->Grey(),
                                    game.ui->Green(), game.ui->Panel()})
            ExpectColour(colour, Color(1), c.what);
    }

    // A valid file in the same place must load, which shows that the white results above come from
    // the contents and not from the directory setup.
    WriteFileAtomic((dir / "palette.json").string(), good);
    Engine engine{MakeHeadlessBackend()};
    Game game{engine};
    game.ui->LoadPalette();
    ExpectColour(game.ui->Pink(), Color(1, 0, 0, 1), "Pink");
    ExpectColour(game.ui->Grey(), Color(0.5f, 0.5f, 0.5f, 1), "Grey");
    ExpectColour(game.ui->Panel(), Color(0, 0, 0, 0.5f), "Panel");
}

}  // namespace
}  // namespace zolva::test

namespace zolva::test {
namespace {

// A player that is no longer drawn lets its texture go at the next repaint but one, and one drawn
// every repaint keeps the same texture.
TEST(DrawVideo, APlayerNoLongerDrawnLetsItsTextureGo) {
    // Here the title screen draws the video itself: the repaints take no lambda, and the player
    // set as front is the one followed.
    Rig r;
    r.game.screens->SetBase(View::Title);
    auto first = std::make_shared<StillPlayer>(640, 360);
    auto second = std::make_shared<StillPlayer>(640, 360);
    r.game.fam->SetFront(first);
    r.Repaint();
    ASSERT_TRUE(r.game.ui->FollowsVideo(*first));
    const TexturePtr kept = r.game.ui->FollowedFrame(*first);
    ASSERT_TRUE(kept);
    r.Repaint();
    // The same texture must serve both repaints, so a running video does not allocate a new one
    // each frame.
    EXPECT_EQ(r.game.ui->FollowedFrame(*first), kept);

    r.game.fam->SetFront(second);
    // Two repaints are needed: the first no longer draws the old player, and by the second its
    // texture must have been let go.
    r.Repaint();
    r.Repaint();
    EXPECT_FALSE(r.game.ui->FollowsVideo(*first));
    EXPECT_TRUE(r.game.ui->FollowsVideo(*second));
}

}  // namespace
}  // namespace zolva::test
