/*
 * Checks that the GUI can be driven by keys alone: which control gains the focus, how Tab, Shift
 * and the arrows move it, and what Enter and Escape then do. The tests feed a ScreenRig keys frame
 * by frame and compare the focused rectangle with the known layout, so a moved button must be
 * moved here too. Controls that are inactive, or disabled by a box above them, drop out of the
 * order. In a battle, Escape is left to the frame tick instead of the GUI.
 */
#include <gtest/gtest.h>

#include "ScreensFixture.hpp"
#include "bar/Bar.hpp"
#include "game/Flows.hpp"
#include "game/FrameStep.hpp"
#include "overlays/Hands.hpp"
#include "screens/Menus.hpp"
#include "ui/Screens.hpp"
#include "ui/TitleScreens.hpp"

namespace zolva::test {
namespace {

const Rect kNew{660, 512, 280, 50}, kContinue{660, 568, 280, 50}, kSettings{660, 624, 280, 50},
    kExit{660, 680, 280, 50}, kAbout{116, 694, 214, 46}, kDelete{1216, 142, 252, 48},
    kImport{1216, 258, 252, 48};
const Rect kYes{500, 520, 270, 66}, kNo{830, 520, 270, 66};

TEST(KeyboardFocus, NoFocusShowsUntilAKeyMovesIt) {
    ScreenRig r;
    r.Repaint();
    EXPECT_FALSE(r.Focused());
    r.Keys({Key::Enter});
    EXPECT_FALSE(r.Focused()) << "Enter alone focuses nothing";
    EXPECT_EQ(r.game.screens->Base(), View::Title);
    r.Keys({Key::Tab});
    ASSERT_TRUE(r.Focused());
    // This point lies in none of the title rectangles above, so it is the press itself that clears
    // the focus, not a button's action.
    r.Click(Vec2(800, 850));
    EXPECT_FALSE(r.Focused()) << "a press hands over to the pointer";
    r.Keys({Key::Tab});
    EXPECT_EQ(r.Focused(), kNew) << "and the next key starts from the first control again";
}

// Without a save, about is the fourth stop and import the fifth and last, so a sixth Tab is back
// at new game. A save adds continue, delete and export, so three Ups from no focus give import,
// export, delete.
TEST(KeyboardFocus, TheTitleOrderFollowsItsActiveControls) {
    const struct {
        bool saved;
        std::vector<Key> keys;
        // Keys that stay down during each press. Shift turns Tab into a step backwards, so a first
        // Shift+Tab lands on the last control, just as Up does.
        std::vector<Key> held;
        Rect focused;
    } cases[] = {
        {false, {Key::Tab}, {}, kNew},
        {false, {Key::Tab, Key::Tab}, {}, kSettings},  // continue is inactive without a save
        {false, {Key::Down, Key::Down, Key::Down, Key::Down}, {}, kAbout},
        {false, {Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab}, {}, kImport},  // export needs a save
        {false, {Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab}, {}, kNew},  // wraps round
        {false, {Key::Up}, {}, kImport},
        {false, {Key::Tab}, {Key::Shift}, kImport},
        {true, {Key::Tab, Key::Tab}, {}, kContinue},
        {true, {Key::Up}, {}, kImport},
        {true, {Key::Up, Key::Up, Key::Up}, {}, kDelete},  // past import and export
        {true, {Key::Right, Key::Right, Key::Left}, {}, kNew},
    };
    for (const auto& c : cases) {
        ScreenRig r;
        // The save only has to exist: an empty object is enough to activate the controls that need
        // one.
        if (c.saved) WriteFileAtomic((r.dir / "save.json").string(), "{}");
        r.Repaint();
        // One key a frame, as a player presses them.
        for (Key k : c.keys) {
            r.engine.input.keysHeld.assign(c.held.begin(), c.held.end());
            r.engine.input.keysDown = {k};
            r.Repaint();
        }
        // The last key would otherwise still be in keysDown for the next repaint and move the
        // focus once more.
        r.engine.input.keysDown.clear();
        r.Repaint();
        ASSERT_TRUE(r.Focused()) << c.keys.size();
        EXPECT_EQ(*r.Focused(), c.focused) << "saved " << c.saved << ", " << c.keys.size() << " keys";
    }
}

TEST(KeyboardFocus, EnterPressesTheFocusedButton) {
    ScreenRig r;
    r.Keys({Key::Tab});
    r.Keys({Key::Tab});
    // There is no save, so the second Tab skips continue.
    ASSERT_EQ(r.Focused(), kSettings);
    r.Keys({Key::Enter});
    EXPECT_EQ(r.game.screens->Base(), View::Settings);
    EXPECT_EQ(r.Count("clickbutton"), 1);
}

TEST(KeyboardFocus, EscapeBacksOutOfTheTitleViews) {
    for (View v : {View::Settings, View::Difficulty}) {
        ScreenRig r{v};
        r.Keys({Key::Escape});
        EXPECT_EQ(r.game.screens->Base(), View::Title);
    }
    // The credits are a flag over the title and not a base view, so Escape has to clear the flag
    // and leave the base as it is.
    ScreenRig about;
    about.game.titleScreens->SetCredits(true);
    about.Keys({Key::Escape});
    EXPECT_FALSE(about.game.titleScreens->Credits());
    EXPECT_EQ(about.game.screens->Base(), View::Title);
}

TEST(KeyboardFocus, ArrowsSetAFocusedSliderAndEnterCyclesAChoiceRow) {
    ScreenRig r{View::Settings};
    r.game.titleScreens->SetSettingsTab(1);
    r.game.settings.master = 0.5f;
    r.Repaint();
    // The three tabs come first, then the master volume.
    for (int i = 0; i < 4; ++i) r.Keys({Key::Tab});
    ASSERT_EQ(r.Focused(), (Rect{126, 372, 656, 50}));
    // Each arrow moves the slider by 0.05: 0.55, 0.6, back to 0.55, then 0.6. Steps in either
    // direction sound, hence four sounds, and the tolerance allows for rounding in the repeated
    // additions.
    r.Keys({Key::Right});
    r.Keys({Key::Right});
    r.Keys({Key::Left});
    r.Keys({Key::Right});
    EXPECT_NEAR(r.game.settings.master, 0.6f, 1e-5f);
    EXPECT_EQ(r.Count("moveslider"), 4);

    // The game tab's first row lies where the master volume was, so the focus stays on it.
    r.game.titleScreens->SetSettingsTab(0);
    r.game.settings.quality = 0;
    r.game.bar = std::make_unique<Bar>(r.engine);  // where the quality lands
    r.Repaint();
    ASSERT_EQ(r.Focused(), (Rect{126, 372, 656, 50}));
    r.Keys({Key::Enter});
    EXPECT_EQ(r.game.settings.quality, 1);
    // The story layer of the same repaint applies and saves the change.
    EXPECT_FALSE(r.game.titleScreens->Dirty());
    EXPECT_EQ(r.game.bar->look.Quality(), 1);
}

TEST(KeyboardFocus, AQuestionTakesTheFocusAndEscapeAnswersNo) {
    ScreenRig r;
    int answered = 0;
    // The focus starts on a title button, so the checks below show it moving into the box without
    // a further key.
    r.Keys({Key::Tab});
    r.game.menus->Ask("SYS_05BTN_TTL_090", [&] { ++answered; });
    r.Repaint();
    r.Repaint();
    EXPECT_EQ(r.Focused(), kYes) << "the title below is disabled, so the box's first button";
    r.Keys({Key::Tab});
    EXPECT_EQ(r.Focused(), kNo);
    r.Keys({Key::Tab});
    EXPECT_EQ(r.Focused(), kYes) << "only the box's two buttons take part";
    r.Keys({Key::Escape});
    EXPECT_TRUE(r.game.menus->AskText().empty());
    EXPECT_EQ(answered, 0);

    // No Tab is needed this time: one repaint after the question opens, Enter already presses Yes
    // and runs the callback.
    r.game.menus->Ask("SYS_05BTN_TTL_090", [&] { ++answered; });
    r.Repaint();
    r.Keys({Key::Enter});
    EXPECT_EQ(answered, 1);
}

TEST(KeyboardFocus, InTheBarEscapeIsTheControllers) {
    ScreenRig r;
    r.Battle();
    r.game.menus->Ask("SYS_05BTN_MNU_040", [] {});
    r.Keys({Key::Escape});
    EXPECT_FALSE(r.game.menus->AskText().empty()) << "the GUI leaves Escape to the controller here";
    // keysDown still holds Escape in the repaint after the tick. Neither step may use the press a
    // second time, which could open the pause menu once the question is gone.
    r.engine.input.keysDown = {Key::Escape};
    r.game.frameStep->Tick();
    r.Repaint();
    EXPECT_TRUE(r.game.menus->AskText().empty());
    EXPECT_FALSE(r.game.menus->Paused()) << "one Escape, one answer";
}

TEST(KeyboardFocus, ThePauseMenuAndTheHandButtonsTakeTheFocus) {
    ScreenRig r;
    r.Battle();
    r.game.menus->SetPaused(true);
    r.Repaint();
    r.Keys({Key::Tab});
    // The pause button is drawn after the menu and stays enabled, so it comes last.
    EXPECT_EQ(r.Focused(), (Rect{960, 240, 420, 70}));
    // Up from the first control wraps to the last one.
    r.Keys({Key::Up});
    EXPECT_EQ(r.Focused(), (Rect{40, 24, 112, 70}));
    r.Keys({Key::Enter});
    EXPECT_FALSE(r.game.menus->Paused()) << "Enter on the pause button resumes";

    // A hand button alone, with the frame's key handling around it.
    bool pressed = false;
    ScreenRig h;
    // FocusKeys goes before the control and FocusSettle after it. Each pass overwrites pressed, so
    // it tells only about the latest repaint.
    auto hand = [&] {
        h.game.ui->FocusKeys(true);
        pressed = h.game.menus->OnHand(true, "OK", true);
        h.game.ui->FocusSettle();
    };
    h.Repaint({-1, -1}, hand);
    h.engine.input.keysDown = {Key::Tab};
    h.Repaint({-1, -1}, hand);
    EXPECT_FALSE(pressed);
    EXPECT_EQ(h.QuadsOf("ui/hand_r_on").size(), 1u) << "the focused hand is drawn as hovered";
    // Tab only moved the focus; Enter gives the full result of a press: the return value, the
    // gesture and the sound.
    h.engine.input.keysDown = {Key::Enter};
    h.Repaint({-1, -1}, hand);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(h.game.hands->CurrentGesture(), "yes");
    EXPECT_EQ(h.Count("clickrighthand2"), 1);
}

}  // namespace
}  // namespace zolva::test
