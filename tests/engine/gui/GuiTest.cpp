#include <gtest/gtest.h>

#include "engine/backend/headless/Headless.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/gui/GuiRaster.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Paths.hpp"

namespace zolva {
namespace {

GuiEvent Ev(GuiEventType type, float x, float y) {
    GuiEvent e;
    e.type = type;
    e.position = {x, y};
    return e;
}

class GuiTest : public ::testing::Test {
protected:
    TextSystem text{JoinPath(ContentDir(), "font")};
    Gui gui{text};
    GuiList list;

    // Runs one pass of `draw` for an event at pixel (x, y) with `scale` pixels per unit.
    template <class F>
    void Pass(GuiEventType type, float x, float y, F&& draw, float scale = 1) {
        gui.BeginPass(Ev(type, x, y), list, scale);
        draw();
        gui.EndPass();
    }
    // Press at one point and release at another; the results of the release pass.
    template <class F>
    void Click(Vec2 down, Vec2 up, F&& draw, float scale = 1) {
        Pass(GuiEventType::MouseDown, down.x, down.y, draw, scale);
        Pass(GuiEventType::MouseUp, up.x, up.y, draw, scale);
    }
    TextStyle Style(float size = 20) {
        TextStyle s;
        s.font = text.LoadFont("font/Oswald-Medium");
        s.size = size;
        return s;
    }
};

TEST_F(GuiTest, ClickCompletesOnPressAndReleaseOverTheSameRectangle) {
    const Rect a{10, 10, 100, 40}, b{10, 60, 100, 40};
    struct Case {
        const char* name;
        Vec2 down, up;
        bool clickA, clickB;
    };
    const Case cases[] = {
        {"press and release on a", {20, 20}, {90, 40}, true, false},
        {"press on a, release on b", {20, 20}, {20, 70}, false, false},
        {"press on b, release on a", {20, 70}, {20, 20}, false, false},
        {"press outside, release on a", {300, 300}, {20, 20}, false, false},
        {"right and bottom edges are outside", {110, 20}, {110, 20}, false, false},
        {"left and top edges are inside", {10, 10}, {10, 10}, true, false},
    };
    for (const auto& c : cases) {
        bool gotA = false, gotB = false;
        Click(c.down, c.up, [&] {
            gotA |= gui.Hit(a);
            gotB |= gui.Hit(b);
        });
        EXPECT_EQ(gotA, c.clickA) << c.name;
        EXPECT_EQ(gotB, c.clickB) << c.name;
    }
    // A click is reported only in its release pass, never in the press or repaint pass.
    int reports = 0;
    auto draw = [&] { reports += gui.Hit(a); };
    Pass(GuiEventType::MouseDown, 20, 20, draw);
    Pass(GuiEventType::Repaint, 20, 20, draw);
    EXPECT_EQ(reports, 0);
    Pass(GuiEventType::MouseUp, 20, 20, draw);
    EXPECT_EQ(reports, 1);
    Pass(GuiEventType::MouseUp, 20, 20, draw);  // a second release without a press
    EXPECT_EQ(reports, 1);
}

TEST_F(GuiTest, FirstControlUnderThePointerTakesThePress) {
    const Rect r{0, 0, 100, 100};
    int first = 0, second = 0;
    Click({50, 50}, {50, 50}, [&] {
        first += gui.Hit(r);
        second += gui.Hit(r);
    });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // A control that consumes the event (a slider) hides it from those after it.
    Click({50, 50}, {50, 50}, [&] {
        if (gui.EventType() == GuiEventType::MouseDown && gui.PointerIn(r)) gui.UseEvent();
        first += gui.Hit(r);
    });
    EXPECT_EQ(first, 1);
}

// Controls are known by identity, not by rectangle: by their order among the pass's Hit calls, or
// by an id the caller gives.
TEST_F(GuiTest, AButtonThatGrowsWhileHeldStillGetsItsClick) {
    bool held = false, clicked = false;
    auto draw = [&] {
        // Pressed, it grows 10 units each way, as a hovered or held button on the screens does.
        const Rect r = held ? Rect{0, 0, 120, 60} : Rect{10, 10, 100, 40};
        clicked |= gui.Hit(r);
        if (gui.EventType() == GuiEventType::MouseDown && gui.EventUsed()) held = true;
    };
    struct Case {
        const char* name;
        Vec2 up;
        bool click;
    };
    for (const Case& c : {Case{"released inside the old rectangle", {50, 30}, true},
                          Case{"released on the grown rim only", {5, 5}, true},
                          Case{"released outside both", {200, 200}, false}}) {
        held = clicked = false;
        Click({50, 30}, c.up, draw);
        EXPECT_TRUE(held) << c.name;
        EXPECT_EQ(clicked, c.click) << c.name;
    }
}

TEST_F(GuiTest, ButtonsDoNotStealEachOthersClicks) {
    // Between the press and the release the list scrolls by one row: the second button now lies
    // where the first one was pressed.
    int firstClicks = 0, secondClicks = 0;
    float scroll = 0;
    auto draw = [&] {
        firstClicks += gui.Hit({0, 0 - scroll, 100, 40});
        secondClicks += gui.Hit({0, 40 - scroll, 100, 40});
    };
    Pass(GuiEventType::MouseDown, 50, 20, draw);
    scroll = 40;
    Pass(GuiEventType::MouseUp, 50, 20, draw);
    EXPECT_EQ(firstClicks, 0);
    EXPECT_EQ(secondClicks, 0);
    // Pressed on the second and released on the first: still nobody's click.
    scroll = 0;
    Click({50, 60}, {50, 20}, draw);
    EXPECT_EQ(firstClicks + secondClicks, 0);
    // Each still takes its own.
    Click({50, 60}, {50, 60}, draw);
    Click({50, 20}, {50, 20}, draw);
    EXPECT_EQ(firstClicks, 1);
    EXPECT_EQ(secondClicks, 1);
}

TEST_F(GuiTest, GivenIdsKeepControlsApartWhenOthersComeAndGo) {
    // A pop-up that shows only while nothing is pressed would shift the counted order under the
    // glass buttons; with ids the glass keeps its click, and a counted button after them too.
    bool popUp = true;
    int glassClicks[3] = {0, 0, 0}, okClicks = 0;
    auto draw = [&] {
        if (popUp) gui.Hit({300, 0, 50, 50}, 99);
        for (int i = 0; i < 3; ++i) glassClicks[i] += gui.Hit({i * 100.f, 100, 80, 80}, std::uint64_t(i));
        okClicks += gui.Hit({0, 300, 100, 40});
    };
    Pass(GuiEventType::MouseDown, 150, 150, draw);
    popUp = false;
    Pass(GuiEventType::MouseUp, 150, 150, draw);
    EXPECT_EQ(glassClicks[1], 1);
    EXPECT_EQ(glassClicks[0] + glassClicks[2], 0);
    popUp = true;
    Pass(GuiEventType::MouseDown, 50, 320, draw);
    popUp = false;
    Pass(GuiEventType::MouseUp, 50, 320, draw);
    EXPECT_EQ(okClicks, 1);
    // An id given to one control and counted by another are different controls.
    int counted = 0, given = 0;
    auto both = [&] {
        counted += gui.Hit({0, 0, 100, 100});
        given += gui.Hit({0, 0, 100, 100}, 0);
    };
    Pass(GuiEventType::MouseDown, 50, 50, both);
    Pass(GuiEventType::MouseUp, 50, 50, [&] {
        given += gui.Hit({0, 0, 100, 100}, 0);
        counted += gui.Hit({0, 0, 100, 100});
    });
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(given, 0);
}

TEST_F(GuiTest, IdScopesKeepCountedControlsApartWhenOthersComeAndGo) {
    // A box whose buttons come and go in its own scope never shifts the counted button after it;
    // without the scope the release would land on a different control.
    struct Case {
        const char* name;
        bool scoped;
        int clicks;
    };
    for (const Case& c : {Case{"inside a scope", true, 1}, Case{"without one", false, 0}}) {
        int extra = 2, okClicks = 0;
        auto draw = [&] {
            if (c.scoped) gui.PushId("box");
            for (int i = 0; i < extra; ++i) gui.Hit({300, i * 60.f, 50, 50});
            if (c.scoped) gui.PopId();
            okClicks += gui.Hit({0, 300, 100, 40});
        };
        Pass(GuiEventType::MouseDown, 50, 320, draw);
        extra = 1;
        Pass(GuiEventType::MouseUp, 50, 320, draw);
        EXPECT_EQ(okClicks, c.clicks) << c.name;
    }
    // The same place in two scopes is two controls: a press in one is not completed in the other.
    bool inB = false;
    int clicks = 0;
    auto draw = [&] {
        gui.PushId(inB ? "b" : "a");
        clicks += gui.Hit({0, 0, 100, 100});
        gui.PopId();
    };
    Pass(GuiEventType::MouseDown, 50, 50, draw);
    inB = true;
    Pass(GuiEventType::MouseUp, 50, 50, draw);
    EXPECT_EQ(clicks, 0);
    // Closing more scopes than were opened leaves the outermost one: the next pass counts as before.
    Pass(GuiEventType::MouseDown, 50, 50, [&] {
        gui.PopId();
        gui.PopId();
        EXPECT_EQ(gui.IdDepth(), 1);
    });
}

TEST_F(GuiTest, DisabledControlsDrawButNeverTakeInput) {
    const Rect r{0, 0, 100, 100};
    auto draw = [&] {
        auto saved = gui.Save();
        gui.enabled = false;
        gui.Fill(r, Color(1));
        bool hit = gui.Hit(r);
        bool hover = gui.Hover(r);
        gui.Restore(saved);
        return hit || hover;
    };
    bool any = false;
    Click({50, 50}, {50, 50}, [&] { any |= draw(); });
    EXPECT_FALSE(any);
    Pass(GuiEventType::Repaint, 50, 50, [&] { any |= draw(); });
    EXPECT_FALSE(any);
    EXPECT_EQ(list.quads.size(), 1u);
    // The flag came back: an enabled control after it works.
    bool after = false;
    Click({50, 50}, {50, 50}, [&] {
        draw();
        after |= gui.Hit(r);
    });
    EXPECT_TRUE(after);
    // Pressed while enabled, released while disabled: no click.
    bool late = false;
    Pass(GuiEventType::MouseDown, 50, 50, [&] { gui.Hit(r); });
    Pass(GuiEventType::MouseUp, 50, 50, [&] {
        gui.enabled = false;
        late |= gui.Hit(r);
    });
    EXPECT_FALSE(late);
}

TEST_F(GuiTest, DragsReachTheGuiWithThePointerButNoClick) {
    const Rect r{0, 0, 100, 100};
    std::vector<Vec2> seen;
    bool clicked = false;
    auto draw = [&] {
        if (gui.EventType() == GuiEventType::MouseDrag) seen.push_back(gui.Pointer());
        clicked |= gui.Hit(r);
    };
    Pass(GuiEventType::MouseDown, 10, 10, draw, 2);
    Pass(GuiEventType::MouseDrag, 60, 40, draw, 2);
    Pass(GuiEventType::MouseDrag, 120, 80, draw, 2);
    EXPECT_FALSE(clicked);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], Vec2(30, 20));  // canvas units: pixels / scale
    EXPECT_EQ(seen[1], Vec2(60, 40));
    Pass(GuiEventType::MouseUp, 120, 80, draw, 2);
    EXPECT_TRUE(clicked);
}

TEST_F(GuiTest, NestedGroupsOffsetAndClipDrawingAndInput) {
    const Rect button{20, 20, 200, 30};
    bool clickedInside = false, clickedOutside = false;
    auto draw = [&](bool& flag) {
        gui.BeginGroup({100, 50, 400, 300});
        gui.BeginGroup({10, 10, 100, 100});  // canvas 110..210 x 60..160
        gui.Fill(button, Color(1, 0, 0, 1));
        flag |= gui.Hit(button);
        EXPECT_EQ(gui.GroupDepth(), 2);
        gui.EndGroup();
        gui.EndGroup();
    };
    // Inside the button and inside the inner group's clip.
    Click({150, 85}, {150, 85}, [&] { draw(clickedInside); });
    EXPECT_TRUE(clickedInside);
    // Inside the button's rectangle (canvas 130..330) but clipped away by the inner group (..210).
    Click({250, 85}, {250, 85}, [&] { draw(clickedOutside); });
    EXPECT_FALSE(clickedOutside);

    bool unused = false;
    Pass(GuiEventType::Repaint, 0, 0, [&] { draw(unused); });
    ASSERT_EQ(list.quads.size(), 1u);
    const GuiQuad& q = list.quads[0];
    EXPECT_EQ(q.rect, (Rect{130, 80, 200, 30}));
    ASSERT_TRUE(q.clipped);
    EXPECT_EQ(q.clip, (Rect{110, 60, 100, 100}));
    // The pixels show it: red inside the clip, nothing past it.
    GuiImage image{400, 200, std::vector<std::uint8_t>(400 * 200 * 4, 0)};
    RasterizeGui(list, image);
    EXPECT_EQ(image.Pixel(150, 90), 0xFF0000FFu);
    EXPECT_EQ(image.Pixel(250, 90), 0u);
}

TEST_F(GuiTest, ColourMultiplierTintsEverythingAndIsRestored) {
    auto tex = std::make_shared<Texture>(2, 2);
    Pass(GuiEventType::Repaint, 0, 0, [&] {
        auto saved = gui.Save();
        gui.color = Color(0.5f, 1, 1, 0.5f);
        gui.Fill({0, 0, 10, 10}, Color(1, 0, 0, 1));
        gui.DrawTexture({0, 0, 10, 10}, tex, ScaleMode::StretchToFill, Color(1, 1, 1, 0.5f));
        gui.Restore(saved);
        gui.Fill({0, 0, 10, 10}, Color(0, 1, 0, 1));
    });
    ASSERT_EQ(list.quads.size(), 3u);
    EXPECT_EQ(list.quads[0].color, Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(list.quads[1].color, Color(0.5f, 1, 1, 0.25f));
    EXPECT_EQ(list.quads[2].color, Color(0, 1, 0, 1));
    EXPECT_EQ(list.quads[0].texture, nullptr);
}

TEST_F(GuiTest, ThreeScaleModes) {
    auto wide = std::make_shared<Texture>(200, 100);  // aspect 2 into a square
    auto mat = std::make_shared<Material>();
    Pass(GuiEventType::Repaint, 0, 0, [&] {
        gui.DrawTexture({0, 0, 100, 100}, wide, ScaleMode::StretchToFill);
        gui.DrawTexture({0, 0, 100, 100}, wide, ScaleMode::ScaleAndCrop);
        gui.DrawTexture({0, 0, 100, 100}, wide, ScaleMode::ScaleToFit, Color(1), mat);
        gui.DrawTexture({0, 0, 100, 100}, nullptr);  // missing: nothing
    });
    ASSERT_EQ(list.quads.size(), 3u);
    EXPECT_EQ(list.quads[0].rect, (Rect{0, 0, 100, 100}));
    EXPECT_EQ(list.quads[0].uv, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(list.quads[1].rect, (Rect{0, 0, 100, 100}));
    EXPECT_EQ(list.quads[1].uv, (Rect{0.25f, 0, 0.5f, 1}));
    EXPECT_EQ(list.quads[2].rect, (Rect{0, 25, 100, 50}));
    EXPECT_EQ(list.quads[2].material, mat);
}

TEST_F(GuiTest, OnlyTheRepaintPassDraws) {
    for (auto type : {GuiEventType::MouseDown, GuiEventType::MouseUp, GuiEventType::MouseDrag}) {
        list.quads.clear();
        Pass(type, 0, 0, [&] {
            gui.Fill({0, 0, 10, 10}, Color(1));
            gui.Label({0, 0, 100, 30}, "text", Style());
        });
        EXPECT_TRUE(list.quads.empty());
    }
    Pass(
        GuiEventType::Repaint, 0, 0,
        [&] {
            gui.Fill({0, 0, 10, 10}, Color(1));
        },
        1.2f);
    EXPECT_EQ(list.quads.size(), 1u);
    EXPECT_FLOAT_EQ(list.scale, 1.2f);
}

TEST_F(GuiTest, RotationAboutAPivotDrawsAndHitsRotated) {
    const Rect bar{0, 40, 100, 20};  // centre (50, 50)
    bool hit = false;
    auto draw = [&] {
        gui.RotateAroundPivot(90, {50, 50});
        gui.Fill(bar, Color(1));
        hit |= gui.Hit(bar);
        gui.ResetRotation();
    };
    Pass(GuiEventType::Repaint, 0, 0, draw);
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_FLOAT_EQ(list.quads[0].angle, 90);
    EXPECT_NEAR(list.quads[0].pivot.x, 50, 1e-3);
    EXPECT_NEAR(list.quads[0].pivot.y, 50, 1e-3);
    // Turned upright: (50, 5) is on it, (5, 50) no longer is.
    Click({50, 5}, {50, 5}, draw);
    EXPECT_TRUE(hit);
    hit = false;
    Click({5, 50}, {5, 50}, draw);
    EXPECT_FALSE(hit);
    GuiImage image{100, 100, std::vector<std::uint8_t>(100 * 100 * 4, 0)};
    Pass(GuiEventType::Repaint, 0, 0, draw);
    RasterizeGui(list, image);
    EXPECT_EQ(image.Pixel(50, 5) & 0xFF, 0xFFu);
    EXPECT_EQ(image.Pixel(5, 50), 0u);
}

TEST_F(GuiTest, PixelSpaceIgnoresTheCanvasScale) {
    Pass(
        GuiEventType::Repaint, 0, 0,
        [&] {
            gui.SetPixelSpace(true);
            gui.Fill({0, 0, 2400, 1080}, Color(1));
            gui.SetPixelSpace(false);
            gui.Fill({0, 0, 10, 10}, Color(1));
        },
        1.2f);
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_TRUE(list.quads[0].pixels);
    EXPECT_FALSE(list.quads[1].pixels);
}

TEST_F(GuiTest, LabelGlyphsFollowAlignmentAndWrapping) {
    TextStyle s = Style(20);
    s.color = Color(1, 0, 0, 1);
    const std::string t = "aaa bbb ccc ddd eee fff";
    const float oneLine = text.Layout(t, s, 1e6f).width;
    const float width = oneLine * 0.55f;  // two lines
    auto glyphBounds = [&](TextAnchor a) {
        s.anchor = a;
        Pass(GuiEventType::Repaint, 0, 0, [&] { gui.Label({100, 100, width, 200}, t, s); });
        Rect b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const auto& q : list.quads) {
            b.x = std::min(b.x, q.rect.x), b.y = std::min(b.y, q.rect.y);
            b.w = std::max(b.w, q.rect.x + q.rect.w), b.h = std::max(b.h, q.rect.y + q.rect.h);
            EXPECT_EQ(q.color, Color(1, 0, 0, 1));
        }
        return b;  // x0, y0, x1, y1
    };
    const TextLayout& l = text.Layout(t, s, width);
    ASSERT_EQ(l.lines.size(), 2u);
    Rect ul = glyphBounds(TextAnchor::UpperLeft);
    Rect lr = glyphBounds(TextAnchor::LowerRight);
    Rect mc = glyphBounds(TextAnchor::MiddleCenter);
    EXPECT_NEAR(ul.x, 100, 3);
    EXPECT_NEAR(ul.y, 100 + l.lines[0].baseline - s.size * 0.75f, s.size * 0.3f);
    EXPECT_NEAR(lr.w, 100 + width, 3);
    EXPECT_NEAR(lr.h, 300 - (l.lines[1].top + l.lines[1].height - l.lines[1].baseline), s.size * 0.3f);
    EXPECT_NEAR((mc.y + mc.h) / 2, 200, s.size * 0.3f);
    // Both lines hold glyphs: the first line's glyphs sit above the second's.
    EXPECT_GT(ul.h - ul.y, l.lines[0].height);
}

TEST_F(GuiTest, ShadowCopyKeepsHiddenTextHidden) {
    TextStyle s = Style(20);
    s.richText = true;
    Pass(GuiEventType::Repaint, 0, 0, [&] {
        gui.LabelWithShadow({0, 0, 300, 40}, "ab<color=#00000000>cd</color>", s, {2, 2},
                            Color(0, 0, 0, 0.9f));
    });
    ASSERT_EQ(list.quads.size(), 4u);  // a and b, twice
    EXPECT_EQ(list.quads[0].color, Color(0, 0, 0, 0.9f));
    EXPECT_EQ(list.quads[2].color, Color(1, 1, 1, 1));
    EXPECT_NEAR(list.quads[0].rect.x - list.quads[2].rect.x, 2, 1.01f);
}

TEST_F(GuiTest, GlyphPagesBecomeTexturesWithTheirPixels) {
    TextStyle s = Style(40);
    Pass(GuiEventType::Repaint, 0, 0, [&] { gui.Label({0, 0, 300, 60}, "Hi", s); });
    ASSERT_FALSE(list.quads.empty());
    ASSERT_EQ(gui.AtlasTextures().size(), text.Pages().size());
    const GuiQuad& q = list.quads[0];
    ASSERT_NE(q.texture, nullptr);
    EXPECT_EQ(q.texture, gui.AtlasTextures()[0]);
    // The texture holds the page's pixels: the glyph's ink is there.
    const Texture& t = *q.texture;
    int ink = 0;
    for (int y = 0; y < static_cast<int>(q.uv.h * t.Height()); ++y)
        for (int x = 0; x < static_cast<int>(q.uv.w * t.Width()); ++x)
            ink +=
                t.Pixel(static_cast<int>(q.uv.x * t.Width()) + x, static_cast<int>(q.uv.y * t.Height()) + y) &
                0xFF;
    EXPECT_GT(ink, 1000);
    EXPECT_FALSE(text.Pages()[0].Dirty());
}

// Through the frame loop on the headless backend: a press and a release over a button in one frame
// give one click, and the repaint's list reaches the backend.
TEST(GuiEngine, ClickThroughTheHeadlessFrameLoop) {
    auto backendOwned = std::make_unique<HeadlessBackend>(1600, 900);
    HeadlessBackend* backend = backendOwned.get();
    Engine engine(std::move(backendOwned));
    engine.paced = false;
    WindowConfig config;
    config.width = 1600;
    config.height = 900;  // one pixel per canvas unit
    ASSERT_TRUE(engine.Open(config));
    struct Host : FrameHost {
        int clicks = 0;
        void DrawGui(Gui& gui) override {
            gui.Fill({100, 100, 200, 50}, Color(1));
            clicks += gui.Hit({100, 100, 200, 50});
        }
    } host;
    backend->pending.events.push_back(Ev(GuiEventType::MouseDown, 150, 120));
    backend->pending.events.push_back(Ev(GuiEventType::MouseUp, 160, 125));
    engine.Frame(host);
    EXPECT_EQ(host.clicks, 1);
    EXPECT_EQ(backend->last.gui.quads.size(), 1u);
}

}  // namespace
}  // namespace zolva
