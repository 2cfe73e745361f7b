/*
 * Drives the touch and mouse controls of the search by simulated input and checks what comes out
 * of them. A press is given a role by where it lands: the stick, the view, the act button or
 * nothing. That role is read back through the touch controls, while its effect is read from the
 * bar's walk, the search state and the recorded traces and sounds. Positions are mostly written in
 * canvas units and turned into pixels before they enter the engine's input. Input must be set
 * before a frame runs, because the frame is what reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SearchFixture.hpp"
#include "game/Flows.hpp"
#include "game/SearchFlow.hpp"
#include "game/Touch.hpp"
#include "overlays/Hands.hpp"
#include "ui/Screens.hpp"

namespace zolva::test {
namespace {

// A rig in the search, walking, on a screen of that size.
struct Walker : SearchRig {
    // The rig is brought into a won search before the test body starts, and the audio records made
    // on the way are dropped so that they do not mix with the test's own.
    explicit Walker(int w = 1600, int h = 900) : SearchRig(SearchScripts(), SearchRules(), w, h) {
        EnterWonSearch();
        Audio().ClearRecords();
    }
    // One frame with these touches (pixels from the top left), then none.
    void Fingers(std::initializer_list<Touch> touches) {
        // The list is emptied after the frame so that a later frame, such as one run while
        // settling, does not see the same touch begin again.
        engine.input.touches = touches;
        Frame();
        engine.input.touches.clear();
    }
    // One frame of the left mouse button.
    void Mouse(Vec2 pixels, bool down, bool held, bool up) {
        // Down and up are edges that last one frame, so both are reset at the end. The position
        // and the held flag stay as set until the next call.
        engine.input.mousePosition = pixels;
        engine.input.mouseDown[0] = down;
        engine.input.mouseHeld[0] = held;
        engine.input.mouseUp[0] = up;
        Frame();
        engine.input.mouseDown[0] = engine.input.mouseUp[0] = false;
    }
};

// Absolute tolerance for values that went through pixel scaling and so need not be bit-exact.
constexpr float kEps = 1e-4f;

TEST(TouchStick, TheDeflectionFollowsTheFingerUpToFullReach) {
    struct Case {
        const char* what;
        int w, h;
        bool mouse;
        Vec2 moveCanvas;  // from where it went down, canvas units, y down as on screen
        Vec2 pushed;
    };
    // Half reach is 54 canvas units, so full reach is 108. The mouse case moves 27 each way: 27 /
    // 108 = 0.25, with y negated. Twice the reach on the diagonal is cut to length 1, which leaves
    // 0.7071 on each axis.
    const Case cases[] = {
        {"half reach to the right", 1600, 900, false, {54, 0}, {0.5f, 0}},
        {"half reach up: y counts upwards", 1600, 900, false, {0, -54}, {0, 0.5f}},
        {"twice the reach keeps the direction at length 1", 1600, 900, false, {216, 0}, {1, 0}},
        {"twice the reach on a diagonal", 1600, 900, false, {-216, 216}, {-0.70710678f, -0.70710678f}},
        {"a bigger screen scales by its pixels per unit", 2400, 1080, false, {54, 0}, {0.5f, 0}},
        {"the mouse works the same stick", 1600, 900, true, {27, 27}, {0.25f, -0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig per case, so no finger or deflection carries over from the case before.
        Walker r{c.w, c.h};
        const Vec2 start = r.Px({300, 600});
        const Vec2 to = r.Px(Vec2(300, 600) + c.moveCanvas);
        if (c.mouse) {
            r.Mouse(start, true, true, false);
            EXPECT_EQ(r.game.touch->MoveFinger(), TouchControls::MouseFinger);
            // Held without a new press edge: the stick has to go on following the press made in
            // the frame before.
            r.Mouse(to, false, true, false);
        } else {
            r.Fingers({{7, TouchPhase::Began, start}});
            EXPECT_EQ(r.game.touch->MoveFinger(), 7);
            r.Fingers({{7, TouchPhase::Moved, to}});
        }
        EXPECT_NEAR(r.game.touch->Pushed().x, c.pushed.x, kEps);
        EXPECT_NEAR(r.game.touch->Pushed().y, c.pushed.y, kEps);
        EXPECT_NEAR(r.game.bar->walk.Stick().x, c.pushed.x, kEps) << "handed to the bar";
        EXPECT_NEAR(r.game.bar->walk.Stick().y, c.pushed.y, kEps);
        EXPECT_EQ(r.game.touch->LookFinger(), -1);
    }
}

TEST(TouchLook, ADragOnTheRightTurnsTheViewByTheScreensHeight) {
    struct Case {
        const char* what;
        int w, h;
        Vec2 dragPixels;  // on screen, y down
        Vec2 look;
    };
    // 0.6 x 720 / height per pixel; a drag down looks down (positive), as the bar reads it.
    const Case cases[] = {
        {"across", 1600, 900, {100, 0}, {48, 0}},
        {"down", 1600, 900, {0, 50}, {0, 24}},
        {"a taller screen turns less per pixel", 1920, 1080, {90, -45}, {36, -18}},
    };
    // The factor is 0.6 x 720 / 900 = 0.48 per pixel, so 100 pixels give 48. At a height of 1080
    // it is 0.4, so 90 and -45 pixels give 36 and -18.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Walker r{c.w, c.h};
        const Vec2 start = r.Px({1200, 400});
        r.Fingers({{2, TouchPhase::Began, start}});
        EXPECT_EQ(r.game.touch->LookFinger(), 2);
        EXPECT_EQ(r.game.touch->MoveFinger(), -1);
        // Zeroed after the press, so the look checked below comes from the drag frame alone.
        r.game.bar->walk.SetLook(Vec2{0});
        r.Fingers({{2, TouchPhase::Moved, start + c.dragPixels}});
        EXPECT_NEAR(r.game.bar->walk.LookInput().x, c.look.x, kEps);
        EXPECT_NEAR(r.game.bar->walk.LookInput().y, c.look.y, kEps);
        EXPECT_EQ(r.game.touch->Pushed(), Vec2(0)) << "looking does not walk";
    }
}

TEST(TouchFingers, SeveralFingersEachKeepTheirZone) {
    Walker r;
    const Vec2 stick = r.Px({300, 600}), view = r.Px({1200, 400}), other = r.Px({200, 500});
    r.Fingers({{1, TouchPhase::Began, stick}, {2, TouchPhase::Began, view}});
    EXPECT_EQ(r.game.touch->MoveFinger(), 1);
    EXPECT_EQ(r.game.touch->LookFinger(), 2);

    // A second finger on the stick's side is ignored while the stick is held.
    r.game.bar->walk.SetLook(Vec2{0});
    // The stick's offset is in canvas units and goes through Px, while the view's is in plain
    // pixels, matching how the two are measured. Finger 3 goes down on the stick's side in this
    // same frame.
    r.Fingers({{1, TouchPhase::Moved, stick + r.Px({54, 0})},
               {2, TouchPhase::Moved, view + Vec2(10, 0)},
               {3, TouchPhase::Began, other}});
    EXPECT_EQ(r.game.touch->MoveFinger(), 1);
    EXPECT_NEAR(r.game.touch->Pushed().x, 0.5f, kEps);
    // 10 pixels x 0.48 = 4.8: the view finger's own movement, with nothing added by the other two
    // fingers.
    EXPECT_NEAR(r.game.bar->walk.LookInput().x, 10 * 0.6f * 720 / 900, kEps);
    // Fingers 1 and 2 are both absent from this frame's list. The stick must then read zero rather
    // than take over finger 3's movement, yet finger 2 is still expected to hold the view after
    // the next frame.
    r.Fingers({{3, TouchPhase::Moved, other + r.Px({100, 0})}});
    EXPECT_EQ(r.game.touch->Pushed(), Vec2(0)) << "the ignored finger pushes nothing";

    // Lifting the stick finger lets go at once; lifting it again, or an unknown finger, changes nothing.
    r.Fingers({{1, TouchPhase::Ended, stick}, {2, TouchPhase::Stationary, view + Vec2(10, 0)}});
    EXPECT_EQ(r.game.touch->MoveFinger(), -1);
    EXPECT_EQ(r.game.touch->Pushed(), Vec2(0));
    EXPECT_EQ(r.game.touch->LookFinger(), 2);
    // Finger 1 has already been lifted and 42 never went down. Finger 2 rests in the same frame,
    // so a stray release that disturbed the view would show as a lost finger or a look other than
    // zero.
    for (const int id : {1, 42}) {
        r.game.bar->walk.SetLook(Vec2{0});
        r.Fingers({{id, TouchPhase::Ended, stick}, {2, TouchPhase::Stationary, view + Vec2(10, 0)}});
        EXPECT_EQ(r.game.touch->MoveFinger(), -1);
        EXPECT_EQ(r.game.touch->LookFinger(), 2);
        EXPECT_EQ(r.game.bar->walk.LookInput(), Vec2(0));
    }
    // A cancelled touch must give up its zone just as an ended one does, or the view would stay
    // bound to a finger that is gone.
    r.Fingers({{2, TouchPhase::Cancelled, view}});
    EXPECT_EQ(r.game.touch->LookFinger(), -1);
}

TEST(TouchFingers, TheTopBandStartsNothing) {
    Walker r;
    r.game.searchFlow->SetLooking("Jukebox");
    // One point on the stick's side and one on the view's side. Both would claim a zone if they
    // were lower on the screen.
    for (const Vec2 at : {Vec2{300, 100}, Vec2{1200, 20}}) {
        r.game.searchFlow->SetLooking("Jukebox");
        r.Fingers({{5, TouchPhase::Began, r.Px(at)}});
        EXPECT_EQ(r.game.touch->MoveFinger(), -1);
        EXPECT_EQ(r.game.touch->LookFinger(), -1);
        EXPECT_FALSE(r.game.flows->Busy());
    }
}

TEST(TouchAct, TheActButtonActsOnceAndTakesNoZone) {
    Walker r;
    r.game.searchFlow->SetLooking("Jukebox");
    // One unit inside the reach, measured straight down from the button's centre. The second half
    // of the test uses two units outside, so the pair brackets the limit.
    const Vec2 edge = r.game.touch->ActHome() + Vec2(0, TouchControls::ActReach - 1);
    r.Fingers({{3, TouchPhase::Began, r.Px(edge)}});
    EXPECT_TRUE(r.Traced("jukebox")) << "the visit ran";
    EXPECT_EQ(r.game.touch->LookFinger(), -1);
    EXPECT_EQ(r.game.touch->MoveFinger(), -1);

    // Just outside its reach the touch drags the view instead.
    Walker outside;
    outside.game.searchFlow->SetLooking("Jukebox");
    outside.Fingers({{3, TouchPhase::Began,
                      outside.Px(outside.game.touch->ActHome() + Vec2(0, TouchControls::ActReach + 2))}});
    EXPECT_FALSE(outside.Traced("jukebox"));
    EXPECT_EQ(outside.game.touch->LookFinger(), 3);
}

TEST(TouchAct, WhileWalkingInTheButtonRestsButWalkingAndLookingWork) {
    Walker r;
    r.game.flows->SetBusy(true);  // the walk-in runs inside a flow
    // A busy flow alone stops roaming; it is the walk-in flag that allows it again, as the table
    // in the roaming test below also shows.
    r.game.searchFlow->SetWalkingIn(true);
    r.game.searchFlow->SetLooking("Jukebox");
    ASSERT_TRUE(r.game.touch->Roaming());
    // The touch step is called directly instead of through a whole frame. This first call sees the
    // walk-in state with no finger down, before the two touches arrive.
    r.game.touch->TouchInput();
    r.engine.input.touches = {{3, TouchPhase::Began, r.Px(r.game.touch->ActHome())},
                              {4, TouchPhase::Began, r.Px({300, 600})}};
    r.game.touch->TouchInput();
    EXPECT_FALSE(r.Traced("jukebox"));
    // The button does not act, so the finger on it falls through to the zone beneath, which is the
    // view.
    EXPECT_EQ(r.game.touch->LookFinger(), 3);
    EXPECT_EQ(r.game.touch->MoveFinger(), 4);
}

TEST(TouchAct, TwoFingersOnTheButtonInOneFrameActOnce) {
    Walker r;
    r.game.searchFlow->SetLooking("Cellar");  // a costly visit: a second act would spend a second action
    // Two actions leave room for the fault to show: one act leaves 1, a second would leave 0.
    r.game.search->count = 2;
    const Vec2 at = r.Px(r.game.touch->ActHome());
    r.Fingers({{3, TouchPhase::Began, at}, {4, TouchPhase::Began, at + Vec2(10, 0)}});
    EXPECT_EQ(r.game.search->count, 1);
    const std::vector<std::string> sounds = r.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "checkbutton"), 1);
    r.Settle();
    EXPECT_TRUE(r.Traced("cellar"));
    // Checked again after settling, so that a second act which was merely delayed would be caught
    // too.
    EXPECT_EQ(r.game.search->count, 1);
}

// The soul screen's right hand, its take button, lies under the act button: the press that meets
// the soul must not also be the press whose release takes it.
TEST(TouchAct, ThePressThatMeetsASoulDoesNotAlsoTakeIt) {
    struct Case {
        const char* what;
        bool mouse;
        Vec2 moved;  // canvas units the pointer moved after its press event within the frame
    };
    const Case cases[] = {
        {"a finger", false, {0, 0}},
        {"a finger that slid a little in the same frame", false, {30, -20}},
        {"the mouse", true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool mouse = c.mouse;
        Walker r;
        r.game.searchFlow->SetLooking("Alcove");
        const Vec2 pressed = r.Px(r.game.touch->ActHome());
        // The pointer's state reports where it is at the end of the frame, while the press event
        // keeps the place where it went down. With a slide of {30, -20} the two differ, so
        // matching them by equal position would fail.
        const Vec2 at = r.Px(r.game.touch->ActHome() + c.moved);
        // Each frame as the window delivers it: the pointer's state, then its event to the GUI pass.
        const auto frame = [&](bool down) {
            GuiEvent e;
            e.type = down ? GuiEventType::MouseDown : GuiEventType::MouseUp;
            e.position = down ? pressed : at;
            e.touch = !mouse;
            r.engine.input.events = {e};
            if (mouse) {
                r.engine.input.mousePosition = at;
                r.engine.input.mouseDown[0] = down;
                r.engine.input.mouseHeld[0] = down;
                r.engine.input.mouseUp[0] = !down;
            } else {
                r.engine.input.touches = {{3, down ? TouchPhase::Began : TouchPhase::Ended, at}};
            }
            r.Frame();
            // The GUI pass gets just the events still in the list after the frame. A press that
            // the frame step has used and removed therefore never reaches the hand lying under the
            // button.
            for (const GuiEvent& left : r.engine.input.events) r.Pass(left.type, left.position);
            r.Repaint(at);
            r.engine.input = Input{};
        };
        frame(true);
        ASSERT_NE(r.game.searchFlow->SoulShown(), nullptr) << "the soul is met";
        // This release belongs to the press that met the soul. The soul must stay on show, with
        // none owned and the 25 coins untouched.
        frame(false);
        EXPECT_NE(r.game.searchFlow->SoulShown(), nullptr) << "and still on show";
        EXPECT_TRUE(r.P().souls.empty());
        EXPECT_EQ(r.P().coins, 25);
        EXPECT_FALSE(r.game.flows->Busy());
        // A press of its own on the hand takes it.
        r.Click(r.Px({r.game.ui->Left() + 1404, 696}));
        r.Settle();
        EXPECT_EQ(r.P().souls, std::vector<std::string>{"Owl"});
    }
}

TEST(TouchMouse, HoldingWalksOrLooksAndReleasingStopsBoth) {
    Walker r;
    r.Mouse(r.Px({300, 600}), true, true, false);
    r.Mouse(r.Px({354, 600}), false, true, false);
    EXPECT_NEAR(r.game.bar->walk.Stick().x, 0.5f, kEps);
    // The release comes in the same frame that ends the hold, and the stick must read zero in that
    // frame, not one later.
    r.Mouse(r.Px({354, 600}), false, false, true);
    EXPECT_EQ(r.game.touch->MoveFinger(), -1);
    EXPECT_EQ(r.game.bar->walk.Stick(), Vec2(0)) << "released in that frame";

    // The same mouse finger now takes the view, so the zone is chosen anew at each press and not
    // kept from the last one.
    r.Mouse(r.Px({1200, 400}), true, true, false);
    EXPECT_EQ(r.game.touch->LookFinger(), TouchControls::MouseFinger);
    r.Mouse(r.Px({1200, 400}), false, false, true);
    EXPECT_EQ(r.game.touch->LookFinger(), -1);
}

TEST(TouchRoaming, OnlyWhileTheSearchIsFreeOrThePlayerWalksIn) {
    struct Case {
        const char* what;
        View view;
        bool busy, walkingIn, soul;
        // -1 stands for no help page on show.
        int helpPage;
        bool roaming;
    };
    const Case cases[] = {
        {"searching", View::Search, false, false, false, -1, true},
        {"a flow in the search", View::Search, true, false, false, -1, false},
        {"walking in at the table", View::Table, true, true, false, -1, true},
        {"at the table", View::Table, false, false, false, -1, false},
        {"a soul on show", View::Search, false, false, true, -1, false},
        {"a help page", View::Search, false, false, false, 2, false},
    };
    // Declared outside the loop because the search is handed its address, which has to stay valid
    // while each rig lives.
    const SoulDef soul{};
    for (const Case& c : cases) {
        Walker r;
        r.game.screens->SetBase(c.view);
        r.game.flows->SetBusy(c.busy);
        r.game.searchFlow->SetWalkingIn(c.walkingIn);
        r.game.searchFlow->SetSoulShown(c.soul ? &soul : nullptr);
        r.game.hands->ShowHelp(c.helpPage);
        EXPECT_EQ(r.game.touch->Roaming(), c.roaming) << c.what;
    }
}

TEST(TouchCanvas, TheStickAndTheButtonKeepClearOfTheSafeAreasInsets) {
    Walker r{2400, 1080};  // 1.2 pixels per unit, 2000 units wide
    EXPECT_NEAR(r.game.touch->Units(), 1.2f, kEps);
    EXPECT_EQ(r.game.touch->StickHome(), Vec2(215, 690));
    // A wider tolerance than kEps: floats near 1780 lie about 0.00012 apart, so a single rounding
    // step would already exceed 0.0001.
    EXPECT_NEAR(r.game.touch->ActHome().x, 2000 - 220, 1e-3f);
    EXPECT_EQ(r.game.touch->ActHome().y, 660);
    // The inset is 120 pixels on the left and 60 on the right. At 1.2 pixels per unit that makes
    // 100 and 50 units, which move the stick from 215 to 315 and the button from 1780 to 1730.
    r.engine.input.safeArea = Rect{120, 0, 2400 - 120 - 60, 1080};
    EXPECT_NEAR(r.game.touch->EdgeLeft(), 100, kEps);
    EXPECT_NEAR(r.game.touch->EdgeRight(), 50, kEps);
    EXPECT_NEAR(r.game.touch->StickHome().x, 315, kEps);
    EXPECT_NEAR(r.game.touch->ActHome().x, 2000 - 50 - 220, 1e-3f);
}

}  // namespace
}  // namespace zolva::test
